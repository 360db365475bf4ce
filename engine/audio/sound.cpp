/*
 * Turns game events and component callbacks into requests to Audio. The three watches run only
 * while the component is enabled, and starts of a sound end up in PlayCount, which remembers the
 * voice for Stop, SetVolume and Update to act on. Music has no voice here and goes through Audio's
 * own music calls.
 */
#include "engine/audio/sound.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"

namespace ink {

void Sound::VisitFields(FieldVisitor& v) {
  v("sound", sound);
  v("volume", volume, Range{0.0, 1.0});
  v("pitch", pitch, Range{0.25, 4.0});
  v("pitchStep", pitchStep, Range{-1.0, 1.0});
  v("maxPitch", maxPitch, Range{0.25, 4.0});
  v("minCount", minCount, Range{0, 1000000});
  v("loop", loop);
  v("music", music);
  v("playOnEnable", playOnEnable);
  v("playOnStart", playOnStart);
  v("playOn", playOn);
  v("stopOn", stopOn);
  v("volumeOn", volumeOn);
  v("holdSeconds", holdSeconds, Range{0.0, 60.0});
}

void Sound::Awake() {
  createdInFrame_ = Time().frameCount;
}

void Sound::Start() {
  if (playOnStart) Play();
}

void Sound::OnEnable() {
  watch_.Start(GetEngine(), playOn, [this](const OperationArg& arg) {
    // `minCount` applies only to events that carry an int; others play at the plain pitch.
    if (const int* count = std::get_if<int>(&arg)) {
      if (*count >= minCount) PlayCount(*count);
    } else {
      Play();
    }
  });
  stopWatch_.Start(GetEngine(), stopOn, [this](const OperationArg&) { Stop(); });
  volumeWatch_.Start(GetEngine(), volumeOn, [this](const OperationArg& arg) {
    if (const float* share = std::get_if<float>(&arg)) SetVolume(*share);
  });
  if (playOnEnable && Time().frameCount != createdInFrame_) Play();
}

void Sound::OnDisable() {
  watch_.Stop();
  stopWatch_.Stop();
  volumeWatch_.Stop();
  // The music carries on across scene loads; a loop belongs to its object.
  if (loop && !music) Stop();
}

void Sound::Play() {
  PlayCount(1);
}

// With pitch 1, step 0.08 and maximum 2, a count of 3 gives 1.16 and a count of 20 gives 2.52, cut
// to 2. A `pitch` above `maxPitch` is itself the upper limit, so it is not lowered.
float Sound::PitchFor(int count) const {
  const float raised = pitch + pitchStep * static_cast<float>(std::max(count, 1) - 1);
  return std::clamp(raised, 0.25f, std::max(maxPitch, pitch));
}

void Sound::PlayCount(int count) {
  if (sound.empty()) return;
  Audio& audio = GetEngine().GetSystem<Audio>();
  if (music) {
    audio.PlayMusic(sound, volume);
    return;
  }
  if (Time().frameCount == playedInFrame_) return;
  playedInFrame_ = Time().frameCount;
  // The old loop must be stopped before `voice_` is overwritten, or nothing here could stop it any
  // more.
  if (loop) audio.Stop(voice_);  // one loop per component
  voice_ = audio.Play(sound, {.volume = volume * share_, .pitch = PitchFor(count), .loop = loop});
  setAt_ = Time().time;
  held_ = false;
}

void Sound::SetVolume(float share) {
  share_ = std::clamp(share, 0.0f, 1.0f);
  setAt_ = Time().time;
  held_ = false;
  if (voice_ != 0 && !music) GetEngine().GetSystem<Audio>().SetVolume(voice_, volume * share_);
}

void Sound::Update() {
  if (holdSeconds <= 0.0f || held_ || voice_ == 0 || Time().time - setAt_ < holdSeconds) return;
  // The voice keeps running at volume 0, so the next SetVolume makes it audible again; `held_`
  // keeps this from being sent every frame.
  held_ = true;
  GetEngine().GetSystem<Audio>().SetVolume(voice_, 0.0f);
}

void Sound::Stop() {
  Audio& audio = GetEngine().GetSystem<Audio>();
  if (music) {
    audio.StopMusic();
    return;
  }
  audio.Stop(voice_);
  voice_ = 0;
}

}  // namespace ink
