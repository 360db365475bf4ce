#include "engine/core/event.hpp"

#include "engine/core/engine.hpp"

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
