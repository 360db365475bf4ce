#pragma once
// A small skinned glTF model built in memory and written with tinygltf's own writer, so the
// loader's tests read real files. The file lists its nodes children first on purpose:
//   0 Body (the skinned mesh)   1 Head (child of Spine)   2 Spine (child of Hips)   3 Hips
// The skin's joints are Hips, Spine, Head (file nodes 3, 2, 1).

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ink::test {

struct GltfContents {
  std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0};
  std::vector<float> weights = {1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.25f, 0.75f, 0, 0, 1, 0, 0, 0};
  std::vector<uint16_t> joints = {0, 0, 0, 0, 0, 1, 0, 0, 1, 2, 0, 0, 2, 0, 0, 0};
  std::vector<uint16_t> indices = {0, 1, 2, 1, 3, 2};
  std::string interpolation = "LINEAR";
};

// Appends raw values as a new buffer view and accessor; returns the accessor's index.
template <class T>
int AddAccessor(tinygltf::Model& m, const std::vector<T>& values, int componentType, int type,
                size_t count, bool normalized = false) {
  if (m.buffers.empty()) m.buffers.emplace_back();
  std::vector<unsigned char>& data = m.buffers[0].data;
  while (data.size() % 4 != 0) data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = values.size() * sizeof(T);
  data.resize(data.size() + view.byteLength);
  std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.normalized = normalized;
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size()) - 1;
}

inline tinygltf::Model BuildGltf(const GltfContents& contents = {}) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  const size_t vertices = contents.positions.size() / 3;

  tinygltf::Node body, head, spine, hips;
  body.name = "Body";
  body.mesh = 0;
  body.skin = 0;
  head.name = "Head";
  head.translation = {0, 0.5, 0};
  spine.name = "Spine";
  spine.translation = {0, 1, 0};
  spine.children = {1};
  hips.name = "Hips";
  hips.translation = {0, 0, 0};
  hips.rotation = {0, 0.7071068, 0, 0.7071068};  // a quarter turn about +y
  hips.children = {2};
  m.nodes = {body, head, spine, hips};
  tinygltf::Scene scene;
  scene.nodes = {0, 3};
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  tinygltf::Material material;
  material.name = "Ink";
  material.pbrMetallicRoughness.baseColorFactor = {0.2, 0.4, 0.6, 1.0};
  m.materials.push_back(material);

  tinygltf::Primitive p;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  p.material = 0;
  p.attributes["POSITION"] = AddAccessor(m, contents.positions, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                         TINYGLTF_TYPE_VEC3, vertices);
  m.accessors.back().minValues = {0, 0, 0};
  m.accessors.back().maxValues = {1, 2, 0};
  std::vector<float> normals;
  std::vector<uint8_t> colors;
  for (size_t v = 0; v < vertices; ++v) {
    normals.insert(normals.end(), {0, 0, 1});
    colors.insert(colors.end(), {255, 0, static_cast<uint8_t>(v * 60), 255});
  }
  p.attributes["NORMAL"] =
      AddAccessor(m, normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
  p.attributes["COLOR_0"] = AddAccessor(m, colors, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                        TINYGLTF_TYPE_VEC4, vertices, true);
  p.attributes["JOINTS_0"] = AddAccessor(m, contents.joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                         TINYGLTF_TYPE_VEC4, contents.joints.size() / 4);
  p.attributes["WEIGHTS_0"] = AddAccessor(m, contents.weights, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                          TINYGLTF_TYPE_VEC4, contents.weights.size() / 4);
  p.indices = AddAccessor(m, contents.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                          TINYGLTF_TYPE_SCALAR, contents.indices.size());
  tinygltf::Mesh mesh;
  mesh.name = "BodyMesh";
  mesh.primitives.push_back(p);
  m.meshes.push_back(mesh);

  // Inverse bind matrices of Hips (origin), Spine (y 1) and Head (y 1.5), ignoring the hips' turn
  // for simplicity: a translation by minus the joint's height.
  std::vector<float> inverseBind;
  for (float y : {0.0f, 1.0f, 1.5f})
    inverseBind.insert(inverseBind.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -y, 0, 1});
  tinygltf::Skin skin;
  skin.name = "Rig";
  skin.joints = {3, 2, 1};
  skin.inverseBindMatrices =
      AddAccessor(m, inverseBind, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 3);
  m.skins.push_back(skin);

  // "Nod": the spine turns about x over one second; the hips jump (STEP) at 0.5 s.
  tinygltf::Animation anim;
  anim.name = "Nod";
  const std::vector<float> times = {0.0f, 0.5f, 1.0f};
  const int input =
      AddAccessor(m, times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, times.size());
  m.accessors.back().minValues = {0};
  m.accessors.back().maxValues = {1};
  const float s = 0.3826834f, c = 0.9238795f;  // 45 degrees about x
  const std::vector<float> rotations = {0, 0, 0, 1, s, 0, 0, c, 0, 0, 0, 1};
  const std::vector<float> moves = {0, 0, 0, 0, 0.25f, 0, 0, 0.5f, 0};
  tinygltf::AnimationSampler turn, jump;
  turn.input = input;
  turn.output = AddAccessor(m, rotations, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 3);
  turn.interpolation = contents.interpolation;
  jump.input = input;
  jump.output = AddAccessor(m, moves, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  jump.interpolation = "STEP";
  anim.samplers = {turn, jump};
  tinygltf::AnimationChannel turnSpine, jumpHips;
  turnSpine.sampler = 0;
  turnSpine.target_node = 2;
  turnSpine.target_path = "rotation";
  jumpHips.sampler = 1;
  jumpHips.target_node = 3;
  jumpHips.target_path = "translation";
  anim.channels = {turnSpine, jumpHips};
  m.animations.push_back(anim);
  return m;
}

enum class GltfForm { SeparateBin, Embedded, Binary };

// Writes the model into folder/<stem>.gltf (+ .bin) or .glb and returns the file's path.
inline std::filesystem::path WriteGltf(const tinygltf::Model& m,
                                       const std::filesystem::path& folder, const std::string& stem,
                                       GltfForm form) {
  const std::filesystem::path file =
      folder / (stem + (form == GltfForm::Binary ? ".glb" : ".gltf"));
  tinygltf::TinyGLTF writer;
  const bool ok = writer.WriteGltfSceneToFile(
      &m, file.string(), false, form != GltfForm::SeparateBin, true, form == GltfForm::Binary);
  EXPECT_TRUE(ok) << file;
  return file;
}

}  // namespace ink::test
