#include "engine/audio/detail/mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"

namespace ink::audio_detail {
namespace {

constexpr int kVoices = 32;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct Mixer::OwnedChunk {
  std::vector<Uint8> samples;
  Mix_Chunk chunk{};
};

std::unique_ptr<Mixer> Mixer::Open(const AudioOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Mixer> {
    if (error) *error = why;
    return nullptr;
  };
  const bool capture = !options.captureFile.empty();
  if (capture) {
    // SDL's file-writing driver mixes as fast as it is asked to and needs no sound card; the
    // file it writes is thrown away, the capture is taken after the mix instead.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  // The file-writing driver announces itself as a critical message; here it is what was asked.
  const SDL_LogPriority audioLog = SDL_LogGetPriority(SDL_LOG_CATEGORY_AUDIO);
  if (capture) SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
  struct RestoreLog {
    SDL_LogPriority priority;
    ~RestoreLog() { SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, priority); }
  } restoreLog{audioLog};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return fail(std::string("no audio: ") + SDL_GetError());
  std::unique_ptr<Mixer> mixer(new Mixer());
  mixer->audioInitialised_ = true;
  if (capture) {
    mixer->capture_ = std::make_unique<WavStream>(options.captureFile, options.sampleRate, 2);
    if (!mixer->capture_->IsOpen())
      return fail("--audio-out: " + options.captureFile + " cannot be written");
  }
  // A capture must mix exactly one frame per buffer: no changes to the format allowed.
  const int allowed = capture ? 0 : SDL_AUDIO_ALLOW_ANY_CHANGE;
  if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr,
                          allowed) != 0) {
    return fail(std::string("no audio device: ") + Mix_GetError());
  }
  mixer->deviceOpen_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&mixer->rate_, &format, &mixer->channels_);
  Mix_AllocateChannels(kVoices);
  mixer->voiceOn_.assign(kVoices, 0);
  mixer->LoadSounds(options.soundsFolder);
  if (capture) {
    Mix_SetPostMix(&Mixer::PostMix, mixer.get());
    const std::scoped_lock lock(mixer->mutex_);
    mixer->started_ = true;
  }
  return mixer;
}

Mixer::~Mixer() {
  ReleaseMixingThread();
  if (deviceOpen_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [name, music] : music_) Mix_FreeMusic(music);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (capture_) capture_->Finish();
}

void Mixer::LoadSounds(const std::string& folder) {
  soundsFolder_ = folder;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    log::Warning("sound folder {} is missing: the game is silent", folder);
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
      log::Warning("sound {} cannot be loaded: {}", file.string(), Mix_GetError());
      continue;
    }
    chunks_[file.stem().string()] = chunk;
  }
}

std::vector<std::string> Mixer::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : chunks_) names.push_back(entry.first);
  return names;
}

void Mixer::Step() {
  if (!capture_) {
    Apply(queued_);
    queued_.clear();
    return;
  }
  long long step = 0;
  {
    const std::scoped_lock lock(mutex_);
    handedOver_.swap(queued_);
    queued_.clear();
    step = ++stepsGiven_;
  }
  wake_.notify_all();
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return buffersDone_ >= step || closing_; });
}

// Buffer k (from 0) was mixed with the requests of the frames before frame k. It is written once
// frame k has run, and frame k's requests are carried out before buffer k + 1 is mixed. The
// library holds its lock while this runs; its functions take it again on the same thread.
void Mixer::PostMix(void* self, unsigned char* stream, int length) {
  auto& mixer = *static_cast<Mixer*>(self);
  std::vector<Command> commands;
  {
    std::unique_lock lock(mixer.mutex_);
    if (!mixer.started_ || mixer.closing_) return;
    const long long buffer = mixer.buffersDone_;
    mixer.wake_.wait(lock, [&] { return mixer.stepsGiven_ > buffer || mixer.closing_; });
    if (mixer.closing_) return;
    mixer.Capture(stream, length);
    commands.swap(mixer.handedOver_);
  }
  mixer.Apply(commands);
  {
    const std::scoped_lock lock(mixer.mutex_);
    ++mixer.buffersDone_;
  }
  mixer.wake_.notify_all();
}

