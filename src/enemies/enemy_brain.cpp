/*
 * Passes an enemy id on, unless neither code nor content is listening.
 */
#include "src/enemies/enemy_brain.hpp"

namespace ink::game {

void EnemyBrain::GoForEnemyFunction(int ID) {
  if (goforenemyEvent.ListenerCount() == 0 && goforenemyEvent.ContentCalls().empty()) return;
  goforenemyEvent.Invoke(ID);
}

}  // namespace ink::game
