#pragma once
// Animation controller assets (content/Animators/<Name>.json): parameters, layers of states with
// transitions between them, and clip events. The asset is plain data; ControllerState plays it.
//
// File layout:
//   { "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
//                     { "name": "Armed", "type": "bool" }, { "name": "Throw", "type": "trigger" }
//                     ],
//     "layers": [ { "name": "Base", "defaultState": "Idle",
//                   "weight": 1, "mask": ["Spine", "ArmL"],            (layers above the base)
//                   "states": [ { "name": "Idle", "clip": "Idle", "speed": 1, "loop": true },
//                               { "name": "Move", "blend": { "parameter": "Speed",
//                                   "clips": [ { "clip": "Walk", "threshold": 0 },
//                                              { "clip": "Run", "threshold": 1 } ] } } ],
//                   "transitions": [ { "from": "Idle", "to": "Move", "duration": 0.2,
//                                      "exitTime": 0.9,                   (optional)
//                                      "conditions": [ { "parameter": "Speed", "above": 0.1 },
//                                                      { "parameter": "Armed", "is": true },
//                                                      { "parameter": "Throw" } ] },
//                                    { "from": "*", "to": "Die", ... } ] } ],      ("*": any state)
//     "events": [ { "state": "Throw", "time": 0.4, "operation": "Release", "argument": "Weapon" },
//                 { "clip": "Run", "time": 0.5, "operation": "Step" } ] }

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

enum class ParameterType { Float, Bool, Trigger };

struct ControllerParameter {
  std::string name{};
  ParameterType type = ParameterType::Float;
  float defaultFloat = 0.0f;
  bool defaultBool = false;
};

struct BlendPoint {
  int clip = 0;  // index into ControllerAsset::clips
  float threshold = 0.0f;
};

struct ControllerStateDef {
  std::string name{};
  int clip = -1;                    // a single clip, or -1 for a blend tree
  int blendParameter = -1;          // float parameter of the blend tree
  std::vector<BlendPoint> blend{};  // ascending thresholds
  float speed = 1.0f;
  bool loop = true;
};

enum class ConditionKind { Trigger, IsTrue, IsFalse, Above, Below };

struct TransitionCondition {
  ConditionKind kind = ConditionKind::Trigger;
  int parameter = 0;
  float threshold = 0.0f;
};

inline constexpr int kAnyState = -1;

struct ControllerTransition {
  int from = kAnyState;
  int to = 0;
  std::vector<TransitionCondition> conditions{};
  std::optional<float> exitTime{};  // normalised time of the source state
  float duration = 0.0f;            // cross-fade, seconds
};

struct ControllerLayer {
  std::string name{};
  float weight = 1.0f;
  std::vector<std::string> mask{};  // bones this layer drives, with their descendants; empty: all
  std::vector<ControllerStateDef> states{};
  std::vector<ControllerTransition> transitions{};
  int defaultState = 0;

  int FindState(std::string_view wanted) const;
};

struct ClipEvent {
  int layer = -1;  // with state: the state it belongs to; -1 when it belongs to a clip
  int state = -1;
  int clip = -1;
  float time = 0.0f;  // normalised
  std::string operation{};
  std::optional<std::string> argument{};
};

struct ControllerAsset {
  std::string name{};
  std::vector<ControllerParameter> parameters{};
  std::vector<std::string> clips{};  // every clip name the states use, once each
  std::vector<ControllerLayer> layers{};
  std::vector<ClipEvent> events{};  // in file order

  int FindParameter(std::string_view wanted) const;
  int FindClip(std::string_view wanted) const;
};

struct ControllerLoadResult {
  std::optional<ControllerAsset> asset{};
  std::string error{};  // one line naming the file, the place and the field when loading failed
};

// Reads a controller from JSON text; `source` names it in error messages.
ControllerLoadResult ParseController(std::string_view text, const std::string& source);
// Reads a controller file.
ControllerLoadResult LoadController(const std::filesystem::path& file);

}  // namespace ink
