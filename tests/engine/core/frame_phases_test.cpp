// The frame's phases: hooks, routines and systems of every phase in the documented order, and
// systems of one phase by their declared rank, never by the order they were made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe.hpp"

namespace ink::test {
namespace {

using Entries = std::vector<std::string>;

// Writes "<name>:<phase>" each time it runs.
class RecordingSystem : public System {
 public:
  RecordingSystem(std::string name, std::initializer_list<PhaseSlot> slots)
      : System(slots), name_(std::move(name)) {}
  void Run(Phase phase, float) override {
    if (Probe::journal) Probe::journal->Add(name_ + ":" + PhaseName(phase));
  }

 private:
  std::string name_;
};

// One system in every phase, engine-level.
struct EveryPhase : RecordingSystem {
  explicit EveryPhase(Engine&)
      : RecordingSystem("sys", {{Phase::PhysicsStep, 0},
                                {Phase::AfterUpdate, 0},
                                {Phase::Tweens, 0},
                                {Phase::Animation, 0},
                                {Phase::Particles, 0},
                                {Phase::Render, 0}}) {}
};

// Starts one routine of each wait kind when it is created (before the frame under test).
class RoutineProbe : public Component {
 public:
  void Awake() override {
    StartRoutine(Wait(NextPhysicsStep{}, "step routine"));
    StartRoutine(Wait(NextFrame{}, "frame routine"));
    StartRoutine(Wait(EndOfFrame{}, "end-of-frame routine"));
  }
  template <class W>
  Routine Wait(W wait, std::string what) {
    co_await wait;
    Probe::journal->Add(what);
  }
};

// Destroys its own object in Update: the destruction is seen at the end of the frame.
class SelfDestroying : public Probe {
 public:
  void Update() override {
    Probe::Update();
    GetGameObject().GetScene()->Destroy(&GetGameObject());
  }
};

class FramePhasesTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::journal = &journal; }
  void TearDown() override { Probe::journal = nullptr; }
  Journal journal;
  Engine engine;
};

