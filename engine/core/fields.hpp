#pragma once
// Scene fields: each component class lists its fields once, in VisitFields, and that one list
// serves content loading, copying and inspection:
//
//   void VisitFields(FieldVisitor& v) override { v("inkVolume", inkVolume); v("camera", camera); }
//
// A field type is supported through FieldTraits<T> (FromJson, ToJson, Copy). Leaf values,
// enums, vectors, colours, layer masks, events and std::vector of any of them are here; weak
// references (Ref<T>) are in game_object.hpp, templates in prefab.hpp, shared resources below.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/layers.hpp"
#include "engine/math/color.hpp"

namespace ink {

using Json = nlohmann::ordered_json;

class Object;
class GameObject;
class Prefab;

// Bad content: the loader turns it into one line naming the file, object and field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What loading a field may ask of the content being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object with this id in the file being loaded ("#id" in content, given without '#').
  virtual GameObject* FindObject(std::string_view id) = 0;
  virtual std::shared_ptr<const Prefab> LoadPrefab(std::string_view path) = 0;
  virtual std::shared_ptr<void> LoadResource(std::type_index type, std::string_view path) = 0;
  // The layer names of the engine the content is loaded into.
  virtual const LayerTable& Layers() const = 0;
};

// What copying a field may ask: the copy of an object inside the copied subtree.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The copy of `original` when it lies in the copied subtree, otherwise `original` itself.
  virtual Object* Remap(Object* original) = 0;
};

template <class T, class Enable = void>
struct FieldTraits;

// Plain values: JSON through nlohmann's conversions, copies by assignment.
template <class T>
struct PlainFieldTraits {
  static void FromJson(T& field, const Json& j, LoadContext&) { field = j.get<T>(); }
  static Json ToJson(const T& field) { return field; }
  static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
  static void FromJson(bool& f, const Json& j, LoadContext&) {
    if (!j.is_boolean()) throw ContentError("expected true or false");
    f = j.get<bool>();
  }
};
template <>
struct FieldTraits<int> : PlainFieldTraits<int> {
  static void FromJson(int& f, const Json& j, LoadContext&) {
    if (!j.is_number_integer()) throw ContentError("expected an integer");
    f = j.get<int>();
  }
};
template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
  static void FromJson(float& f, const Json& j, LoadContext&) {
    if (!j.is_number()) throw ContentError("expected a number");
    f = j.get<float>();
  }
};
template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
  static void FromJson(std::string& f, const Json& j, LoadContext&) {
    if (!j.is_string()) throw ContentError("expected a string");
    f = j.get<std::string>();
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void FromJson(E& f, const Json& j, LoadContext&) {
    if (!j.is_number_integer()) throw ContentError("expected an integer enumeration value");
    f = static_cast<E>(j.get<int>());
  }
  static Json ToJson(const E& f) { return static_cast<int>(f); }
  static void Copy(E& dst, const E& src, CopyContext&) { dst = src; }
};

// Reads an array of exactly n numbers into out.
void ReadNumbers(const Json& j, size_t n, float* out, const char* what);

template <>
struct FieldTraits<glm::vec2> : PlainFieldTraits<glm::vec2> {
  static void FromJson(glm::vec2& f, const Json& j, LoadContext&) {
    ReadNumbers(j, 2, &f.x, "[x, y]");
  }
  static Json ToJson(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<glm::vec3> : PlainFieldTraits<glm::vec3> {
  static void FromJson(glm::vec3& f, const Json& j, LoadContext&) {
    ReadNumbers(j, 3, &f.x, "[x, y, z]");
  }
  static Json ToJson(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<glm::vec4> : PlainFieldTraits<glm::vec4> {
  static void FromJson(glm::vec4& f, const Json& j, LoadContext&) {
    ReadNumbers(j, 4, &f.x, "[x, y, z, w]");
  }
  static Json ToJson(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler angles in degrees [x, y, z] (or a quaternion [x, y, z, w]).
template <>
struct FieldTraits<glm::quat> : PlainFieldTraits<glm::quat> {
  static void FromJson(glm::quat& f, const Json& j, LoadContext&);
  static Json ToJson(const glm::quat& q);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color> {
  static void FromJson(Color& f, const Json& j, LoadContext&);
  static Json ToJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};
// Layer masks: a number, a layer name, or an array of layer names.
template <>
struct FieldTraits<LayerMask> : PlainFieldTraits<LayerMask> {
  static void FromJson(LayerMask& f, const Json& j, LoadContext&);
  static Json ToJson(const LayerMask& m) { return m.value; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void FromJson(std::vector<T>& f, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) throw ContentError("expected an array");
    f.clear();
    f.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::FromJson(f[i], j[i], ctx);
      } catch (const ContentError& e) {
        throw ContentError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static Json ToJson(const std::vector<T>& f) {
    Json out = Json::array();
    for (const auto& v : f) out.push_back(FieldTraits<T>::ToJson(v));
    return out;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], ctx);
  }
};

// Events are listed as fields so that they learn their name; listeners are never copied.
template <class... A>
struct FieldTraits<Event<A...>> {
  static void FromJson(Event<A...>&, const Json&, LoadContext&) {
    throw ContentError("an event cannot be set from content");
  }
  static Json ToJson(const Event<A...>& e) { return e.ListenerCount(); }
  static void Copy(Event<A...>&, const Event<A...>&, CopyContext&) {}
};

// Shared resources (materials, meshes...) by content path; a copy shares the same resource.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static void FromJson(std::shared_ptr<T>& f, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      f.reset();
      return;
    }
    if (!j.is_string()) throw ContentError("expected a resource path");
    f = std::static_pointer_cast<T>(ctx.LoadResource(typeid(T), j.get<std::string>()));
  }
  static Json ToJson(const std::shared_ptr<T>& f) { return f ? Json("<resource>") : Json(); }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CopyContext&) {
    dst = src;
  }
};

// Type-erased operations on one field of a known C++ type.
struct FieldOps {
  void (*fromJson)(void* field, const Json& j, LoadContext& ctx);
  Json (*toJson)(const void* field);
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
  void (*bind)(void* field, const char* name, const Object* owner);  // events only
};

template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops{
      [](void* f, const Json& j, LoadContext& c) {
        FieldTraits<T>::FromJson(*static_cast<T*>(f), j, c);
      },
      [](const void* f) -> Json { return FieldTraits<T>::ToJson(*static_cast<const T*>(f)); },
      [](void* d, const void* s, CopyContext& c) {
        FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
      },
      std::is_base_of_v<EventBase, T>
          ? +[](void* f, const char* name, const Object* owner) {
              if constexpr (std::is_base_of_v<EventBase, T>)
                static_cast<T*>(f)->Bind(name, owner);
            }
          : nullptr,
  };
  return ops;
}

// Walks a component's fields in declaration order.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(const char* name, T& field) {
    Visit(name, &field, OpsFor<T>());
  }
  virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;
};

}  // namespace ink
