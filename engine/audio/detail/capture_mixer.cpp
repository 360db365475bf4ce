/*
 * Mixes the playing sounds into stereo buffers of one fixed size and appends each to a WAV file.
 * Open converts the sounds to the output rate up front, and each Step mixes a buffer and then
 * applies the queued commands to the tracks. Tracks point into the sample maps and own nothing, so
 * an entry must not be erased or changed while a track plays it. Adding entries is fine, since
 * std::map leaves existing ones in place.
 */
#include "engine/audio/detail/capture_mixer.hpp"

#include <SDL_audio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/audio/detail/sound_files.hpp"
#include "engine/core/log.hpp"

namespace ink::audio_detail {
namespace {

std::vector<int16_t> AsSamples(const std::vector<Uint8>& bytes) {
  // The division drops an odd byte at the end, and copying avoids reading the bytes through a
  // pointer of another type.
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// A WAV file's samples as 16-bit stereo at `rate`; empty with the reason in `error`.
std::vector<int16_t> LoadConverted(const std::string& path, int rate, std::string* error) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
    *error = SDL_GetError();
    return {};
  }
  const std::vector<Uint8> out =
      Converted(data, length, {spec.format, spec.channels, spec.freq}, {AUDIO_S16SYS, 2, rate});
  if (out.empty()) *error = length == 0 ? "no samples" : SDL_GetError();
  // SDL owns the loaded data, so it is released only after the conversion has read it.
  SDL_FreeWAV(data);
  return AsSamples(out);
}

}  // namespace

std::unique_ptr<CaptureMixer> CaptureMixer::Open(const AudioOptions& options, std::string* error) {
  auto file = std::make_unique<WavStream>(options.captureFile, options.sampleRate, kChannels);
  if (!file->IsOpen()) {
    if (error) *error = "--audio-out: " + options.captureFile + " cannot be written";
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<CaptureMixer> mixer(new CaptureMixer(options, std::move(file)));
  mixer->LoadSounds(options.soundsFolder);
  return mixer;
}

// Sizes count single samples, not frames: 800 frames in stereo make 1600. The sum is declared
// before the buffer, which takes its size from it.
CaptureMixer::CaptureMixer(const AudioOptions& options, std::unique_ptr<WavStream> file)
    : rate_(options.sampleRate),
      file_(std::move(file)),
      sum_(static_cast<size_t>(options.bufferFrames) * kChannels),
      buffer_(sum_.size()),
      voices_(kVoices) {}

CaptureMixer::~CaptureMixer() {
  file_->Finish();
}

void CaptureMixer::LoadSounds(const std::string& folder) {
  for (const auto& file : SoundFiles(folder)) {
    std::string why;
    Samples samples = LoadConverted(file.string(), rate_, &why);
    if (samples.empty()) {
      log::Warning("sound {} cannot be loaded: {}", file.string(), why);
      continue;
    }
    // The name is the file name without its extension, and a later file with the same stem
    // replaces the earlier one.
    sounds_[file.stem().string()] = std::move(samples);
  }
}

std::vector<std::string> CaptureMixer::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : sounds_) names.push_back(entry.first);
  return names;
}

void CaptureMixer::Step() {
  MixBuffer();
  for (const Command& c : TakeQueued()) Apply(c);
}

void CaptureMixer::MixBuffer() {
  std::fill(sum_.begin(), sum_.end(), 0);
  MixTrack(music_);
  for (Track& track : voices_) MixTrack(track);
  // Clips after all tracks are added: 30000 + 10000 gives 40000, stored as 32767.
  for (size_t i = 0; i < sum_.size(); ++i)
    buffer_[i] = static_cast<int16_t>(std::clamp(sum_[i], -32768, 32767));
  // Written even when nothing plays, so the file's length follows the number of steps.
  file_->Append(buffer_.data(), buffer_.size());
}

