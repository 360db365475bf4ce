/*
 * Listens for the playOn events while enabled and forwards them, like direct Vibrate calls, to
 * Haptics.
 */
#include "engine/platform/vibration.hpp"

#include "engine/core/engine.hpp"
#include "engine/platform/haptics.hpp"

namespace ink {

void Vibration::VisitFields(FieldVisitor& v) {
  v("strength", strength, Range{0.0, 1.0});
  v("milliseconds", milliseconds, Range{0, 5000});
  v("playOn", playOn);
}

void Vibration::OnEnable() {
  watch_.Start(GetEngine(), playOn, [this](const OperationArg&) { Vibrate(); });
}

void Vibration::OnDisable() {
  watch_.Stop();
}

void Vibration::Vibrate() {
  // Events and direct calls share this check; pulsedInFrame_ starts at -1 so that frame 0 can
  // pulse.
  if (Time().frameCount == pulsedInFrame_) return;
  pulsedInFrame_ = Time().frameCount;
  GetEngine().GetSystem<Haptics>().Pulse(strength, milliseconds);
}

}  // namespace ink
