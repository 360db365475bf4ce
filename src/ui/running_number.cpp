// Counters that run a text from one number to another over time, one frame at a time.

#include <algorithm>
#include <cmath>

#include "engine/canvas/graphic.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/number_format.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

namespace {

// The division needs a duration above 0. Both loops ensure it: they start with timer at 0 and
// enter only while timer < duration.
float Interpolate(float from, float to, float timer, float duration) {
  return from + (to - from) * std::clamp(timer / duration, 0.0f, 1.0f);
}

}  // namespace

void UIManager::RunningNumber(float score, float target, float duration, Text* text,
                              const std::string& format, const std::string& pattern,
                              bool hapticOn) {
  // Only one run is kept at a time: the earlier one is stopped, so two routines never write
  // competing numbers.
  if (cor) StopRoutine(cor);
  cor = StartRoutine(
      RunTo(GetEngine(), score, target, duration, Ref<Text>(text), format, pattern, hapticOn));
}

// Rounds down on the way: from 10.7 to 15 in 0.5 s the start is cut to 10, and at 0.25 s the value
// 12.5 shows as 12.
Routine UIManager::RunTo(Engine& engine, float score, float target, float duration, Ref<Text> text,
                         std::string format, std::string pattern, bool /*hapticOn*/) {
  const float start = std::trunc(score);
  float timer = 0.0f;
  while (timer < duration) {
    if (!text) co_return;
    score = std::floor(Interpolate(start, target, timer, duration));
    text->text = FormatNumber(static_cast<double>(score), format);
    co_await NextFrame{};
    timer += engine.Time().deltaTime;
  }
  // The loop ends without showing the target, so it is written here, also when duration is 0. The
  // pattern is applied only to this last text.
  if (text) text->text = FormatText(pattern, FormatNumber(static_cast<double>(target), format));
}

// The whole-number version rounds up instead: from 0 to 10 in 1 s, the value 2.5 at 0.25 s shows
// as 3.
Routine UIManager::RunTo(Engine& engine, int score, int target, float duration, Ref<Text> text,
                         std::string format, std::string pattern) {
  const auto start = static_cast<float>(score);
  float timer = 0.0f;
  while (timer < duration) {
    if (!text) co_return;
    score = static_cast<int>(
        std::ceil(Interpolate(start, static_cast<float>(target), timer, duration)));
    text->text = FormatNumber(score, format);
    co_await NextFrame{};
    timer += engine.Time().deltaTime;
  }
  if (text) text->text = FormatText(pattern, FormatNumber(target, format));
}

}  // namespace ink::game
