/*
 * Opens SDL's first haptic device for rumble and hands each pulse to it and to the listeners.
 * device_ is set only once Open has fully succeeded, so a non-null device_ can always be played.
 */
#include "engine/platform/haptics.hpp"

#include <SDL.h>

#include <algorithm>

namespace ink {

// Create only after SDL_InitSubSystem succeeds, since the destructor gives that init back, after
// closing the handle.
struct Haptics::Device {
  SDL_Haptic* haptic = nullptr;
  ~Device() {
    if (haptic) SDL_HapticClose(haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
};

Haptics::Haptics(Engine&) {}

Haptics::~Haptics() = default;

bool Haptics::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
  auto device = std::make_unique<Device>();
  if (SDL_NumHaptics() > 0) device->haptic = SDL_HapticOpen(0);
  // Returning here destroys the local device, which undoes the init, so Open can be tried again.
  if (!device->haptic || SDL_HapticRumbleInit(device->haptic) != 0) return false;
  device_ = std::move(device);
  return true;
}

void Haptics::Pulse(float strength, int milliseconds) {
  if (!enabled_) return;
  ++pulses_;
  strength = std::clamp(strength, 0.0f, 1.0f);
  milliseconds = std::max(milliseconds, 0);
  if (device_) SDL_HapticRumblePlay(device_->haptic, strength, static_cast<Uint32>(milliseconds));
  // Iterating a copy lets a listener add or remove listeners during the call.
  const auto snapshot = listeners_;
  for (const auto& entry : snapshot) entry.second(strength, milliseconds);
}

int Haptics::AddPulseListener(PulseListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Haptics::RemovePulseListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace ink
