/*
 * Registers the Sound component and the operations that content can call on it by name.
 */
#include "engine/audio/audio_components.hpp"

#include "engine/audio/sound.hpp"
#include "engine/core/registry.hpp"

namespace ink {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<Sound>("Sound")
      .Operation("Play", &Sound::Play)
      .Operation("PlayCount", &Sound::PlayCount)
      .Operation("Stop", &Sound::Stop)
      .Operation("SetVolume", &Sound::SetVolume);
}

}  // namespace ink
