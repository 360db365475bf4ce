/*
 * Turns the game's calls into commands queued on a mixer, and keeps the state that outlives any
 * one mixer: the switches, the pause, the music's name and the voice numbers. With no mixer open,
 * that state still changes and started sounds are still reported to the listeners. Run steps the
 * mixer, which is where a capture carries the queued commands out.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>

#include "engine/audio/detail/mixer.hpp"
#include "engine/core/engine.hpp"

namespace ink {

using audio_detail::Command;

namespace {

Command Request(Command::Kind kind, Audio::Voice voice = 0, std::string sound = {},
                SoundParams params = {}) {
  Command c;
  c.kind = kind;
  c.voice = voice;
  c.sound = std::move(sound);
  c.params = params;
  return c;
}

SoundParams AtVolume(float volume) {
  SoundParams p;
  p.volume = volume;
  return p;
}

}  // namespace

Audio::Audio(Engine& engine) : System({{Phase::Render, system_rank::kAudioMix}}), engine_(engine) {}

Audio::~Audio() {
  Close();
}

bool Audio::Open(const AudioOptions& options, std::string* error) {
  // The old mixer goes first, so that its capture file is finished before a new one opens, perhaps
  // at the same path.
  Close();
  mixer_ = audio_detail::Mixer::Open(options, error);
  if (!mixer_) return false;
  // A new mixer starts unpaused, so a pause asked for earlier is passed on to it.
  if (paused_) mixer_->Queue(Request(Command::Kind::PauseAll));
  return true;
}

void Audio::Close() {
  mixer_.reset();
}

bool Audio::IsOpen() const {
  return mixer_ != nullptr;
}

bool Audio::Known(const std::string& sound) {
  if (!mixer_ || mixer_->Has(sound)) return true;  // unopened: nothing is loaded to check
  if (std::find(warnedUnknown_.begin(), warnedUnknown_.end(), sound) == warnedUnknown_.end()) {
    warnedUnknown_.push_back(sound);
    engine_.GetLog().Warning("sound \"{}\" is not in the sound folder", sound);
  }
  return false;
}

Audio::Voice Audio::Play(const std::string& sound, const SoundParams& params) {
  // A refused sound uses up no voice number and is not reported to the listeners.
  if (!effectsOn_ || !Known(sound)) return 0;
  const Voice voice = nextVoice_++;
  if (mixer_) mixer_->Queue(Request(Command::Kind::Play, voice, sound, params));
  // Reported as soon as it is requested, even if the mixer later finds no free voice for it.
  NotifyStart(sound);
  return voice;
}

void Audio::Stop(Voice voice) {
  if (mixer_ && voice != 0) mixer_->Queue(Request(Command::Kind::Stop, voice));
}

void Audio::SetVolume(Voice voice, float volume) {
  if (mixer_ && voice != 0)
    mixer_->Queue(Request(Command::Kind::SetVolume, voice, {}, AtVolume(volume)));
}

void Audio::StopAll() {
  if (mixer_) mixer_->Queue(Request(Command::Kind::StopAll));
}

void Audio::PauseAll() {
  if (paused_) return;
  paused_ = true;
  if (mixer_) mixer_->Queue(Request(Command::Kind::PauseAll));
}

void Audio::ResumeAll() {
  if (!paused_) return;
  paused_ = false;
  if (mixer_) mixer_->Queue(Request(Command::Kind::ResumeAll));
}

void Audio::PlayMusic(const std::string& sound, float volume) {
  if (sound == music_ || !Known(sound)) return;  // already playing: it carries on
  music_ = sound;
  musicVolume_ = volume;
  // With music switched off it still starts, at volume 0, so that SetMusicOn can bring it up later
  // from wherever it has got to.
  if (mixer_)
    mixer_->Queue(Request(Command::Kind::PlayMusic, 0, sound, AtVolume(musicOn_ ? volume : 0.0f)));
  NotifyStart(sound);
}

void Audio::StopMusic() {
  // Forgetting the name lets PlayMusic start the same music again from the beginning.
  music_.clear();
  if (mixer_) mixer_->Queue(Request(Command::Kind::StopMusic));
}

void Audio::SetEffectsOn(bool on) {
  if (effectsOn_ && !on) StopAll();
  effectsOn_ = on;
}

void Audio::SetMusicOn(bool on) {
  musicOn_ = on;
  // The music keeps its place while silent, so switching it back on does not restart it.
  if (mixer_)
    mixer_->Queue(Request(Command::Kind::MusicVolume, 0, {}, AtVolume(on ? musicVolume_ : 0.0f)));
}

int Audio::AddStartListener(StartListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Audio::RemoveStartListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Audio::NotifyStart(const std::string& sound) {
  // Works on a copy, because a listener may add or remove listeners while it is called. One
  // removed during the round is still called in that round.
  const auto snapshot = listeners_;
  for (const auto& entry : snapshot) entry.second(sound);
}

std::vector<std::string> Audio::SoundNames() const {
  return mixer_ ? mixer_->Names() : std::vector<std::string>{};
}

void Audio::Run(Phase, float) {
  if (mixer_) mixer_->Step();
}

}  // namespace ink
