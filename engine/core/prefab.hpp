#pragma once
// Object templates: stored scene objects that are copied into a scene.

#include <memory>
#include <string>

#include "engine/core/fields.hpp"

namespace ink {

class GameObject;

class Prefab {
 public:
  Prefab(std::string path, std::shared_ptr<GameObject> root)
      : path_(std::move(path)), root_(std::move(root)) {}
  const std::string& Path() const { return path_; }
  // The stored object; it belongs to no scene and gets no hooks.
  GameObject& Root() const { return *root_; }

 private:
  std::string path_;
  std::shared_ptr<GameObject> root_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

// Templates as scene fields: their content path.
template <>
struct FieldTraits<PrefabRef> {
  static void FromJson(PrefabRef& f, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      f.reset();
      return;
    }
    if (!j.is_string()) throw ContentError("expected a template path");
    f = ctx.LoadPrefab(j.get<std::string>());
  }
  static Json ToJson(const PrefabRef& f) { return f ? Json(f->Path()) : Json(); }
  static void Copy(PrefabRef& dst, const PrefabRef& src, CopyContext&) { dst = src; }
};

}  // namespace ink
