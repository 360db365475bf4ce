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
  static void Read(PrefabRef& f, const FieldValue& v, LoadContext& ctx) {
    if (v.IsNull()) {
      f.reset();
      return;
    }
    if (!v.IsString()) throw ContentError("expected a template path");
    f = ctx.LoadPrefab(v.String());
  }
  static void Copy(PrefabRef& dst, const PrefabRef& src, CopyContext&) { dst = src; }
};

}  // namespace ink
