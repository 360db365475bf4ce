/*
 * Keeps the weapon reference and the free flag separately; neither Put nor Take tests the flag, so
 * callers check available() first.
 */
#include "src/player/slot.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace ink::game {

void Slot::Put(GameObject* stored) {
  weapon_ = stored;
  // Null clears the remembered weapon but leaves the flag as it was.
  if (!stored) return;
  Random& random = Rand();
  // Drawn one after the other, x, y, z.
  const int x = random.Range(-45, 45);
  const int y = random.Range(-360, 360);
  const int z = random.Range(-45, 45);
  stored->SetEulerAngles({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  stored->SetParent(&GetGameObject(), true);
  stored->SetLocalPosition(glm::vec3(0.0f));
  available_ = false;
}

GameObject* Slot::Take() {
  available_ = true;
  return weapon_.Get();
}

}  // namespace ink::game
