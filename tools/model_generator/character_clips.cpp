// Sections: shaping helpers, the player's clips, the enemies' clips.
#include "tools/model_generator/character_clips.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <initializer_list>
#include <utility>

namespace ink::models {
namespace {

// ---- Shaping helpers -------------------------------------------------------------------------

float Wave(float t, float period, float phase = 0.0f) {
  return std::sin(glm::two_pi<float>() * (t / period + phase));
}

// Eases through (time, value) keys with a smooth start and stop at each key.
float Keys(float t, std::initializer_list<std::pair<float, float>> keys) {
  const auto* k = keys.begin();
  if (t <= k->first) return k->second;
  for (; k + 1 != keys.end(); ++k) {
    const auto& [t0, v0] = *k;
    const auto& [t1, v1] = *(k + 1);
    if (t <= t1) {
      const float x = (t - t0) / (t1 - t0);
      return v0 + (v1 - v0) * x * x * (3.0f - 2.0f * x);
    }
  }
  return (keys.end() - 1)->second;
}

// Arms a little away from the body and elbows soft, under every clip.
ClipPose Relaxed() {
  ClipPose p;
  p.euler[kUpperArmL] = {0, 0, 8};
  p.euler[kUpperArmR] = {0, 0, -8};
  p.euler[kForearmL] = {-8, 0, 0};
  p.euler[kForearmR] = {-8, 0, 0};
  return p;
}

// ---- The player ------------------------------------------------------------------------------

ClipPose Idle(float t) {
  ClipPose p = Relaxed();
  const float breath = Wave(t, 2.0f);
  p.euler[kSpine].x = 1.5f * breath;
  p.euler[kChest].x = 2.0f * breath;
  p.euler[kHead].x = -1.5f * breath;
  p.euler[kHead].y = 4.0f * Wave(t, 4.0f);
  p.euler[kUpperArmL].z += 2.0f * breath;
  p.euler[kUpperArmR].z -= 2.0f * breath;
  p.hips.y = -0.005f * (1.0f + breath);
  return p;
}

ClipPose HoldIdle(float t) {
  ClipPose p = Idle(t);
  // The right hand holds the weapon up in front; the forearm bobs with the breath.
  p.euler[kUpperArmR] = {-40, 10, -12};
  p.euler[kForearmR] = {-65 + 3.0f * Wave(t, 2.0f), 0, 0};
  p.euler[kHandR] = {-10, 0, 0};
  return p;
}

ClipPose Run(float t) {
  constexpr float kCycle = 0.7f;
  ClipPose p = Relaxed();
  const float s = Wave(t, kCycle), c = Wave(t, kCycle, 0.25f);
  p.euler[kThighL].x = -40.0f * s;
  p.euler[kThighR].x = 40.0f * s;
  // Knees fold most as the leg swings through behind the body.
  p.euler[kShinL].x = 15.0f + 45.0f * std::max(0.0f, -c);
  p.euler[kShinR].x = 15.0f + 45.0f * std::max(0.0f, c);
  p.euler[kFootL].x = -10.0f * s;
  p.euler[kFootR].x = 10.0f * s;
  p.euler[kUpperArmL].x = 35.0f * s;
  p.euler[kUpperArmR].x = -35.0f * s;
  p.euler[kForearmL].x = -70.0f;
  p.euler[kForearmR].x = -70.0f;
  p.euler[kSpine].x = 12.0f;
  p.euler[kHips].y = 8.0f * s;
  p.euler[kChest].y = -12.0f * s;
  p.hips.y = -0.04f + 0.04f * std::abs(c);
  return p;
}

ClipPose Throw(float t) {
  // Wind-up to 0.45 s, release at 0.55 s, follow-through to 0.9 s, recovery to 1.2 s.
  ClipPose p = HoldIdle(0.0f);
  // Cocked: the upper arm out to the side and back, turned so the elbow folds the hand up
  // behind the head; then it whips forward and comes down across the body.
  p.euler[kUpperArmR] = {Keys(t, {{0, -40}, {0.45f, -90}, {0.55f, -100}, {0.9f, -50}, {1.2f, -40}}),
                         Keys(t, {{0, 10}, {0.45f, -30}, {0.55f, 0}, {0.9f, 0}, {1.2f, 10}}),
                         Keys(t, {{0, -12}, {0.45f, -90}, {0.55f, 0}, {0.9f, 30}, {1.2f, -12}})};
  p.euler[kForearmR].x = Keys(t, {{0, -65}, {0.45f, -110}, {0.55f, -10}, {0.9f, -30}, {1.2f, -65}});
  p.euler[kHandR].x = Keys(t, {{0, -10}, {0.45f, 30}, {0.55f, -30}, {1.2f, -10}});
  p.euler[kChest].y = Keys(t, {{0, 0}, {0.45f, -35}, {0.6f, 25}, {0.9f, 30}, {1.2f, 0}});
  p.euler[kSpine].x = Keys(t, {{0, 0}, {0.45f, -10}, {0.6f, 18}, {0.9f, 14}, {1.2f, 0}});
  p.euler[kUpperArmL] = {Keys(t, {{0, 0}, {0.45f, -60}, {0.6f, 20}, {1.2f, 0}}), 0, 20};
  // Weight moves back onto the right leg, then a step onto the left.
  p.euler[kThighL].x = Keys(t, {{0, 0}, {0.45f, -25}, {0.6f, -30}, {0.9f, -20}, {1.2f, 0}});
  p.euler[kShinL].x = Keys(t, {{0, 0}, {0.45f, 30}, {0.6f, 10}, {1.2f, 0}});
  p.euler[kThighR].x = Keys(t, {{0, 0}, {0.45f, 10}, {0.6f, 20}, {1.2f, 0}});
  p.hips.y = Keys(t, {{0, 0}, {0.45f, -0.04f}, {0.6f, -0.06f}, {1.2f, 0}});
  p.hips.z = Keys(t, {{0, 0}, {0.45f, -0.05f}, {0.6f, 0.08f}, {1.2f, 0}});
  return p;
}

ClipPose Death(float t) {
  // Knees give way, then the body topples backwards and comes to rest on its back.
  ClipPose p = Relaxed();
  const float fall = Keys(t, {{0, 0}, {0.3f, 0.05f}, {1.0f, 1.0f}});
  p.euler[kHips].x = Keys(t, {{0, 0}, {0.3f, -5}, {1.0f, -88}, {1.15f, -82}, {1.5f, -88}});
  p.hips = {0, Keys(t, {{0, 0}, {0.3f, -0.12f}, {1.0f, -0.8f}, {1.15f, -0.76f}, {1.5f, -0.8f}}),
            -0.35f * fall};
  for (Bone knee : {kShinL, kShinR})
    p.euler[knee].x = Keys(t, {{0, 0}, {0.3f, 45}, {1.0f, 15}, {1.5f, 5}});
  for (Bone thigh : {kThighL, kThighR})
    p.euler[thigh].x = Keys(t, {{0, 0}, {0.3f, -30}, {1.0f, 10}, {1.5f, 5}});
  p.euler[kUpperArmL] = {Keys(t, {{0, 0}, {0.5f, -60}, {1.0f, -150}, {1.5f, -160}}), 0,
                         Keys(t, {{0, 8}, {1.0f, 40}, {1.5f, 45}})};
  p.euler[kUpperArmR] = {Keys(t, {{0, 0}, {0.5f, -60}, {1.0f, -150}, {1.5f, -160}}), 0,
                         Keys(t, {{0, -8}, {1.0f, -40}, {1.5f, -45}})};
  p.euler[kHead].x = Keys(t, {{0, 0}, {0.6f, 20}, {1.0f, -10}, {1.5f, 0}});
  return p;
}

ClipPose Celebrate(float t) {
  constexpr float kHop = 0.6f;
  ClipPose p = Relaxed();
  const float hop = std::max(0.0f, Wave(t, kHop));
  const float land = std::max(0.0f, -Wave(t, kHop));
  p.hips.y = 0.12f * hop - 0.06f * land;
  for (Bone knee : {kShinL, kShinR}) p.euler[knee].x = 10.0f + 35.0f * land;
  for (Bone thigh : {kThighL, kThighR}) p.euler[thigh].x = -5.0f - 20.0f * land;
  p.euler[kUpperArmL] = {0, 0, 155.0f + 15.0f * Wave(t, kHop * 2)};
  p.euler[kUpperArmR] = {0, 0, -155.0f + 15.0f * Wave(t, kHop * 2, 0.5f)};
  p.euler[kForearmL].x = -20.0f;
  p.euler[kForearmR].x = -20.0f;
  p.euler[kHead].x = -15.0f;
  p.euler[kChest].x = -8.0f;
  return p;
}

// ---- The enemies -----------------------------------------------------------------------------

ClipPose Hunched() {
  ClipPose p = Relaxed();
  p.euler[kSpine].x = 12.0f;
  p.euler[kChest].x = 8.0f;
  p.euler[kHead].x = -15.0f;
  p.euler[kUpperArmL] = {-15, 0, 14};
  p.euler[kUpperArmR] = {-15, 0, -14};
  p.euler[kForearmL].x = -30.0f;
  p.euler[kForearmR].x = -30.0f;
  for (Bone knee : {kShinL, kShinR}) p.euler[knee].x = 15.0f;
  for (Bone thigh : {kThighL, kThighR}) p.euler[thigh].x = -10.0f;
  p.hips.y = -0.03f;
  return p;
}

ClipPose EnemyIdle(float t) {
  ClipPose p = Hunched();
  const float sway = Wave(t, 1.6f);
  p.euler[kHips].z = 3.0f * sway;
  p.euler[kChest].z = -4.0f * sway;
  p.euler[kChest].x += 3.0f * Wave(t, 0.8f);
  p.euler[kHead].y = 10.0f * Wave(t, 3.2f);
  return p;
}

// A walking cycle; `heavy` widens the sway and stamps each step (the big enemy's walk).
ClipPose Walk(float t, float cycle, float stride, float heavy) {
  ClipPose p = Hunched();
  const float s = Wave(t, cycle), c = Wave(t, cycle, 0.25f);
  p.euler[kThighL].x += -stride * s;
  p.euler[kThighR].x += stride * s;
  p.euler[kShinL].x += 35.0f * std::max(0.0f, -c);
  p.euler[kShinR].x += 35.0f * std::max(0.0f, c);
  p.euler[kUpperArmL].x += 0.7f * stride * s;
  p.euler[kUpperArmR].x -= 0.7f * stride * s;
  p.euler[kHips].z = (3.0f + 5.0f * heavy) * c;
  p.euler[kHips].y = 6.0f * s;
  p.euler[kChest].y = -8.0f * s;
  p.euler[kChest].z = -(2.0f + 4.0f * heavy) * c;
  // Lowest as a foot lands; a heavy walk drops harder.
  p.hips.y += -0.02f - (0.02f + 0.03f * heavy) * (1.0f - std::abs(c));
  return p;
}

ClipPose Leap(float t) {
  // Crouch to 0.35 s, spring at 0.5 s, fly forward to 0.9 s, land and recover by 1.2 s.
  ClipPose p = Hunched();
  p.hips.y = Keys(t, {{0, -0.03f},
                      {0.35f, -0.3f},
                      {0.5f, 0.05f},
                      {0.7f, 0.55f},
                      {0.9f, 0.0f},
                      {1.0f, -0.25f},
                      {1.2f, -0.03f}});
  p.hips.z = Keys(t, {{0, 0}, {0.35f, -0.05f}, {0.9f, 1.4f}, {1.2f, 1.5f}});
  const float tuck =
      Keys(t, {{0, 0}, {0.35f, 1}, {0.5f, 0}, {0.7f, 0.8f}, {0.9f, 0.2f}, {1.0f, 1}, {1.2f, 0}});
  for (Bone thigh : {kThighL, kThighR}) p.euler[thigh].x = -10.0f - 60.0f * tuck;
  for (Bone knee : {kShinL, kShinR}) p.euler[knee].x = 15.0f + 90.0f * tuck;
  p.euler[kSpine].x = 12.0f + 20.0f * tuck;
  const float reach =
      Keys(t, {{0, 30}, {0.35f, 50}, {0.5f, -120}, {0.8f, -100}, {1.0f, -30}, {1.2f, -15}});
  p.euler[kUpperArmL].x = reach;
  p.euler[kUpperArmR].x = reach;
  return p;
}

}  // namespace

std::vector<ClipDef> PlayerClips() {
  return {{"Idle", 2.0f, Idle},   {"HoldIdle", 2.0f, HoldIdle}, {"Run", 0.7f, Run},
          {"Throw", 1.2f, Throw}, {"Death", 1.5f, Death},       {"Celebrate", 1.2f, Celebrate}};
}

std::vector<ClipDef> EnemyClips() {
  return {{"Idle", 3.2f, EnemyIdle},
          {"Walk", 1.0f, [](float t) { return Walk(t, 1.0f, 25.0f, 0.0f); }},
          {"BigWalk", 1.4f, [](float t) { return Walk(t, 1.4f, 20.0f, 1.0f); }},
          {"Leap", 1.2f, Leap}};
}

}  // namespace ink::models
