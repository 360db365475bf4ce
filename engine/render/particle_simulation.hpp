#pragma once
// Advances every particle system once per frame (the particles phase, after the late hooks, so
// emitters start from their objects' final placement), whether or not the frame is drawn, so
// effects end at the same game time in headless runs. An engine-level system, so effects on objects
// kept across scene loads go on.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/system.hpp"

namespace ink {

class Engine;
class ParticleSystem;

class ParticleSimulation : public System {
 public:
  explicit ParticleSimulation(Engine&) : System({{Phase::Particles, system_rank::kParticles}}) {}
  void Add(ParticleSystem* system);
  void Advance(float dt);
  void Run(Phase, float dt) override { Advance(dt); }

 private:
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace ink
