#pragma once
// The per-character runtime of a controller asset: parameter values, the state each layer plays,
// cross-fades, and the clip events crossed. Evaluate(dt) advances it by one frame and says which
// clips to sample at which times and weights; the pose jobs do the rest.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/animation/controller.hpp"
#include "engine/animation/skeleton.hpp"

namespace ink {

struct ClipSample {
  int clip = 0;         // index into ControllerAsset::clips
  float time = 0.0f;    // seconds into the clip, already looped or clamped
  float weight = 0.0f;  // the weights of one layer add up to 1
};

struct LayerPlayback {
  float weight = 1.0f;  // how strongly the layer lies over those below (the base is always 1)
  std::vector<ClipSample> samples{};
};

struct FiredEvent {
  int layer = 0;
  int event = 0;  // index into ControllerAsset::events
};

struct ControllerOutput {
  std::vector<LayerPlayback> layers{};  // one per asset layer
  std::vector<FiredEvent> events{};     // crossed this step, by layer, then in time order
};

class ControllerState {
 public:
  // `clipDurations` gives the length in seconds of every clip the asset names (its `clips`
  // order); a missing or empty clip counts as one second so that time still runs.
  ControllerState(std::shared_ptr<const ControllerAsset> asset, std::vector<float> clipDurations);

  const ControllerAsset& Asset() const { return *asset_; }

  // Parameters by name; false when the controller has no such parameter of that type.
  bool SetFloat(std::string_view name, float value);
  // Moves a float towards `target` with critically damped smoothing over `dampTime` seconds.
  bool SetFloat(std::string_view name, float target, float dampTime, float dt);
  bool SetBool(std::string_view name, bool value);
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;  // also tells whether a trigger is set

  // Starts a state at once, without a cross-fade, at a normalised time (0 = the start). Any
  // running transition on that layer ends. False when the layer or state does not exist.
  bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  void SetLayerWeight(int layer, float weight);

  // Advances every layer by dt seconds and takes the transitions whose conditions hold.
  const ControllerOutput& Evaluate(float dt);
  const ControllerOutput& Output() const { return output_; }

  int CurrentState(int layer) const;
  int NextState(int layer) const;             // -1 when no transition runs
  float NormalizedTime(int layer) const;      // of the current state; counts up across loops
  float TransitionProgress(int layer) const;  // 0..1 while a transition runs, else 0

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;      // normalised, unbounded
    float previous = 0.0f;  // before the last step
  };
  struct Layer {
    Playing current{};
    Playing next{};
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float weight = 1.0f;
  };

  int Parameter(std::string_view name, ParameterType type) const;
  float StateDuration(int layer, const Playing& playing) const;
  void BlendWeights(const ControllerStateDef& state, std::vector<float>& weights) const;
  // Moves a state on by dt; with fire set, records the events crossed on the way.
  void Advance(int layer, Playing& playing, float dt, bool fire);
  void TakeTransition(int layer);
  bool ConditionsHold(const ControllerTransition& t) const;
  void WriteSamples(int layer, const Playing& playing, float weight, LayerPlayback& out) const;

  std::shared_ptr<const ControllerAsset> asset_{};
  std::vector<float> clipDurations_{};
  std::vector<float> values_{};      // floats; bools and triggers as 0 or 1
  std::vector<float> velocities_{};  // of damped floats
  std::vector<Layer> layers_{};
  ControllerOutput output_{};
  mutable std::vector<float> blendScratch_;
  std::vector<std::pair<float, int>> crossedScratch_{};
};

// One weight per skeleton bone for a layer's mask: 1 for the listed bones and their descendants,
// 0 elsewhere; all 1 when the mask is empty. Unknown names are returned in `missing`.
std::vector<float> LayerMaskWeights(const ControllerLayer& layer, const Skeleton& skeleton,
                                    std::vector<std::string>* missing = nullptr);

}  // namespace ink
