#pragma once
// A sound for content to bind: plays its sound when one of the events it lists is raised
// anywhere in the game, when an animation event or a content binding calls its Play operation,
// or when its object is shown. Game code raises events; it never plays sounds itself.
//
//   {"type": "Sound", "sound": "Combo", "pitchStep": 0.08,
//    "playOn": [{"component": "Wave", "event": "onEnemyKilledEvent"}]}

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event_trigger.hpp"

namespace ink {

class Sound : public Component {
 public:
  std::string sound;  // a file of the content's Sounds/ folder, without ".wav"
  float volume = 1.0f;
  float pitch = 1.0f;
  // Added to the pitch for each count above 1 when the event carries a count (a combo).
  float pitchStep = 0.0f;
  float maxPitch = 2.0f;
  // Events that carry a count play only from this count on (a combo sound from two kills).
  int minCount = 0;
  bool loop = false;
  bool music = false;  // played as the music loop (the player's music switch applies)
  // Each time the object is shown (a panel, a banner), but not as it first appears with its
  // scene or as a copy: panels are active while their scene loads and hidden at once.
  bool playOnEnable = false;
  bool playOnStart = false;  // once, when the scene starts (the music)
  std::vector<EventTrigger> playOn;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void Play();
  // Plays with the pitch raised for `count` (1: the plain pitch).
  void PlayCount(int count);
  void Stop();

  // The pitch a count plays at.
  float PitchFor(int count) const;

 private:
  Audio::Voice voice_ = 0;
  long long createdInFrame_ = -1;
  EventTriggerWatch watch_;
};

}  // namespace ink
