/*
 * Builds a detached object tree from JSON in two passes. Read walks the objects recursively,
 * clones templates, sets each object's own keys, records ids and creates components, queuing every
 * component entry in pending_. Finish then fills the queued components' fields, when references by
 * id can resolve to objects anywhere in the tree. The queue holds raw pointers to components and
 * JSON entries, so both the tree and the JSON must stay alive until Finish returns. Errors carry
 * the file, object path and key, and either throw or go to the problem list.
 */
#include "engine/content/object_reader.hpp"

#include <set>

#include "engine/content/json.hpp"
#include "engine/core/content_provider.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/scene.hpp"

namespace ink {
namespace {

// A key that ReadObject handles must also be listed here, or it is reported as unknown.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",     "id",    "active",   "layer", "tag",        "position",
    "rotation", "scale", "template", "model", "components", "children"};

// Sets each field that the component's JSON names; remembers which keys were used.
class FieldFiller final : public FieldVisitor {
 public:
  FieldFiller(const Json& json, LoadContext& ctx) : json_(json), ctx_(ctx) {}
  void Visit(const char* name, void* field, const FieldOps& ops) override {
    Fill(name, field, ops, nullptr);
  }
  void VisitInRange(const char* name, void* field, const FieldOps& ops,
                    const Range& range) override {
    Fill(name, field, ops, &range);
  }
  // Finish compares these with the entry's keys to find fields that the component never visited.
  std::set<std::string, std::less<>> used;
  std::string failedField, error;
  // When set, a field that cannot be read keeps its value, is listed here, and the others are
  // still read.
  bool keepGoing = false;
  std::vector<std::pair<std::string, std::string>> failures;

 private:
  void Fill(const char* name, void* field, const FieldOps& ops, const Range* range) {
    auto it = json_.find(name);
    // An absent key leaves the field alone, so it keeps its default or the value cloned from a
    // template.
    if (it == json_.end()) return;
    used.insert(name);
    try {
      ops.read(field, JsonValue(*it), ctx_);
      // The check looks at the field itself, so it has to follow the read.
      if (range && ops.checkRange) ops.checkRange(field, *range);
    } catch (const ContentError& e) {
      // Recorded before the rethrow, because Finish takes the name and message from the filler and
      // not from the exception.
      failedField = name;
      error = e.what();
      if (!keepGoing) throw;
      failures.emplace_back(failedField, error);
    } catch (const nlohmann::json::exception& e) {
      failedField = name;
      error = e.what();
      // Finish catches ContentError alone, so a JSON library error is converted to get the same
      // component and field prefix.
      if (!keepGoing) throw ContentError(e.what());
      failures.emplace_back(failedField, error);
    }
  }
  const Json& json_;
  LoadContext& ctx_;
};

}  // namespace

ObjectReader::ObjectReader(std::string file, const ComponentRegistry& registry,
                           const LayerTable& layers, ContentProvider& content,
                           const FieldOverrides* overrides)
    : file_(std::move(file)),
      registry_(registry),
      layers_(layers),
      content_(content),
      overrides_(overrides) {}

void ObjectReader::Fail(const std::string& where, const std::string& what) const {
  throw ContentError(file_ + ": " + where + ": " + what);
}

void ObjectReader::Problem(const std::string& where, const std::string& what) {
  // Without a list this throws; with one it returns, so callers must be able to carry on after the
  // call.
  if (!problems_) Fail(where, what);
  problems_->push_back(file_ + ": " + where + ": " + what);
}

std::shared_ptr<GameObject> ObjectReader::Read(const Json& object) {
  return ReadObject(object, "", 0);
}

