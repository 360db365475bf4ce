/*
 * Writes small glTF models to a temporary folder, loads them back and checks the resulting nodes,
 * meshes, skins and clips, or the error text. Most tests follow one path: BuildGltf makes a model
 * in memory, the test may alter it, WriteGltf saves it, and LoadModel reads it. The loader
 * reorders nodes so that parents come first, and the expected indices follow that new order rather
 * than the file's. A failed load returns no model and an error that starts with the name of its
 * source.
 */
#include "engine/animation/gltf_loader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/animation/local_to_model.hpp"
#include "engine/animation/sampling.hpp"
#include "engine/math/math.hpp"
#include "gltf_fixture.hpp"
#include "pose_fixture.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

using test::GltfForm;

// The same model goes through a separate .bin, embedded buffers and a binary .glb, and each must
// load to identical data.
TEST(GltfLoader, ReadsEveryFormIntoParentFirstData) {
  test::TempFolder folder;
  for (GltfForm form : {GltfForm::SeparateBin, GltfForm::Embedded, GltfForm::Binary}) {
    SCOPED_TRACE(static_cast<int>(form));
    const auto file = test::WriteGltf(test::BuildGltf(), folder.Path(), "Model", form);
    const ModelLoadResult r = LoadModel(file);
    ASSERT_TRUE(r.model) << r.error;
    const ModelData& m = *r.model;

    // Roots in file order, then each one's children depth first.
    ASSERT_EQ(m.nodes.size(), 4u);
    // The scene's roots are file nodes 0 and 3. Body comes first, then Hips with its chain, so
    // file nodes 0, 3, 2, 1 become 0, 1, 2, 3.
    const std::vector<std::string> names = {m.nodes[0].name, m.nodes[1].name, m.nodes[2].name,
                                            m.nodes[3].name};
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Hips", "Spine", "Head"}));
    EXPECT_EQ(CheckSkeleton(m.MakeSkeleton()), "");
    // Head's parent is Spine, which now has index 2. Parent links must be remapped along with the
    // nodes.
    EXPECT_EQ(m.nodes[3].parent, 2);
    EXPECT_EQ(m.nodes[0].mesh, 0);
    EXPECT_TRUE(Approximately(m.nodes[2].local.translation, {0, 1, 0}));
    EXPECT_TRUE(test::SameRotation(m.nodes[1].local.rotation, test::AboutY(90)));

    ASSERT_EQ(m.meshes.size(), 1u);
    ASSERT_EQ(m.meshes[0].primitives.size(), 1u);
    const ModelPrimitive& p = m.meshes[0].primitives[0];
    EXPECT_EQ(p.positions.size(), 4u);
    EXPECT_TRUE(Approximately(p.positions[3], {0, 2, 0}));
    EXPECT_TRUE(Approximately(p.normals[2], {0, 0, 1}));
    // Vertex 2 stores blue as the byte 2 * 60 = 120, and the accessor is marked normalized, so it
    // reads as 120 / 255.
    EXPECT_NEAR(p.colors[2].z, 120.0f / 255.0f, 1e-6f);
    // Vertex joints index the skin's joint list, not the nodes, so they keep their values when the
    // nodes are reordered.
    EXPECT_EQ(p.joints[2], glm::u16vec4(1, 2, 0, 0));
    EXPECT_NEAR(p.weights[2].y, 0.75f, 1e-6f);
    EXPECT_EQ(p.indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_NEAR(m.materials[p.material].baseColor.y, 0.4f, 1e-6f);

    ASSERT_EQ(m.skins.size(), 1u);
    // The skin's list does hold node indices, so the file's 3, 2, 1 becomes 1, 2, 3. The order of
    // its entries must stay, because vertex joints and inverse bind matrices refer to positions in
    // it.
    EXPECT_EQ(m.skins[0].joints, (std::vector<int>{1, 2, 3}));
    // glm matrices are indexed by column first, so [2][3].y is the y translation of the third
    // joint, Head.
    EXPECT_NEAR(m.skins[0].inverseBind[2][3].y, -1.5f, 1e-6f);

    ASSERT_EQ(m.clips.size(), 1u);
    const AnimationClip& clip = m.clips[0];
    EXPECT_EQ(clip.name, "Nod");
    EXPECT_FLOAT_EQ(clip.duration, 1.0f);
    EXPECT_EQ(CheckClip(clip, 4), "");
    // Channels land on the reordered bones with their own interpolation.
    const Skeleton skeleton = m.MakeSkeleton();
    std::vector<BoneTransform> pose(4);
    SampleClip(clip, 0.25f, skeleton.bindPose, pose);
    // The spine turns from 0 to 45 degrees between 0 and 0.5 s, so 0.25 s gives half of that.
    EXPECT_NEAR(Angle(pose[2].rotation, glm::quat(1, 0, 0, 0)), 22.5f, 0.01f);
    // The hips channel is stepped: it holds its first value until the key at 0.5 s and then jumps
    // to y 0.25. Linear interpolation would already show 0.125 here.
    EXPECT_TRUE(Approximately(pose[1].translation, {0, 0, 0}));
    SampleClip(clip, 0.5f, skeleton.bindPose, pose);
    EXPECT_TRUE(Approximately(pose[1].translation, {0, 0.25f, 0}));
    EXPECT_TRUE(r.warnings.empty());
  }
}

TEST(GltfLoader, BadFilesFailWithOneLineNamingTheItem) {
  // A case breaks the model either by editing it after it is built, through spoil, or by building
  // it from altered contents. The expected text is a fragment of the error, not the whole message.
  struct Case {
    const char* name;
    std::function<void(tinygltf::Model&)> spoil;
    test::GltfContents contents;
    std::string expected;
  };
  const test::GltfContents plain;
  test::GltfContents loose = plain;
  // Vertex 1's first weight drops from 0.5 to 0.4, so its weights add up to 0.9.
  loose.weights[4] = 0.4f;
  test::GltfContents farJoint = plain;
  // Element 9 is 2 * 4 + 1. The skin has three joints, so 3 is the first index past its end.
  farJoint.joints[9] = 3;  // vertex 2's second joint
  test::GltfContents farIndex = plain;
  farIndex.indices[4] = 7;
  test::GltfContents cubic = plain;
  // A cubic spline stores three values per key, so three keys need nine. The plain data has three
  // values, enough for one key, hence the count of 1 in the expected message.
  cubic.interpolation = "CUBICSPLINE";
  // BuildGltf adds positions first and normals second, so accessor and view 0 belong to POSITION
  // and 1 to NORMAL. The position view holds 4 * 12 = 48 bytes, and a count of 5 would need 60. In
  // the loop case Head takes Hips as its child, which closes the chain Hips, Spine, Head.
  const Case cases[] = {
      {"child out of range", [](auto& m) { m.nodes[3].children = {9}; }, plain,
       "node 3 'Hips': child 9 does not exist"},
      {"nodes in a loop", [](auto& m) { m.nodes[1].children = {3}; }, plain,
       "node 1 'Head' is its own ancestor"},
      {"two parents", [](auto& m) { m.nodes[0].children = {1}; }, plain,
       "node 1 'Head' has more than one parent"},
      {"mesh out of range", [](auto& m) { m.nodes[0].mesh = 4; }, plain,
       "node 0 'Body': mesh 4 does not exist"},
      {"skin out of range", [](auto& m) { m.nodes[0].skin = 2; }, plain,
       "node 0 'Body': skin 2 does not exist"},
      {"accessor out of range",
       [](auto& m) { m.meshes[0].primitives[0].attributes["NORMAL"] = 42; }, plain,
       "mesh 0 'BodyMesh' primitive 0 NORMAL: accessor 42 does not exist"},
      {"buffer view out of range", [](auto& m) { m.accessors[0].bufferView = 77; }, plain,
       "POSITION: accessor 0: buffer view 77 does not exist"},
      {"accessor past its view", [](auto& m) { m.accessors[0].count = 5; }, plain,
       "POSITION: accessor 0 runs past the end of its buffer view"},
      {"view past its buffer", [](auto& m) { m.bufferViews[1].byteOffset = 1u << 20; }, plain,
       "NORMAL: accessor 1: buffer view 1 runs past the end of its buffer"},
      {"joint node out of range", [](auto& m) { m.skins[0].joints[1] = 99; }, plain,
       "skin 0 'Rig': joint node 99 does not exist"},
      {"too many bones", [](auto& m) { m.skins[0].joints.assign(65, 3); }, plain,
       "skin 0 'Rig': 65 bones, more than the 64"},
      {"weights off", nullptr, loose, "primitive 0: the weights of vertex 1 add up to 0.9"},
      {"joint beyond the skin", nullptr, farJoint, "'Body': mesh 'BodyMesh' uses joint 3"},
      {"index past the vertices", nullptr, farIndex, "primitive 0: index 7 is past the 4 vertices"},
      {"cubic spline without tangents", nullptr, cubic,
       "animation 0 'Nod' channel 0: 1 values for 3 key times"},
      {"sampler out of range", [](auto& m) { m.animations[0].channels[1].sampler = 5; }, plain,
       "animation 0 'Nod' channel 1: sampler 5 does not exist"},
      {"channel node out of range", [](auto& m) { m.animations[0].channels[0].target_node = -3; },
       plain, "channel 0: node -3 does not exist"},
      {"too few values", [](auto& m) { m.accessors[m.animations[0].samplers[1].output].count = 2; },
       plain, "channel 1: 2 values for 3 key times"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tinygltf::Model model = test::BuildGltf(c.contents);
    // Cases that only alter the contents have no spoil function, and calling an empty
    // std::function throws.
    if (c.spoil) c.spoil(model);
    const auto file = test::WriteGltf(model, folder.Path(), "Bad", GltfForm::Embedded);
    const ModelLoadResult r = LoadModel(file);
    EXPECT_FALSE(r.model);
    // With a start position of 0, rfind can match only at the beginning, so this checks that the
    // error starts with the file's path.
    EXPECT_EQ(r.error.rfind(file.string() + ": ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(GltfLoader, CubicSplinesAreResampledAlongTheCurve) {
  test::GltfContents contents;
  contents.interpolation = "CUBICSPLINE";
  tinygltf::Model model = test::BuildGltf(contents);
  // The spine's turn as a spline with flat tangents: it eases in and out of every key.
  const float s = 0.3826834f, c = 0.9238795f;
  // Each row is one key: in-tangent, value and out-tangent, each a quaternion in x, y, z, w order.
  // The three rows make nine VEC4 values.
  const std::vector<float> keys = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,  //
                                   0, 0, 0, 0, s, 0, 0, c, 0, 0, 0, 0,  //
                                   0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  // Only the output accessor is replaced; the three key times stay as BuildGltf wrote them.
  model.animations[0].samplers[0].output =
      test::AddAccessor(model, keys, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 9);
  test::TempFolder folder;
  const ModelLoadResult r =
      LoadModel(test::WriteGltf(model, folder.Path(), "Cubic", GltfForm::Binary));
  ASSERT_TRUE(r.model) << r.error;
  const Skeleton skeleton = r.model->MakeSkeleton();
  std::vector<BoneTransform> pose(skeleton.parents.size());
  for (float t : {0.125f, 0.25f, 0.375f, 0.5f, 0.75f}) {
    SCOPED_TRACE(t);
    SampleClip(r.model->clips[0], t, skeleton.bindPose, pose);
    // Position within the current half-second segment. For t = 0.125, u is 0.25 and h is 0.0625 *
    // 2.5 = 0.15625.
    const float u = std::fmod(t, 0.5f) / 0.5f;
    float h = u * u * (3 - 2 * u);  // the flat-tangent Hermite blend
    // The second segment turns back to the start, so the blend runs in reverse. At t = 0.5, u is 0
    // and h becomes 1, the full turn.
    if (t >= 0.5f) h = 1 - h;
    // The spline blends quaternion components, so the result has to be normalized to be a
    // rotation. glm's constructor takes w first, unlike the file's order.
    const glm::quat expected = glm::normalize(glm::quat(1 - h + h * c, h * s, 0, 0));
    // The limit is in degrees. Most of the sampled times lie between the file's keys, so the
    // resampled keys must be dense enough to follow the curve there.
    EXPECT_LT(Angle(pose[2].rotation, expected), 0.01f);
  }
}

TEST(GltfLoader, MissingFilesAndBrokenTextFailCleanly) {
  test::TempFolder folder;
  const ModelLoadResult none = LoadModel(folder.Path() / "Ghost.gltf");
  EXPECT_FALSE(none.model);
  EXPECT_NE(none.error.find("Ghost.gltf: no such file"), std::string::npos);

  const auto file =
      test::WriteGltf(test::BuildGltf(), folder.Path(), "NoBin", GltfForm::SeparateBin);
  // The .gltf itself stays intact, so the failure comes from the buffer it refers to, and the
  // error must name both files.
  std::filesystem::remove(folder.Path() / "NoBin.bin");
  const ModelLoadResult noBin = LoadModel(file);
  EXPECT_FALSE(noBin.model);
  EXPECT_EQ(noBin.error.rfind(file.string() + ": ", 0), 0u) << noBin.error;
  EXPECT_NE(noBin.error.find("NoBin.bin"), std::string::npos) << noBin.error;

  // The text stops after a comma inside the outer object, which makes it invalid JSON. The
  // parser's complaint must still come back as a single line.
  test::WriteText(folder.Path() / "Broken.gltf", "{ \"asset\": { \"version\": \"2.0\" }, ");
  const ModelLoadResult broken = LoadModel(folder.Path() / "Broken.gltf");
  EXPECT_FALSE(broken.model);
  EXPECT_NE(broken.error.find("Broken.gltf: "), std::string::npos);
  EXPECT_EQ(broken.error.find('\n'), std::string::npos) << broken.error;
}

TEST(GltfLoader, FromMemoryTakesEmbeddedBuffersOnly) {
  test::TempFolder folder;
  for (GltfForm form : {GltfForm::Binary, GltfForm::Embedded, GltfForm::SeparateBin}) {
    const auto file = test::WriteGltf(test::BuildGltf(), folder.Path(), "Mem", form);
    const std::string bytes = test::ReadText(file);
    // The label takes the place of a path at the start of errors. Bytes alone give no folder to
    // search, so the separate form fails even though its .bin lies beside the file on disk.
    const ModelLoadResult r = LoadModelFromMemory(
        {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "memory");
    EXPECT_EQ(r.model.has_value(), form != GltfForm::SeparateBin) << r.error;
    if (!r.model) {
      EXPECT_NE(r.error.find("memory: "), std::string::npos);
    }
  }
}

TEST(GltfLoader, SkinPaletteOfTheLoadedBindPoseIsIdentityForUnturnedJoints) {
  // A file's inverse bind matrices and node tree agree: at bind pose every joint's palette
  // entry leaves the skin where it is. The fixture's hips carry a turn its matrices leave out,
  // so the check runs with the hips straightened.
  test::TempFolder folder;
  tinygltf::Model model = test::BuildGltf();
  // A node without a rotation has the identity rotation in glTF.
  model.nodes[3].rotation.clear();
  const ModelLoadResult r =
      LoadModel(test::WriteGltf(model, folder.Path(), "Bind", GltfForm::Binary));
  ASSERT_TRUE(r.model) << r.error;
  const Skeleton s = r.model->MakeSkeleton();
  // World matrices are per node, four here, while the palette has one entry for each of the skin's
  // three joints.
  std::vector<glm::mat4> world(s.parents.size()), palette(r.model->skins[0].joints.size());
  LocalToModel(s, s.bindPose, world);
  // Combines each joint's world matrix with its inverse bind matrix. For Head the heights 0 + 1 +
  // 0.5 give 1.5, which the matrix's -1.5 cancels. LocalToModel must have filled the world
  // matrices first.
  SkinningPalette(world, r.model->skins[0].joints, r.model->skins[0].inverseBind, palette);
  // The test point lies off every axis, so a leftover turn would move it as well as a leftover
  // shift.
  for (const glm::mat4& m : palette)
    EXPECT_TRUE(Approximately(glm::vec3(m * glm::vec4(0.3f, 0.7f, 0.1f, 1)), {0.3f, 0.7f, 0.1f}));
}

}  // namespace
}  // namespace ink