void Mixer::Capture(const unsigned char* stream, int length) {
  capture_->Append(reinterpret_cast<const int16_t*>(stream), static_cast<size_t>(length) / 2);
}

void Mixer::ReleaseMixingThread() {
  {
    const std::scoped_lock lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
}

Mix_Chunk* Mixer::ChunkFor(const std::string& sound, float pitch) {
  auto base = chunks_.find(sound);
  if (base == chunks_.end()) return nullptr;
  const int hundredths = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100.0f));
  if (hundredths == 100) return base->second;
  auto& owned = pitched_[{sound, hundredths}];
  if (!owned) {
    // Played faster or slower: the samples resampled as if they had been recorded at another
    // rate.
    owned = std::make_unique<OwnedChunk>();
    const int sourceRate = rate_ * hundredths / 100;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels_), sourceRate, AUDIO_S16SYS,
                           static_cast<Uint8>(channels_), rate_);
    if (stream) {
      SDL_AudioStreamPut(stream, base->second->abuf, static_cast<int>(base->second->alen));
      SDL_AudioStreamFlush(stream);
      owned->samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      const int got = SDL_AudioStreamGet(stream, owned->samples.data(),
                                         static_cast<int>(owned->samples.size()));
      owned->samples.resize(static_cast<size_t>(std::max(got, 0)));
      SDL_FreeAudioStream(stream);
    }
    owned->chunk.allocated = 0;
    owned->chunk.abuf = owned->samples.data();
    owned->chunk.alen = static_cast<Uint32>(owned->samples.size());
    owned->chunk.volume = MIX_MAX_VOLUME;
  }
  return owned->samples.empty() ? base->second : &owned->chunk;
}

void Mixer::Apply(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    switch (c.kind) {
      case Command::Kind::Play: {
        Mix_Chunk* chunk = ChunkFor(c.sound, c.params.pitch);
        if (!chunk) break;
        const int channel = Mix_PlayChannel(-1, chunk, c.params.loop ? -1 : 0);
        if (channel < 0 || channel >= static_cast<int>(voiceOn_.size())) break;  // all busy
        Mix_Volume(channel, MixVolume(c.params.volume));
        channelOf_.erase(voiceOn_[static_cast<size_t>(channel)]);
        voiceOn_[static_cast<size_t>(channel)] = c.voice;
        channelOf_[c.voice] = channel;
        break;
      }
      case Command::Kind::Stop: {
        auto it = channelOf_.find(c.voice);
        if (it == channelOf_.end()) break;
        if (voiceOn_[static_cast<size_t>(it->second)] == c.voice) Mix_HaltChannel(it->second);
        channelOf_.erase(it);
        break;
      }
      case Command::Kind::StopAll:
        Mix_HaltChannel(-1);
        channelOf_.clear();
        break;
      case Command::Kind::PauseAll:
        Mix_Pause(-1);
        Mix_PauseMusic();
        break;
      case Command::Kind::ResumeAll:
        Mix_Resume(-1);
        Mix_ResumeMusic();
        break;
      case Command::Kind::PlayMusic: {
        Mix_Music*& music = music_[c.sound];
        if (!music) music = Mix_LoadMUS((soundsFolder_ + "/" + c.sound + ".wav").c_str());
        if (!music) break;
        Mix_VolumeMusic(MixVolume(c.params.volume));
        Mix_PlayMusic(music, -1);
        break;
      }
      case Command::Kind::StopMusic:
        Mix_HaltMusic();
        break;
      case Command::Kind::MusicVolume:
        Mix_VolumeMusic(MixVolume(c.params.volume));
        break;
    }
  }
}

}  // namespace ink::audio_detail
