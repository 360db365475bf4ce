#pragma once
// Materials: a shared resource with named colour properties. "_Color" is the main colour
// ("_BaseColor" takes its place in materials that declare it), "_ColorDim" the shade of the
// unlit side. A renderer's material() is its own copy; sharedMaterial is shared by every user.
//
// Content file (a JSON resource loaded by path, one instance per path):
//   { "shader": "Lit", "flatShading": false, "vertexColors": false,
//     "colors": { "_Color": [1, 0.8, 0.2], "_ColorDim": "#804010" } }
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "engine/core/fields.hpp"
#include "engine/math/color.hpp"

namespace ink {

enum class MaterialShader { Lit = 0, Unlit = 1 };
INK_ENUM_NAMES(MaterialShader, "Lit", "Unlit")

class Material {
 public:
  Material();
  explicit Material(std::string name);
  // A copy has the same properties and its own id (per-renderer instances).
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string name;
  MaterialShader shader = MaterialShader::Lit;
  // Faceted look: one normal per triangle, taken from the surface itself.
  bool flatShading = false;
  // The mesh's vertex colours tint the material. Off by default: a lit material shows its own
  // colours whatever a mesh carries (the weapon's tube has transparent black vertex colours).
  bool vertexColors = false;

  void SetColor(std::string_view property, const Color& color);
  // The colour of a property; white when the material has no such property.
  Color GetColor(std::string_view property) const;
  bool HasProperty(std::string_view property) const;
  // The main colour: "_BaseColor" when the material has it, else "_Color".
  Color MainColor() const;
  void SetMainColor(const Color& color);
  const std::vector<std::pair<std::string, Color>>& Properties() const { return colors_; }

  // Unique for the run (draw sorting); Version() changes with every colour change.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }

  // Reads a material from its content form; throws ContentError naming the bad part.
  static std::shared_ptr<Material> Read(const FieldValue& j, std::string_view materialName = {});

 private:
  uint64_t id_;
  uint64_t version_ = 1;
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace ink
