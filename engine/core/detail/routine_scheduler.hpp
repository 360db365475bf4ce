#pragma once
// Frame routines of every component of an engine: started at once, resumed at the waits the
// frame offers, in start order.

#include <memory>
#include <vector>

#include "engine/core/routine.hpp"

namespace ink {
struct TimeState;
}

namespace ink::detail {

class RoutineScheduler {
 public:
  RoutineScheduler(const TimeState& time, const long long& physicsSteps)
      : time_(time), physicsSteps_(physicsSteps) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle& handle);
  void StopAllOf(const Component* owner);
  void Suspend(RoutineState* state, WaitKind kind, double seconds);
  // Resumes the routines whose wait of that kind is over.
  void Resume(WaitKind kind);
  size_t LiveCount() const;

 private:
  const TimeState& time_;
  const long long& physicsSteps_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t nextOrder_ = 0;
};

}  // namespace ink::detail
