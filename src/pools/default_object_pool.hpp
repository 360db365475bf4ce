#pragma once
// A pool of inactive copies of one template: handed out activated, taken back deactivated, so
// that nothing is created or destroyed while a level is played. It never grows by itself.

#include <deque>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "src/pools/pool_capacity.hpp"

namespace ink::game {

class DefaultObjectPool : public Component {
 public:
  int poolCapacity = 0;
  PrefabRef objectToPool;
  std::deque<Ref<GameObject>> queue;

  void VisitFields(FieldVisitor& v) override {
    v("poolCapacity", poolCapacity, Range{0, kMaxPoolCapacity});
    v("objectToPool", objectToPool);
  }

  // Adds poolCapacity more copies (a second call doubles the pool).
  void InitPool();
  // The oldest ready object, activated; nullptr when none is ready.
  GameObject* Take();
  // Makes any object ready again: a child of the pool, inactive, at the back of the queue.
  void Return(GameObject* go);
};

}  // namespace ink::game