TEST_F(FramePhasesTest, EveryPhaseRunsInTheDocumentedPlaceOfAFrameWithAPhysicsStep) {
  engine.GetSystem<EveryPhase>();
  GameObject* go = engine.ActiveScene().CreateObject("A");
  go->AddComponent<SelfDestroying>()->label = "a";
  go->AddComponent<RoutineProbe>();
  journal.Clear();
  engine.Frame(engine.Time().fixedDeltaTime);  // exactly one physics step is due
  EXPECT_EQ(journal.entries,
            (Entries{"a:Start", "a:FixedUpdate", "step routine", "sys:PhysicsStep", "a:Update",
                     "frame routine", "sys:AfterUpdate", "sys:Tweens", "sys:Animation",
                     "a:LateUpdate", "sys:Particles", "sys:Render", "end-of-frame routine",
                     "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(FramePhasesTest, EachPhysicsStepOfAFrameRunsThePhysicsPhase) {
  engine.GetSystem<EveryPhase>();
  engine.ActiveScene().CreateObject("A")->AddComponent<Probe>()->label = "a";
  engine.Frame();  // starts the probe; no step due yet
  journal.Clear();
  engine.Frame(2.0f * engine.Time().fixedDeltaTime);
  const Entries expectedStart{"a:FixedUpdate", "sys:PhysicsStep", "a:FixedUpdate",
                              "sys:PhysicsStep", "a:Update"};
  ASSERT_GE(journal.entries.size(), expectedStart.size());
  EXPECT_EQ(Entries(journal.entries.begin(), journal.entries.begin() + 5), expectedStart);
}

// Three systems of one phase at the scene and engine levels; names say their rank.
template <int Rank>
struct SceneRanked : RecordingSystem {
  explicit SceneRanked(Scene&)
      : RecordingSystem("scene" + std::to_string(Rank), {{Phase::AfterUpdate, Rank}}) {}
};
template <int Rank>
struct EngineRanked : RecordingSystem {
  explicit EngineRanked(Engine&)
      : RecordingSystem("engine" + std::to_string(Rank),
                        {{Phase::AfterUpdate, Rank}, {Phase::Render, -Rank}}) {}
};

Entries RunOrder(const std::vector<int>& creationOrder) {
  Journal journal;
  Probe::journal = &journal;
  Engine engine;
  for (int which : creationOrder) {
    switch (which) {
      case 0:
        engine.ActiveScene().GetSystem<SceneRanked<30>>();
        break;
      case 1:
        engine.GetSystem<EngineRanked<20>>();
        break;
      case 2:
        engine.ActiveScene().GetSystem<SceneRanked<10>>();
        break;
      case 3:
        engine.PersistentScene().GetSystem<SceneRanked<20>>();
        break;
      case 4:
        engine.GetSystem<EngineRanked<5>>();
        break;
    }
  }
  engine.Frame();
  Probe::journal = nullptr;
  return journal.entries;
}

TEST(SystemOrderTest, RankDecidesTheOrderWhateverTheCreationOrder) {
  const Entries expected{"engine5:AfterUpdate", "scene10:AfterUpdate", "engine20:AfterUpdate",
                         "scene20:AfterUpdate", "scene30:AfterUpdate", "engine20:Render",
                         "engine5:Render"};
  for (const auto& order : std::vector<std::vector<int>>{
           {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {3, 1, 4, 0, 2}}) {
    EXPECT_EQ(RunOrder(order), expected) << "created in order " << ::testing::PrintToString(order);
  }
}

// Two systems of one phase at one rank: which runs first would depend on creation, so the
// second one is refused.
struct RankTwin : RecordingSystem {
  explicit RankTwin(Scene&) : RecordingSystem("twin", {{Phase::AfterUpdate, 10}}) {}
};

TEST(SystemOrderDeathTest, TwoSystemsOfOnePhaseCannotShareARank) {
  EXPECT_DEBUG_DEATH(
      {
        Engine engine;
        engine.ActiveScene().GetSystem<SceneRanked<10>>();
        engine.ActiveScene().GetSystem<RankTwin>();
      },
      "share a rank");
}

// Made by another system during the render phase, the way the graphics device makes the
// scene's renderer.
struct Late : RecordingSystem {
  explicit Late(Scene&) : RecordingSystem("late", {{Phase::Render, 50}}) {}
};
struct Early : RecordingSystem {
  explicit Early(Scene&) : RecordingSystem("early", {{Phase::Render, 1}}) {}
};
struct Maker : RecordingSystem {
  explicit Maker(Engine& engine)
      : RecordingSystem("maker", {{Phase::Render, 10}}), engine_(engine) {}
  void Run(Phase phase, float dt) override {
    RecordingSystem::Run(phase, dt);
    engine_.ActiveScene().GetSystem<Late>();
    engine_.ActiveScene().GetSystem<Early>();
  }
  Engine& engine_;
};

TEST_F(FramePhasesTest, SystemMadeDuringAPhaseRunsThenOnlyWhenRankedAfterTheRunningOne) {
  engine.GetSystem<Maker>();
  engine.Frame();
  EXPECT_EQ(journal.entries, (Entries{"maker:Render", "late:Render"}));
  journal.Clear();
  engine.Frame();
  EXPECT_EQ(journal.entries, (Entries{"early:Render", "maker:Render", "late:Render"}));
}

TEST_F(FramePhasesTest, KeptScenesSystemsRunBesideTheActiveScenesAndSurviveALoad) {
  engine.PersistentScene().GetSystem<SceneRanked<20>>();
  engine.ActiveScene().GetSystem<SceneRanked<10>>();
  engine.Frame();
  EXPECT_EQ(journal.entries, (Entries{"scene10:AfterUpdate", "scene20:AfterUpdate"}));
  engine.ResetScene();
  journal.Clear();
  engine.Frame();
  EXPECT_EQ(journal.entries, (Entries{"scene20:AfterUpdate"}));
}

}  // namespace
}  // namespace ink::test
