// The models of the game's enemy templates: the model, its animator and a ragdoll
// that follows the animation until the enemy dies, then falls as one body.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_components.hpp"
#include "engine/animation/animator.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/physics/ragdoll_component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_components.hpp"

namespace ink::test {
namespace {

// Rejects NaN and infinity, the usual signs of a simulation that has blown up.
bool Finite(const glm::vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// An engine reading the game's own content folder, a floor at y = 0.
class GameEnemies : public ::testing::Test {
 protected:
  GameEnemies() {
    RegisterRenderComponents(engine.Registry());
    RegisterPhysicsComponents(engine.Registry());
    RegisterAnimationComponents(engine.Registry());
    auto library = std::make_unique<ContentLibrary>(
        std::filesystem::path(INKFORGE_SOURCE_DIR) / "content", engine);
    library->AddResourceLoader<Material>(LoadMaterialResource);
    library->AddResourceLoader<Mesh>(LoadMeshResource);
    AddAnimationLoaders(*library);
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty and hands
    // ownership to the engine.
    content = library.get();
    engine.SetContent(std::move(library));
    engine.GetLog().AddListener([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    engine.ResetScene("Test");
    GameObject* floor = engine.ActiveScene().CreateObject("Floor");
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0.
    floor->SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
  }
  // Each frame is given exactly one fixed step of time, so a count of frames converts directly to
  // simulated time.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(engine.Time().fixedDeltaTime);
  }

  // Members are destroyed in reverse order, so this must stay declared before the engine.
  std::vector<std::string> warnings;  // outlives the engine that writes to it
  Engine engine;
  ContentLibrary* content = nullptr;
};

TEST_F(GameEnemies, TemplatesAnimateWithAFollowingRagdoll) {
  for (const std::string name : {"Enemy", "BigEnemy"}) {
    SCOPED_TRACE(name);
    GameObject* enemy =
        engine.ActiveScene().Instantiate(*content->LoadPrefab("Templates/" + name + "Model"));
    auto* animator = enemy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The components get a few frames to set themselves up before their state is checked.
    Steps(3);
    EXPECT_TRUE(animator->HasController());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    auto* ragdoll = enemy->GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(ragdoll->Parts().IsValid());
    // While the enemy lives, each limb is kinematic with its collider off: the animation places it
    // and the limb collides with nothing.
    for (const RagdollLimb& limb : ragdoll->Parts().limbs) {
      SCOPED_TRACE(limb.bone->Name());
      EXPECT_TRUE(limb.body->isKinematic);
      EXPECT_FALSE(limb.collider->Enabled());
    }
  }
  // The message is evaluated only when the check fails, and then the list has a first entry.
  // Warnings from both templates, and from the fixture's setup, end up in the same list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Killed: the animation lets go of the bones and the limbs drop onto the floor, each staying
// near the limb it hangs from.
TEST_F(GameEnemies, AnEnemyGoneLimpFallsInOnePiece) {
  GameObject* enemy =
      engine.ActiveScene().Instantiate(*content->LoadPrefab("Templates/EnemyModel"));
  Steps(3);
  auto* ragdoll = enemy->GetComponent<Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  ASSERT_TRUE(ragdoll->Parts().IsValid());
  const RagdollParts& parts = ragdoll->Parts();
  // Distance from each limb's bone to its parent limb's bone, taken while the animation still
  // holds the pose. Hips is the root and has no parent to measure against.
  std::map<RagdollRole, float> rest;
  for (const RagdollLimb& limb : parts.limbs) {
    if (limb.role == RagdollRole::Hips) continue;
    rest[limb.role] = glm::distance(limb.bone->Position(),
                                    parts.Find(RagdollParent(limb.role))->bone->Position());
  }
  GameObject* hips = parts.Find(RagdollRole::Hips)->bone;
  const float standing = hips->Position().y;

  auto* animator = enemy->GetComponent<Animator>();
  // The animator must release the bones before the limbs go limp, or it would go on posing what
  // physics should now move.
  animator->RemoveController();
  animator->RemoveAvatar();
  // GoLimp is invoked by name through the registry, so the call also depends on the method being
  // registered under that name.
  ASSERT_TRUE(engine.Registry().Invoke(*ragdoll, "GoLimp"));
  // Three seconds as a number of frames, rounded because the float division may land just below a
  // whole number. A step of 0.02 s would give 150.
  const int frames = static_cast<int>(std::lround(3.0f / engine.Time().fixedDeltaTime));
  for (int frame = 0; frame < frames; ++frame) {
    Steps(1);
    for (const RagdollLimb& limb : parts.limbs) {
      ASSERT_TRUE(Finite(limb.bone->Position())) << limb.bone->Name() << " frame " << frame;
      if (limb.role == RagdollRole::Hips) continue;
      const float apart = glm::distance(limb.bone->Position(),
                                        parts.Find(RagdollParent(limb.role))->bone->Position());
      // Checked after every frame, so a joint that stretches briefly and recovers still fails. The
      // allowance is 20 percent: limbs 0.5 apart at rest may reach 0.6.
      ASSERT_LE(apart, 1.2f * rest[limb.role]) << limb.bone->Name() << " frame " << frame;
    }
  }
  // The hips must drop by more than 0.2, which shows that the body really fell and did not stay
  // standing.
  EXPECT_LT(hips->Position().y, standing - 0.2f);
  EXPECT_GT(hips->Position().y, 0.0f);  // on the floor, not through it
}

}  // namespace
}  // namespace ink::test
