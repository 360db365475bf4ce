#pragma once
// A vibration for content to bind, like a sound: a pulse when one of its events is raised or
// when its Vibrate operation is called. At most one pulse a frame: three enemies blasted at once
// are one jolt to the hand, not three queued one after another.
//
//   {"type": "Vibration", "milliseconds": 40, "playOn": [{"component": "Weapon", "event":
//   "onBlast"}]}

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event_trigger.hpp"

namespace ink {

class Vibration : public Component {
 public:
  float strength = 0.6f;  // 0..1
  int milliseconds = 40;
  std::vector<EventTrigger> playOn;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Vibrate();

 private:
  EventTriggerWatch watch_;
  long long pulsedInFrame_ = -1;
};

}  // namespace ink
