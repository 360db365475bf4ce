// Progression events as the game sends them, the single kept instances, and the services'
// settings.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/canvas/button.hpp"
#include "game/support/game_fixture.hpp"
#include "src/analytics/fb_analytics.hpp"
#include "src/analytics/ga.hpp"
#include "src/analytics/services.hpp"
#include "src/game/game_manager.hpp"
#include "src/game/save_file.hpp"
#include "src/ui/base_screen.hpp"

namespace ink::game {
namespace {

using test::GameRun;

// Invokes the panel's button directly, without a pointer event or a frame. The screen must exist
// in the loaded scene and have a Button below it, since neither lookup is checked for null.
void PressEndPanelButton(UIManager::Screen screen) {
  GameManager::UI()
      ->FindByScreen(screen)
      ->GetGameObject()
      .GetComponentInChildren<Button>()
      ->onClick.Invoke();
}

// No save file is written first, so play begins at level index 0, sent as five digits. The tap
// sends "start" and GameOver(true) sends "complete" with score 100. After the button and one
// frame, the second tap starts index 1.
TEST(Analytics, ANewPlayerWhoWinsAndStartsAgainSendsThreeEvents) {
  GameRun run;
  run.engine.LoadSceneNow("Main");
  run.Tap();
  GameManager::GameOver(true);
  PressEndPanelButton(UIManager::Screen::LEVEL_COMPLETE_PANEL);
  run.engine.Frame();
  run.Tap();
  EXPECT_EQ(test::ReadLines(run.AnalyticsPath()),
            (std::vector<std::string>{
                R"({"status":"start","progression":["0.1.0","00000"]})",
                R"({"status":"complete","progression":["0.1.0","00000"],"score":100})",
                R"({"status":"start","progression":["0.1.0","00001"]})"}));
}

TEST(Analytics, AFailedThirdLevelSendsStartAndFailWithScoreZero) {
  GameRun run;
  PlayerData d;
  d.Level() = 2;
  // The save must be on disk before the scene loads for play to begin there. Levels count from
  // zero, so 2 is the third level and is sent as 00002.
  ASSERT_TRUE(WriteSaveFile(run.SaveFilePath(), d));
  run.engine.LoadSceneNow("Main");
  run.Tap();
  GameManager::GameOver(false);
  EXPECT_EQ(
      test::ReadLines(run.AnalyticsPath()),
      (std::vector<std::string>{R"({"status":"start","progression":["0.1.0","00002"]})",
                                R"({"status":"fail","progression":["0.1.0","00002"],"score":0})"}));
}

// Counts what the game asks of the analytics service.
struct RecordingAnalytics final : AnalyticsService {
  // The counter belongs to the test, because the service itself is handed over to GameServices. It
  // also serves as the state: after one Initialize, IsInitialized returns true, which lets a
  // caller see that no second start is needed.
  int* initializations;
  explicit RecordingAnalytics(int* counter) : initializations(counter) {}
  void Initialize(const ServiceSettings&) override { ++*initializations; }
  bool IsInitialized() const override { return *initializations > 0; }
  void SendProgression(const ProgressionEvent&) override {}
};

TEST(Analytics, CopiesInAReloadedSceneWarnAndGoAwayAndTheServiceStartsOnce) {
  GameRun run;
  int initializations = 0;
  // Replaces the service before the scene loads, so that the first start is counted too.
  run.engine.GetSystem<GameServices>().SetAnalytics(
      std::make_unique<RecordingAnalytics>(&initializations));
  run.engine.LoadSceneNow("Main");
  GA* first = GA::Instance.Get();
  FBAnalytics* firstSocial = FBAnalytics::Instance.Get();
  ASSERT_TRUE(first && firstSocial);

  LogCapture capture(run.engine.GetLog());
  run.engine.GetLog().SetQuiet(true);
  // Unlike LoadSceneNow, this load is given frames to take effect. The reloaded scene brings a
  // second GA and a second FBAnalytics, and each is expected to warn once.
  run.engine.LoadScene("Main");
  run.engine.Frame();
  run.engine.Frame();
  EXPECT_EQ(capture.Count("[warning] There is already an instance of GameManager."), 2);
  EXPECT_EQ(GA::Instance.Get(), first);
  EXPECT_EQ(FBAnalytics::Instance.Get(), firstSocial);
  // Looks past Instance: the copies must be gone from the engine, not merely passed over.
  EXPECT_EQ(run.engine.FindObjectsOfType<GA>().size(), 1u);
  EXPECT_EQ(run.engine.FindObjectsOfType<FBAnalytics>().size(), 1u);
  EXPECT_EQ(initializations, 1);
}

// A social network whose start fails.
struct FailingSocial final : SocialService {
  // Failure is signalled by state, not by an error: Initialize calls done at once while this stays
  // false. The caller must therefore check it inside the callback before activating, or
  // ActivateApp fails the test.
  bool IsInitialized() const override { return false; }
  void Initialize(const ServiceSettings&, std::function<void()> done,
                  std::function<void(bool)>) override {
    done();
  }
  void ActivateApp() override { ADD_FAILURE() << "activated without a start"; }
};

TEST(Analytics, SocialNetworkStartsOnceThenReportsActivationAndLogsAFailedStart) {
  test::TempFolder data;
  Engine engine;
  engine.SetDataFolder(data.Path().string());
  auto* social = engine.ActiveScene().CreateObject("FB")->AddComponent<FBAnalytics>();
  // This setting is global and outlasts the test's engine, so it is switched back at the end for
  // the tests that follow.
  log::SetQuiet(true);
  {
    LogCapture capture;
    social->Init();
    // The second Init finds the service running, so it skips the start and just activates: one
    // start, two activations.
    social->Init();
    EXPECT_EQ(capture.Count("[info] social network started locally"), 1);
    EXPECT_EQ(capture.Count("[info] social network: app activated"), 2);
  }
  engine.GetSystem<GameServices>().SetSocial(std::make_unique<FailingSocial>());
  {
    LogCapture capture;
    // The same component must pick up the replaced service, so Init has to ask GameServices again
    // and not keep the earlier one.
    social->Init();
    EXPECT_EQ(capture.Count("[info] social network failed to start"), 1);
  }
  log::SetQuiet(false);
}

TEST(Analytics, ServiceSettingsComeFromSettingsAndTheEnvironment) {
  const Json settings = Json::parse(
      R"({"services":{"analytics":{"gameKey":"g1","secretKey":"s1","file":"events.jsonl"},"social":{"appId":"a1"}}})");
  ServiceSettings s = ServiceSettings::FromSettings(settings);
  EXPECT_EQ(s.analyticsGameKey, "g1");
  EXPECT_EQ(s.analyticsSecretKey, "s1");
  EXPECT_EQ(s.analyticsFile, "events.jsonl");
  EXPECT_EQ(s.socialAppId, "a1");
  // Empty settings are valid and leave the file name at its default.
  EXPECT_EQ(ServiceSettings::FromSettings(Json::object()).analyticsFile, "analytics.jsonl");

  ::setenv("INKFORGE_SOCIAL_APP_ID", "from-env", 1);
  // The environment wins over the "a1" in the same settings.
  EXPECT_EQ(ServiceSettings::FromSettings(settings).socialAppId, "from-env");
  ::unsetenv("INKFORGE_SOCIAL_APP_ID");

  // The text is valid JSON, so parsing succeeds; the error comes from a number where the app id
  // must be a string.
  EXPECT_THROW(ServiceSettings::FromSettings(Json::parse(R"({"services":{"social":{"appId":5}}})")),
               ContentError);
}

}  // namespace
}  // namespace ink::game
