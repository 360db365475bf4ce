#pragma once
// The sound files of a folder and the sample arithmetic both mixers share.

#include <SDL_audio.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ink::audio_detail {

// Every .wav file in `folder`, sorted; none, with a warning, when the folder is missing.
std::vector<std::filesystem::path> SoundFiles(const std::string& folder);

// A volume of 0..1 as the mixing library counts it, 0..SDL_MIX_MAXVOLUME.
int MixVolume(float volume);

// A pitch as whole hundredths within 0.25..4: pitched copies are made once per sound and step.
int PitchHundredths(float pitch);

// Samples of one format converted to another by SDL (as SDL_mixer converts what it loads);
// empty when SDL cannot.
struct SampleFormat {
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;
  int rate = 48000;
};
std::vector<Uint8> Converted(const Uint8* samples, size_t bytes, const SampleFormat& from,
                             const SampleFormat& to);

// 16-bit samples (`channels` interleaved at `rate`) played `hundredths` / 100 times as fast:
// resampled as if they had been recorded at that much higher a rate.
std::vector<Uint8> Repitched(const Uint8* samples, size_t bytes, int channels, int rate,
                             int hundredths);

}  // namespace ink::audio_detail
