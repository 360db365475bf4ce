/*
 * Plays an asset's layered states over time and turns them into clip samples and events. Evaluate
 * takes the layers in order: it advances the current state (and the incoming one while a
 * cross-fade runs), ends a finished fade, looks for a new transition, then writes the samples.
 * Time is kept normalised and unbounded, so one loop is 1.0 and loops can be counted. The layers
 * share the parameter values, so a trigger used up by one layer is gone for those after it. The
 * blend scratch array is shared too and holds its weights only until the next BlendWeights call.
 */
#include "engine/animation/controller_state.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/math.hpp"

namespace ink {
namespace {

// Normalised position of a state's clip within its current loop (or clamped when not looping).
float LoopPhase(float normalized, bool loop) {
  if (!loop) return std::clamp(normalized, 0.0f, 1.0f);
  // floor also serves backward play: -0.25 gives 0.75. A tiny negative time can round up to
  // exactly 1, which the next line turns into 0.
  const float phase = normalized - std::floor(normalized);
  return phase >= 1.0f ? 0.0f : phase;
}

// Whether the step from playing.previous to playing.time (ends included) reached a transition's
// exit time. A looping state offers it once per loop (exit, exit + 1, ...); otherwise it stays
// reached.
bool ExitTimeReached(const auto& playing, float exit, bool loop) {
  // In a looping state an exit of 1 or more counts loops from the start: 2.5 is reached after two
  // and a half loops and stays reached while time runs forward.
  if (!loop || exit >= 1.0f) return playing.time >= exit;
  const float lo = std::min(playing.previous, playing.time);
  const float hi = std::max(playing.previous, playing.time);
  // k is the last loop whose exit point lies at or before hi. With exit 0.9, a step from 1.85 to
  // 1.95 gives k = 1 and 1.9 > 1.85, so it counts; the next step, 1.95 to 2.05, gives k = 1 again,
  // but 1.9 is behind it.
  const float k = std::floor(hi - exit);
  return k >= 0.0f && exit + k > lo;
}

}  // namespace

ControllerState::ControllerState(std::shared_ptr<const ControllerAsset> asset,
                                 std::vector<float> clipDurations)
    : asset_(std::move(asset)), clipDurations_(std::move(clipDurations)) {
  assert(asset_ && "a controller state plays an asset");
  clipDurations_.resize(asset_->clips.size(), 1.0f);
  // Durations become divisors in Advance, so zero, negative and infinite ones are replaced; the
  // negated comparison also catches NaN.
  for (float& d : clipDurations_)
    if (!(d > 0.0f) || !std::isfinite(d)) d = 1.0f;
  // values_ and velocities_ run parallel to the asset's parameters, so one index from
  // FindParameter fits all three.
  for (const ControllerParameter& p : asset_->parameters)
    values_.push_back(p.type == ParameterType::Float ? p.defaultFloat
                                                     : (p.defaultBool ? 1.0f : 0.0f));
  velocities_.assign(values_.size(), 0.0f);
  for (const ControllerLayer& l : asset_->layers)
    layers_.push_back(Layer{.current = {l.defaultState, 0.0f}, .weight = l.weight});
  output_.layers.resize(layers_.size());
}

// Gives -1 both for an unknown name and for a parameter of another type, so the setters refuse
// either without touching a value.
int ControllerState::Parameter(std::string_view name, ParameterType type) const {
  const int p = asset_->FindParameter(name);
  if (p < 0 || asset_->parameters[static_cast<size_t>(p)].type != type) return -1;
  return p;
}

bool ControllerState::SetFloat(std::string_view name, float value) {
  const int p = Parameter(name, ParameterType::Float);
  if (p < 0) return false;
  values_[static_cast<size_t>(p)] = value;
  // A direct set drops any leftover smoothing speed; otherwise the next damped call would start
  // with the old motion.
  velocities_[static_cast<size_t>(p)] = 0.0f;
  return true;
}

bool ControllerState::SetFloat(std::string_view name, float target, float dampTime, float dt) {
  const int p = Parameter(name, ParameterType::Float);
  if (p < 0) return false;
  const size_t i = static_cast<size_t>(p);
  // SmoothDamp carries its speed from call to call in velocities_[i], so a damped parameter needs
  // this call every frame until it arrives.
  values_[i] = SmoothDamp(values_[i], target, velocities_[i], dampTime, dt);
  return true;
}

bool ControllerState::SetBool(std::string_view name, bool value) {
  const int p = Parameter(name, ParameterType::Bool);
  if (p < 0) return false;
  values_[static_cast<size_t>(p)] = value ? 1.0f : 0.0f;
  return true;
}

bool ControllerState::SetTrigger(std::string_view name) {
  const int p = Parameter(name, ParameterType::Trigger);
  if (p < 0) return false;
  values_[static_cast<size_t>(p)] = 1.0f;
  return true;
}

bool ControllerState::ResetTrigger(std::string_view name) {
  const int p = Parameter(name, ParameterType::Trigger);
  if (p < 0) return false;
  values_[static_cast<size_t>(p)] = 0.0f;
  return true;
}

float ControllerState::GetFloat(std::string_view name) const {
  const int p = Parameter(name, ParameterType::Float);
  return p < 0 ? 0.0f : values_[static_cast<size_t>(p)];
}

bool ControllerState::GetBool(std::string_view name) const {
  // Looked up without a type check, which is what lets a trigger be read here as well.
  const int p = asset_->FindParameter(name);
  return p >= 0 && values_[static_cast<size_t>(p)] != 0.0f;
}

bool ControllerState::Play(std::string_view state, int layer, float normalizedTime) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  const int s = asset_->layers[static_cast<size_t>(layer)].FindState(state);
  if (s < 0) return false;
  Layer& l = layers_[static_cast<size_t>(layer)];
  const float t = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  // previous is set to the start time too, so the jump itself does not count as passing an exit
  // time.
  l.current = {s, t, t};
  l.next = {};
  l.fadeElapsed = l.fadeDuration = 0.0f;
  return true;
}

