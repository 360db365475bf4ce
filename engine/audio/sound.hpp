#pragma once
// A sound for content to bind: plays its sound when one of the events it lists is raised
// anywhere in the game, when an animation event or a content binding calls its Play operation,
// or when its object is shown. Game code raises events; it never plays sounds itself.
//
//   {"type": "Sound", "sound": "Combo", "pitchStep": 0.08,
//    "playOn": [{"component": "Wave", "event": "onEnemyKilledEvent"}]}
//
// A loop can follow the game: events in `volumeOn` set its volume from the value they carry (the
// share of ink left), those in `stopOn` stop it, and with `holdSeconds` it falls silent when no
// such event has come for that long (a finger at rest), until the next one.
//
// A sound starts at most once a frame: several kills or blasts in one frame would otherwise
// stack identical copies sample on sample, which only clips.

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
  std::vector<EventTrigger> stopOn;
  std::vector<EventTrigger> volumeOn;  // events carrying a value 0..1
  float holdSeconds = 0.0f;            // 0: the volume holds until set again

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play();
  // Plays with the pitch raised for `count` (1: the plain pitch).
  void PlayCount(int count);
  void Stop();
  // Scales the volume of the sound playing (and of those played later) by `share` (0..1).
  void SetVolume(float share);

  // The pitch a count plays at.
  float PitchFor(int count) const;

 private:
  Audio::Voice voice_ = 0;
  long long createdInFrame_ = -1;
  long long playedInFrame_ = -1;
  float share_ = 1.0f;  // the last volume share set
  double setAt_ = 0.0;  // game time of the last play or volume change
  bool held_ = false;   // silent after holdSeconds without a change
  EventTriggerWatch watch_;
  EventTriggerWatch stopWatch_;
  EventTriggerWatch volumeWatch_;
};

}  // namespace ink
