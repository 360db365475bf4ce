#include "src/game/inventory.hpp"

namespace ink {

const Item* Inventory::FindItem(int id) const {
  for (const Item& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

std::shared_ptr<Inventory> Inventory::FromJson(const Json& json, LoadContext& context) {
  if (!json.is_object() || !json.contains("items") || !json["items"].is_array())
    throw ContentError("a catalogue needs an \"items\" array");
  auto inventory = std::make_shared<Inventory>();
  const Json& items = json["items"];
  for (size_t i = 0; i < items.size(); ++i) {
    const Json& entry = items[i];
    const std::string where = "items[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw ContentError(where + ": expected an object");
    Item item;
    try {
      if (auto id = entry.find("id"); id != entry.end())
        FieldTraits<int>::FromJson(item.id, *id, context);
      if (auto t = entry.find("weaponTemplate"); t != entry.end())
        FieldTraits<PrefabRef>::FromJson(item.weaponTemplate, *t, context);
      if (auto r = entry.find("reference"); r != entry.end() && !r->is_null())
        FieldTraits<std::string>::FromJson(item.reference, *r, context);
    } catch (const ContentError& e) {
      throw ContentError(where + ": " + e.what());
    }
    inventory->items.push_back(std::move(item));
  }
  return inventory;
}

}  // namespace ink