std::shared_ptr<GameObject> ObjectReader::ReadObject(const Json& json,
                                                     const std::string& parentPath, int depth) {
  if (!json.is_object())
    Fail(parentPath.empty() ? "root" : "object under \"" + parentPath + "\"",
         "an object must be a JSON object");
  // The root has depth 0, so depth 24 is accepted and 25 is refused.
  if (depth > kMaxObjectDepth)
    Fail("object under \"" + parentPath + "\"",
         "children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  std::string name = "GameObject";
  if (auto it = json.find("name"); it != json.end()) {
    if (!it->is_string())
      Fail(parentPath.empty() ? "root" : "object under \"" + parentPath + "\"",
           "\"name\" must be a string");
    name = it->get<std::string>();
  }
  // The path serves error messages: a child "Door" of "House" is reported as "House/Door".
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string where = "object \"" + path + "\"";
  for (auto it = json.begin(); it != json.end(); ++it)
    if (!kObjectKeys.contains(it.key())) Problem(where, "unknown key \"" + it.key() + "\"");

  std::shared_ptr<GameObject> object;
  // A model file's objects are a template like any other, only read from the model.
  auto t = json.find("template");
  const char* templateKey = "template";
  if (t == json.end()) {
    t = json.find("model");
    templateKey = "model";
  }
  const bool fromTemplate = t != json.end();
  if (json.contains("template") && json.contains("model"))
    Fail(where, "\"template\" and \"model\" cannot both be given");
  if (fromTemplate) {
    const std::string key = std::string(", key \"") + templateKey + "\"";
    if (!t->is_string()) Fail(where + key, "expected a content path");
    PrefabRef prefab;
    try {
      prefab = content_.LoadPrefab(t->get<std::string>());
    } catch (const ContentError& e) {
      // When problems are collected, prefab stays null and a plain object is made below, so the
      // remaining keys and children are still checked.
      Problem(where + key, e.what());
    }
    if (prefab) {
      object = CloneDetached(prefab->Root());
      // The fallback name must not replace the clone's own, so the name is set only when the JSON
      // gives one.
      if (json.contains("name")) object->SetName(name);
    }
  }
  if (!object) object = std::make_shared<GameObject>(name);

  // The object's own keys; an error names the key.
  std::string key;
  auto readKey = [&](const char* keyName, auto read) {
    // The lookup also stores the key name for the error message. A missing key changes nothing,
    // which keeps template values in place.
    auto it = json.find(key = keyName);
    if (it == json.end()) return;
    try {
      read(*it);
    } catch (const ContentError& e) {
      Problem(where, "\"" + key + "\": " + e.what());
    }
  };
  readKey("active", [&](const Json& j) { object->SetActive(JsonValue(j).Bool()); });
  readKey("tag", [&](const Json& j) { object->SetTag(JsonValue(j).String()); });
  readKey("layer", [&](const Json& j) {
    if (j.is_number_integer()) {
      // An unsigned value beyond int64 turns negative here and fails the lower bound. The range is
      // checked before narrowing to int, where 4294967296 would become 0.
      const int64_t layer = j.get<int64_t>();
      if (layer < 0 || layer >= LayerTable::kCount)
        throw ContentError(j.dump() + " is not a layer 0..31");
      object->SetLayer(static_cast<int>(layer));
    } else if (j.is_string() && layers_.NameToLayer(j.get<std::string>()) >= 0) {
      object->SetLayer(layers_.NameToLayer(j.get<std::string>()));
    } else {
      throw ContentError("unknown layer " + JsonValue(j).Text());
    }
  });
  readKey("position", [&](const Json& j) {
    // Read into a local first, so a failed read leaves the object's position as it was. Rotation
    // and scale work the same way.
    glm::vec3 p;
    ReadNumbers(JsonValue(j), 3, &p.x, "[x, y, z]");
    object->SetLocalPosition(p);
  });
  readKey("rotation", [&](const Json& j) {
    glm::quat q;
    FieldTraits<glm::quat>::Read(q, JsonValue(j), *this);
    object->SetLocalRotation(q);
  });
  readKey("scale", [&](const Json& j) {
    glm::vec3 sc;
    ReadNumbers(JsonValue(j), 3, &sc.x, "[x, y, z]");
    object->SetLocalScale(sc);
  });

  if (auto it = json.find("id"); it != json.end()) {
    if (!it->is_string()) Fail(where, "\"id\" must be a string");
    const std::string id = it->get<std::string>();
    // emplace keeps the first entry, so after a collected duplicate the id still means the first
    // object.
    if (!ids_.emplace(id, object.get()).second) Problem(where, "id \"" + id + "\" is used twice");
  }

  if (auto comps = json.find("components"); comps != json.end()) {
    if (!comps->is_array()) Fail(where, "\"components\" must be an array");
    for (const auto& entry : *comps) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        Problem(where, "each component needs a \"type\"");
        continue;
      }
      const std::string typeName = entry["type"].get<std::string>();
      const ComponentType* type = registry_.Find(typeName);
      // create is empty for classes without a default constructor, so those cannot be made from
      // content either.
      if (!type || !type->create) {
        Problem(where, "unknown component type \"" + typeName + "\"");
        continue;
      }
      Component* target = nullptr;
      // With a template, an entry adjusts the component the clone already has; if several share
      // the type, the last one is taken. Without a template each entry adds a component, even when
      // types repeat.
      if (fromTemplate) {
        for (const auto& c : object->Components())
          if (&c->Type() == type) target = c.get();
      }
      if (!target) target = object->AddComponent(type->create(), *type);
      // Applied now and not in Finish. While the object has no scene, SetEnabled just changes the
      // flag and calls no hooks.
      if (auto en = entry.find("enabled"); en != entry.end()) {
        if (en->is_boolean())
          target->SetEnabled(en->get<bool>());
        else
          Problem(where + ", component " + typeName, "\"enabled\" must be a bool");
      }
      // Fields wait for Finish because they may name objects that come later in the file.
      pending_.push_back({target, &entry, where + ", component " + typeName});
    }
  }

  if (auto children = json.find("children"); children != json.end()) {
    if (!children->is_array()) Fail(where, "\"children\" must be an array");
    for (const auto& childJson : *children) {
      // Children are added to those a template brought along; they do not replace them.
      auto child = ReadObject(childJson, path, depth + 1);
      child->SetParent(object.get(), false);
    }
  }
  return object;
}

