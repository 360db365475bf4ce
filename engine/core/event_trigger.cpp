/*
 * Answers events that content names. Read fills triggers from content, Start registers one
 * engine-wide watcher over a list of them, and each event reaching it is tested with Matches until
 * one trigger fits and fires. The watch holds only the engine and the watcher id, which Stop needs
 * to unregister.
 */
#include "engine/core/event_trigger.hpp"

#include "engine/core/engine.hpp"

namespace ink {

bool EventTrigger::Matches(const Engine& engine, const std::string& eventName,
                           const Object* owner) const {
  if (eventName != event) return false;
  // Null when a GameObject raised the event; such an event fails a trigger that names a component
  // but can still match one naming only an object.
  const auto* raiser = dynamic_cast<const Component*>(owner);
  if (!component.empty()) {
    if (!raiser) return false;
    if (engine.Registry().NameOf(raiser->Type()) != component) return false;
  }
  if (object) {
    const GameObject* where =
        raiser ? &raiser->GetGameObject() : dynamic_cast<const GameObject*>(owner);
    if (where != object.Get()) return false;
  }
  return true;
}

void EventTriggerWatch::Start(Engine& engine, const std::vector<EventTrigger>& triggers,
                              Fire fire) {
  // There is room for one id, so an earlier watcher is removed before its id is overwritten. An
  // empty list leaves the watch off.
  Stop();
  if (triggers.empty()) return;
  engine_ = &engine;
  id_ = engine.WatchEvents([&engine, &triggers, fire = std::move(fire)](const std::string& name,
                                                                        const Object* owner,
                                                                        const OperationArg& arg) {
    for (const EventTrigger& t : triggers) {
      if (!t.Matches(engine, name, owner)) continue;
      fire(arg);
      return;  // one event plays once, however many triggers name it
    }
  });
}

// Clearing engine_ makes a second call, or the destructor after a Stop, do nothing.
void EventTriggerWatch::Stop() {
  if (engine_) engine_->UnwatchEvents(id_);
  engine_ = nullptr;
  id_ = 0;
}

void FieldTraits<EventTrigger>::Read(EventTrigger& f, const FieldValue& v, LoadContext& ctx) {
  if (!v.IsObject()) throw ContentError("expected {\"event\": name, \"component\": class}");
  // Resets first, so a key absent from the content leaves its default and not a value read
  // earlier.
  f = EventTrigger{};
  v.ForEachMember([&](std::string_view key, const FieldValue& member) {
    if (key == "event") {
      f.event = member.String();
    } else if (key == "component") {
      f.component = member.String();
    } else if (key == "object") {
      FieldTraits<Ref<GameObject>>::Read(f.object, member, ctx);
    } else {
      throw ContentError("unknown key \"" + std::string(key) +
                         "\" (an event trigger has event, component and object)");
    }
  });
  if (f.event.empty()) throw ContentError("an event trigger needs \"event\"");
}

void FieldTraits<EventTrigger>::Copy(EventTrigger& dst, const EventTrigger& src, CopyContext& ctx) {
  dst.event = src.event;
  dst.component = src.component;
  FieldTraits<Ref<GameObject>>::Copy(dst.object, src.object, ctx);
}

}  // namespace ink
