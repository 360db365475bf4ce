// Skinned renderers without a GPU: the bounds that follow the bones, the bone limit, bone
// influences on meshes and skinned renderers declared in content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/content_library.hpp"
#include "engine/content/json.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/math/math.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_components.hpp"
#include "render_content_folder.hpp"
#include "skinned_bar.hpp"
#include "support/temp_folder.hpp"

namespace ink::testing {
namespace {

// Fixture for bounds checks that need no graphics device: a bare engine with one empty scene, so a
// bar's box depends on its mesh, bones and renderer alone.
class SkinnedBoundsTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this reference is
  // taken from a call on the engine.
  Scene& scene = engine.ResetScene("Test");
};

// The posed box holds every posed vertex and hugs them: no face more than a bar's thickness
// out (the bind-pose box, or one that ignores a bone, fails that).
::testing::AssertionResult BoundsHug(const Bounds& bounds, const std::vector<glm::vec3>& points) {
  // Gathers the tight box around the given points, as the measure that the tested bounds are held
  // against.
  VertexBox exact;
  for (const glm::vec3& p : points) {
    exact.Add(p);
    // The extents are grown by a hair because a posed vertex may lie exactly on a face of the box,
    // where rounding alone could put it outside.
    if (!Bounds{bounds.center, bounds.extents + 1e-4f}.Contains(p))
      return ::testing::AssertionFailure()
             << "(" << p.x << ", " << p.y << ", " << p.z << ") is outside the bounds";
  }
  const glm::vec3 slackLow = exact.bounds.Min() - bounds.Min();
  const glm::vec3 slackHigh = bounds.Max() - exact.bounds.Max();
  for (int axis = 0; axis < 3; ++axis)
    if (-slackLow[axis] > 2 * kBarHalfWidth || slackHigh[axis] > 2 * kBarHalfWidth)
      return ::testing::AssertionFailure() << "the bounds are loose along axis " << axis;
  return ::testing::AssertionSuccess();
}

TEST_F(SkinnedBoundsTest, BoundsFollowThePosedBones) {
  struct Case {
    const char* pose;
    std::function<void(SkinnedBar&)> apply;
  };
  // The cases vary bones and renderer separately. A box taken from the renderer's place would fail
  // when the skeleton is carried away, and one that adds the renderer's movement to the bones
  // would fail when the renderer moves alone. The empty first pose is the baseline.
  const Case cases[] = {
      {"bind pose", [](SkinnedBar&) {}},
      {"upper bent 90 degrees",
       [](SkinnedBar& b) {
         b.upper->SetLocalEulerAngles({0, 0, 90});
       }},
      {"both bent about x",
       [](SkinnedBar& b) {
         b.lower->SetLocalEulerAngles({-60, 0, 0});
         b.upper->SetLocalEulerAngles({45, 0, 0});
       }},
      {"skeleton carried away while the renderer stays",
       [](SkinnedBar& b) {
         b.lower->SetPosition({3, 1, -2});
       }},
      {"upper grown",
       [](SkinnedBar& b) {
         b.upper->SetLocalScale({2, 3, 2});
       }},
      {"renderer moved while the bones stay",
       [](SkinnedBar& b) {
         b.body->SetPosition({5, 0, 0});
       }},
      {"upper bone gone, renderer moved",
       [](SkinnedBar& b) {
         b.upper->SetLocalEulerAngles({0, 0, 90});
         // The mesh still has vertices for a second bone, but the list now ends after the first.
         // Moving the renderer as well shows where those boneless vertices are measured from,
         // which the unmoved renderer would hide.
         b.renderer->SetBones({b.lower});
         b.body->SetPosition({0, 4, 0});
       }},
  };
  for (const Case& c : cases) {
    // A fresh bar per case keeps one pose from leaking into the next. It stands off the origin so
    // that a forgotten placement shows up, and it has no material because nothing is drawn.
    SkinnedBar bar = AddSkinnedBar(scene, nullptr, {1, 0, 0});
    c.apply(bar);
    // The expected points are the mesh's vertices skinned one by one, so the quick box is checked
    // against the slow, exact answer for the same renderer.
    EXPECT_TRUE(BoundsHug(bar.renderer->GetBounds(), SkinnedVertices(*bar.renderer))) << c.pose;
  }
}

TEST_F(SkinnedBoundsTest, BendingTheUpperBoneMovesTheBoxOffTheRestPose) {
  SkinnedBar bar = AddSkinnedBar(scene, nullptr);
  const Bounds rest = bar.renderer->GetBounds();
  EXPECT_TRUE(Approximately(rest.Min(), {-kBarHalfWidth, 0, -kBarHalfWidth}));
  EXPECT_TRUE(Approximately(rest.Max(), {kBarHalfWidth, 2, kBarHalfWidth}));
  bar.upper->SetLocalEulerAngles({0, 0, 90});
  const Bounds bent = bar.renderer->GetBounds();
  EXPECT_FALSE(bent.Contains({0, 1.9f, 0})) << "the rest pose's top is empty now";
  EXPECT_TRUE(bent.Contains({-0.95f, 1, 0})) << "the bent tip points along -x";
}

TEST_F(SkinnedBoundsTest, WithoutInfluencesTheMeshIsPlacedLikeAnyMesh) {
  SkinnedBar bar = AddSkinnedBar(scene, nullptr);
  // The built-in cube carries no bone influences, so the bent bone must have no say and the
  // object's own transform places the box: centre (0, 5, 0), half a unit each way.
  bar.renderer->mesh = BuiltinMesh("Cube");
  bar.body->SetPosition({0, 5, 0});
  bar.upper->SetLocalEulerAngles({0, 0, 90});
  const Bounds bounds = bar.renderer->GetBounds();
  EXPECT_TRUE(Approximately(bounds.center, {0, 5, 0}));
  EXPECT_TRUE(Approximately(bounds.extents, glm::vec3(0.5f)));
  // With no mesh at all the call must still answer, with a box of no size. Its centre is left
  // unchecked.
  bar.renderer->mesh = nullptr;
  EXPECT_TRUE(Approximately(bar.renderer->GetBounds().extents, glm::vec3(0.0f)));
}

TEST_F(SkinnedBoundsTest, BonesPastThePaletteAreNamedOnceAndLeaveTheirVerticesInPlace) {
  SkinnedBar bar = AddSkinnedBar(scene, nullptr);
  bar.body->SetName("Giant");
  // The upper rings name the 65th bone, which the palette has no room for.
  bar.renderer->mesh = MakeBarMesh(static_cast<uint16_t>(kMaxSkinBones));
  // One bone more than the palette holds: the loop runs up to and including kMaxSkinBones, so with
  // 64 slots the list has 65 entries, indices 0 to 64. The real bones take the first and last
  // places, and the ones between are fillers.
  std::vector<Ref<GameObject>> bones;
  for (size_t i = 0; i <= kMaxSkinBones; ++i) bones.emplace_back(scene.CreateObject("Bone"));
  bones[0] = bar.lower;
  bones[kMaxSkinBones] = bar.upper;
  LogCapture log;
  log::SetQuiet(true);
  bar.renderer->SetBones(bones);
  // Order matters here. The bones must be in place before binding so that they are the ones bound,
  // and the bend must come after, or the bent pose would itself become the rest pose and the test
  // would show nothing.
  bar.renderer->BindToCurrentPose();
  bar.upper->SetLocalEulerAngles({0, 0, 90});
  const Bounds bounds = bar.renderer->GetBounds();
  // Asked a second time purely to show that the warning is not repeated, as the count of 1 below
  // expects.
  bar.renderer->GetBounds();
  log::SetQuiet(false);
  EXPECT_EQ(log.Count("'Giant'"), 1) << "one warning, naming the object";
  EXPECT_TRUE(log.Contains("65 bones"));
  EXPECT_EQ(bar.renderer->Bones().size(), kMaxSkinBones + 1) << "the list is kept whole";
  // Drawn, the top keeps its rest pose: the box still reaches it.
  EXPECT_TRUE(bounds.Contains({0, 1.95f, 0}));
  EXPECT_TRUE(BoundsHug(bounds, SkinnedVertices(*bar.renderer)));
}

TEST_F(SkinnedBoundsTest, MissingInverseBindMatricesAreNamedOnceAndCountAsTheIdentity) {
  SkinnedBar bar = AddSkinnedBar(scene, nullptr);
  LogCapture log;
  log::SetQuiet(true);
  // Keeps the lower bone's matrix and drops the upper one's, giving two bones but one matrix.
  bar.renderer->SetInverseBindMatrices({bar.renderer->InverseBindMatrices()[0]});
  const Bounds bounds = bar.renderer->GetBounds();
  bar.renderer->GetBounds();
  log::SetQuiet(false);
  // Both queries ran before this count, so one match means the mismatch is reported once and not
  // per call.
  EXPECT_EQ(log.Count("'Bar': 2 bones but 1 inverse bind matrices"), 1);
  // The upper bone's matrix alone lifts its vertices by its own height.
  EXPECT_TRUE(Approximately(bounds.Max(), {kBarHalfWidth, 3, kBarHalfWidth}));
  EXPECT_TRUE(BoundsHug(bounds, SkinnedVertices(*bar.renderer)));
}

// Works on the mesh without a renderer. Each bone's box covers the rest positions of the vertices
// it influences, so the ring at y = 1, shared by both bones, lies in both boxes: 0 to 1 for the
// lower and 1 to 2 for the upper.
TEST(MeshBoneInfluences, BoxesPerBoneAndMismatchedArraysAreRefused) {
  auto mesh = MakeBarMesh();
  ASSERT_EQ(mesh->BoneCount(), 2u);
  EXPECT_FLOAT_EQ(mesh->BoneBoxes()[0].bounds.Max().y, 1.0f) << "lower rings and middle";
  EXPECT_FLOAT_EQ(mesh->BoneBoxes()[1].bounds.Min().y, 1.0f) << "middle and upper rings";
  EXPECT_FLOAT_EQ(mesh->BoneBoxes()[1].bounds.Max().y, 2.0f);
  EXPECT_TRUE(mesh->UnweightedBox().empty);

  // A vertex with no weight belongs to no bone; a copy keeps the influences.
  std::vector<glm::vec4> weights = mesh->BoneWeights();
  // A single vertex loses its weights, so the unweighted box shrinks to that point and its centre
  // can be compared with the vertex itself.
  weights[0] = glm::vec4(0.0f);
  mesh->SetBoneInfluences(mesh->BoneIndices(), weights);
  EXPECT_FALSE(mesh->UnweightedBox().empty);
  EXPECT_TRUE(Approximately(mesh->UnweightedBox().bounds.center, mesh->Vertices()[0]));
  EXPECT_EQ(Mesh(*mesh).BoneWeights(), weights);

  LogCapture log;
  log::SetQuiet(true);
  // One index entry and no weights match neither each other nor the vertex count. The refusal also
  // drops the influences set earlier, so the mesh ends up with none instead of keeping the old
  // ones.
  mesh->SetBoneInfluences({{0, 0, 0, 0}}, {});
  log::SetQuiet(false);
  EXPECT_TRUE(log.Contains("mesh 'Bar'"));
  EXPECT_FALSE(mesh->HasBoneInfluences());
  EXPECT_EQ(mesh->BoneCount(), 0u);
}

TEST(MeshBoneInfluences, ContentMeshesReadAndCheckTheirBoneArrays) {
  const Json triangle = Json::parse(R"({"vertices": [[0,0,0], [1,0,0], [0,1,0]],
                                        "triangles": [0, 1, 2]})");
  Json good = triangle;
  // The bone count follows from the highest index named: 2 here, hence three bones. The first
  // vertex is split evenly between two bones, so its weights add up to one.
  good["boneIndices"] = Json::parse("[[0,1,0,0], [1,0,0,0], [2,0,0,0]]");
  good["boneWeights"] = Json::parse("[[0.5,0.5,0,0], [1,0,0,0], [1,0,0,0]]");
  auto mesh = ReadMesh(JsonValue(good));
  ASSERT_TRUE(mesh->HasBoneInfluences());
  EXPECT_EQ(mesh->BoneCount(), 3u);
  EXPECT_EQ(mesh->BoneIndices()[0], glm::u16vec4(0, 1, 0, 0));

