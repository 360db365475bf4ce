#pragma once
// What carries out Audio's requests: SDL_mixer on the audio device, or a mixer of its own on the
// game's thread for captures (see device_mixer.hpp, capture_mixer.hpp). Requests are queued as
// the game runs and carried out once per frame by Step. Only engine/audio's own sources include
// this header.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"

namespace ink::audio_detail {

// Voices a mixer plays at once; a sound started while all are busy is not heard.
inline constexpr int kVoices = 32;

struct Command {
  enum class Kind {
    Play,
    Stop,
    SetVolume,
    StopAll,
    PauseAll,
    ResumeAll,
    PlayMusic,
    StopMusic,
    MusicVolume
  };
  Kind kind = Kind::Play;
  Audio::Voice voice = 0;
  std::string sound;
  SoundParams params;
};

class Mixer {
 public:
  // The device, or the capture file when `options` names one; nullptr, with the reason in
  // `error`, when it cannot be opened.
  static std::unique_ptr<Mixer> Open(const AudioOptions& options, std::string* error);
  virtual ~Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void Queue(Command command) { queued_.push_back(std::move(command)); }
  // Carries out the queued requests; a capture first mixes and writes one buffer.
  virtual void Step() = 0;
  virtual bool Has(const std::string& sound) const = 0;
  // The names of the sounds loaded, sorted.
  virtual std::vector<std::string> Names() const = 0;

 protected:
  Mixer() = default;
  std::vector<Command> TakeQueued() {
    std::vector<Command> taken;
    taken.swap(queued_);
    return taken;
  }

 private:
  std::vector<Command> queued_;
};

}  // namespace ink::audio_detail
