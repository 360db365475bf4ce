// The search routine of the player: once per frame it walks on, stops for a wave, turns
// toward the nearest enemy in reach, aims and calls for the throw; in every state it reveals
// the waves ahead and pulls the coins in reach.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/physics.hpp"
#include "src/coins/coin.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/player/hand.hpp"
#include "src/player/player_control.hpp"

namespace ink::game {

namespace {

// Waves nearer than this are shown as the character approaches.
constexpr float kWaveRevealDistance = 45.0f;
// Turning speed: the share of the remaining turn made per second of frame time.
constexpr float kTurnRate = 5.0f;
// Directions shorter than this have no heading (an enemy on the holder or straight above).
constexpr float kMinDirection = 1e-5f;

// Colliders in reach, nearest enemy first. A collider without an enemy has no distance and
// comes before every enemy; equal distances keep the query's order.
std::vector<Collider*> OrderByDistance(const std::vector<Collider*>& colliders,
                                       const glm::vec3& from) {
  std::vector<std::pair<std::optional<float>, Collider*>> keyed;
  keyed.reserve(colliders.size());
  for (Collider* c : colliders) {
    std::optional<float> key;
    if (const auto* enemy = c->GetComponent<FollowPlayer>()) key = enemy->DistaceFromGun(from);
    keyed.emplace_back(key, c);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider*> ordered;
  ordered.reserve(keyed.size());
  for (const auto& entry : keyed) ordered.push_back(entry.second);
  return ordered;
}

}  // namespace

Routine PlayerControl::SearchForEnemy() {
  for (;;) {
    SearchPass();
    co_await NextFrame{};
  }
}

void PlayerControl::SearchPass() {
  switch (state) {
    case State::SEARCH: {
      const auto inReach =
          PhysicsWorld::Of(GetEngine())
              .OverlapSphere(GetGameObject().Position(), shootingRadius, enemylayer);
      if (inReach.empty())
        Move();
      else if (waveFound_)
        IdleInAttackMod();
      // Enemies of a wave not yet activated: walk on past them (or stay at a wave front).
      if (agent) agent->SetDestination(targetPosition);
      break;
    }
    case State::ATTACK:
      AttackPass(PhysicsWorld::Of(GetEngine())
                     .OverlapSphere(GetGameObject().Position(), shootingRadius, enemylayer));
      break;
    case State::DEATH:
    case State::FREEZE:
      break;
  }
  RevealWaves();
  PullCoins();
}

void PlayerControl::AttackPass(const std::vector<Collider*>& inReach) {
  if (inReach.empty()) {
    state = State::SEARCH;
    Move();
    return;
  }
  const std::vector<Collider*> ordered = OrderByDistance(inReach, GetGameObject().Position());
  const GameObject& chosen = ordered.front()->GetGameObject();
  glm::vec3 direction{0.0f};
  const bool hasDirection = TurnToward(chosen, direction);

  const bool holding = HolderChildCount() >= 1;
  const bool throwing = hand && hand->throwing;
  if (!holding || throwing) return;  // only turn: no weapon, or a throw under way

  // With the enemy on the holder there is no direction to throw in: the last one is kept
  // rather than a zero or undefined one.
  if (hasDirection) hitDirection = direction;
  if (agent) agent->isStopped = true;
  aimTimeElapsed += Time().deltaTime;
  if (aimTimeElapsed >= aimeDelay) Attack();
}

bool PlayerControl::TurnToward(const GameObject& enemy, glm::vec3& direction) {
  const GameObject* holder = weaponHolder.Get();
  const glm::vec3 from = holder ? holder->Position() : GetGameObject().Position();
  const glm::vec3 toEnemy = enemy.Position() - from;
  const float length = glm::length(toEnemy);
  if (!(length > kMinDirection) || !std::isfinite(length)) return false;
  direction = toEnemy / length;
  // The vertical part is dropped without normalising again.
  const glm::vec3 heading{direction.x, 0.0f, direction.z};
  if (glm::length(heading) > kMinDirection) {
    GameObject& self = GetGameObject();
    const float factor = std::clamp(Time().deltaTime * kTurnRate, 0.0f, 1.0f);
    self.SetRotation(Nlerp(self.Rotation(), LookRotation(heading, {0.0f, 1.0f, 0.0f}), factor));
  }
  return true;
}

void PlayerControl::RevealWaves() {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) return;
  const glm::vec3 here = GetGameObject().Position();
  for (const Ref<Wave>& wave : manager->waves) {
    Wave* w = wave.Get();
    if (!w || w->waveVisible()) continue;
    if (glm::distance(here, w->GetGameObject().Position()) < kWaveRevealDistance) w->ShowWave();
  }
}

void PlayerControl::PullCoins() {
  GameObject& self = GetGameObject();
  for (Collider* c :
       PhysicsWorld::Of(GetEngine()).OverlapSphere(self.Position(), shootingRadius, coinLayer)) {
    if (auto* coin = c->GetComponent<Coin>()) coin->Pull(&self, coinFinalTarget.Get());
  }
}

}  // namespace ink::game
