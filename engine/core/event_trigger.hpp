#pragma once
// Content's way of saying "when this event is raised": an event by its field name, optionally
// only on components of one class and only on one object. Components that answer events from
// content (sounds, vibration) keep a list of these and an EventTriggerWatch that calls them back.
//
//   "playOn": [{"component": "Wave", "event": "onWaveCompleteEvent"},
//              {"component": "Button", "event": "onClick", "object": "#retry"}]

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"

namespace ink {

class Engine;

struct EventTrigger {
  std::string event;       // the event field's name, as the class declares it
  std::string component;   // the content name of the class raising it; empty: any class
  Ref<GameObject> object;  // only events of components of this object; none: any object

  // True when `owner` raising `eventName` is what this trigger names.
  bool Matches(const Engine& engine, const std::string& eventName, const Object* owner) const;
};

// Watches an engine's events for a list of triggers while it is on; calls `fire` with the
// event's first plain argument (a count, when the event carries one).
class EventTriggerWatch {
 public:
  using Fire = std::function<void(const OperationArg& arg)>;
  EventTriggerWatch() = default;
  ~EventTriggerWatch() { Stop(); }
  EventTriggerWatch(const EventTriggerWatch&) = delete;
  EventTriggerWatch& operator=(const EventTriggerWatch&) = delete;

  // `triggers` must outlive the watch (the component's own field).
  void Start(Engine& engine, const std::vector<EventTrigger>& triggers, Fire fire);
  void Stop();

 private:
  Engine* engine_ = nullptr;
  int id_ = 0;
};

template <>
struct FieldTraits<EventTrigger> {
  static void Read(EventTrigger& f, const FieldValue& v, LoadContext& ctx);
  static void Copy(EventTrigger& dst, const EventTrigger& src, CopyContext& ctx);
};

}  // namespace ink
