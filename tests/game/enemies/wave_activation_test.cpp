// A wave coming to life: shown when the player is near, activated when the player enters its
// trigger, its rows following one another by the activation delay.

#include <gtest/gtest.h>

#include "enemy_range.hpp"

namespace ink::test {
namespace {

// Counts how often a wave raises its activation event. The listener holds the address of this
// object, so it must stay where it was built and still exist whenever the event is raised.
struct ActivationCount {
  int events = 0;
  explicit ActivationCount(Wave& wave) {
    wave.onWaveActivateEvent.AddListener([this] { ++events; });
  }
};

// Gives the player a trigger collider that tests pass to OnTriggerEnter by hand, so no physics
// overlap has to be arranged. Each call adds another collider, so keep the reference to repeat an
// entry.
Collider& PlayerTrigger(EnemyRange& range) {
  auto* trigger = range.player->GetGameObject().AddComponent<CapsuleCollider>();
  trigger->isTrigger = true;
  return *trigger;
}

TEST(WaveActivation, RowsStartOneActivationDelayApart) {
  EnemyRange range;
  std::vector<Row*> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(range.AddRow(static_cast<float>(i) * 3.0f));
    range.AddBareEnemy(&rows.back()->GetGameObject());
  }
  range.wave->activationDelay = 1.0f;
  range.wave->Init(Color::Red());
  // Counting begins after Init and before the trigger, so the single event expected below comes
  // from the player's entry.
  ActivationCount count(*range.wave);
  range.wave->OnTriggerEnter(PlayerTrigger(range));
  EXPECT_EQ(count.events, 1);
  EXPECT_TRUE(rows[0]->activated);
  EXPECT_TRUE(rows[0]->GetGameObject().GetComponentInChildren<FollowPlayer>()->activated);

  // A value of -1 marks a row not yet seen running. The first row was already checked above, so
  // its start is taken as zero and the loop watches the other two.
  std::vector<double> startedAt(3, -1.0);
  startedAt[0] = 0.0;
  const double from = range.run.engine.Time().time;
  // At 60 frames a second this is about 3.3 s, enough for the third row's start at 2 s. A start is
  // noticed after the frame in which it happens.
  for (int frame = 0; frame < 200; ++frame) {
    range.run.engine.Frame();
    for (size_t i = 1; i < rows.size(); ++i)
      if (startedAt[i] < 0 && rows[i]->activated)
        startedAt[i] = range.run.engine.Time().time - from;
  }
  EXPECT_NEAR(startedAt[1], 1.0, 0.05);
  // The tolerance is twice that of the second row because the lateness of two delays can add up.
  EXPECT_NEAR(startedAt[2], 2.0, 0.1);
  for (Row* row : rows)
    EXPECT_TRUE(row->GetGameObject().GetComponentInChildren<FollowPlayer>()->activated);
}

TEST(WaveActivation, OnlyThePlayersFirstEntryActivatesAndAPresetWaveNeverTellsIt) {
  for (bool preset : {false, true}) {
    SCOPED_TRACE(preset);
    EnemyRange range;
    range.AddBareEnemy(&range.AddRow(0.0f)->GetGameObject());
    // Init reads this flag, so it has to be set first. The log capture also starts before Init,
    // because a preset wave writes its line there.
    range.wave->activated = preset;
    LogCapture capture(range.run.engine.GetLog());
    range.run.engine.GetLog().SetQuiet(true);
    ActivationCount count(*range.wave);
    range.wave->Init(Color::Red());
    EXPECT_EQ(range.wave->rows[0]->activated, preset);

    GameObject* stranger = range.scene.CreateObject("Weapon");
    auto* other = stranger->AddComponent<SphereCollider>();
    // A collider on some other object leaves the flag as it was, whether the wave was preset or
    // not.
    range.wave->OnTriggerEnter(*other);
    EXPECT_EQ(range.wave->activated, preset);
    Collider& trigger = PlayerTrigger(range);
    range.wave->OnTriggerEnter(trigger);
    range.wave->OnTriggerEnter(trigger);
    EXPECT_EQ(count.events, preset ? 0 : 1);
    // Both cases log the line once, from different places: a preset wave during Init, the other at
    // the player's first entry. The second entry adds none.
    EXPECT_EQ(capture.Count("[info] first wave activated"), 1);
  }
}

TEST(WaveActivation, ShowingStandsTheEnemiesThatStillExistAndStartsNobody) {
  EnemyRange range;
  Row* row = range.AddRow(0.0f);
  FollowPlayer* kept = range.AddEnemy(row, -1.0f);
  FollowPlayer* gone = range.AddEnemy(row, 1.0f);
  FollowPlayer* outside = range.AddBareEnemy(nullptr);  // below the wave, in no row
  range.wave->Init(Color::Red());
  EXPECT_EQ(range.wave->totalEnemies(), 3);
  // This enemy was counted by Init and is destroyed afterwards, so ShowWave has to cope with one
  // that no longer exists. The frame lets the destruction take effect first.
  range.scene.Destroy(&gone->GetGameObject());
  range.run.engine.Frame();

  range.wave->ShowWave();
  EXPECT_TRUE(range.wave->waveVisible());
  EXPECT_TRUE(kept->GetGameObject().ActiveSelf());
  EXPECT_TRUE(outside->GetGameObject().ActiveSelf());
  EXPECT_FALSE(kept->activated);
  range.Seconds(1.0f);
  EXPECT_FALSE(kept->agent->HasPath()) << "shown enemies stand";

  range.wave->ActivateAllEnemies();
  // Three seconds give the single row ample time to start, so an enemy still waiting afterwards
  // was left out and not merely late.
  range.Seconds(3.0f);
  EXPECT_TRUE(kept->activated);
  EXPECT_FALSE(outside->activated) << "outside every row: shown and counted, never started";
}

}  // namespace
}  // namespace ink::test
