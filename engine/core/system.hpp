#pragma once
// Scene-level and engine-level systems (physics world, navigation, renderer, tweens...). A
// system declares the frame phases it runs in and its rank within each; the engine runs the
// systems of a phase by rank, whatever order they were made in. The phases, their place in the
// frame and the rank of every system are listed at the top of engine/core/engine.hpp.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace ink {

enum class Phase : uint8_t {
  PhysicsStep,  // once per physics step: one simulation step and its contacts
  AfterUpdate,  // after the every-frame hooks and frame routines
  Tweens,       // tweens advance and run their callbacks
  Animation,    // animators evaluate, then call OnAnimatorIK(layer) on their objects' components
  Particles,    // particle effects advance, drawn or not
  Render,       // drawing (windowed or when a picture is wanted)
};
inline constexpr int kPhaseCount = 6;

constexpr const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::PhysicsStep:
      return "PhysicsStep";
    case Phase::AfterUpdate:
      return "AfterUpdate";
    case Phase::Tweens:
      return "Tweens";
    case Phase::Animation:
      return "Animation";
    case Phase::Particles:
      return "Particles";
    case Phase::Render:
      return "Render";
  }
  return "?";
}

// Ranks of the engine's systems within their phase (lower runs first). Two systems of one
// phase never share a rank, so the order never depends on which was made first.
namespace system_rank {
inline constexpr int kPhysicsWorld = 100;      // PhysicsStep
inline constexpr int kCanvasPointer = 100;     // AfterUpdate: clicks before agents move
inline constexpr int kNavigationAgents = 200;  // AfterUpdate
inline constexpr int kTweens = 100;            // Tweens
inline constexpr int kAnimators = 100;         // Animation
inline constexpr int kParticles = 100;         // Particles
inline constexpr int kGraphicsDevice = 100;    // Render: makes sure the scene can draw
inline constexpr int kSceneRenderer = 200;     // Render: draws the frame
inline constexpr int kAudioMix = 300;          // Render: hands the frame's sounds to the mixer
}  // namespace system_rank

struct PhaseSlot {
  Phase phase;
  int rank;
};

class System {
 public:
  // A system that runs in no phase (a service the game asks for).
  System() = default;
  // A system that runs in each listed phase at the given rank.
  explicit System(std::initializer_list<PhaseSlot> slots) {
    for (const PhaseSlot& slot : slots) ranks_[static_cast<size_t>(slot.phase)] = slot.rank;
  }
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // The engine's call in each declared phase. `dt` is the physics step in PhysicsStep, the
  // frame time otherwise.
  virtual void Run(Phase /*phase*/, float /*dt*/) {}

  // Rank within `phase`, none when the system does not run in it.
  std::optional<int> RankIn(Phase phase) const {
    const int rank = ranks_[static_cast<size_t>(phase)];
    return rank == kNoRank ? std::nullopt : std::optional<int>(rank);
  }

 private:
  static constexpr int kNoRank = INT32_MIN;
  std::array<int, kPhaseCount> ranks_ = MakeEmpty();
  static constexpr std::array<int, kPhaseCount> MakeEmpty() {
    std::array<int, kPhaseCount> a{};
    a.fill(kNoRank);
    return a;
  }
};

}  // namespace ink