void ObjectReader::Finish() {
  for (const auto& p : pending_) {
    FieldFiller filler(*p.json, *this);
    // When collecting, Fill lists its errors and does not throw them, so one bad field does not
    // hide the next.
    filler.keepGoing = problems_ != nullptr;
    try {
      p.component->VisitFields(filler);
    } catch (const ContentError&) {
      Fail(p.where + ", field \"" + filler.failedField + "\"", filler.error);
    }
    for (const auto& [field, error] : filler.failures)
      Problem(p.where + ", field \"" + field + "\"", error);
    // Runs after VisitFields, once the used set is complete. "type" and "enabled" were already
    // handled by ReadObject.
    for (auto it = p.json->begin(); it != p.json->end(); ++it) {
      if (it.key() == "type" || it.key() == "enabled") continue;
      if (!filler.used.contains(it.key())) Problem(p.where, "unknown field \"" + it.key() + "\"");
    }
    if (!overrides_) continue;
    // Overrides are looked up by the registered type name and apply to every queued component of
    // that type. They are written after the content's values, so they win.
    auto o = overrides_->find(registry_.NameOf(p.component->Type()));
    if (o == overrides_->end()) continue;
    Json values = Json::object();
    for (const auto& [field, value] : o->second) values[field] = value;
    // keepGoing stays false here: a bad override throws even while content problems are being
    // collected.
    FieldFiller override(values, *this);
    try {
      p.component->VisitFields(override);
    } catch (const ContentError&) {
      Fail(p.where + ", field \"" + override.failedField + "\"", override.error);
    }
  }
  // Drops the pointers into the JSON. The ids stay, so FindObject still works.
  pending_.clear();
}

GameObject* ObjectReader::FindObject(std::string_view id) {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

std::shared_ptr<const Prefab> ObjectReader::LoadPrefab(std::string_view path) {
  return content_.LoadPrefab(path);
}

std::shared_ptr<void> ObjectReader::LoadResource(std::type_index type, std::string_view path) {
  return content_.LoadResource(type, path);
}

}  // namespace ink
