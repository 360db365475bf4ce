#pragma once
// A model as the engine keeps it after loading: the node tree (parents before children), meshes,
// the base colours of materials, skins and clips. Nothing here refers to the file format; the
// glTF loader (gltf_loader.hpp) fills it.

#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/animation/clip.hpp"
#include "engine/animation/skeleton.hpp"

namespace ink {

// The bone palette of one skin is drawn with this many matrices at most (the phone-safe size of a
// vertex shader's bone block).
inline constexpr int kMaxSkinJoints = 64;

struct ModelNode {
  std::string name{};
  int parent = kNoBone;
  BoneTransform local{};
  int mesh = -1;
  int skin = -1;
};

struct ModelPrimitive {
  std::vector<glm::vec3> positions{};
  std::vector<glm::vec3> normals{};    // empty or one per position
  std::vector<glm::vec4> colors{};     // empty or one per position
  std::vector<glm::u16vec4> joints{};  // indices into the skin's joints; empty when not skinned
  std::vector<glm::vec4> weights{};    // one per position when joints are given; each sums to 1
  std::vector<uint32_t> indices{};     // triangles
  int material = -1;
};

struct ModelMesh {
  std::string name{};
  std::vector<ModelPrimitive> primitives{};
};

struct ModelMaterial {
  std::string name{};
  glm::vec4 baseColor{1.0f};
};

struct ModelSkin {
  std::string name{};
  std::vector<int> joints{};             // node indices
  std::vector<glm::mat4> inverseBind{};  // one per joint
};

struct ModelData {
  std::vector<ModelNode> nodes{};
  std::vector<ModelMesh> meshes{};
  std::vector<ModelMaterial> materials{};
  std::vector<ModelSkin> skins{};
  std::vector<AnimationClip> clips{};  // bone indices are node indices

  // Every node as a bone, in node order, with its local transform as the bind pose.
  Skeleton MakeSkeleton() const;
  // Index of the first node with that name, or kNoBone.
  int FindNode(const std::string& name) const;
};

}  // namespace ink
