#pragma once
// The audio device, mixed by SDL_mixer on SDL's audio thread. Requests are carried out on the
// game's thread, through SDL_mixer's own locking.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/detail/mixer.hpp"

namespace ink::audio_detail {

class DeviceMixer final : public Mixer {
 public:
  static std::unique_ptr<DeviceMixer> Open(const AudioOptions& options, std::string* error);
  ~DeviceMixer() override;

  void Step() override;
  bool Has(const std::string& sound) const override { return chunks_.contains(sound); }
  std::vector<std::string> Names() const override;

 private:
  DeviceMixer() = default;
  void LoadSounds(const std::string& folder);
  void Apply(const Command& c);
  Mix_Chunk* ChunkFor(const std::string& sound, float pitch);
  int ChannelOf(Audio::Voice voice) const;

  bool audioInitialised_ = false;
  bool deviceOpen_ = false;
  int rate_ = 0;
  int channels_ = 0;
  std::string soundsFolder_;
  std::map<std::string, Mix_Chunk*> chunks_;
  // Pitched copies of a sound, by sound and pitch in hundredths; their samples are ours.
  struct OwnedChunk {
    std::vector<Uint8> samples;
    Mix_Chunk chunk{};
  };
  std::map<std::pair<std::string, int>, std::unique_ptr<OwnedChunk>> pitched_;
  std::map<std::string, Mix_Music*> music_;
  std::vector<Audio::Voice> voiceOn_;  // by channel: the voice last started there
};

}  // namespace ink::audio_detail