void CaptureMixer::MixTrack(Track& track) {
  if (!track.samples || track.paused) return;
  const Samples& samples = *track.samples;
  const int volume = track.volume;
  size_t done = 0;
  // Each pass copies up to the end of the buffer or of the sound, whichever comes first. A loop of
  // 1000 samples in a buffer of 1600 gives 1000, rewinds, gives 600 more and stops at position
  // 600. An empty looping sound would never end this loop, which is why Apply refuses empty
  // samples.
  while (done < sum_.size()) {
    const size_t take = std::min(sum_.size() - done, samples.size() - track.position);
    const int16_t* from = samples.data() + track.position;
    int32_t* to = sum_.data() + done;
    // Scaled as SDL_MixAudioFormat scales a sample, truncating towards zero.
    for (size_t i = 0; i < take; ++i) to[i] += from[i] * volume / SDL_MIX_MAXVOLUME;
    done += take;
    track.position += take;
    if (track.position < samples.size()) continue;
    if (!track.loop) {
      // Clearing the track frees the voice for a later Play, and the rest of the buffer gets
      // nothing from it.
      track = Track{};
      return;
    }
    track.position = 0;
  }
}

const CaptureMixer::Samples* CaptureMixer::SamplesFor(const std::string& sound, float pitch) {
  auto base = sounds_.find(sound);
  if (base == sounds_.end()) return nullptr;
  const int hundredths = PitchHundredths(pitch);
  if (hundredths == 100) return &base->second;
  // Each pitch of a sound is computed once and kept. A failed conversion is kept too, as an empty
  // entry, and the sound then plays at its normal pitch.
  auto [it, added] = pitched_.try_emplace({sound, hundredths});
  if (added) {
    std::vector<Uint8> bytes(base->second.size() * sizeof(int16_t));
    std::memcpy(bytes.data(), base->second.data(), bytes.size());
    it->second = AsSamples(Repitched(bytes.data(), bytes.size(), kChannels, rate_, hundredths));
  }
  return it->second.empty() ? &base->second : &it->second;
}

CaptureMixer::Track* CaptureMixer::TrackOf(Audio::Voice voice) {
  // Voice 0 is the default of a track and means no voice, so it never matches.
  if (voice == 0) return nullptr;
  for (Track& track : voices_)
    if (track.samples && track.voice == voice) return &track;
  return nullptr;
}

void CaptureMixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Play: {
      const Samples* samples = SamplesFor(c.sound, c.params.pitch);
      auto free = std::find_if(voices_.begin(), voices_.end(),
                               [](const Track& t) { return t.samples == nullptr; });
      // With no free voice the new sound is dropped and the playing ones carry on.
      if (!samples || samples->empty() || free == voices_.end()) break;  // all busy
      *free = Track{.samples = samples,
                    .position = 0,
                    .loop = c.params.loop,
                    .paused = false,
                    .volume = MixVolume(c.params.volume),
                    .voice = c.voice};
      break;
    }
    case Command::Kind::Stop:
      if (Track* track = TrackOf(c.voice)) *track = Track{};
      break;
    case Command::Kind::SetVolume:
      if (Track* track = TrackOf(c.voice)) track->volume = MixVolume(c.params.volume);
      break;
    case Command::Kind::StopAll:
      // Clears the effect voices only; the music has a track of its own.
      std::fill(voices_.begin(), voices_.end(), Track{});
      break;
    case Command::Kind::PauseAll:
    case Command::Kind::ResumeAll:
      // Free tracks get the flag too, but Play sets up a fresh track, so a sound started during a
      // pause is heard.
      for (Track& track : voices_) track.paused = c.kind == Command::Kind::PauseAll;
      music_.paused = c.kind == Command::Kind::PauseAll;
      break;
    case Command::Kind::PlayMusic: {
      const Samples* samples = SamplesFor(c.sound, 1.0f);
      // Music that cannot be found leaves the current music playing.
      if (!samples || samples->empty()) break;
      music_ = Track{.samples = samples,
                     .position = 0,
                     .loop = true,
                     .paused = false,
                     .volume = MixVolume(c.params.volume),
                     .voice = 0};
      break;
    }
    case Command::Kind::StopMusic:
      music_ = Track{};
      break;
    case Command::Kind::MusicVolume:
      // Only the volume changes, so silenced music keeps advancing through its samples.
      music_.volume = MixVolume(c.params.volume);
      break;
  }
}

}  // namespace ink::audio_detail
