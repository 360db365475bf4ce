// The reward coin burst on the Main scene: the label, the flight to the coin counter, the coins
// paid into the saved record and the counter running up to the new total.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/graphic.hpp"
#include "engine/canvas/rect_transform.hpp"
#include "engine/render/camera.hpp"
#include "game/support/game_fixture.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/save_file.hpp"
#include "src/player/player_control.hpp"
#include "src/pools/default_object_pool.hpp"
#include "src/ui/plus_one.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {
namespace {

using test::GameRun;

struct Burst {
  GameRun run;
  UIManager* ui = nullptr;
  Burst() {
    // The scene has to be loaded before GameManager can hand out its UIManager, and one frame is
    // run so that tests begin on a running scene.
    run.engine.LoadSceneNow("Main");
    ui = GameManager::UI();
    run.engine.Frame();
  }
  GameObject& Player() { return GameManager::PlayerControl()->GetGameObject(); }
  // The label handed out by the burst: the one pooled object that is active.
  GameObject* FlyingLabel() {
    // Works because pooled labels wait inactive and a label taken out remains a child of the pool.
    // Null means that no label is in flight.
    for (const auto& child : ui->plusOnePool->GetGameObject().Children())
      if (child->ActiveSelf()) return child.get();
    return nullptr;
  }
  // What the coin counter showed, each distinct text once, until it rests for a second.
  std::vector<std::string> CounterRun() {
    std::vector<std::string> shown{ui->coinsTxt->text};
    // A change sets the count back to zero, so pauses shorter than 60 frames between two numbers
    // do not end the recording. The list begins with the text at the time of the call, so it has
    // to be called right at the arrival to catch the whole run.
    for (int still = 0; still < 60;) {
      run.engine.Frame();
      if (ui->coinsTxt->text == shown.back()) {
        ++still;
      } else {
        shown.push_back(ui->coinsTxt->text);
        still = 0;
      }
    }
    return shown;
  }
};

TEST(RewardBurst, TheLabelShowsWholeCoinsAndTheRecordGetsTheFullSumAtArrival) {
  struct Case {
    float rewardCoins, coinsBefore, record;
    const char* label;
    float savedCoins;
    std::vector<std::string> counter;  // from the arrival on
  };
  // The sum paid is the reward plus coinsBefore, while the label shows the reward alone, cut to
  // whole coins. In the second row 2.7 shows as "+2", the record becomes 10 + 2.7 = 12.7 and the
  // counter ends on "0013". In the third row the label says "+5" and the record becomes 0 + 3 + 5
  // = 8.
  const Case cases[] = {
      {5, 0, 12, "+5", 17, {"0012", "0013", "0014", "0015", "0016", "0017"}},
      {2.7f, 0, 10, "+2", 12.7f, {"0010", "0011", "0012", "0013"}},
      {5, 3, 0, "+5", 8, {"0000", "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008"}},
  };
  for (const Case& c : cases) {
    Burst b;
    GameManager::PlayerData().Coins() = c.record;
    // Writing the record does not go through the display, so the counter is set to the same number
    // by hand; the expected runs start from it.
    b.ui->RefreshCoins(c.record);
    b.ui->StartRoutine(b.ui->PlayPlusOneAnimation(&b.Player(), c.rewardCoins, c.coinsBefore));
    EXPECT_EQ(b.FlyingLabel(), nullptr) << "the label waits for a later frame";
    b.run.engine.Frame();
    GameObject* label = b.FlyingLabel();
    ASSERT_NE(label, nullptr) << c.label;
    EXPECT_EQ(label->GetComponent<PlusOne>()->valueTxt->text, c.label);

    b.run.engine.RunFrames(80);  // 1.33 s: still on its way, nothing paid yet
    EXPECT_EQ(GameManager::PlayerData().Coins(), c.record) << c.label;
    EXPECT_TRUE(label->ActiveSelf());
    // The limit of 30 frames, half a second, keeps the test from hanging if the label never
    // arrives; the next check then fails.
    int frames = 0;
    while (label->ActiveSelf() && frames++ < 30) b.run.engine.Frame();
    EXPECT_FALSE(label->ActiveSelf()) << "back in the pool on arrival";
    EXPECT_FLOAT_EQ(GameManager::PlayerData().Coins(), c.savedCoins) << c.label;
    // Read back from the disk: the coins must be saved on arrival and not merely changed in
    // memory.
    EXPECT_FLOAT_EQ(ReadSaveFile(b.run.SaveFilePath()).Coins(), c.savedCoins) << c.label;
    EXPECT_EQ(b.CounterRun(), c.counter) << c.label;
  }
}

TEST(RewardBurst, TheLabelRisesOverTheCharacterAndLandsOnTheCoinIcon) {
  Burst b;
  b.ui->StartRoutine(b.ui->PlayPlusOneAnimation(&b.Player(), 1, 0));
  b.run.engine.Frame();
  GameObject* label = b.FlyingLabel();
  ASSERT_NE(label, nullptr);
  const glm::vec3 over = Camera::Main(b.run.engine)->WorldToScreenPoint(b.Player().Position());
  // Compared in two dimensions, because the z of a projected point is a depth and not a place on
  // the screen. The 30 units leave room for the rise already made in the first frame.
  EXPECT_LT(glm::distance(glm::vec2(label->Position()), glm::vec2(over)), 30.0f);
  const glm::vec3 icon = b.ui->cashTarget->GetGameObject().Position();
  glm::vec3 last = label->Position();
  while (label->ActiveSelf()) {
    // Kept from before each frame, since the label goes back to the pool in the frame it arrives.
    // The last position seen in flight may be one step short of the icon, hence the tolerance of
    // 8.
    last = label->Position();
    b.run.engine.Frame();
  }
  EXPECT_LT(glm::distance(glm::vec2(last), glm::vec2(icon)), 8.0f);
}

TEST(RewardBurst, WithoutALabelToFlyTheCoinsArePaidAtOnceWithAWarning) {
  Burst b;
  LogCapture capture(b.run.engine.GetLog());
  // Take returns null once the pool is empty, so this drains it and leaves no label for the
  // reward.
  while (b.ui->plusOnePool->Take()) {
  }
  GameManager::PlayerData().Coins() = 4;
  ASSERT_TRUE(b.run.engine.Registry().Invoke(*b.ui, "PlayReward", 6.0f));
  // A single frame is enough here, as there is no flight to wait for: 4 + 6 = 10 is in the record
  // and in the file.
  b.run.engine.Frame();
  EXPECT_FLOAT_EQ(GameManager::PlayerData().Coins(), 10);
  EXPECT_FLOAT_EQ(ReadSaveFile(b.run.SaveFilePath()).Coins(), 10);
  EXPECT_EQ(capture.Count("plusOnePool has no label ready"), 1);
  EXPECT_EQ(b.CounterRun().back(), "0010");
}

}  // namespace
}  // namespace ink::game
