/*
 * Ready objects wait in a first-in, first-out queue that InitPool fills, Take empties from the
 * front and Return refills at the back.
 */
#include "src/pools/default_object_pool.hpp"

#include "engine/core/scene.hpp"

namespace ink::game {

void DefaultObjectPool::InitPool() {
  if (!objectToPool) return;
  for (int i = 0; i < poolCapacity; ++i) {
    GameObject* copy = GetScene().Instantiate(*objectToPool);
    copy->SetParent(&GetGameObject(), true);
    queue.push_back(copy);
    copy->SetActive(false);
  }
}

GameObject* DefaultObjectPool::Take() {
  // Objects destroyed by someone else while ready are skipped rather than handed out.
  while (!queue.empty()) {
    GameObject* go = queue.front().Get();
    queue.pop_front();
    if (!go || go->IsDestroying()) continue;
    go->SetActive(true);
    return go;
  }
  return nullptr;
}

void DefaultObjectPool::Return(GameObject* go) {
  if (!go) return;
  // Return an object once per Take: a duplicate entry would let two callers receive the same
  // object.
  queue.push_back(go);
  go->SetParent(&GetGameObject(), true);
  go->SetActive(false);
}

}  // namespace ink::game
