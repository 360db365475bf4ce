/*
 * Keeps a material's colours as a short list of name and value pairs, searched from the front, and
 * builds materials from parsed content. Constructing and copying both take a fresh id from one
 * counter, while assignment keeps the target's id and moves its version, so a cache keyed on the
 * pair sees the change. Reading content goes through SetColor, so a "_Color" in the content
 * replaces the default white entry instead of adding a second one.
 */
#include "engine/render/material.hpp"

#include <atomic>

namespace ink {
namespace {

// The counter is atomic, so materials created on different threads still get different ids; the
// first one is 1.
uint64_t NextMaterialId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// The field readers require a context, but text, flags, enum names and colours refer to no
// objects, prefabs or resources, so every lookup here finds nothing.
class NoContext : public LoadContext {
 public:
  GameObject* FindObject(std::string_view) override { return nullptr; }
  std::shared_ptr<const Prefab> LoadPrefab(std::string_view) override { return nullptr; }
  std::shared_ptr<void> LoadResource(std::type_index, std::string_view) override { return nullptr; }
  // A material names no layers: the built-in names are enough.
  const LayerTable& Layers() const override {
    static const LayerTable builtIn;
    return builtIn;
  }
};

}  // namespace

Material::Material() : id_(NextMaterialId()) {
  colors_.emplace_back("_Color", Color::White());
}
Material::Material(std::string materialName) : Material() {
  name = std::move(materialName);
}
// version_ is not copied: it starts at 1 again, which cannot be mistaken for the source's state
// because the id differs.
Material::Material(const Material& other)
    : name(other.name),
      shader(other.shader),
      flatShading(other.flatShading),
      vertexColors(other.vertexColors),
      id_(NextMaterialId()),
      colors_(other.colors_) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name = other.name;
  shader = other.shader;
  flatShading = other.flatShading;
  vertexColors = other.vertexColors;
  colors_ = other.colors_;
  ++version_;
  return *this;
}

void Material::SetColor(std::string_view property, const Color& color) {
  // Moves even when the colour set equals the old one; no comparison is made.
  ++version_;
  for (auto& [key, value] : colors_) {
    if (key == property) {
      value = color;
      return;
    }
  }
  colors_.emplace_back(std::string(property), color);
}

Color Material::GetColor(std::string_view property) const {
  for (const auto& [key, value] : colors_)
    if (key == property) return value;
  return Color::White();
}

bool Material::HasProperty(std::string_view property) const {
  for (const auto& entry : colors_)
    if (entry.first == property) return true;
  return false;
}

// With both "_Color" red and "_BaseColor" blue present, this gives blue.
Color Material::MainColor() const {
  return HasProperty("_BaseColor") ? GetColor("_BaseColor") : GetColor("_Color");
}

// Writes the same entry MainColor reads, and never adds "_BaseColor" to a material that lacks it.
void Material::SetMainColor(const Color& color) {
  SetColor(HasProperty("_BaseColor") ? "_BaseColor" : "_Color", color);
}

// A "name" member overrides materialName. Errors gain context as they pass outward: a bad colour
// is reported as material field "colors": _Color: and then the reason. A throw discards the
// half-read material.
std::shared_ptr<Material> Material::Read(const FieldValue& j, std::string_view materialName) {
  if (!j.IsObject()) throw ContentError("a material is a JSON object");
  auto material = std::make_shared<Material>(std::string(materialName));
  NoContext context;
  j.ForEachMember([&](std::string_view key, const FieldValue& value) {
    try {
      if (key == "name") {
        FieldTraits<std::string>::Read(material->name, value, context);
      } else if (key == "shader") {
        FieldTraits<MaterialShader>::Read(material->shader, value, context);
      } else if (key == "flatShading") {
        FieldTraits<bool>::Read(material->flatShading, value, context);
      } else if (key == "vertexColors") {
        FieldTraits<bool>::Read(material->vertexColors, value, context);
      } else if (key == "colors") {
        if (!value.IsObject()) throw ContentError("expected an object of colour properties");
        value.ForEachMember([&](std::string_view property, const FieldValue& colorValue) {
          Color color;
          try {
            FieldTraits<Color>::Read(color, colorValue, context);
          } catch (const ContentError& e) {
            throw ContentError(std::string(property) + ": " + e.what());
          }
          material->SetColor(std::string(property), color);
        });
      } else {
        throw ContentError("unknown material field");
      }
    } catch (const ContentError& e) {
      throw ContentError("material field \"" + std::string(key) + "\": " + e.what());
    }
  });
  return material;
}

}  // namespace ink
