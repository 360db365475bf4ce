/*
 * Turns content nodes into typed field values, throwing ContentError for what does not fit.
 * FieldValue's accessors check the node's kind before asking the document for the value, and the
 * field readers build on them, adding their own size, range and name checks. Messages here
 * describe only the value and what was expected; vector reading prefixes the element index as the
 * exception passes.
 */
#include "engine/core/fields.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "engine/math/math.hpp"

namespace ink {

namespace {
const char* KindName(FieldValue::Kind kind) {
  switch (kind) {
    case FieldValue::Kind::Null:
      return "null";
    case FieldValue::Kind::Bool:
      return "true or false";
    case FieldValue::Kind::Integer:
      return "an integer";
    case FieldValue::Kind::Number:
      return "a number";
    case FieldValue::Kind::String:
      return "a string";
    case FieldValue::Kind::Array:
      return "an array";
    case FieldValue::Kind::Object:
      return "an object";
  }
  return "?";
}
}  // namespace

bool FieldValue::Bool() const {
  if (!IsBool()) throw ContentError("expected true or false, got " + Text());
  return doc_->BoolOf(node_);
}

int64_t FieldValue::Integer() const {
  if (!IsInteger()) throw ContentError("expected an integer, got " + Text());
  return doc_->IntegerOf(node_);
}

// Integers are fetched through IntegerOf and widened to double, so whole numbers beyond 2^53 may
// be rounded.
double FieldValue::Number() const {
  if (!IsNumber()) throw ContentError("expected a number, got " + Text());
  const double v =
      IsInteger() ? static_cast<double>(doc_->IntegerOf(node_)) : doc_->NumberOf(node_);
  if (!std::isfinite(v)) throw ContentError("expected a finite number, got " + Text());
  return v;
}

float FieldValue::Float() const {
  const double v = Number();
  // Must precede the cast: 1e39 is a finite double but exceeds the largest float, about 3.4e38,
  // and converting it would be undefined.
  if (std::fabs(v) > static_cast<double>(FLT_MAX))
    throw ContentError("number " + Text() + " is too large");
  return static_cast<float>(v);
}

std::string FieldValue::String() const {
  if (!IsString()) throw ContentError(std::string("expected a string, got ") + KindName(GetKind()));
  return doc_->StringOf(node_);
}

// A node that is no object and an object without the key both give nullopt. The value returned
// points into the same document, which must outlive it.
std::optional<FieldValue> FieldValue::Find(std::string_view key) const {
  if (!IsObject()) return std::nullopt;
  const void* member = doc_->MemberOf(node_, key);
  if (!member) return std::nullopt;
  return FieldValue(*doc_, member);
}

void FieldValue::ForEachMember(
    const std::function<void(std::string_view, const FieldValue&)>& fn) const {
  if (!IsObject()) return;
  doc_->ForEachMember(
      node_, [&](std::string_view key, const void* node) { fn(key, FieldValue(*doc_, node)); });
}

std::string Range::Describe() const {
  return aboveMin ? fmt::format("above {} and at most {}", min, max)
                  : fmt::format("within {}..{}", min, max);
}

void CheckInRange(double value, const Range& range) {
  // Contains is false for NaN, so NaN is rejected along with values outside the range.
  if (!range.Contains(value))
    throw ContentError(fmt::format("{} must be {}", value, range.Describe()));
}

void FieldTraits<int>::Read(int& f, const FieldValue& v, LoadContext&) {
  const int64_t value = v.Integer();
  // Compared as int64 before narrowing: 3000000000 is refused, and so are integers the document
  // clamped to the int64 limits.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw ContentError("integer " + v.Text() + " is too large");
  f = static_cast<int>(value);
}

int ReadEnumValue(const FieldValue& v, std::span<const std::string_view> names) {
  auto expected = [&] {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
      // Puts "or" before the last name: three names read "A, B or C", two read "A or B".
      if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
      list += names[i];
    }
    return list;
  };
  if (v.IsString()) {
    const std::string name = v.String();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    throw ContentError("unknown value \"" + name + "\" (expected " + expected() + ")");
  }
  if (v.IsInteger()) {
    const int64_t value = v.Integer();
    // Keeps the result a valid index into names: with two names, 0 and 1 pass while -1 and 2
    // throw.
    if (value < 0 || value >= static_cast<int64_t>(names.size()))
      throw ContentError("value " + v.Text() + " is out of range (expected " + expected() + ")");
    return static_cast<int>(value);
  }
  throw ContentError("expected one of " + expected());
}