  struct Case {
    const char* what;
    const char* indices;
    const char* weights;
  };
  // Each entry breaks one rule for a three-vertex triangle, and a null string leaves that key out
  // of the JSON altogether.
  for (const Case& c : {Case{"indices without weights", "[[0,0,0,0],[0,0,0,0],[0,0,0,0]]", nullptr},
                        Case{"one short", "[[0,0,0,0],[0,0,0,0]]", "[[1,0,0,0],[1,0,0,0]]"},
                        Case{"negative index", "[[-1,0,0,0],[0,0,0,0],[0,0,0,0]]",
                             "[[1,0,0,0],[1,0,0,0],[1,0,0,0]]"},
                        Case{"fractional index", "[[0.5,0,0,0],[0,0,0,0],[0,0,0,0]]",
                             "[[1,0,0,0],[1,0,0,0],[1,0,0,0]]"},
                        Case{"weight above one", "[[0,0,0,0],[0,0,0,0],[0,0,0,0]]",
                             "[[2,0,0,0],[1,0,0,0],[1,0,0,0]]"}}) {
    // Starts again from the plain triangle so that no bone array from an earlier case remains.
    Json bad = triangle;
    if (c.indices != nullptr) bad["boneIndices"] = Json::parse(c.indices);
    if (c.weights != nullptr) bad["boneWeights"] = Json::parse(c.weights);
    EXPECT_THROW(ReadMesh(JsonValue(bad)), ContentError) << c.what;
  }
}

