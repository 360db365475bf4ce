#pragma once
// A broadcast to enemies: GoForEnemyFunction hands an enemy id to every subscriber of
// goforenemyEvent, in the order they subscribed. The game subscribes none; content may.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace ink::game {

class EnemyBrain : public Component {
 public:
  using GoForEnemy = std::function<void(int ID)>;

  Event<int> goforenemyEvent;

  void VisitFields(FieldVisitor& v) override { v("goforenemyEvent", goforenemyEvent); }

  int AddGoForEnemy(GoForEnemy handler) { return goforenemyEvent.AddListener(std::move(handler)); }
  void RemoveGoForEnemy(int subscription) { goforenemyEvent.RemoveListener(subscription); }

  // Raised only when someone listens, so an idle brain leaves no trace.
  void GoForEnemyFunction(int ID);
};

}  // namespace ink::game
