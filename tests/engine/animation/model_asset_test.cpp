// Models as templates: a model file instantiates as objects named after its nodes with working
// renderers, content places a model and overrides what it makes, and the game's own characters
// come out with their whole skeleton.
#include <gtest/gtest.h>

#include "animator_fixture.hpp"
#include "engine/animation/model_asset.hpp"
#include "engine/math/math.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"

namespace ink::test {
namespace {

using ModelAssetTest = AnimatedContent;

// The test walks down the copy from its root and asserts each Find before calling through the
// result, so a missing node ends the test instead of crashing it.
TEST_F(ModelAssetTest, InstantiatedModelHasTheNodesAsObjectsAndASkinnedRendererOnThem) {
  GameObject* rig = engine.ActiveScene().Instantiate(*content->LoadPrefab("Models/Rig"));
  EXPECT_EQ(rig->Name(), "Rig");
  GameObject* hips = rig->Find("Hips");
  ASSERT_NE(hips, nullptr);
  GameObject* spine = hips->Find("Spine");
  ASSERT_NE(spine, nullptr);
  GameObject* head = spine->Find("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(Approximately(spine->LocalPosition(), {0, 1, 0}));
  // LocalPosition is measured from the parent and Position in the scene, so 1.5 is the height
  // added up over hips, spine and head.
  EXPECT_TRUE(Approximately(head->Position(), {0, 1.5f, 0}));

  GameObject* body = rig->Find("Body");
  ASSERT_NE(body, nullptr);
  auto* skin = body->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  // The bones are this copy's objects, in the skin's joint order, not the template's.
  ASSERT_EQ(skin->Bones().size(), 3u);
  EXPECT_EQ(skin->Bones()[0].Get(), hips);
  EXPECT_EQ(skin->Bones()[1].Get(), spine);
  EXPECT_EQ(skin->Bones()[2].Get(), head);
  EXPECT_EQ(skin->rootBone.Get(), hips);
  ASSERT_EQ(skin->InverseBindMatrices().size(), 3u);
  // glm indexes the column first, so [1][3][1] is the y translation of joint 1. The value -1
  // undoes a spine that stands 1 above the model's origin in the bind pose.
  EXPECT_FLOAT_EQ(skin->InverseBindMatrices()[1][3][1], -1.0f);
  ASSERT_NE(skin->sharedMaterial, nullptr);
  EXPECT_TRUE(skin->sharedMaterial->GetColor("_Color") == Color(0.2f, 0.4f, 0.6f, 1.0f));
  ASSERT_NE(skin->mesh, nullptr);
  EXPECT_TRUE(skin->mesh->HasBoneInfluences());

  // The mesh follows the bones: bending the spine carries the top vertex (all on Head) away.
  const Bounds before = skin->GetBounds();
  // No frame runs between the two GetBounds calls, so the bounds must come from where the bones
  // are now. With the spine at height 1, a quarter turn about z carries the head from (0, 1.5, 0)
  // to about (-0.5, 1, 0), well over the 0.1 asked for.
  spine->SetLocalEulerAngles({0, 0, 90});
  const Bounds after = skin->GetBounds();
  EXPECT_GT(glm::length(after.center - before.center), 0.1f);
}

TEST_F(ModelAssetTest, TwoCopiesShareTheMeshButNotTheBones) {
  PrefabRef prefab = content->LoadPrefab("Models/Rig");
  EXPECT_EQ(content->LoadPrefab("Models/Rig"), prefab) << "loaded once";
  GameObject* a = engine.ActiveScene().Instantiate(*prefab);
  GameObject* b = engine.ActiveScene().Instantiate(*prefab);
  auto* skinA = a->Find("Body")->GetComponent<SkinnedMeshRenderer>();
  auto* skinB = b->Find("Body")->GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(skinA->mesh, skinB->mesh);
  EXPECT_NE(skinA->Bones()[0].Get(), skinB->Bones()[0].Get());
  // Differing from the first copy's bone is not enough, as a bone of the template would differ
  // too. This pins the second copy's first bone to its own hips.
  EXPECT_EQ(skinB->Bones()[0].Get(), b->Find("Hips"));
}

TEST_F(ModelAssetTest, ContentPlacesAModelAndOverridesWhatItMakes) {
  WriteFile("Animators/Nod.json", R"({"layers": [{"name": "Base", "defaultState": "Nod",
      "states": [{"name": "Nod", "clip": "Nod"}]}]})");
  // The scene lists an Animator although the model brings one. Its fields must land on that
  // existing component, not on a second one beside it.
  WriteFile("Scenes/Stage.json", R"({"objects": [
      {"name": "Hero", "model": "Models/Rig", "position": [2, 0, 0],
       "components": [{"type": "Animator", "controller": "Animators/Nod", "speed": 2}]}]})");
  engine.LoadSceneNow("Stage");
  GameObject* hero = engine.ActiveScene().Find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(Approximately(hero->Position(), {2, 0, 0}));
  const auto animators = hero->GetComponents<Animator>();
  ASSERT_EQ(animators.size(), 1u) << "the model's own animator takes the fields";
  EXPECT_EQ(animators[0]->controller, "Animators/Nod");
  EXPECT_FLOAT_EQ(animators[0]->speed, 2.0f);
  ASSERT_NE(hero->Find("Hips/Spine/Head"), nullptr);
  // The fields are checked straight after loading, but the playing state only once a frame has
  // run.
  engine.Frame();
  EXPECT_EQ(animators[0]->CurrentStateName(), "Nod");
}

