#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/particle_system.hpp"

namespace ink {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem* Add(GameObject* parent = nullptr) {
    GameObject* object = engine.ActiveScene().CreateObject("Effect", parent);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0;
    ps->startLifetime = 0.5f;
    return ps;
  }
  // Frames of the fixed 1/60 s step.
  void Run(int frames) { engine.RunFrames(frames); }

  Engine engine;
};

TEST_F(ParticleTest, BurstThenDeathEndsAliveAtTheLifetime) {
  ParticleSystem* ps = Add();
  ps->bursts = {{0.0f, 20}};
  ps->Play();
  Run(1);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->IsAlive());
  Run(60);  // one second: emission is over and the half-second particles are gone
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_FALSE(ps->IsAlive());
}

// Starts an effect from its late hook, the way a follow camera or a hit flash would.
class LatePlayer : public Component {
 public:
  ParticleSystem* effect = nullptr;
  void LateUpdate() override {
    if (effect && !effect->IsPlaying()) effect->Play();
  }
};

TEST_F(ParticleTest, EffectsAdvanceAfterTheLateHooksOfTheSameFrame) {
  ParticleSystem* ps = Add();
  ps->Stop();  // it played on awake, before the fixture could say otherwise
  ASSERT_FALSE(ps->IsPlaying());
  ps->bursts = {{0.0f, 5}};
  engine.ActiveScene().CreateObject("Player")->AddComponent<LatePlayer>()->effect = ps;
  Run(1);  // Start, then LateUpdate plays it, then the particles phase fires the burst
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, RateOverTimeEmitsItsCountPerSecond) {
  ParticleSystem* ps = Add();
  ps->rateOverTime = 30;
  ps->startLifetime = 10.0f;
  ps->maxParticles = 1000;
  ps->Play();
  Run(120);  // two seconds, emitting only during the first
  EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, LoopingBurstsFireOncePerCycle) {
  ParticleSystem* ps = Add();
  ps->looping = true;
  ps->duration = 0.5f;
  ps->startLifetime = 100.0f;
  ps->bursts = {{0.0f, 3}, {0.25f, 2}};
  ps->Play();
  Run(80);  // 1.33 s: bursts at 0, 0.25, 0.5, 0.75, 1.0 and 1.25 s
  EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleTest, StopKeepsLiveParticlesAndClearRemovesThem) {
  ParticleSystem* ps = Add();
  ps->bursts = {{0.0f, 5}};
  ps->Play();
  Run(1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Run(1);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Clear();
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ParentIsAliveWhileAChildStillHasParticles) {
  ParticleSystem* parent = Add();
  ParticleSystem* child = Add(&parent->GetGameObject());
  parent->bursts = {{0.0f, 1}};
  parent->startLifetime = 0.1f;
  child->bursts = {{0.0f, 1}};
  child->startLifetime = 3.0f;
  parent->Play();  // plays the child too
  Run(70);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive());
  Run(120);
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Add();
  ps->maxParticles = 8;
  ps->bursts = {{0.0f, 50}};
  ps->Play();
  Run(1);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST(ParticleDeterminism, SameSeedGivesTheSameParticles) {
  auto positions = [](uint64_t seed) {
    Engine engine({.seed = seed});
    auto* ps = engine.ResetScene("Test").CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->startSpeed = {1.0f, 4.0f};
    ps->rateOverTime = 50;
    engine.RunFrames(30);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->Particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

}  // namespace
}  // namespace ink
