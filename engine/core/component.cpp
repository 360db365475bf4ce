/*
 * Implements what a component can ask of its surroundings: its scene and engine, its enabled state
 * and its frame routines. Requests go through the owner object to the scene, and from there to the
 * Lifecycle, which does the hook and routine work. A component may have no owner or scene, so the
 * state and routine methods test for that first.
 */
#include "engine/core/component.hpp"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>

#include "engine/core/detail/lifecycle.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace ink {

std::string ReadableClassName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // Also right when demangling failed, since free accepts null.
  std::free(readable);  // NOLINT(cppcoreguidelines-no-malloc): the demangler allocates with malloc
  return name;
}

Component::~Component() = default;

Scene& Component::GetScene() const {
  // GetEngine, Time and Rand all come through here, so they too need an owner that is in a scene.
  assert(owner_ && owner_->GetScene() && "component of a stored template has no scene");
  return *owner_->GetScene();
}

Engine& Component::GetEngine() const {
  return GetScene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag changes even outside a scene or on an inactive object; the Lifecycle is told only
  // when the object is active in one.
  enabled_ = enabled;
  if (!owner_ || !owner_->GetScene() || !owner_->ActiveInHierarchy()) return;
  detail::Lifecycle::Of(GetScene()).SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->GetScene() || !owner_->ActiveInHierarchy()) {
    // The engine's log is reached through the scene, so without one the process log is used.
    Log& log = owner_ && owner_->GetScene() ? GetEngine().GetLog() : Log::Process();
    log.Warning("routine not started: object \"{}\" is inactive", owner_ ? owner_->Name() : "");
    return {};
  }
  // Set before Start, because the routine's first pass already runs inside that call.
  routinesStarted_ = true;
  return detail::Lifecycle::Of(GetScene()).Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (owner_ && owner_->GetScene()) detail::Lifecycle::Of(GetScene()).Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (owner_ && owner_->GetScene()) detail::Lifecycle::Of(GetScene()).StopRoutinesOf(*this);
}

const TimeState& Component::Time() const {
  return GetEngine().Time();
}
Random& Component::Rand() const {
  return GetEngine().Rand();
}

void Routine::promise_type::unhandled_exception() {
  // The routine's engine may be what failed: the process log always exists.
  Log& log = Log::Process();
  try {
    // Rethrowing is how the exception's type is recovered, to log its message. Either way the
    // process then terminates.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log.Error("frame routine failed: {}", e.what());
  } catch (...) {
    log.Error("frame routine failed");
  }
  std::terminate();
}

namespace routine_detail {
void Suspend(RoutineState* state, WaitKind kind, double seconds) {
  state->scheduler->Suspend(state, kind, seconds);
}
}  // namespace routine_detail

}  // namespace ink
