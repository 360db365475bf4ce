/*
 * Spins a coin and carries it through a pull in two tweened stages, each started or ended by the
 * completion callback of the one before. With a destination, the coin is counted about one second
 * after Pull (0.5 + 0.5) and its object is destroyed one second later.
 */
#include "src/coins/coin.hpp"

#include <glm/trigonometric.hpp>

#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "src/game/game_manager.hpp"
#include "src/ui/ui_manager.hpp"

namespace ink::game {

void Coin::VisitFields(FieldVisitor& v) {
  v("coinFx", coinFx);
  v("onCountedEvent", onCountedEvent);
}

void Coin::Awake() {
  if (ParticleSystem* fx = coinFx.Get()) fx->GetGameObject().SetActive(false);
  speed = Rand().Range(3.0f, 5.0f);
}

void Coin::Update() {
  // Radians per second about the coin's own up axis; Rotate takes degrees.
  GetGameObject().Rotate({0.0f, glm::degrees(speed * Time().deltaTime), 0.0f}, Space::Self);
}

void Coin::Pull(GameObject* target, GameObject* target2) {
  if (pulling_) return;
  pulling_ = true;
  finalTarget_ = target2;
  GameObject& coin = GetGameObject();
  // Parenting comes before the tween, so the local point (0, 7, 0) lies above the target and moves
  // along with it.
  if (target) coin.SetParent(target, true);
  Ref<Coin> self(this);
  DOLocalMove(coin, {0.0f, kRiseHeight, 0.0f}, kStageSeconds).OnComplete([self] {
    if (self) self->FlyToFinalTarget();
  });
}

void Coin::FlyToFinalTarget() {
  if (ParticleSystem* fx = coinFx.Get()) {
    fx->GetGameObject().SetActive(true);
    fx->Play();
  }
  GameObject* destination = finalTarget_.Get();
  if (!destination) {
    // Without a coin target the coin is still counted, where it has risen to.
    Collect();
    return;
  }
  GameObject& coin = GetGameObject();
  // Sharing the destination's parent puts both in one local space, so its local position can serve
  // as the tween's goal.
  coin.SetParent(destination->Parent(), true);
  Ref<Coin> self(this);
  DOLocalMove(coin, destination->LocalPosition(), kStageSeconds).OnComplete([self] {
    if (self) self->Collect();
  });
}

void Coin::Collect() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  // The delay leaves the hidden coin's effect time to play out.
  GetScene().Destroy(&GetGameObject(), kRemoveDelay);
  float& coins = GameManager::PlayerData().Coins();
  coins += 1.0f;
  if (UIManager* ui = GameManager::UI()) ui->RefreshCoins(coins);
  onCountedEvent.Invoke();
}

}  // namespace ink::game