class SkinnedContentTest : public test::RenderContentFolder {
 protected:
  void SetUp() override {
    // A two-triangle flap: the first vertex row on the root bone, the tip on the child bone.
    Write("Meshes/Flap.json", R"({"vertices": [[0,0,0], [1,0,0], [0,1,0], [1,1,0]],
      "triangles": [0, 1, 2, 1, 3, 2],
      "boneIndices": [[0,0,0,0], [0,0,0,0], [1,0,0,0], [1,0,0,0]],
      "boneWeights": [[1,0,0,0], [1,0,0,0], [1,0,0,0], [1,0,0,0]]})");
    UseContent();
  }
};

TEST_F(SkinnedContentTest, ContentDeclaresTheRendererAndItsBonesAndCopiesKeepTheirOwnSkeleton) {
  // The bones are given as references to ids, and Flap names objects that come later in the list,
  // so references must resolve whatever the order of declaration.
  Write("Scenes/Test.json", R"({"objects": [
    {"name": "Flap", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Meshes/Flap",
      "bones": ["#Root", "#Tip"], "rootBone": "#Root"}]},
    {"name": "Root", "id": "Root", "children": [
      {"name": "Tip", "id": "Tip", "position": [0, 1, 0]}]},
    {"name": "Shifted", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Meshes/Flap",
      "bones": ["#Root", "#Tip"],
      "inverseBindMatrices": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1],
                              [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1]]}]}
  ]})");
  engine.LoadSceneNow("Test");
  Scene& scene = engine.ActiveScene();
  auto* flap = scene.Find("Flap")->GetComponent<SkinnedMeshRenderer>();
  GameObject* rootBone = scene.Find("Root");
  GameObject* tip = rootBone->Find("Tip");
  ASSERT_NE(flap, nullptr);
  ASSERT_EQ(flap->Bones().size(), 2u);
  EXPECT_EQ(flap->Bones()[1].Get(), tip);
  EXPECT_EQ(flap->rootBone.Get(), rootBone);
  // No matrices given: the pose at load is the bind pose, so the flap lies as modelled.
  EXPECT_TRUE(Approximately(flap->GetBounds().Max(), {1, 1, 0}));
  // Given matrices are read column by column: the tip's bind is one up.
  const auto* shifted = scene.Find("Shifted")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(shifted->InverseBindMatrices().size(), 2u);
  // Column 3 holds the translation. Read row by row, the same sixteen numbers would put the -1
  // elsewhere.
  EXPECT_TRUE(Approximately(glm::vec3(shifted->InverseBindMatrices()[1][3]), {0, -1, 0}));
  // The tip bone stands at y = 1 and its matrix takes 1 away, so the upper vertices go from 1 to 0
  // and back to 1: the same shape as the flap bound at load.
  EXPECT_TRUE(Approximately(shifted->GetBounds().Max(), {1, 1, 0}));

  // The upper vertices lie right at the tip bone in the bind pose, so raising the bone from 1 to 3
  // puts them at 3, while the lower row stays on the root.
  tip->SetLocalPosition({0, 3, 0});
  EXPECT_TRUE(Approximately(flap->GetBounds().Max(), {1, 3, 0}));

  // A copy of the whole rig drives its own mesh: its bones are the copied ones.
  GameObject* rig = scene.CreateObject("Rig");
  // Renderer and skeleton are brought under one parent first, so that both lie inside the tree
  // being copied and the references between them can be redirected to the copies.
  scene.Find("Flap")->SetParent(rig);
  rootBone->SetParent(rig);
  GameObject* copy = scene.Instantiate(*rig);
  auto* copied = copy->Find("Flap")->GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(copied->Bones()[1].Get(), copy->Find("Root/Tip"));
  EXPECT_EQ(copied->rootBone.Get(), copy->Find("Root"));
  // The tip has moved to y = 3 since binding. A copy that bound itself anew would store -3 in
  // place of -1, so equal matrices show that the bind pose was carried over.
  EXPECT_EQ(copied->InverseBindMatrices(), flap->InverseBindMatrices());
}

}  // namespace
}  // namespace ink::testing
