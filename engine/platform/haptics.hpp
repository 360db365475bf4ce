#pragma once
// Vibration through SDL's haptic interface, where the device has a rumble motor; nothing where
// it has none (and in headless runs, which never open it). Pulses are counted either way, so
// the game's use of them can be checked headless.

#include <memory>

#include "engine/core/system.hpp"

namespace ink {

class Engine;

class Haptics final : public System {
 public:
  explicit Haptics(Engine& engine);
  ~Haptics() override;

  // Opens the first haptic device with a rumble effect; false when there is none.
  bool Open();
  bool HasDevice() const { return device_ != nullptr; }
  // The player's switch: off, no pulse is given.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  // One rumble of `strength` (0..1) for `milliseconds`.
  void Pulse(float strength, int milliseconds);
  long long PulseCount() const { return pulses_; }

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  bool enabled_ = true;
  long long pulses_ = 0;
};

}  // namespace ink
