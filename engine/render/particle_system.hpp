#pragma once
// Particle effects (hits, smoke, confetti): emission over time and in bursts, simple motion under
// gravity, colour and size over each particle's life, drawn as camera-facing discs or squares.
// Simulated once per frame by the engine's ParticleSimulation with the engine's time and random
// numbers, so a seeded headless run repeats exactly.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/math/color.hpp"

namespace ink {

// A value picked uniformly in [min, max] per particle. Content: a number or [min, max].
struct ParticleRange {
  float min = 0, max = 0;
  ParticleRange() = default;
  ParticleRange(float value) : min(value), max(value) {}
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

template <>
struct FieldTraits<ParticleRange> : PlainFieldTraits<ParticleRange> {
  static void Read(ParticleRange& f, const FieldValue& v, LoadContext& ctx);
};
inline void CheckFieldRange(const ParticleRange& f, const Range& r) {
  CheckInRange(f.min, r);
  CheckInRange(f.max, r);
}

// `count` particles at `time` seconds into each cycle. Content: {"time": 0, "count": 20}.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

template <>
struct FieldTraits<ParticleBurst> : PlainFieldTraits<ParticleBurst> {
  static void Read(ParticleBurst& f, const FieldValue& v, LoadContext& ctx);
  static constexpr Range kBurstTime{0, 3600};
  static constexpr Range kBurstCount{0, 10000};
};

enum class ParticleShape { Sphere = 0, Cone = 1 };
INK_ENUM_NAMES(ParticleShape, "Sphere", "Cone")
enum class ParticleSpace { Local = 0, World = 1 };
INK_ENUM_NAMES(ParticleSpace, "Local", "World")
enum class ParticleLook { Disc = 0, Square = 1 };
INK_ENUM_NAMES(ParticleLook, "Disc", "Square")

struct Particle {
  glm::vec3 position;  // in the system's simulation space
  glm::vec3 velocity;
  float age;
  float lifetime;
  float size;
  Color color;
};

class ParticleSystem final : public Component {
 public:
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  ParticleRange startLifetime{5.0f};
  ParticleRange startSpeed{5.0f};
  ParticleRange startSize{1.0f};
  Color startColor = Color::White();
  // When not empty, each particle takes one of these instead of startColor (confetti).
  std::vector<Color> randomColors;
  float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
  float rateOverTime = 10.0f;    // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  bool playOnAwake = true;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // cone half-angle in degrees around the object's forward
  float shapeRadius = 1.0f;  // emission from a disc (cone) or ball (sphere) of this radius
  ParticleSpace simulationSpace = ParticleSpace::Local;
  // Multiplies the start colour over each particle's life (from start to end).
  bool colorOverLifetime = false;
  Color lifetimeStartColor = Color::White();
  Color lifetimeEndColor = Color::Clear();
  // Multiplies the start size over each particle's life (linear from start to end).
  bool sizeOverLifetime = false;
  float lifetimeStartSize = 1.0f;
  float lifetimeEndSize = 0.0f;
  ParticleLook look = ParticleLook::Disc;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  // Starts emitting from the beginning of a cycle (children too unless told otherwise).
  void Play(bool withChildren = true);
  // Stops emitting; particles already out live on. With clear, they vanish at once.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every particle (emission goes on if playing).
  void Clear(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  // Emitting or holding particles; with children, any system below this object counts too.
  bool IsAlive(bool withChildren = true) const;
  // Emits `count` particles at once.
  void Emit(int count);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float CycleTime() const { return cycleTime_; }

  // One simulation step (called by ParticleSimulation once per frame).
  void Simulate(float dt);

 private:
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
};

}  // namespace ink
