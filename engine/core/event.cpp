/*
 * Routes a raised event outward: Raise finds the scene its owner is in and passes the event to
 * that scene's engine, while RunContentCalls runs the operations content bound to it.
 */
#include "engine/core/event.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"

namespace ink::event_trace {

void Raise(const std::string& eventName, const Object* owner, const OperationArg& arg) {
  const Scene* scene = nullptr;
  if (const auto* component = dynamic_cast<const Component*>(owner))
    scene = component->GetGameObject().GetScene();
  else if (const auto* object = dynamic_cast<const GameObject*>(owner))
    scene = object->GetScene();
  if (scene) scene->GetEngine().TraceEvent(eventName, owner, arg);
}

}  // namespace ink::event_trace

namespace ink {

void EventBase::RunContentCalls() const {
  // A call may destroy or rebind things: run the calls present at the start.
  const std::vector<ContentCall> calls = contentCalls_;
  for (const ContentCall& call : calls) {
    auto* component = dynamic_cast<Component*>(call.target.Get());
    // Tested before each call, as an earlier one may have destroyed this target or taken it out of
    // its scene.
    if (!component || component->IsDestroying() || !component->GetGameObject().GetScene()) continue;
    component->GetEngine().Registry().Invoke(*component, call.operation, call.argument);
  }
}

}  // namespace ink
