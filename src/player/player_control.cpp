#include "src/player/player_control.hpp"

#include <string_view>

#include "engine/canvas/canvas_group.hpp"
#include "engine/canvas/graphic.hpp"
#include "engine/canvas/slider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "src/enemies/follow_player.hpp"
#include "src/enemies/wave.hpp"
#include "src/game/game_manager.hpp"
#include "src/weapon/weapon_builder.hpp"

namespace ink::game {

namespace {

// The first object named `name` below `root`, depth first.
GameObject* FindDescendant(const GameObject& root, std::string_view name) {
  for (const auto& child : root.Children()) {
    if (child->Name() == name) return child.get();
    if (GameObject* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void PlayerControl::VisitFields(FieldVisitor& v) {
  v("weaponBuilder", weaponBuilder);
  v("weaponThrowFoce", weaponThrowFoce, Range{0, 1e5});
  v("target", target);
  v("shootingRadius", shootingRadius, Range{0, 1e4});
  v("fov1", fov1);
  v("comboTxt", comboTxt);
  v("zoneClearedImg", zoneClearedImg);
  v("progressSlider", progressSlider);
  v("pointsTxt", pointsTxt);
  v("hat", hat);
}

void PlayerControl::Awake() {
  hitId_ = 0;
  FindModelHat();
  if (fov1) fov1->SetActive(false);
  agent = GetComponent<NavMeshAgent>();
}

void PlayerControl::Init() {
  if (WeaponBuilder* builder = weaponBuilder.Get()) builder->InitWeaponBuilder();
  agent = GetComponent<NavMeshAgent>();
  if (agent) agent->isStopped = false;
}

void PlayerControl::SetTarget(GameObject* newTarget) {
  target = newTarget;
  agent = GetComponent<NavMeshAgent>();
  if (agent) agent->isStopped = true;
  if (!target) return;
  targetPosition = target->Position();
  if (agent) agent->SetDestination(targetPosition);
}

void PlayerControl::FindModelHat() {
  // The hat is a node of the character's model. Content can only name objects it writes
  // itself, not the ones a model instance creates, so the scene leaves the field empty and
  // the model's "Hat" is looked up here.
  if (hat) return;
  if (GameObject* node = FindDescendant(GetGameObject(), "Hat"))
    hat = node->GetComponent<MeshRenderer>();
}

void PlayerControl::SetHatColor(const Color& color, const Color& shaded) {
  FindModelHat();
  if (!hat) return;
  Material* own = hat->material();
  own->SetColor("_Color", color);
  own->SetColor("_ColorDim", shaded);
}

void PlayerControl::RegisterWavesCallbacks(const std::vector<Ref<Wave>>& waves) {
  Ref<PlayerControl> self(this);
  for (const Ref<Wave>& wave : waves) {
    if (!wave) continue;
    wave->onWaveActivateEvent.AddListener([self] {
      if (self) self->OnWaveActivated();
    });
    wave->onWaveCompleteEvent.AddListener([self] {
      if (self) self->OnWaveComplete();
    });
    wave->onEnemyKilledEvent.AddListener([self](int comboCount, FollowPlayer* enemy) {
      if (self) self->OnEnemyKilled(comboCount, enemy);
    });
  }
}

void PlayerControl::FaceCamera() {
  // The turn is made on the model, the transform of the animation controller `anim`, which this
  // controller does not drive yet: nothing turns here.
}

void PlayerControl::EnableFov1(bool enable) {
  if (fov1) fov1->SetActive(enable);
}

}  // namespace ink::game
