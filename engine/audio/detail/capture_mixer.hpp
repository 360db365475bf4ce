#pragma once
// Captures: the mix rendered into a WAV file on the game's thread, one buffer per Step, with no
// audio device and no audio thread. It plays by SDL_mixer's rules (the same number of voices,
// the samples SDL converts them to, each scaled by its volume as SDL_MixAudioFormat scales it,
// a sound started while paused playing at once), so a capture sounds like the device. The voices
// are summed at full range and clipped once, as SDL's documentation advises for more than two
// streams: the same samples as the device until the sum clips, and less distortion when it does.
//
// Buffer k (from 0) holds the requests of the frames before frame k: Step mixes and writes the
// buffer first and then carries out the frame's requests.

#include <SDL_audio.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/detail/mixer.hpp"
#include "engine/audio/wav_file.hpp"

namespace ink::audio_detail {

class CaptureMixer final : public Mixer {
 public:
  static std::unique_ptr<CaptureMixer> Open(const AudioOptions& options, std::string* error);
  ~CaptureMixer() override;

  void Step() override;
  bool Has(const std::string& sound) const override { return sounds_.contains(sound); }
  std::vector<std::string> Names() const override;

 private:
  using Samples = std::vector<int16_t>;  // interleaved stereo at the output's rate

  // A sound being played and the next sample to play.
  struct Track {
    const Samples* samples = nullptr;  // none: the track is free
    size_t position = 0;
    bool loop = false;
    bool paused = false;
    int volume = SDL_MIX_MAXVOLUME;
    Audio::Voice voice = 0;
  };

  CaptureMixer(const AudioOptions& options, std::unique_ptr<WavStream> file);
  void LoadSounds(const std::string& folder);
  const Samples* SamplesFor(const std::string& sound, float pitch);
  Track* TrackOf(Audio::Voice voice);
  void Apply(const Command& c);
  void MixBuffer();
  void MixTrack(Track& track);

  int rate_;
  static constexpr int kChannels = 2;
  std::unique_ptr<WavStream> file_;
  std::vector<int32_t> sum_;  // one buffer, summed at full range
  Samples buffer_;            // the same, clipped to 16 bits
  std::map<std::string, Samples> sounds_;
  std::map<std::pair<std::string, int>, Samples> pitched_;
  std::vector<Track> voices_;
  Track music_;
};

}  // namespace ink::audio_detail
