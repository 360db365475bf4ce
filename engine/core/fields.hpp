#pragma once
// Scene fields: each component class lists its fields once, in VisitFields, and that one list
// serves content loading, copying and inspection:
//
//   void VisitFields(FieldVisitor& v) override {
//     v("inkVolume", inkVolume, Range::Positive(1000));
//     v("camera", camera);
//   }
//
// A field type is supported through FieldTraits<T> (Read, Copy). Reading goes through
// FieldValue, a view of one node of the content being read; the parser behind it lives in
// engine/content, so component headers stay free of it. Leaf values, enums, vectors, colours,
// layer masks, events and std::vector of any of them are here; weak references (Ref<T>) are in
// game_object.hpp, templates in prefab.hpp, shared resources below.
//
// A numeric field may carry its valid range where it is declared; content outside it, and any
// number that is not finite, is rejected when read.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "engine/core/event.hpp"
#include "engine/core/layers.hpp"
#include "engine/math/color.hpp"

namespace ink {

class Object;
class GameObject;
class Prefab;
class ComponentRegistry;

// Bad content: the loader turns it into one line naming the file, object and field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a document kind answers questions about its nodes (implemented by engine/content).
class FieldDocument {
 public:
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };
  virtual ~FieldDocument() = default;
  virtual Kind KindOf(const void* node) const = 0;
  virtual bool BoolOf(const void* node) const = 0;
  // Integers beyond int64 come back clamped to its limits (any range check then rejects them).
  virtual int64_t IntegerOf(const void* node) const = 0;
  virtual double NumberOf(const void* node) const = 0;
  virtual std::string StringOf(const void* node) const = 0;
  virtual size_t SizeOf(const void* node) const = 0;  // elements of an array, members of an object
  virtual const void* ElementOf(const void* node, size_t index) const = 0;
  virtual const void* MemberOf(const void* node, std::string_view key) const = 0;  // or nullptr
  virtual void ForEachMember(
      const void* node, const std::function<void(std::string_view, const void*)>& fn) const = 0;
  // The node as written, shortened when long (for messages).
  virtual std::string TextOf(const void* node) const = 0;
};

// One node of the content being read. The accessors throw ContentError saying what was expected
// when the node is of another kind.
class FieldValue {
 public:
  using Kind = FieldDocument::Kind;
  FieldValue(const FieldDocument& document, const void* node) : doc_(&document), node_(node) {}

  Kind GetKind() const { return doc_->KindOf(node_); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsBool() const { return GetKind() == Kind::Bool; }
  bool IsInteger() const { return GetKind() == Kind::Integer; }
  bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Number; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsObject() const { return GetKind() == Kind::Object; }

  bool Bool() const;
  int64_t Integer() const;
  // A finite number (integers included); infinities and NaN are rejected.
  double Number() const;
  // A finite number that fits a float.
  float Float() const;
  std::string String() const;

  size_t Size() const { return doc_->SizeOf(node_); }  // 0 unless an array or an object
  FieldValue operator[](size_t index) const { return {*doc_, doc_->ElementOf(node_, index)}; }
  std::optional<FieldValue> Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key).has_value(); }
  void ForEachMember(const std::function<void(std::string_view, const FieldValue&)>& fn) const;
  std::string Text() const { return doc_->TextOf(node_); }

 private:
  const FieldDocument* doc_;
  const void* node_;
};

// The valid values of a numeric field, both ends included unless `aboveMin` (then min itself is
// not allowed: a size that must be above zero).
struct Range {
  double min = 0.0;
  double max = 0.0;
  bool aboveMin = false;
  static constexpr Range Positive(double max) { return {0.0, max, true}; }
  bool Contains(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  std::string Describe() const;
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
  // The component classes content names; nullptr where content cannot name them.
  virtual const ComponentRegistry* Registry() const { return nullptr; }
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

// Plain values: copies by assignment.
template <class T>
struct PlainFieldTraits {
  static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
  static void Read(bool& f, const FieldValue& v, LoadContext&) { f = v.Bool(); }
};
template <>
struct FieldTraits<int> : PlainFieldTraits<int> {
  static void Read(int& f, const FieldValue& v, LoadContext&);
};
template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
  static void Read(float& f, const FieldValue& v, LoadContext&) { f = v.Float(); }
};
template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
  static void Read(std::string& f, const FieldValue& v, LoadContext&) { f = v.String(); }
};

// Enumerations are written by name ("cameraType": "END"); the number of the value is still read
// for older files. Each enumeration used as a field declares its names (enum_names.hpp).
// The value of `names` that `v` gives by name or number; throws ContentError otherwise.
int ReadEnumValue(const FieldValue& v, std::span<const std::string_view> names);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
  static void Read(E& f, const FieldValue& v, LoadContext&) {
    f = static_cast<E>(ReadEnumValue(v, FieldEnumNames(E{})));
  }
};

// Reads an array of exactly n finite numbers into out.
void ReadNumbers(const FieldValue& v, size_t n, float* out, const char* what);

