/*
 * Plays sounds and music through SDL_mixer. Open starts SDL audio, opens the device and loads the
 * folder's sounds; from then on Step empties the queue and Apply carries out each request in the
 * order it was queued. `voiceOn_` ties a voice to the channel it was started on, which is how a
 * later Stop or SetVolume finds its target. Music is loaded at its first request instead, and
 * repitched copies of a sound are made when first needed.
 */
#include "engine/audio/detail/device_mixer.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/detail/sound_files.hpp"
#include "engine/core/log.hpp"

namespace ink::audio_detail {

std::unique_ptr<DeviceMixer> DeviceMixer::Open(const AudioOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<DeviceMixer> {
    if (error) *error = why;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return fail(std::string("no audio: ") + SDL_GetError());
  std::unique_ptr<DeviceMixer> mixer(new DeviceMixer());
  mixer->audioInitialised_ = true;
  if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
    // The message is copied before `mixer` is destroyed. Its destructor then undoes just what the
    // two flags record: here the audio subsystem, but not the device.
    return fail(std::string("no audio device: ") + Mix_GetError());
  }
  mixer->deviceOpen_ = true;
  Uint16 format = 0;
  // The device may run at another rate or channel count than was asked for, so the actual values
  // are read back for Repitched.
  Mix_QuerySpec(&mixer->rate_, &format, &mixer->channels_);
  Mix_AllocateChannels(kVoices);
  mixer->voiceOn_.assign(kVoices, 0);
  // Mix_LoadWAV converts to the format of the open device, so loading has to follow the opening.
  mixer->LoadSounds(options.soundsFolder);
  return mixer;
}

DeviceMixer::~DeviceMixer() {
  if (deviceOpen_) {
    // Playback is halted before the chunks are freed, because the audio thread reads them while
    // they play. The pitched copies are members, so they go only after this body, when the device
    // is already closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, music] : music_) Mix_FreeMusic(music);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceMixer::LoadSounds(const std::string& folder) {
  soundsFolder_ = folder;
  for (const auto& file : SoundFiles(folder)) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
      log::Warning("sound {} cannot be loaded: {}", file.string(), Mix_GetError());
      continue;
    }
    chunks_[file.stem().string()] = chunk;
  }
}

std::vector<std::string> DeviceMixer::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : chunks_) names.push_back(entry.first);
  return names;
}

void DeviceMixer::Step() {
  for (const Command& c : TakeQueued()) Apply(c);
}

Mix_Chunk* DeviceMixer::ChunkFor(const std::string& sound, float pitch) {
  auto base = chunks_.find(sound);
  if (base == chunks_.end()) return nullptr;
  const int hundredths = PitchHundredths(pitch);
  if (hundredths == 100) return base->second;
  // Pitches 1.08 and 1.084 both give 108 and share one copy. The entry stays even if the
  // conversion came out empty, so it is not tried again and the plain sound plays instead.
  auto& owned = pitched_[{sound, hundredths}];
  if (!owned) {
    owned = std::make_unique<OwnedChunk>();
    owned->samples =
        Repitched(base->second->abuf, base->second->alen, channels_, rate_, hundredths);
    // With `allocated` at 0 SDL_mixer does not own the buffer. `abuf` points into `samples`, which
    // must therefore not be resized afterwards.
    owned->chunk.allocated = 0;
    owned->chunk.abuf = owned->samples.data();
    owned->chunk.alen = static_cast<Uint32>(owned->samples.size());
    owned->chunk.volume = MIX_MAX_VOLUME;
  }
  return owned->samples.empty() ? base->second : &owned->chunk;
}

// The channel still playing `voice`; -1 when it has ended or its channel went to another voice.
int DeviceMixer::ChannelOf(Audio::Voice voice) const {
  // Voice 0 marks a free channel, so it is never a match. A voice that ended by itself stays
  // listed until its channel is reused or cleared.
  const auto it = std::find(voiceOn_.begin(), voiceOn_.end(), voice);
  if (voice == 0 || it == voiceOn_.end()) return -1;
  return static_cast<int>(it - voiceOn_.begin());
}

void DeviceMixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Play: {
      Mix_Chunk* chunk = ChunkFor(c.sound, c.params.pitch);
      if (!chunk) break;
      const int channel = Mix_PlayChannel(-1, chunk, c.params.loop ? -1 : 0);
      if (channel < 0 || channel >= static_cast<int>(voiceOn_.size())) break;  // all busy
      // The channel is known only once the sound has started, and it may still have the volume of
      // its previous voice.
      Mix_Volume(channel, MixVolume(c.params.volume));
      voiceOn_[static_cast<size_t>(channel)] = c.voice;
      break;
    }
    case Command::Kind::Stop:
      if (const int channel = ChannelOf(c.voice); channel >= 0) {
        Mix_HaltChannel(channel);
        voiceOn_[static_cast<size_t>(channel)] = 0;
      }
      break;
    case Command::Kind::SetVolume:
      if (const int channel = ChannelOf(c.voice); channel >= 0)
        Mix_Volume(channel, MixVolume(c.params.volume));
      break;
    case Command::Kind::StopAll:
      Mix_HaltChannel(-1);
      std::fill(voiceOn_.begin(), voiceOn_.end(), 0);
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
      // The music stays loaded for later requests; after a failed load the entry is null, so the
      // next request tries again.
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

}  // namespace ink::audio_detail
