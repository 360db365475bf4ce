#pragma once
// The weapon catalogue: a content resource (a JSON file loaded by path) that maps ids to weapon
// templates.
//   { "items": [ { "id": 0, "weaponTemplate": "Weapons/Star", "reference": "Sprites/Star" } ] }

#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/prefab.hpp"

namespace ink::game {

class Item {
 public:
  int id = 0;
  PrefabRef weaponTemplate;
  std::string reference;  // the catalogue picture's resource path; shown by no screen yet

  int ID() const { return id; }
  const PrefabRef& WeaponTemplate() const { return weaponTemplate; }
  const std::string& Reference() const { return reference; }
};

class Inventory {
 public:
  std::vector<Item> items;

  // The first item with that id, or nullptr.
  const Item* FindItem(int id) const;

  // Reads a catalogue from its content form; throws ContentError naming the bad entry.
  static std::shared_ptr<Inventory> Read(const FieldValue& json, LoadContext& context);
};

}  // namespace ink::game
