#pragma once
// Built-in meshes for characters and props made of primitives, with the usual sizes: a unit
// cube, a sphere of diameter 1, a cylinder and a capsule 2 high and 1 wide, a 10 x 10 plane
// facing up and a unit quad facing -z. Triangles turn counter-clockwise seen from outside.
#include <memory>
#include <string_view>

#include "engine/core/fields.hpp"
#include "engine/render/mesh.hpp"

namespace ink {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);
// The shared built-in mesh of that name ("Cube", "Sphere", ...), or nullptr for an unknown name.
std::shared_ptr<Mesh> BuiltinMesh(std::string_view name);

// A mesh resource from content: {"primitive": "Cube"} or explicit arrays
// {"vertices": [[x,y,z]...], "triangles": [0,1,2...], "normals": [...], "uvs": [...],
//  "colors": [...], "boneIndices": [[a,b,c,d]...], "boneWeights": [[wa,wb,wc,wd]...]} (normals
//  are computed when absent; bone arrays are for skinned renderers). Throws ContentError.
// A mesh file's vertices are bounded: content meshes are small, larger ones are mistakes.
inline constexpr size_t kMaxMeshVertices = 65536;
std::shared_ptr<Mesh> ReadMesh(const FieldValue& j);

}  // namespace ink
