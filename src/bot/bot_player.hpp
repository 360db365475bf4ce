#pragma once
// The built-in player: taps the menu, draws weapons in the drawing band while enemies come, and
// presses the end screen's button, level after level. It plays only through the pointer: every
// tap and stroke is written ahead into a scripted pointer source, the same kind `--input`
// replays, so a recording of a bot run replays exactly. It plays as a person would, with a
// reaction time before each stroke and a finger's pace and slips (human_habits.hpp), seeing only
// what is on the screen.
//
// An engine-level system: it lives across the scene loads between levels. It looks at the
// game after each frame's updates and plans the pointer for the frames that follow.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/system.hpp"
#include "src/bot/human_habits.hpp"
#include "src/bot/stroke_repertoire.hpp"
#include "src/game/game_manager.hpp"

namespace ink {
class Engine;
class ScriptedPointer;
}  // namespace ink

namespace ink::game {

// How one level attempt went.
struct LevelResult {
  int layout = 0;
  bool won = false;
  int kills = 0;
  int points = 0;
  int coins = 0;
  double gameSeconds = 0.0;  // from the first tap to the end screen
  double wallSeconds = 0.0;
};

struct BotSettings {
  uint64_t seed = 1;
  int levels = 1;  // attempts to play before the run ends
  // Seconds of the real clock, for the wall time of each level; none leaves it 0.
  std::function<double()> wallClock;
  // A level still going after this much game time ends the run with an error.
  double levelTimeLimit = 600.0;
};

class BotPlayer final : public System {
 public:
  explicit BotPlayer(Engine& engine);

  // Starts playing into `pointer`, which must be one of the engine's pointer sources.
  void Start(const BotSettings& settings, std::shared_ptr<ScriptedPointer> pointer);
  // How it reacts and draws; a decent first-time player's unless set.
  void SetHabits(const HumanHabits& habits) { habits_ = habits; }

  const std::vector<LevelResult>& Results() const { return results_; }
  // Every level asked for has been played (the run is asked to end).
  bool Finished() const { return step_ == Step::Finished; }

  void Run(Phase phase, float dt) override;

 private:
  enum class Step { Menu, Playing, EndScreen, Finished };

  void BeginAttempt(GameManager* manager);
  void PlayMenu(long long next);
  void PlayLevel(long long next);
  void PlayEndScreen(long long next);
  void EndLevel(bool won);
  void Tap(long long frame, glm::vec2 where);
  void Draw(long long frame, const Stroke& stroke);
  double Now() const;
  double Wall() const;
  long long Frames(float seconds) const;

  Engine& engine_;
  BotSettings settings_;
  HumanHabits habits_;
  std::shared_ptr<ScriptedPointer> pointer_;
  Random random_;
  bool started_ = false;

  Ref<GameManager> manager_;  // the scene being played
  Step step_ = Step::Menu;
  double stepSince_ = 0.0;   // game time the current step began
  long long busyUntil_ = 0;  // frames before this one are already planned
  // The frame the next stroke starts, once the bot has seen that it needs a weapon.
  std::optional<long long> strokeAt_;
  std::optional<StrokeSizing> band_;
  LevelResult current_;
  float coinsAtStart_ = 0.0f;
  double wallAtStart_ = 0.0;
  std::vector<LevelResult> results_;
};

// The summary of one level as a JSON object on one line (the --summary file).
std::string LevelResultJson(const LevelResult& result);

}  // namespace ink::game
