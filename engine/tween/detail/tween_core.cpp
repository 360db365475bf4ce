/*
 * Plays tweens and sequences by absolute time: GoTo moves forward and fires callbacks, while Seek
 * repositions a started tween without its own callbacks. Both end in Render, which for a sequence
 * drives the nested tweens through the same two calls. Callbacks may end the tween that runs them,
 * so the ended state is checked again after each one.
 */
#include "engine/tween/detail/tween_core.hpp"

#include <algorithm>
#include <cmath>

namespace ink::tween_detail {

glm::quat Mix(const glm::quat& a, const glm::quat& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  // A quaternion and its negative are the same rotation; flipping the sign takes the shorter way
  // round.
  const glm::quat c = glm::dot(a, b) < 0.0f ? -b : b;
  const float d = std::clamp(glm::dot(a, c), -1.0f, 1.0f);
  // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly.
  if (d > 0.9995f) return glm::normalize(a * (1.0f - t) + c * t);
  const float angle = std::acos(d);
  return (a * std::sin((1.0f - t) * angle) + c * std::sin(t * angle)) / std::sin(angle);
}

double TweenCore::TotalTime() const {
  return static_cast<double>(delay) + static_cast<double>(duration) * std::max(loops, 1);
}

void TweenCore::LoopAt(double played, int& loop, double& within) const {
  if (duration <= 0.0f) {
    loop = Endless() ? 0 : loops - 1;
    within = 0.0;
    return;
  }
  loop = static_cast<int>(std::floor(played / duration));
  within = played - static_cast<double>(loop) * duration;
  // The exact end belongs to the last loop: with duration 2 and 3 loops, 6 gives loop 2 at 2, not
  // the start of a fourth.
  if (!Endless() && loop >= loops) {
    loop = loops - 1;
    within = duration;
  }
}

float TweenCore::EasedShare(double played) const {
  int loop = 0;
  double within = 0.0;
  LoopAt(played, loop, within);
  float share = duration > 0.0f ? static_cast<float>(within / duration) : 1.0f;
  // Odd loops run backwards. With duration 2, a played time of 2.5 is loop 1 at 0.5, so the share
  // 0.25 becomes 0.75.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) share = 1.0f - share;
  return Evaluate(ease, share, easeParameter);
}

void TweenCore::GoTo(double t) {
  if (Ended()) return;
  if (TargetGone()) {
    killed = true;  // silently: the target's end is the tween's end
    return;
  }
  time = t;
  if (t + kTimeSlack < delay) return;
  if (!started) {
    // Set before Capture and onStart, so a callback that comes back into GoTo does not start the
    // tween twice.
    started = true;
    Capture();
    if (onStart) onStart();
    if (Ended()) return;
  }
  double played = std::max(0.0, t - delay);
  bool done = false;
  if (!Endless()) {
    const double total = static_cast<double>(duration) * loops;
    if (played >= total - kTimeSlack) {
      played = total;
      done = true;
    }
  }
  Render(played);
  if (Ended()) return;
  if (onUpdate) onUpdate();
  if (Ended()) return;
  if (done) {
    completed = true;
    if (onComplete) onComplete();
  }
}

void TweenCore::Seek(double t) {
  if (killed || !started || TargetGone()) return;
  const double played = std::max(0.0, t - delay);
  const double total = static_cast<double>(duration) * std::max(loops, 1);
  Render(std::min(played, total));
  // Clearing this lets GoTo play the tween again, which repeated sequence loops depend on.
  if (played < total - kTimeSlack) completed = false;
}

void TweenCore::Complete() {
  if (Ended()) return;
  if (!Endless()) GoTo(TotalTime());
  // A tween that could not reach its end, such as an endless one, counts as killed instead.
  killed = !completed;
}

void TweenCore::KillOf(const void* key) {
  if (key && targetKey == key) killed = true;
}

void SequenceCore::Place(Item item) {
  // Searching for the upper bound keeps items placed at the same time in the order they were
  // added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                             [](double t, const Item& i) { return t < i.at; });
  lastPlaced_ = item.at;
  double end = item.at;
  if (item.tween) {
    item.tween->nested = true;
    if (item.tween->Endless()) item.tween->loops = 1;
    end += item.tween->TotalTime();
  }
  items_.insert(at, std::move(item));
  length_ = std::max(length_, end);
  duration = static_cast<float>(length_);
}

void SequenceCore::ShiftAll(double seconds) {
  for (Item& item : items_) item.at += seconds;
  lastPlaced_ += seconds;
  length_ += seconds;
  duration = static_cast<float>(length_);
}

void SequenceCore::KillOf(const void* key) {
  TweenCore::KillOf(key);
  for (Item& item : items_)
    if (item.tween) item.tween->KillOf(key);
}

double SequenceCore::Position(int loop, double within) const {
  float share = length_ > 0.0 ? static_cast<float>(within / length_) : 1.0f;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) share = 1.0f - share;
  return static_cast<double>(Evaluate(ease, share, easeParameter)) * length_;
}

void SequenceCore::Render(double played) {
  int loop = 0;
  double within = 0.0;
  LoopAt(played, loop, within);
  // A long step finishes each loop it passes, so no callback is skipped. With length 2, linear
  // ease and restarting loops, going from 1.5 to 4.5 drives 1.5 to 2, then -1 to 2, then -1 to
  // 0.5.
  while (loop_ < loop) {
    const double end = Position(loop_, length_);
    Drive(position_, end);
    if (Ended()) return;
    ++loop_;
    if (loopType == LoopType::Restart) {
      Rewind();
      // Below zero, because Drive leaves out its starting point and would otherwise skip callbacks
      // placed at 0.
      position_ = -1.0;
    } else {
      position_ = end;
    }
  }
  const double to = Position(loop, within);
  Drive(position_, to);
  position_ = to;
}

void SequenceCore::Drive(double from, double to) {
  // By index, with copies: a callback may add to this sequence.
  if (to >= from) {
    for (size_t i = 0; i < items_.size() && !Ended(); ++i) {
      const double at = items_[i].at;
      if (const auto tween = items_[i].tween) {
        if (to + kTimeSlack >= at) tween->GoTo(std::min(to - at, tween->TotalTime()));
      } else if (at > from + kTimeSlack && at <= to + kTimeSlack && items_[i].callback) {
        const auto callback = items_[i].callback;
        callback();
      }
    }
    return;
  }
  // Later items go back first, so where two tweens share a property the earlier one has the last
  // word.
  for (size_t i = items_.size(); i-- > 0 && !Ended();) {
    if (i >= items_.size()) continue;
    const double at = items_[i].at;
    if (const auto tween = items_[i].tween) {
      if (from + kTimeSlack >= at) tween->Seek(std::clamp(to - at, 0.0, tween->TotalTime()));
    } else if (at < from - kTimeSlack && at >= to - kTimeSlack && items_[i].callback) {
      const auto callback = items_[i].callback;
      callback();
    }
  }
}

void SequenceCore::Rewind() {
  for (size_t i = items_.size(); i-- > 0;)
    if (items_[i].tween) items_[i].tween->Seek(0.0);
}

}  // namespace ink::tween_detail
