// The Ragdoll component as content gives it: bone names by role under its object, built when it
// starts and sent limp by its named operation; names that match no bone are reported.
#include "engine/physics/ragdoll_component.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/gltf_loader.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_components.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

// The enemy's node tree as scene objects in content form, children nested.
Json NodeObject(const ModelData& model, int node) {
  const ModelNode& n = model.nodes[static_cast<size_t>(node)];
  const glm::vec3 p = n.local.translation, s = n.local.scale;
  Json object = {{"name", n.name}, {"position", {p.x, p.y, p.z}}, {"scale", {s.x, s.y, s.z}}};
  // A node knows its parent but not its children, so the whole list is searched for nodes that
  // name this one. The recursion ends at nodes that no other names as parent.
  Json children = Json::array();
  for (size_t c = 0; c < model.nodes.size(); ++c)
    if (model.nodes[c].parent == node) children.push_back(NodeObject(model, static_cast<int>(c)));
  if (!children.empty()) object["children"] = children;
  return object;
}

class RagdollContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before LoadEnemy, whose scene refers to Ragdoll and BoxCollider by their type names.
    RegisterPhysicsComponents(engine.Registry());
    engine.GetLog().AddListener([this](LogLevel level, std::string_view text) {
      // The text arrives as a view, so it is copied into a string that can be read after the call.
      if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  // A scene of a floor and one enemy carrying a Ragdoll with these fields.
  GameObject& LoadEnemy(const Json& ragdollFields) {
    ModelLoadResult model = LoadModel(fs::path(INKFORGE_SOURCE_DIR) / "content/Models/Enemy.gltf");
    EXPECT_TRUE(model.model) << model.error;
    // A test passes just the fields it cares about, such as a mass of 40; the type is added to a
    // copy here.
    Json ragdoll = ragdollFields;
    ragdoll["type"] = "Ragdoll";
    Json enemy = {{"name", "Enemy"},
                  {"components", Json::array({ragdoll})},
                  {"children", Json::array({NodeObject(*model.model, 0)})}};
    Json floor = {{"name", "Floor"},
                  {"position", {0, -0.5, 0}},
                  {"components", Json::array({{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}})}};
    fs::create_directories(folder.Path() / "Scenes");
    // The stream is a temporary, closed at the end of this statement, so the scene is fully on
    // disk before the engine loads it.
    std::ofstream(folder.Path() / "Scenes/Main.json")
        << Json{{"objects", Json::array({floor, enemy})}}.dump();
    // Must be set before LoadSceneNow, which finds "Main" as Scenes/Main.json in this folder.
    engine.SetContent(std::make_unique<ContentLibrary>(folder.Path(), engine));
    engine.LoadSceneNow("Main");
    return *engine.ActiveScene().Find("Enemy");
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(engine.Time().fixedDeltaTime);
  }

  std::vector<std::string> warnings;  // outlives the engine that writes to it
  // Declared before the engine too: members are destroyed in reverse order, so the folder is still
  // there while the engine and its content library are torn down.
  TempFolder folder;
  Engine engine;
};

TEST_F(RagdollContent, BuildsOnStartAndGoesLimpByItsOperation) {
  GameObject& enemy = LoadEnemy({{"mass", 40}});
  Steps(1);
  auto* ragdoll = enemy.GetComponent<Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  ASSERT_TRUE(ragdoll->Parts().IsValid()) << (warnings.empty() ? "" : warnings.front());
  // The given mass is that of the whole ragdoll, shared out among the limbs, so their sum must
  // come back to 40.
  float mass = 0.0f;
  for (const RagdollLimb& limb : ragdoll->Parts().limbs) {
    mass += limb.body->mass;
    EXPECT_TRUE(limb.body->isKinematic);
  }
  EXPECT_NEAR(mass, 40.0f, 1e-3f);
  // The scene gave no bone names, so this one comes from the component's defaults.
  EXPECT_EQ(ragdoll->Parts().Find(RagdollRole::LowerLegL)->bone->Name(), "ShinL");
  GameObject* hips = ragdoll->Parts().Find(RagdollRole::Hips)->bone;
  const float standing = hips->Position().y;
  Steps(10);
  // Exact equality is meant: while the limbs are kinematic, gravity must not move the hips at all.
  EXPECT_EQ(hips->Position().y, standing);

  // Called by name through the registry, as content would, so the test also covers the operation's
  // registration.
  ASSERT_TRUE(engine.Registry().Invoke(*ragdoll, "GoLimp"));
  EXPECT_TRUE(ragdoll->IsLimp());
  Steps(100);
  EXPECT_LT(hips->Position().y, standing - 0.2f);  // crumpled onto the floor
  EXPECT_GT(hips->Position().y, 0.0f);
  ASSERT_TRUE(engine.Registry().Invoke(*ragdoll, "GoAnimated"));
  EXPECT_FALSE(ragdoll->IsLimp());
  EXPECT_TRUE(ragdoll->Parts().Find(RagdollRole::Chest)->body->isKinematic);
  // The streamed message is evaluated on failure alone, when there is a warning to show, so
  // front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// One bad name rejects the whole ragdoll: the bones whose names do match must stay without a body
// too.
TEST_F(RagdollContent, ABoneNameThatMatchesNothingIsReportedOnceAndAddsNothing) {
  GameObject& enemy = LoadEnemy({{"head", "Skull"}});
  Steps(1);
  auto* ragdoll = enemy.GetComponent<Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  ragdoll->GoLimp();  // tries no second time, says nothing more
  EXPECT_FALSE(ragdoll->Parts().IsValid());
  EXPECT_FALSE(ragdoll->IsLimp());
  EXPECT_EQ(enemy.Find("Root")->GetComponent<RigidBody>(), nullptr);
  EXPECT_EQ(engine.ActiveScene().Find("Enemy")->Find("Root/Hips")->GetComponent<RigidBody>(),
            nullptr);
  // An ASSERT, since the lines below index the list. The count covers both the start and the
  // GoLimp call.
  ASSERT_EQ(warnings.size(), 1u);
  // The report must give the name that failed and the role it was meant for, so that a content
  // author can find the field.
  EXPECT_NE(warnings[0].find("'Skull'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("head"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace ink::test
