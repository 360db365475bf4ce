/*
 * Lists the sounds to load, turns volume and pitch into whole numbers, and resamples through SDL.
 * Repitched is Converted with a made-up source rate, so a change of pitch is nothing but a change
 * of rate.
 */
#include "engine/audio/detail/sound_files.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace ink::audio_detail {

std::vector<std::filesystem::path> SoundFiles(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With an error code the check reports a failure as false instead of throwing.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    log::Warning("sound folder {} is missing: the game is silent", folder);
    return files;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Out-of-range volumes are clamped first; 0.5 gives 64 of 128.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

int PitchHundredths(float pitch) {
  return static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100.0f));
}

std::vector<Uint8> Converted(const Uint8* samples, size_t bytes, const SampleFormat& from,
                             const SampleFormat& to) {
  std::vector<Uint8> out;
  SDL_AudioCVT cvt;
  // SDL's audio streams lose the end of a sound when resampling it in one go; a conversion in
  // place gives every sample.
  if (SDL_BuildAudioCVT(&cvt, from.format, static_cast<Uint8>(from.channels), from.rate, to.format,
                        static_cast<Uint8>(to.channels), to.rate) < 0)
    return out;
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place and may need up to `len_mult` times the input size on the way; `len_cvt`
  // then tells how much of it is the result.
  out.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::copy_n(samples, bytes, out.begin());
  cvt.buf = out.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
  out.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
  return out;
}

std::vector<Uint8> Repitched(const Uint8* samples, size_t bytes, int channels, int rate,
                             int hundredths) {
  // At a rate of 48000, 200 hundredths declares the source as 96000, so half as many samples come
  // out and the sound plays twice as fast.
  return Converted(samples, bytes, {AUDIO_S16SYS, channels, rate * hundredths / 100},
                   {AUDIO_S16SYS, channels, rate});
}

}  // namespace ink::audio_detail
