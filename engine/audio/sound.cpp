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
}

void Sound::Awake() {
  createdInFrame_ = Time().frameCount;
}

void Sound::Start() {
  if (playOnStart) Play();
}

void Sound::OnEnable() {
  watch_.Start(GetEngine(), playOn, [this](const OperationArg& arg) {
    if (const int* count = std::get_if<int>(&arg)) {
      if (*count >= minCount) PlayCount(*count);
    } else {
      Play();
    }
  });
  if (playOnEnable && Time().frameCount != createdInFrame_) Play();
}

void Sound::OnDisable() {
  watch_.Stop();
  // The music carries on across scene loads; a loop belongs to its object.
  if (loop && !music) Stop();
}

void Sound::Play() {
  PlayCount(1);
}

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
  if (loop) audio.Stop(voice_);  // one loop per component
  voice_ = audio.Play(sound, {.volume = volume, .pitch = PitchFor(count), .loop = loop});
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
