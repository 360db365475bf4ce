// A paused engine: game time, physics steps, per-frame hooks, routines and destruction stand
// still; input is still sampled and its listeners called; resuming carries on from there.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "probe.hpp"

namespace ink::test {
namespace {

class Ticker : public Component {
 public:
  int updates = 0;
  int steps = 0;
  int routinePasses = 0;
  void Start() override { StartRoutine(Count()); }
  void Update() override { ++updates; }
  Routine Count() {
    for (;;) {
      ++routinePasses;
      co_await WaitSeconds{0.1};
    }
  }
  void FixedUpdate() override { ++steps; }
};

TEST(PauseTest, APausedEngineStandsStillAndCarriesOnWhereItStopped) {
  Engine engine;
  Ticker* ticker = engine.ActiveScene().CreateObject("T")->AddComponent<Ticker>();
  GameObject* doomed = engine.ActiveScene().CreateObject("Doomed");
  int listened = 0;
  engine.AddInputListener([&] { ++listened; });
  engine.RunFrames(30);
  engine.Destroy(doomed, 0.2f);
  const double time = engine.Time().time;
  const int updates = ticker->updates, steps = ticker->steps, passes = ticker->routinePasses;
  const long long physics = engine.PhysicsStepCount();

  engine.SetPaused(true);
  engine.RunFrames(100);
  EXPECT_EQ(engine.Time().time, time);
  EXPECT_EQ(ticker->updates, updates);
  EXPECT_EQ(ticker->steps, steps);
  EXPECT_EQ(ticker->routinePasses, passes);
  EXPECT_EQ(engine.PhysicsStepCount(), physics);
  EXPECT_FALSE(engine.ActiveScene().Find("Doomed") == nullptr);  // its 0.2 s have not passed
  EXPECT_EQ(listened, 130);

  engine.SetPaused(false);
  engine.RunFrames(30);  // half a second, as if the pause had never been
  EXPECT_NEAR(engine.Time().time, time + 0.5, 1e-6);
  EXPECT_EQ(ticker->updates, updates + 30);
  EXPECT_NEAR(ticker->routinePasses, passes + 5, 1);
  EXPECT_EQ(engine.ActiveScene().Find("Doomed"), nullptr);
}

TEST(PauseTest, AFramePausedByItsInputStopsAfterTheInput) {
  Engine engine;
  Ticker* ticker = engine.ActiveScene().CreateObject("T")->AddComponent<Ticker>();
  engine.RunFrames(3);
  const double time = engine.Time().time;
  const int updates = ticker->updates;
  const int id = engine.AddInputListener([&] { engine.SetPaused(true); });
  engine.Frame();
  EXPECT_EQ(ticker->updates, updates);
  EXPECT_EQ(engine.Time().time, time);
  engine.RemoveInputListener(id);
  engine.SetPaused(false);
  engine.Frame();
  EXPECT_EQ(ticker->updates, updates + 1);
}

}  // namespace
}  // namespace ink::test
