/*
 * Turns a catalogue's JSON into items kept in file order and finds them by a linear scan over
 * their ids. Reading is all or nothing: the first bad entry throws, and no partly filled catalogue
 * is returned.
 */
#include "src/game/inventory.hpp"

namespace ink::game {

// The pointer leads into the items vector, so adding or removing items can invalidate it.
const Item* Inventory::FindItem(int id) const {
  for (const Item& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

std::shared_ptr<Inventory> Inventory::Read(const FieldValue& json, LoadContext& context) {
  const auto items = json.Find("items");
  if (!items || !items->IsArray()) throw ContentError("a catalogue needs an \"items\" array");
  json.ForEachMember([](std::string_view key, const FieldValue&) {
    if (key != "items") throw ContentError("unknown catalogue key \"" + std::string(key) + "\"");
  });
  auto inventory = std::make_shared<Inventory>();
  for (size_t i = 0; i < items->Size(); ++i) {
    const FieldValue entry = (*items)[i];
    const std::string where = "items[" + std::to_string(i) + "]";
    if (!entry.IsObject()) throw ContentError(where + ": expected an object");
    // A fresh item for each entry: a key that is absent keeps its default, such as id 0.
    Item item;
    try {
      if (auto id = entry.Find("id")) FieldTraits<int>::Read(item.id, *id, context);
      if (auto t = entry.Find("weaponTemplate"))
        FieldTraits<PrefabRef>::Read(item.weaponTemplate, *t, context);
      if (auto r = entry.Find("reference"); r && !r->IsNull())
        FieldTraits<std::string>::Read(item.reference, *r, context);
    } catch (const ContentError& e) {
      // Prefixes the zero-based position, so a fault in the third entry starts with "items[2]: ".
      throw ContentError(where + ": " + e.what());
    }
    inventory->items.push_back(std::move(item));
  }
  return inventory;
}

}  // namespace ink::game