TEST_F(ModelAssetTest, BadModelReferencesNameTheObjectAndTheFile) {
  // This file exists but does not parse, which keeps its case apart from the missing model's.
  WriteFile("Models/Broken.gltf", "{ not json");
  struct Case {
    const char* scene;
    const char* expected;
  };
  for (const Case& c :
       {Case{R"({"objects": [{"name": "A", "model": "Models/Missing"}]})", "Models/Missing"},
        Case{R"({"objects": [{"name": "A", "model": "Models/Broken"}]})", "Broken.gltf"},
        Case{R"({"objects": [{"name": "A", "model": 3}]})", "\"model\""}}) {
    // Each round overwrites the same scene file, so LoadSceneNow has to read it afresh for the
    // later cases to mean anything.
    WriteFile("Scenes/Bad.json", c.scene);
    try {
      engine.LoadSceneNow("Bad");
      // Getting here means that nothing was thrown. ADD_FAILURE does not end the test, so the
      // remaining cases still run.
      ADD_FAILURE() << c.scene << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("object \"A\""), std::string::npos) << e.what();
    }
  }
}

TEST(GameModels, EveryCharacterInstantiatesWithTheWholeSkeletonDrivingItsSkin) {
  const char* bones[] = {"Root",     "Hips",      "Spine",     "Chest",     "Neck",
                         "Head",     "ShoulderL", "ShoulderR", "UpperArmL", "UpperArmR",
                         "ForearmL", "ForearmR",  "HandL",     "HandR",     "ThighL",
                         "ThighR",   "ShinL",     "ShinR",     "FootL",     "FootR"};
  Engine engine;
  Scene& scene = engine.ResetScene("Test");
  for (const char* model : {"Player", "Enemy", "BigEnemy"}) {
    // The models are read from the source tree and wrapped in a prefab directly, without the
    // content fixture.
    auto asset =
        LoadModelAsset(std::string(INKFORGE_SOURCE_DIR) + "/content/Models/" + model + ".gltf",
                       std::string("Models/") + model);
    GameObject* character = scene.Instantiate(*MakeModelPrefab(asset));
    std::map<std::string, GameObject*> named;
    // try_emplace keeps the first object met under a name and ignores later ones with the same
    // name, so the map answers only whether a bone exists.
    character->ForEachInHierarchy([&](GameObject& o) { named.try_emplace(o.Name(), &o); });
    for (const char* bone : bones) EXPECT_TRUE(named.contains(bone)) << model << " " << bone;
    const auto skins = character->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_FALSE(skins.empty()) << model;
    for (const SkinnedMeshRenderer* skin : skins) {
      // Bones and inverse bind matrices are matched by index, so a difference in length would
      // leave a bone without its matrix or a matrix without its bone.
      EXPECT_EQ(skin->Bones().size(), skin->InverseBindMatrices().size()) << model;
      for (const Ref<GameObject>& bone : skin->Bones()) {
        // An empty reference must stop the test here, because the next line calls through it.
        ASSERT_TRUE(bone) << model;
        EXPECT_TRUE(bone->IsChildOf(character)) << model << ": bones belong to the copy";
      }
    }
  }
}

}  // namespace
}  // namespace ink::test
