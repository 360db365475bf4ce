#include "src/bot/bot_player.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/input/script.hpp"
#include "src/bot/game_view.hpp"

namespace ink::game {

namespace {

// After the frame's updates, clicks and agents, so the bot sees this frame's outcome.
constexpr int kBotRank = 900;
constexpr double kMenuLook = 0.6;       // seconds on the menu before the first tap
constexpr double kEndScreenLook = 1.2;  // seconds on the end screen before its button
constexpr double kRetapAfter = 2.0;     // a tap that changed nothing is repeated
constexpr int kTapFrames = 3;           // press to release
constexpr int kAfterStrokeFrames = 20;  // the weapon is ready 0.1 s after the release
constexpr double kNoGameLimit = 5.0;    // seconds without a game manager before giving up
constexpr float kMenuTapHeight = 0.3f;  // above the drawing band, on the menu's title area

uint64_t BotSeed(uint64_t seed) {
  // Apart from the game's own sequence, which a replay of the recorded script must not need.
  return seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull;
}

}  // namespace

BotPlayer::BotPlayer(Engine& engine)
    : System({{Phase::AfterUpdate, kBotRank}}), engine_(engine), random_(1) {}

void BotPlayer::Start(const BotSettings& settings, std::shared_ptr<ScriptedPointer> pointer) {
  settings_ = settings;
  pointer_ = std::move(pointer);
  random_.Seed(BotSeed(settings.seed));
  started_ = true;
}

double BotPlayer::Now() const {
  return engine_.Time().time;
}

long long BotPlayer::Frames(float seconds) const {
  return std::lround(seconds / engine_.Time().deltaTime);
}

double BotPlayer::Wall() const {
  return settings_.wallClock ? settings_.wallClock() : 0.0;
}

void BotPlayer::Run(Phase /*phase*/, float /*dt*/) {
  if (!started_ || step_ == Step::Finished) return;
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) {
    // A scene without the game in it: there is nothing to play.
    if (Now() - stepSince_ > kNoGameLimit) {
      engine_.GetLog().Error("bot: no game to play in scene \"{}\"", engine_.ActiveScene().Name());
      step_ = Step::Finished;
      engine_.RequestQuit(1);
    }
    return;
  }
  if (manager != manager_.Get()) BeginAttempt(manager);
  // Frames are numbered from 0 as in pointer scripts; this one is frameCount - 1.
  const long long next = engine_.Time().frameCount;
  switch (step_) {
    case Step::Menu:
      PlayMenu(next);
      break;
    case Step::Playing:
      PlayLevel(next);
      break;
    case Step::EndScreen:
      PlayEndScreen(next);
      break;
    case Step::Finished:
      break;
  }
}

void BotPlayer::BeginAttempt(GameManager* manager) {
  manager_ = manager;
  step_ = Step::Menu;
  stepSince_ = Now();
  band_.reset();
  strokeAt_.reset();
}

void BotPlayer::PlayMenu(long long next) {
  const GameView view = LookAtGame(engine_);
  if (view.status == GameManager::Status::STARTED) {
    step_ = Step::Playing;
    current_ = LevelResult{};
    current_.layout = view.layout;
    coinsAtStart_ = view.coins;
    wallAtStart_ = Wall();
    stepSince_ = Now();
    return;
  }
  if (next < busyUntil_ || Now() - stepSince_ < kMenuLook) return;
  Tap(next, {engine_.ScreenWidth() * 0.5f, engine_.ScreenHeight() * kMenuTapHeight});
  stepSince_ = Now() - kMenuLook + kRetapAfter;
}

void BotPlayer::PlayLevel(long long next) {
  const GameView view = LookAtGame(engine_);
  current_.kills = view.kills;
  current_.points = view.points;
  current_.coins = static_cast<int>(std::lround(view.coins - coinsAtStart_));
  if (view.status == GameManager::Status::COMPLETED || view.status == GameManager::Status::FAILED) {
    EndLevel(view.status == GameManager::Status::COMPLETED);
    return;
  }
  if (Now() - stepSince_ > settings_.levelTimeLimit) {
    engine_.GetLog().Error("bot: level {} did not end within {:.0f} s of game time",
                           results_.size() + 1, settings_.levelTimeLimit);
    step_ = Step::Finished;
    engine_.RequestQuit(1);
    return;
  }
  if (next < busyUntil_) return;
  if (!view.alive || view.holdsWeapon || !(view.waveActive || view.enemyNear)) {
    strokeAt_.reset();  // seen before the reaction was over: no stroke
    return;
  }
  if (!band_) band_ = FindDrawingBand(engine_);
  if (!band_) return;
  if (!strokeAt_) strokeAt_ = next + Frames(ReactionSeconds(random_, habits_));
  if (next < *strokeAt_) return;
  strokeAt_.reset();
  Draw(next, PlanStroke(random_, *band_, habits_, engine_.Time().deltaTime));
}

void BotPlayer::EndLevel(bool won) {
  current_.won = won;
  current_.gameSeconds = Now() - stepSince_;
  current_.wallSeconds = Wall() - wallAtStart_;
  results_.push_back(current_);
  // Game time only: the log goes into traces, which must repeat byte for byte.
  engine_.GetLog().Info(
      "bot: level {} (layout {}) {}: kills {}, points {}, coins {}, {:.1f} s of game time",
      results_.size(), current_.layout, won ? "won" : "lost", current_.kills, current_.points,
      current_.coins, current_.gameSeconds);
  step_ = Step::EndScreen;
  stepSince_ = Now();
}

void BotPlayer::PlayEndScreen(long long next) {
  if (next < busyUntil_ || Now() - stepSince_ < kEndScreenLook) return;
  if (static_cast<int>(results_.size()) >= settings_.levels) {
    step_ = Step::Finished;
    engine_.RequestQuit(0);
    return;
  }
  const auto screen = results_.back().won ? UIManager::Screen::LEVEL_COMPLETE_PANEL
                                          : UIManager::Screen::LEVEL_FAILED_PANEL;
  const std::optional<glm::vec2> button = FindScreenButton(screen);
  if (!button) return;
  Tap(next, *button);
  stepSince_ = Now() - kEndScreenLook + kRetapAfter;
}

void BotPlayer::Tap(long long frame, glm::vec2 where) {
  pointer_->Add(frame, PointerEvent::Type::Press, where);
  pointer_->Add(frame + kTapFrames, PointerEvent::Type::Release, where);
  busyUntil_ = frame + kTapFrames + 1;
}

void BotPlayer::Draw(long long frame, const Stroke& stroke) {
  if (stroke.positions.empty()) return;
  long long at = frame;
  pointer_->Add(at, PointerEvent::Type::Press, stroke.positions.front());
  for (size_t i = 1; i < stroke.positions.size(); ++i)
    pointer_->Add(++at, PointerEvent::Type::Move, stroke.positions[i]);
  pointer_->Add(++at, PointerEvent::Type::Release, stroke.positions.back());
  busyUntil_ = at + kAfterStrokeFrames;
}

std::string LevelResultJson(const LevelResult& r) {
  return fmt::format(
      R"({{"layout":{},"result":"{}","kills":{},"points":{},"coins":{},"gameSeconds":{:.2f},)"
      R"("wallSeconds":{:.3f}}})",
      r.layout, r.won ? "won" : "lost", r.kills, r.points, r.coins, r.gameSeconds, r.wallSeconds);
}

}  // namespace ink::game