void ControllerState::SetLayerWeight(int layer, float weight) {
  if (layer >= 0 && layer < static_cast<int>(layers_.size()))
    layers_[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

int ControllerState::CurrentState(int layer) const {
  // at() throws for a layer out of range, a negative one included, since the cast makes it huge;
  // Play and SetLayerWeight ignore such layers instead.
  return layers_.at(static_cast<size_t>(layer)).current.state;
}
int ControllerState::NextState(int layer) const {
  return layers_.at(static_cast<size_t>(layer)).next.state;
}
float ControllerState::NormalizedTime(int layer) const {
  return layers_.at(static_cast<size_t>(layer)).current.time;
}
float ControllerState::TransitionProgress(int layer) const {
  const Layer& l = layers_.at(static_cast<size_t>(layer));
  if (l.next.state < 0 || l.fadeDuration <= 0.0f) return 0.0f;
  return Clamp01(l.fadeElapsed / l.fadeDuration);
}

void ControllerState::BlendWeights(const ControllerStateDef& state,
                                   std::vector<float>& weights) const {
  weights.assign(state.blend.size(), 0.0f);
  if (state.blend.empty()) return;
  const float x = values_[static_cast<size_t>(state.blendParameter)];
  if (x <= state.blend.front().threshold) {
    weights.front() = 1.0f;
    return;
  }
  for (size_t i = 0; i + 1 < state.blend.size(); ++i) {
    const float lo = state.blend[i].threshold, hi = state.blend[i + 1].threshold;
    if (x <= hi) {
      // Earlier tests have shown x > lo, so hi - lo is above zero here even if thresholds repeat.
      // Thresholds must ascend. With 0, 2 and 6 and x = 3, t is 0.25 and the weights are 0, 0.75
      // and 0.25.
      const float t = (x - lo) / (hi - lo);
      weights[i] = 1.0f - t;
      weights[i + 1] = t;
      return;
    }
  }
  weights.back() = 1.0f;
}

float ControllerState::StateDuration(int layer, const Playing& playing) const {
  const ControllerStateDef& s =
      asset_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
  if (s.clip >= 0) return clipDurations_[static_cast<size_t>(s.clip)];
  // A blend tree keeps its clips in step, so it lasts as long as their weighted mix.
  BlendWeights(s, blendScratch_);
  // Two clips of 1.0 and 0.6 seconds at equal weight give a state of 0.8 seconds.
  float d = 0.0f;
  for (size_t i = 0; i < s.blend.size(); ++i)
    d += blendScratch_[i] * clipDurations_[static_cast<size_t>(s.blend[i].clip)];
  return d > 0.0f ? d : 1.0f;
}

void ControllerState::Advance(int layer, Playing& playing, float dt, bool fire) {
  const ControllerStateDef& s =
      asset_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
  const float before = playing.time;
  playing.previous = before;
  // Seconds become a share of the state's length: 0.1 s at speed 1 in a 2 s state adds 0.05. A
  // blended state's length follows its parameter, so the same dt can move it by a different share
  // each frame.
  playing.time += dt * s.speed / StateDuration(layer, playing);
  if (!fire || playing.time == before) return;

  // Events belong to the state, or to a clip the state is playing now.
  BlendWeights(s, blendScratch_);
  auto plays = [&](int clip) {
    if (s.clip >= 0) return s.clip == clip;
    // A blend entry of zero weight is not heard, so its clip's events stay silent.
    for (size_t i = 0; i < s.blend.size(); ++i)
      if (s.blend[i].clip == clip && blendScratch_[i] > 0.0f) return true;
    return false;
  };
  const float lo = std::min(before, playing.time), hi = std::max(before, playing.time);
  crossedScratch_.clear();
  for (size_t e = 0; e < asset_->events.size(); ++e) {
    const ClipEvent& ev = asset_->events[e];
    const bool mine =
        ev.state >= 0 ? (ev.layer == layer && ev.state == playing.state) : plays(ev.clip);
    if (!mine) continue;
    if (!s.loop) {
      // The end of a clip that does not loop is reached once, and stays reached.
      if ((lo <= ev.time && ev.time < hi) || (ev.time >= 1.0f && lo < 1.0f && hi >= 1.0f))
        crossedScratch_.emplace_back(ev.time, static_cast<int>(e));
      continue;
    }
    // Each step covers [lo, hi) of the unbounded time, so no crossing is counted twice.
    const auto first = static_cast<long long>(std::floor(lo)) - 1;
    const auto last = static_cast<long long>(std::floor(hi));
    for (long long k = first; k <= last; ++k) {
      const float at = static_cast<float>(k) + ev.time;
      if (lo <= at && at < hi) crossedScratch_.emplace_back(at, static_cast<int>(e));
    }
  }
  std::stable_sort(crossedScratch_.begin(), crossedScratch_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Backward play meets the later event first.
  if (playing.time < before) std::reverse(crossedScratch_.begin(), crossedScratch_.end());
  for (const auto& [at, e] : crossedScratch_) output_.events.push_back({layer, e});
}

bool ControllerState::ConditionsHold(const ControllerTransition& t) const {
  // A transition without conditions holds at once, so its exit time alone decides.
  for (const TransitionCondition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameter)];
    switch (c.kind) {
      case ConditionKind::Trigger:
      case ConditionKind::IsTrue:
        if (v == 0.0f) return false;
        break;
      case ConditionKind::IsFalse:
        if (v != 0.0f) return false;
        break;
      case ConditionKind::Above:
        if (!(v > c.threshold)) return false;
        break;
      case ConditionKind::Below:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

void ControllerState::TakeTransition(int layer) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  if (l.next.state >= 0) return;  // a running cross-fade finishes first
  const ControllerLayer& def = asset_->layers[static_cast<size_t>(layer)];
  const ControllerStateDef& current = def.states[static_cast<size_t>(l.current.state)];
  const ControllerTransition* chosen = nullptr;
  // Transitions from any state come first, then the current state's, each in file order.
  for (int pass = 0; pass < 2 && chosen == nullptr; ++pass) {
    for (const ControllerTransition& t : def.transitions) {
      // Pass 0 looks at any-state transitions and pass 1 at those leaving the current state; the
      // second runs only if the first chose nothing.
      if (pass == 0 ? t.from != kAnyState : t.from != l.current.state) continue;
      // From any state means from any other state; otherwise a held condition would restart it
      // every frame.
      if (t.from == kAnyState && t.to == l.current.state) continue;
      if (t.exitTime && !ExitTimeReached(l.current, *t.exitTime, current.loop)) continue;
      if (!ConditionsHold(t)) continue;
      chosen = &t;
      break;
    }
  }
  if (chosen == nullptr) return;
  // Only the chosen transition uses up its triggers. Those of a transition that was passed over,
  // or that waits behind a running fade, stay set for a later step.
  for (const TransitionCondition& c : chosen->conditions)
    if (c.kind == ConditionKind::Trigger) values_[static_cast<size_t>(c.parameter)] = 0.0f;
  // Without a duration the switch is a cut: next stays empty, so no fade has to be divided by
  // zero.
  if (chosen->duration <= 0.0f) {
    l.current = {chosen->to, 0.0f};
    return;
  }
  l.next = {chosen->to, 0.0f};
  l.fadeElapsed = 0.0f;
  l.fadeDuration = chosen->duration;
}

void ControllerState::WriteSamples(int layer, const Playing& playing, float weight,
                                   LayerPlayback& out) const {
  // On the step a fade begins, the incoming state has weight 0 and adds no samples.
  if (weight <= 0.0f) return;
  const ControllerStateDef& s =
      asset_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playing.state)];
  const float phase = LoopPhase(playing.time, s.loop);
  if (s.clip >= 0) {
    out.samples.push_back({s.clip, phase * clipDurations_[static_cast<size_t>(s.clip)], weight});
    return;
  }
  BlendWeights(s, blendScratch_);
  for (size_t i = 0; i < s.blend.size(); ++i) {
    if (blendScratch_[i] <= 0.0f) continue;
    const int clip = s.blend[i].clip;
    // The blended clips share one phase, so they stay in step although their seconds differ. At
    // fade weight 0.25, blend weights 0.75 and 0.25 become 0.1875 and 0.0625, which together are
    // the 0.25 passed in.
    out.samples.push_back(
        {clip, phase * clipDurations_[static_cast<size_t>(clip)], weight * blendScratch_[i]});
  }
}

const ControllerOutput& ControllerState::Evaluate(float dt) {
  output_.events.clear();
  // Negative, NaN and infinite steps count as zero: time stands still, but transitions are still
  // tested.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    Layer& l = layers_[static_cast<size_t>(i)];
    // A state being faded out has been left: it keeps moving but fires no more events.
    const bool fading = l.next.state >= 0;
    Advance(i, l.current, dt, !fading);
    if (fading) {
      Advance(i, l.next, dt, true);
      l.fadeElapsed += dt;
      if (l.fadeElapsed >= l.fadeDuration) {
        // The incoming state keeps its time and previous time, so it plays on without a jump, and
        // TakeTransition below can already test its exit time.
        l.current = l.next;
        l.next = {};
        l.fadeElapsed = l.fadeDuration = 0.0f;
      }
    }
    TakeTransition(i);

    LayerPlayback& out = output_.layers[static_cast<size_t>(i)];
    out.weight = i == 0 ? 1.0f : l.weight;
    out.samples.clear();
    // Read after TakeTransition, so a fade that starts now is at 0 and the old state still has
    // full weight.
    const float p = TransitionProgress(i);
    WriteSamples(i, l.current, 1.0f - p, out);
    if (l.next.state >= 0) WriteSamples(i, l.next, p, out);
  }
  return output_;
}

std::vector<float> LayerMaskWeights(const ControllerLayer& layer, const Skeleton& skeleton,
                                    std::vector<std::string>* missing) {
  const size_t count = skeleton.parents.size();
  std::vector<float> weights(count, layer.mask.empty() ? 1.0f : 0.0f);
  for (const std::string& name : layer.mask) {
    const int bone = skeleton.FindBone(name);
    if (bone < 0) {
      if (missing != nullptr) missing->push_back(name);
      continue;
    }
    weights[static_cast<size_t>(bone)] = 1.0f;
  }
  // Parents come first, so one pass hands the mask down to every descendant.
  for (size_t i = 0; i < count; ++i) {
    // With a chain hips, spine, arm and only spine listed, hips stays 0, spine is 1 and arm takes
    // 1 from spine.
    const int parent = skeleton.parents[i];
    if (parent >= 0 && weights[static_cast<size_t>(parent)] > 0.0f) weights[i] = 1.0f;
  }
  return weights;
}

}  // namespace ink
