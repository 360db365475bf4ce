/*
 * Picks the mixer that serves the audio: a non-empty `captureFile` selects the capture mixer,
 * anything else the audio device.
 */
#include "engine/audio/detail/mixer.hpp"

#include "engine/audio/detail/capture_mixer.hpp"
#include "engine/audio/detail/device_mixer.hpp"

namespace ink::audio_detail {

std::unique_ptr<Mixer> Mixer::Open(const AudioOptions& options, std::string* error) {
  if (!options.captureFile.empty()) return CaptureMixer::Open(options, error);
  return DeviceMixer::Open(options, error);
}

}  // namespace ink::audio_detail
