/*
 * Reads particle settings from content and runs the effects they describe. Awake registers the
 * component with ParticleSimulation, whose Advance then calls Simulate on systems that are active
 * and enabled. Simulate first ages, moves and removes the particles already out, then emits new
 * ones through Emit and EmitOne, so a fresh particle first moves in the following step. playing_
 * and cycleTime_ govern emission alone: particles already out keep moving after Stop.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/particle_simulation.hpp"

namespace ink {

// A single number becomes a range with equal ends, so 0.5 gives min = max = 0.5. A pair may have
// equal ends but not reversed ones.
void FieldTraits<ParticleRange>::Read(ParticleRange& f, const FieldValue& v, LoadContext&) {
  if (v.IsNumber()) {
    f = ParticleRange(v.Float());
    return;
  }
  float pair[2];
  ReadNumbers(v, 2, pair, "a number or [min, max]");
  if (pair[0] > pair[1]) throw ContentError("[min, max] with min above max");
  f = ParticleRange(pair[0], pair[1]);
}

void FieldTraits<ParticleBurst>::Read(ParticleBurst& f, const FieldValue& v, LoadContext& ctx) {
  if (!v.IsObject()) throw ContentError("expected {\"time\": seconds, \"count\": particles}");
  // Back to the defaults first, so a key left out means time 0 or count 10 and not whatever f held
  // before.
  f = {};
  v.ForEachMember([&](std::string_view key, const FieldValue& value) {
    try {
      if (key == "time") {
        FieldTraits<float>::Read(f.time, value, ctx);
        CheckInRange(f.time, kBurstTime);
      } else if (key == "count") {
        FieldTraits<int>::Read(f.count, value, ctx);
        CheckInRange(f.count, kBurstCount);
      } else {
        throw ContentError("unknown key");
      }
    } catch (const ContentError& e) {
      // Puts the key in front of the message, so an unknown key "size" is reported as "size:
      // unknown key".
      throw ContentError(std::string(key) + ": " + e.what());
    }
  });
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
  v("duration", duration, Range::Positive(3600));
  v("looping", looping);
  v("startLifetime", startLifetime, Range{0, 3600});
  v("startSpeed", startSpeed, Range{-1e4, 1e4});
  v("startSize", startSize, Range{0, 1e4});
  v("startColor", startColor);
  v("randomColors", randomColors);
  v("gravityModifier", gravityModifier, Range{-1000, 1000});
  v("rateOverTime", rateOverTime, Range{0, 1e4});
  v("bursts", bursts);
  v("maxParticles", maxParticles, Range{0, 100000});
  v("playOnAwake", playOnAwake);
  v("shape", shape);
  v("shapeAngle", shapeAngle, Range{0, 90});
  v("shapeRadius", shapeRadius, Range{0, 1e4});
  v("simulationSpace", simulationSpace);
  v("colorOverLifetime", colorOverLifetime);
  v("lifetimeStartColor", lifetimeStartColor);
  v("lifetimeEndColor", lifetimeEndColor);
  v("sizeOverLifetime", sizeOverLifetime);
  v("lifetimeStartSize", lifetimeStartSize, Range{0, 1e4});
  v("lifetimeEndSize", lifetimeEndSize, Range{0, 1e4});
  v("look", look);
}

void ParticleSystem::Awake() {
  // Add does not look for duplicates: a system registered twice would be stepped twice per frame.
  GetEngine().GetSystem<ParticleSimulation>().Add(this);
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    // The list has to contain this object's own system too, since the method returns without
    // starting it separately.
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
      child->Play(false);
    return;
  }
  if (playing_) return;  // playing again does not restart a running cycle
  playing_ = true;
  cycleTime_ = 0;
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (withChildren) {
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
      child->Stop(false, clear);
    return;
  }
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
      child->Clear(false);
    return;
  }
  particles_.clear();
}

bool ParticleSystem::IsEmitting() const {
  // playing_ stays set when a non-looping cycle runs out, so the time has to be checked as well.
  return playing_ && (looping || cycleTime_ < duration);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return IsEmitting() || !particles_.empty();
  for (ParticleSystem* child : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
    if (child->IsAlive(false)) return true;
  return false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Tested for each particle, so a burst fills what room is left: with 990 out and a maximum of
  // 1000, Emit(20) adds 10.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& random = Rand();
  auto pick = [&](const ParticleRange& r) { return random.Range(r.min, r.max); };
  // A uniformly random direction, and a point in the unit ball or disc.
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // An even height z with an even angle spreads directions evenly over the sphere; z = 0.6 gives
  // rho = 0.8. These draws come before the shape is looked at, so moving them into the sphere
  // branch would shift the later numbers of a seeded run with cones.
  const float rho = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const glm::vec3 sphereDir{rho * std::cos(phi), rho * std::sin(phi), z};
  // Volume grows with the cube of the radius, so the cube root keeps the ball evenly filled: 0.125
  // lands at half the radius, inside which lies an eighth of the volume.
  const float radial = std::cbrt(random.Value()) * shapeRadius;
  glm::vec3 localPosition, localDirection;
  if (shape == ParticleShape::Sphere) {
    localPosition = sphereDir * radial;
    localDirection = sphereDir;
  } else {
    // Cone around +z: start on a disc, lean out by up to the cone angle at the rim.
    const float around = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root does the same for a disc's area: 0.25 lands at half the radius.
    const float r = std::sqrt(random.Value());
    const glm::vec2 disc{std::cos(around) * r, std::sin(around) * r};
    localPosition = glm::vec3(disc * shapeRadius, 0.0f);
    // The tangent has no finite value at 90 degrees, which content may ask for, hence the limit of
    // 89. At 45 degrees lean is 1, so a particle starting halfway to the rim leans about 26.6
    // degrees.
    const float lean = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
    localDirection = glm::normalize(glm::vec3(disc * lean, 1.0f));
  }
  Particle p{};
  // Content may give a lifetime of 0; the floor keeps age / lifetime defined.
  p.lifetime = std::max(1e-3f, pick(startLifetime));
  p.age = 0;
  const float speed = pick(startSpeed);
  p.size = pick(startSize);
  // The drawn number is used as an index, so this relies on the integer Range leaving out its
  // upper end.
  p.color = randomColors.empty() ? startColor
                                 : randomColors[static_cast<size_t>(
                                       random.Range(0, static_cast<int>(randomColors.size())))];
  // World particles are placed once, at emission, and do not follow the object afterwards; local
  // ones stay in its frame.
  if (simulationSpace == ParticleSpace::World) {
    const GameObject& object = GetGameObject();
    p.position = object.TransformPoint(localPosition);
    p.velocity = object.TransformDirection(localDirection) * speed;
  } else {
    p.position = localPosition;
    p.velocity = localDirection * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Age and move what is out; gravity pulls along world -y (local space: the object's -y).
  glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
  // World down is turned into the object's axes anew each step, so local particles still fall
  // downwards after the object rotates.
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0.0f)
    gravity = GetGameObject().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission, so the freed places count towards maxParticles in this same
  // step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!IsEmitting()) return;
  // This step covers cycle time [t0, t1); a looping system wraps into its next cycle. A burst
  // fires in the step whose interval holds its time, so once per cycle.
  float t0 = cycleTime_, t1 = cycleTime_ + dt;
  while (true) {
    // With duration 5, a step from 4.9 to 5.1 covers [4.9, 5) and then [0, 0.1). For the rate, 10
    // per second gives floor(2.5) - 0 = 2 up to 0.25 s and 5 - 2 = 3 up to 0.5 s.
    const float segmentEnd = std::min(t1, duration);
    for (const ParticleBurst& burst : bursts)
      if (burst.time >= t0 && burst.time < segmentEnd) Emit(burst.count);
    // The steady rate counts from the cycle's start, so no rounding builds up over frames.
    if (segmentEnd > t0)
      Emit(static_cast<int>(std::floor(rateOverTime * segmentEnd)) -
           static_cast<int>(std::floor(rateOverTime * t0)));
    // A duration of 0 must leave here, as subtracting it would never bring t1 down. If t1 equals
    // duration, the next pass covers the empty [0, 0), and a burst at 0 waits for the following
    // step.
    if (!looping || t1 < duration || duration <= 0) break;
    t0 = 0;
    t1 -= duration;
  }
  // Resting at duration is what makes IsEmitting false for a finished non-looping system.
  cycleTime_ = looping ? t1 : std::min(t1, duration);
}

void ParticleSimulation::Add(ParticleSystem* system) {
  systems_.emplace_back(system);
}

void ParticleSimulation::Advance(float dt) {
  // Systems that are gone are dropped here; inactive or disabled ones stay listed, with their
  // particles frozen until they are stepped again.
  std::erase_if(systems_, [](const Ref<ParticleSystem>& ref) { return !ref; });
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* system = systems_[i].Get();
    if (system != nullptr && system->IsActiveAndEnabled()) system->Simulate(dt);
  }
}

}  // namespace ink
