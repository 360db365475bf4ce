/*
 * Runs coroutines as frame routines: Start runs one up to its first wait, Suspend records what it
 * waits for, and Resume continues those whose wait is over. Entries stay in start order, and
 * finished ones are erased only at the end of Resume, so indices hold while routines start or stop
 * others. The shared state outlives the coroutine frame, so a handle can still be asked after the
 * end.
 */
#include "engine/core/detail/routine_scheduler.hpp"

#include "engine/core/time.hpp"

namespace ink::detail {
namespace {

constexpr double kTimeEpsilon = 1e-7;

// Called after each resume, when the coroutine is suspended again and may be destroyed. Clearing
// the handle keeps it from being destroyed twice.
void FinishIfDone(RoutineState& state) {
  if (state.handle.done() || state.stopped) {
    state.handle.destroy();
    state.handle = {};
    state.finished = true;
  }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : routines_) {
    if (r->handle) r->handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  auto handle = routine.Release();
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  state->owner = owner;
  state->scheduler = this;
  state->order = nextOrder_++;
  // Set before the first resume, so that the routine can reach its state from its first step on.
  handle.promise().state = state.get();
  routines_.push_back(state);
  state->running = true;
  handle.resume();
  state->running = false;
  FinishIfDone(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::Suspend(RoutineState* state, WaitKind kind, double seconds) {
  state->wait = kind;
  state->waitFrame = time_.frameCount;
  state->waitStep = physicsSteps_;
  state->until = time_.time + seconds;
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
  auto state = handle.State();
  handle.Reset();
  if (!state || state->finished) return;
  state->stopped = true;
  // A routine that stops itself is still executing, so its frame cannot be destroyed here. It is
  // only marked, and FinishIfDone destroys it once it suspends.
  if (!state->running && state->handle) {
    state->handle.destroy();
    state->handle = {};
    state->finished = true;
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto state = routines_[i];
    if (state->owner != owner || state->finished) continue;
    RoutineHandle h(state);
    Stop(h);
  }
}

void RoutineScheduler::Resume(WaitKind kind) {
  // Routines started by a resumed one lie beyond this count and are not resumed in this pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineState> state = routines_[i];
    if (state->finished || state->stopped) continue;
    bool due = false;
    switch (kind) {
      case WaitKind::NextFrame:
        // A wait begun in frame 7 is over in frame 8 at the earliest, even one of zero seconds.
        due = state->waitFrame < time_.frameCount &&
              (state->wait == WaitKind::NextFrame ||
               (state->wait == WaitKind::Seconds && time_.time + kTimeEpsilon >= state->until));
        break;
      case WaitKind::EndOfFrame:
        due = state->wait == WaitKind::EndOfFrame;
        break;
      case WaitKind::PhysicsStep:
        due = state->wait == WaitKind::PhysicsStep && state->waitStep <= physicsSteps_;
        break;
      default:
        break;
    }
    if (!due) continue;
    state->wait = WaitKind::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    FinishIfDone(*state);
  }
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

size_t RoutineScheduler::LiveCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += !r->finished;
  return n;
}

}  // namespace ink::detail
