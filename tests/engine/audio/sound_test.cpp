// Sounds bound by content: which events play them, with which pitch, and when not.

#include "engine/audio/sound.hpp"

#include <gtest/gtest.h>

#include "audio_fixture.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"

namespace ink::test {
namespace {

// Raises events the way game components do: fields that learn their names.
class Raiser : public Component {
 public:
  Event<> onPing;
  Event<int, GameObject*> onKilled;  // a count first, as a wave's kill event
  void VisitFields(FieldVisitor& v) override {
    v("onPing", onPing);
    v("onKilled", onKilled);
  }
};
class OtherRaiser : public Raiser {};

// Raises a value (an ink gauge) and a stop.
class Gauge : public Component {
 public:
  Event<float> onValue;
  Event<> onEmpty;
  void VisitFields(FieldVisitor& v) override {
    v("onValue", onValue);
    v("onEmpty", onEmpty);
  }
};

EventTrigger On(std::string event, std::string component = {}, GameObject* object = nullptr) {
  EventTrigger t;
  t.event = std::move(event);
  t.component = std::move(component);
  t.object = object;
  return t;
}

struct SoundRun {
  Engine engine;
  std::vector<std::string> played;  // sounds started, in order
  SoundRun() {
    RegisterAudioComponents(engine.Registry());
    engine.Registry().Add<Raiser>("Raiser");
    engine.Registry().Add<OtherRaiser>("OtherRaiser");
    engine.GetSystem<Audio>().AddStartListener(
        [this](const std::string& sound) { played.push_back(sound); });
  }
  template <class T>
  T* Add(const std::string& name) {
    return engine.ActiveScene().CreateObject(name)->AddComponent<T>();
  }
  // A sound, set up before its object is shown, as content does.
  Sound* AddSound(const std::string& sound, std::vector<EventTrigger> playOn) {
    GameObject* go = engine.ActiveScene().CreateObject(sound);
    go->SetActive(false);
    Sound* s = go->AddComponent<Sound>();
    s->sound = sound;
    s->playOn = std::move(playOn);
    go->SetActive(true);
    return s;
  }
  const std::vector<std::string>& Names() const { return played; }
};

TEST(SoundTest, TriggersNameTheEventAndOptionallyTheClassAndTheObject) {
  SoundRun run;
  Raiser* a = run.Add<Raiser>("A");
  Raiser* b = run.Add<Raiser>("B");
  OtherRaiser* c = run.Add<OtherRaiser>("C");
  run.AddSound("AnyPing", {On("onPing")});
  run.AddSound("RaiserPing", {On("onPing", "Raiser")});
  run.AddSound("BPing", {On("onPing", "", &b->GetGameObject())});
  run.AddSound("Killed", {On("onKilled", "Raiser")});

  struct Case {
    std::function<void()> raise;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {[&] { a->onPing.Invoke(); }, {"AnyPing", "RaiserPing"}},
      {[&] { b->onPing.Invoke(); }, {"AnyPing", "RaiserPing", "BPing"}},
      {[&] { c->onPing.Invoke(); }, {"AnyPing"}},  // another class, however alike
      {[&] { a->onKilled.Invoke(1, nullptr); }, {"Killed"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    run.played.clear();
    cases[i].raise();
    EXPECT_EQ(run.Names(), cases[i].heard);
    run.engine.RunFrames(1);
  }
}

TEST(SoundTest, ASoundStartsOnceAFrameHoweverOftenItsEventIsRaised) {
  SoundRun run;
  Raiser* a = run.Add<Raiser>("A");
  Raiser* b = run.Add<Raiser>("B");
  run.AddSound("Blast", {On("onPing")});
  run.AddSound("Killed", {On("onKilled")});
  a->onPing.Invoke();  // two blasts in one frame: one sound, not two copies on top of each other
  b->onPing.Invoke();
  a->onKilled.Invoke(1, nullptr);
  EXPECT_EQ(run.Names(), (std::vector<std::string>{"Blast", "Killed"}));
  run.engine.RunFrames(1);
  b->onPing.Invoke();
  EXPECT_EQ(run.Names(), (std::vector<std::string>{"Blast", "Killed", "Blast"}));
}

TEST(SoundTest, ACountRaisesThePitchAndAMinimumCountHoldsItBack) {
  SoundRun run;
  Raiser* wave = run.Add<Raiser>("Wave");
  Sound* combo = run.AddSound("Combo", {On("onKilled")});
  combo->pitchStep = 0.25f;
  combo->maxPitch = 1.6f;
  combo->minCount = 2;
  const std::vector<std::pair<int, size_t>> kills = {{1, 0}, {2, 1}, {3, 2}, {9, 3}};
  for (const auto& [count, heard] : kills) {
    wave->onKilled.Invoke(count, nullptr);
    EXPECT_EQ(run.played.size(), heard) << count;
    run.engine.RunFrames(1);
  }
  EXPECT_FLOAT_EQ(combo->PitchFor(1), 1.0f);
  EXPECT_FLOAT_EQ(combo->PitchFor(3), 1.5f);
  EXPECT_FLOAT_EQ(combo->PitchFor(9), 1.6f);  // held at the highest pitch
}

TEST(SoundTest, HiddenOrDestroyedSoundsNoLongerListen) {
  SoundRun run;
  Raiser* a = run.Add<Raiser>("A");
  Sound* hidden = run.AddSound("Hidden", {On("onPing")});
  Sound* destroyed = run.AddSound("Destroyed", {On("onPing")});
  hidden->GetGameObject().SetActive(false);
  run.engine.DestroyNow(&destroyed->GetGameObject());
  a->onPing.Invoke();
  EXPECT_TRUE(run.played.empty());
  hidden->GetGameObject().SetActive(true);
  a->onPing.Invoke();
  EXPECT_EQ(run.Names(), std::vector<std::string>{"Hidden"});
}

TEST(SoundTest, PlayOnEnableWaitsUntilTheObjectIsShownAfterItsFirstFrame) {
  SoundRun run;
  GameObject* panel = run.engine.ActiveScene().CreateObject("Panel");
  Sound* fanfare = panel->AddComponent<Sound>();
  fanfare->sound = "Fanfare";
  fanfare->playOnEnable = true;
  panel->SetActive(false);  // a screen hidden as its scene starts
  panel->SetActive(true);
  EXPECT_TRUE(run.played.empty());
  run.engine.RunFrames(2);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(run.Names(), std::vector<std::string>{"Fanfare"});
}

TEST(SoundTest, ALoopFollowsTheValueItIsFedFallsSilentUnfedAndStopsOnItsEvent) {
  CaptureRun run;
  run.Open();
  RegisterAudioComponents(run.engine.Registry());
  run.engine.Registry().Add<Gauge>("Gauge");
  Gauge* gauge = run.engine.ActiveScene().CreateObject("Gauge")->AddComponent<Gauge>();
  GameObject* go = run.engine.ActiveScene().CreateObject("Scratch");
  go->SetActive(false);
  Sound* scratch = go->AddComponent<Sound>();
  scratch->sound = "Long";
  scratch->loop = true;
  scratch->holdSeconds = 0.1f;  // six frames
  scratch->volumeOn = {On("onValue")};
  scratch->stopOn = {On("onEmpty")};
  go->SetActive(true);

  scratch->Play();
  // Frames 0..9 fed at full volume, 10..19 at half, 20..39 not at all, 40..49 fed again, then
  // stopped while still fed. Each frame is heard in the next buffer.
  for (int frame = 0; frame < 60; ++frame) {
    if (frame < 10 || (frame >= 40 && frame < 60)) gauge->onValue.Invoke(1.0f);
    if (frame >= 10 && frame < 20) gauge->onValue.Invoke(0.5f);
    if (frame == 50) gauge->onEmpty.Invoke();
    run.engine.RunFrames(1);
  }
  const WavData wav = run.Finish();
  const double full = BufferLoudness(wav, 5);
  EXPECT_GT(full, 1000.0);
  EXPECT_NEAR(BufferLoudness(wav, 15) / full, 0.5, 0.05);
  EXPECT_TRUE(Audible(wav, 22));  // unfed for less than the hold
  for (size_t i = 28; i <= 40; ++i) EXPECT_FALSE(Audible(wav, i)) << i;
  EXPECT_NEAR(BufferLoudness(wav, 45) / full, 1.0, 0.05);
  for (size_t i = 51; i < 60; ++i) EXPECT_FALSE(Audible(wav, i)) << i;
}

}  // namespace
}  // namespace ink::test