template <>
struct FieldTraits<glm::vec2> : PlainFieldTraits<glm::vec2> {
  static void Read(glm::vec2& f, const FieldValue& v, LoadContext&) {
    ReadNumbers(v, 2, &f.x, "[x, y]");
  }
};
template <>
struct FieldTraits<glm::vec3> : PlainFieldTraits<glm::vec3> {
  static void Read(glm::vec3& f, const FieldValue& v, LoadContext&) {
    ReadNumbers(v, 3, &f.x, "[x, y, z]");
  }
};
template <>
struct FieldTraits<glm::vec4> : PlainFieldTraits<glm::vec4> {
  static void Read(glm::vec4& f, const FieldValue& v, LoadContext&) {
    ReadNumbers(v, 4, &f.x, "[x, y, z, w]");
  }
};
// Rotations are written as Euler angles in degrees [x, y, z] (or a quaternion [x, y, z, w]).
template <>
struct FieldTraits<glm::quat> : PlainFieldTraits<glm::quat> {
  static void Read(glm::quat& f, const FieldValue& v, LoadContext&);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color> {
  static void Read(Color& f, const FieldValue& v, LoadContext&);
};
// Layer masks: a number, a layer name, or an array of layer names.
template <>
struct FieldTraits<LayerMask> : PlainFieldTraits<LayerMask> {
  static void Read(LayerMask& f, const FieldValue& v, LoadContext&);
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& f, const FieldValue& v, LoadContext& ctx) {
    if (!v.IsArray()) throw ContentError("expected an array");
    f.clear();
    f.resize(v.Size());
    for (size_t i = 0; i < f.size(); ++i) {
      try {
        FieldTraits<T>::Read(f[i], v[i], ctx);
      } catch (const ContentError& e) {
        throw ContentError("[" + std::to_string(i) + "]: " + e.what());
      }
    }
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], ctx);
  }
};

// The named operations content binds to an event (event.hpp): a list of
// { "target": "#id", "component": "Name", "operation": "Op", "argument": value }, each checked
// against the registry when read. A copy re-points targets inside the copied subtree.
void ReadContentCalls(EventBase& event, const FieldValue& v, LoadContext& ctx);
void CopyContentCalls(EventBase& dst, const EventBase& src, CopyContext& ctx);

// Events are listed as fields so that they learn their name and take the calls content binds;
// listeners added by code are never copied.
template <class... A>
struct FieldTraits<Event<A...>> {
  static void Read(Event<A...>& f, const FieldValue& v, LoadContext& ctx) {
    ReadContentCalls(f, v, ctx);
  }
  static void Copy(Event<A...>& dst, const Event<A...>& src, CopyContext& ctx) {
    CopyContentCalls(dst, src, ctx);
  }
};

// Shared resources (materials, meshes...) by content path; a copy shares the same resource.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static void Read(std::shared_ptr<T>& f, const FieldValue& v, LoadContext& ctx) {
    if (v.IsNull()) {
      f.reset();
      return;
    }
    if (!v.IsString()) throw ContentError("expected a resource path");
    f = std::static_pointer_cast<T>(ctx.LoadResource(typeid(T), v.String()));
  }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CopyContext&) {
    dst = src;
  }
};

// Range checks of numeric fields: a number, each component of a vector, each element of a list.
// Throws ContentError naming the value and the range.
void CheckInRange(double value, const Range& range);
template <class T>
concept RangeCheckable = std::is_arithmetic_v<T>;
template <class T>
void CheckFieldRange(const T& f, const Range& r) requires RangeCheckable<T> {
  CheckInRange(static_cast<double>(f), r);
}
template <glm::length_t N>
void CheckFieldRange(const glm::vec<N, float>& f, const Range& r) {
  for (glm::length_t i = 0; i < N; ++i) CheckInRange(f[i], r);
}
template <class T>
void CheckFieldRange(const std::vector<T>& f, const Range& r) requires requires(const T& e) {
  CheckFieldRange(e, r);
}
{
  for (const auto& e : f) CheckFieldRange(e, r);
}
template <class T>
concept HasFieldRange = requires(const T& f, const Range& r) {
  CheckFieldRange(f, r);
};

// Type-erased operations on one field of a known C++ type.
struct FieldOps {
  void (*read)(void* field, const FieldValue& v, LoadContext& ctx);
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
  void (*bind)(void* field, const char* name, const Object* owner);  // events only
  void (*checkRange)(const void* field, const Range& range);         // numeric fields only
};

template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops{
      [](void* f, const FieldValue& v, LoadContext& c) {
        FieldTraits<T>::Read(*static_cast<T*>(f), v, c);
      },
      [](void* d, const void* s, CopyContext& c) {
        FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
      },
      std::is_base_of_v<EventBase, T>
          ? +[](void* f, const char* name, const Object* owner) {
              if constexpr (std::is_base_of_v<EventBase, T>)
                static_cast<T*>(f)->Bind(name, owner);
            }
          : nullptr,
      HasFieldRange<T> ? +[](const void* f, const Range& r) {
        if constexpr (HasFieldRange<T>) CheckFieldRange(*static_cast<const T*>(f), r);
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
  template <class T>
  void operator()(const char* name, T& field, const Range& range) requires HasFieldRange<T> {
    VisitInRange(name, &field, OpsFor<T>(), range);
  }
  virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;
  // A field with a valid range; visitors that do not read content treat it like any other.
  virtual void VisitInRange(const char* name, void* field, const FieldOps& ops, const Range&) {
    Visit(name, field, ops);
  }
};

}  // namespace ink
