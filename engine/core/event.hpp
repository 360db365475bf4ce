#pragma once
// Events: ordered listener lists; Invoke calls every listener synchronously in the order added.
// An event declared as a component field learns that field's name and its owner when the
// component is created, so the trace can name every event raised.
//
// Content may bind named operations to an event field; those calls were added at load, so
// they run before the listeners code adds later:
//   "onWaveCompleteEvent": [ { "target": "#cage", "component": "BabyCage", "operation": "Open" },
//                            { "target": "#ally", "component": "Gun", "operation": "SetPower",
//                              "argument": 2 } ]

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/operation_arg.hpp"
#include "engine/core/ref.hpp"

namespace ink {

namespace event_trace {
// What an engine calls on every Invoke of a named event of its objects (see
// Engine::SetEventTrace; the trace writer sets one).
using Hook = std::function<void(const std::string& eventName, const Object* owner)>;
// What an engine's event watchers get: the event, its owner and its first argument when that is
// a plain value (a combo count), otherwise none.
using Watcher =
    std::function<void(const std::string& eventName, const Object* owner, const OperationArg& arg)>;
// Hands the event to the trace and the watchers of the owner's engine; events of objects in no
// scene (stored templates) are not traced.
void Raise(const std::string& eventName, const Object* owner, const OperationArg& arg = {});

template <class... Args>
OperationArg FirstOperationArg(const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return {};
  } else {
    const auto& first = std::get<0>(std::forward_as_tuple(args...));
    using First = std::remove_cvref_t<decltype(first)>;
    if constexpr (std::is_same_v<First, float> || std::is_same_v<First, int> ||
                  std::is_same_v<First, bool> || std::is_same_v<First, std::string>)
      return OperationArg(first);
    else
      return {};
  }
}
}  // namespace event_trace

// A named operation of a component, bound to an event by content. The event's own arguments
// are not passed on: the call takes the argument written beside it.
struct ContentCall {
  Ref<Object> target;  // a component; a call whose target is gone is skipped
  std::string operation;
  OperationArg argument;
};

class EventBase {
 public:
  void Bind(const char* fieldName, const Object* owner) {
    name_ = fieldName;
    owner_ = owner;
  }
  const std::string& Name() const { return name_; }

  const std::vector<ContentCall>& ContentCalls() const { return contentCalls_; }
  void SetContentCalls(std::vector<ContentCall> calls) { contentCalls_ = std::move(calls); }

 protected:
  void Trace(const OperationArg& arg = {}) const {
    if (!name_.empty()) event_trace::Raise(name_, owner_, arg);
  }
  void CallContent() const {
    if (!contentCalls_.empty()) RunContentCalls();
  }

 private:
  void RunContentCalls() const;

  std::string name_;
  const Object* owner_ = nullptr;
  std::vector<ContentCall> contentCalls_;
};

template <class... Args>
class Event : public EventBase {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a listener at the end; returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    Trace(event_trace::FirstOperationArg(args...));
    CallContent();
    // A listener may add or remove listeners: call the ones present at the start.
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) entry.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace ink