// The length is checked before anything is written, but a bad element throws after earlier ones
// are stored. Callers pass the address of a first member, so n floats must lie contiguously from
// there; `what` completes the error message.
void ReadNumbers(const FieldValue& v, size_t n, float* out, const char* what) {
  if (!v.IsArray() || v.Size() != n) throw ContentError(std::string("expected ") + what);
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].IsNumber()) throw ContentError(std::string("expected numbers in ") + what);
    out[i] = v[i].Float();
  }
}

void FieldTraits<glm::quat>::Read(glm::quat& f, const FieldValue& v, LoadContext&) {
  if (v.IsArray() && v.Size() == 4) {
    float q[4];
    ReadNumbers(v, 4, q, "[x, y, z, w]");
    // Content puts w last while this constructor takes it first, hence q[3] in front.
    const glm::quat raw(q[3], q[0], q[1], q[2]);
    // Normalizing divides by the length, so a near-zero one is refused. Other lengths are
    // accepted: [0, 0, 0, 2] becomes the identity rotation.
    if (!(glm::length(raw) > 1e-6f)) throw ContentError("a rotation quaternion cannot be zero");
    f = glm::normalize(raw);
    return;
  }
  glm::vec3 e;
  ReadNumbers(v, 3, &e.x, "Euler angles [x, y, z] in degrees");
  f = EulerToQuat(e);
}

void FieldTraits<Color>::Read(Color& f, const FieldValue& v, LoadContext&) {
  if (v.IsString()) {
    const std::string s = v.String();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length picks the form, since sscanf alone would also find three values in "#12345". With
    // seven characters a keeps its 255, so "#ff8000" reads as about (1, 0.5, 0, 1).
    const bool ok =
        (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    f = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return;
  }
  if (v.IsArray() && v.Size() == 3) {
    ReadNumbers(v, 3, &f.r, "[r, g, b]");
    // ReadNumbers wrote only three floats, so alpha would otherwise keep its previous value.
    f.a = 1.0f;
    return;
  }
  ReadNumbers(v, 4, &f.r, "a colour [r, g, b, a]");
}

void FieldTraits<LayerMask>::Read(LayerMask& f, const FieldValue& v, LoadContext& ctx) {
  // Gives the mask value of one named layer; a negative index from the table means the name is
  // unknown.
  auto layerOf = [&ctx](const FieldValue& name) {
    if (!name.IsString()) throw ContentError("expected layer names");
    const int layer = ctx.Layers().NameToLayer(name.String());
    if (layer < 0) throw ContentError("unknown layer \"" + name.String() + "\"");
    return LayerMask::Of(layer).value;
  };
  if (v.IsInteger()) {
    const int64_t bits = v.Integer();
    // Tested in 64 bits, so -1 is rejected instead of wrapping to a mask with every bit set.
    if (bits < 0 || bits > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
      throw ContentError("layer mask " + v.Text() + " is not a 32-bit mask");
    f.value = static_cast<uint32_t>(bits);
  } else if (v.IsString()) {
    f.value = layerOf(v);
  } else if (v.IsArray()) {
    // Starts from no layers, so an empty array gives 0; a repeated name changes nothing, as masks
    // are combined with OR.
    f.value = 0;
    for (size_t i = 0; i < v.Size(); ++i) f.value |= layerOf(v[i]);
  } else {
    throw ContentError("expected a layer mask (number, layer name or array of names)");
  }
}

}  // namespace ink
