#pragma once
// Vibration through SDL's haptic interface, where the device has a rumble motor; nothing where
// it has none (and in headless runs, which never open it). Pulses are counted either way, so
// the game's use of them can be checked headless.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/system.hpp"

namespace ink {

class Engine;

class Haptics final : public System {
 public:
  using PulseListener = std::function<void(float strength, int milliseconds)>;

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

  // Called with every pulse given, device or not (the trace).
  int AddPulseListener(PulseListener listener);
  void RemovePulseListener(int id);

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  bool enabled_ = true;
  long long pulses_ = 0;
  std::vector<std::pair<int, PulseListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace ink
