// Cages and captives: Init locks the cage and takes the active captives below it, Open stops the
// effect and removes the gate; freeing a captive only marks it; the enemy brain hands an id to
// its subscribers in order.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/math/math.hpp"
#include "engine/render/particle_system.hpp"
#include "src/enemies/baby.hpp"
#include "src/enemies/baby_cage.hpp"
#include "src/enemies/enemy_brain.hpp"

namespace ink::game {
namespace {

// Builds a cage with a gate and an effect, to which tests add captives before calling Init and
// Open. The gate and the particle system exist in the scene but are not handed to the cage, so a
// test that needs them assigns them itself. The enemy brain is tested apart from this, with an
// engine of its own.
struct CageScene {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* cageObject = scene.CreateObject("Cage");
  BabyCage* cage = cageObject->AddComponent<BabyCage>();
  GameObject* gate = scene.CreateObject("Gate", cageObject);
  ParticleSystem* ps = cageObject->AddComponent<ParticleSystem>();

  // A null parent puts the captive at the top of the scene, outside the cage. It is deactivated
  // only after its component has been added.
  Baby* AddBaby(GameObject* parent, bool active = true) {
    GameObject* object = scene.CreateObject("Baby", parent);
    auto* baby = object->AddComponent<Baby>();
    object->SetActive(active);
    return baby;
  }
};

TEST(Captives, InitLocksTheCageAndTakesTheActiveCaptivesBelowIt) {
  CageScene s;
  Baby* first = s.AddBaby(s.cageObject);
  GameObject* corner = s.scene.CreateObject("Corner", s.cageObject);
  Baby* nested = s.AddBaby(corner);
  Baby* hidden = s.AddBaby(s.cageObject, false);
  Baby* outside = s.AddBaby(nullptr);
  EXPECT_FALSE(s.cage->locked()) << "unlocked until Init";
  s.cage->Init();
  EXPECT_TRUE(s.cage->locked());
  // Of the four captives only the direct child and the one nested under the corner count. The
  // inactive one and the one outside are left out, and their link to a cage stays null.
  ASSERT_EQ(s.cage->babies().size(), 2u);
  EXPECT_EQ(s.cage->babies()[0].Get(), first);
  EXPECT_EQ(s.cage->babies()[1].Get(), nested);
  EXPECT_EQ(first->babyCage(), s.cage);
  EXPECT_EQ(nested->babyCage(), s.cage);
  EXPECT_EQ(hidden->babyCage(), nullptr);
  EXPECT_EQ(outside->babyCage(), nullptr);
}

TEST(Captives, OpenStopsTheEffectAndRemovesTheGate) {
  CageScene s;
  Baby* baby = s.AddBaby(s.cageObject);
  s.cage->ps = s.ps;
  s.cage->gate = s.gate;
  // The effect is started first, so that there is something for Open to stop.
  s.ps->Play();
  s.cage->Init();
  const glm::vec3 where = baby->GetGameObject().Position();
  LogCapture log(s.engine.GetLog());
  // Quiet mode does not keep messages from the capture, which must still count the line that Open
  // logs.
  s.engine.GetLog().SetQuiet(true);
  s.cage->Open();
  EXPECT_FALSE(s.cage->locked());
  EXPECT_FALSE(s.ps->IsPlaying());
  EXPECT_FALSE(s.gate->ActiveSelf());
  EXPECT_EQ(log.Count("[info] cage opened: Cage"), 1);
  // This sets a flag and nothing more: ten frames later the captive has not moved.
  baby->FollowPlayer();
  s.engine.RunFrames(10);
  EXPECT_TRUE(baby->followingPlayer());
  EXPECT_TRUE(Approximately(baby->GetGameObject().Position(), where)) << "a freed captive stays";
}

TEST(Captives, ACageWithoutEffectOrGateStillOpens) {
  CageScene s;
  // The cage's effect and gate are both unset here, and Open has to cope with that. It does not
  // look for a gate among its children, so the Gate object stays active.
  s.cage->Init();
  s.cage->Open();
  EXPECT_FALSE(s.cage->locked());
  EXPECT_TRUE(s.gate->ActiveSelf()) << "not its gate: nothing to remove";
}

TEST(EnemyBrain, HandsTheIdToEverySubscriberInOrder) {
  Engine engine;
  auto* brain = engine.ActiveScene().CreateObject("Brain")->AddComponent<EnemyBrain>();
  std::vector<int> heard;
  std::vector<std::string> traced;
  // The trace records the name of each event as it is raised, which shows whether a call raised
  // anything at all.
  engine.SetEventTrace(
      [&traced](const std::string& name, const Object*) { traced.push_back(name); });
  brain->GoForEnemyFunction(3);
  EXPECT_TRUE(traced.empty()) << "nobody listens: nothing is raised";
  brain->AddGoForEnemy([&heard](int id) { heard.push_back(id); });
  // The returned number is the handle for removing this one subscriber later.
  const int second = brain->AddGoForEnemy([&heard](int id) { heard.push_back(id * 10); });
  brain->GoForEnemyFunction(4);
  brain->RemoveGoForEnemy(second);
  brain->GoForEnemyFunction(5);
  // Id 4 reaches both subscribers as 4 and 40. Id 5 reaches only the first, since the second has
  // been removed.
  EXPECT_EQ(heard, (std::vector<int>{4, 40, 5}));
  // One entry per raise, not per subscriber: id 4 had two listeners and still gives a single
  // entry.
  EXPECT_EQ(traced, (std::vector<std::string>{"goforenemyEvent", "goforenemyEvent"}));
}

}  // namespace
}  // namespace ink::game
