#pragma once
// The player character: walks over the navigation mesh toward the level's goal, stops for a
// wave in reach, holds the weapon the player has drawn, aims at the nearest enemy and throws.
// One frame routine, the search, decides every frame; the weapon and throw listeners and the
// wave listeners change its state between two passes.
//
// Sources: player_control.cpp (set-up, walking and poses), player_search.cpp (the search
// routine and aiming), player_throw.cpp (readying and launching weapons), and the kill
// bookkeeping and contacts.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/prefab.hpp"
#include "engine/math/color.hpp"

namespace ink {
class Animator;
class Collider;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
class Slider;
class Text;
class UIImage;
}  // namespace ink

namespace ink::game {

class FollowPlayer;
class Hand;
class Slot;
class Wave;
class WeaponBuilder;

class PlayerControl : public Component {
 public:
  enum class State { SEARCH = 0, ATTACK = 1, DEATH = 2, FREEZE = 3 };
  INK_NESTED_ENUM_NAMES(State, "SEARCH", "ATTACK", "DEATH", "FREEZE")

  // Poses of the animator's float "State".
  static constexpr float kPoseStand = 0.0f;
  static constexpr float kPoseHold = 1.0f;
  static constexpr float kPoseRun = 2.0f;

  Ref<Animator> anim;  // the model's controller; its object is the visible model
  LayerMask enemylayer;
  LayerMask coinLayer;
  bool gunActvated = false;
  Ref<WeaponBuilder> weaponBuilder;  // the drawing of weapons, started by Init
  float weaponThrowFoce = 50.0f;
  float throwAngle = 0.0f;
  glm::vec3 currentTargetVelocity{0.0f};
  Ref<GameObject> weaponHolder;  // left empty: the model's "WeaponHolder" node is found at Awake
  Ref<Hand> hand;
  Ref<ParticleSystem> smokeFx;
  int turn = 0;  // launches so far
  Ref<GameObject> target;
  std::vector<Ref<Slot>> slots;
  bool holdWeapon = false;
  State state = State::SEARCH;
  Ref<NavMeshAgent> agent;
  RoutineHandle enemySearchCor;
  RoutineHandle searchCor;
  glm::vec3 fovOffset{0.0f};
  float shootingRadius = 5.0f;
  PrefabRef fractureTemplate;
  Ref<GameObject> fov1;
  Ref<Text> comboTxt;  // its object also carries the canvas group that shows or hides it
  Ref<UIImage> zoneClearedImg;
  int totalEnemiesKilled = 0;
  Ref<Slider> progressSlider;
  Ref<GameObject> coinFinalTarget;
  Ref<Text> pointsTxt;
  int totalPoints = 0;
  Ref<MeshRenderer> hat;  // left empty: the model's "Hat" node is found at Awake
  PrefabRef prefractureTemplate;
  Ref<GameObject> camTracker;
  Ref<GameObject> weapon;  // the latest readied weapon
  Ref<GameObject> tree;
  Ref<GameObject> searchingWeapon;
  glm::vec3 targetPosition{0.0f};
  float aimeDelay = 0.5f;
  float aimTimeElapsed = 0.0f;
  glm::vec3 hitDirection{0.0f};
  glm::vec3 waveFrontPosition{0.0f};
  // How high the model is lifted at the goal, in its parent's space. The default suits a goal
  // with a winner's stand; a scene whose model already stands on the ground at the goal sets 0.
  float goalModelHeight = 3.76f;
  // Raised for content (sounds, vibration); the game itself does not listen.
  Event<> onWeaponThrownEvent;  // the held weapon has left the hand
  Event<> onDeathEvent;         // a leaping enemy has reached the player

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  int hitId() const { return hitId_; }
  bool waveFound() const { return waveFound_; }

  // Starts the player when play starts: listeners, the builder, the search routine, walking.
  // Not guarded: every call adds its listeners and a search routine again.
  void Init();
  // The level's goal: handed to the agent as destination, the agent stopped until Init.
  void SetTarget(GameObject* target);
  // Colours the hat's own material ("_Color", then "_ColorDim").
  void SetHatColor(const Color& color, const Color& shaded);
  // Subscribes to every wave's activation, completion and kill events, in array order.
  void RegisterWavesCallbacks(const std::vector<Ref<Wave>>& waves);
  // Turns the character's model toward the camera (the level is won).
  void FaceCamera();
  void EnableFov1(bool enable);
  // The progress bar: kills over the level's enemy count.
  void UpdateProgress();

  // Called by the search routine. Walks on toward the goal.
  void Move();
  // Stops and stands ready to fight.
  void IdleInAttackMod();
  // Starts a throw.
  void Attack();

 private:
  void FindModelParts();
  void SetPose(float pose);
  int HolderChildCount() const;

  // The search routine: one pass per frame.
  Routine SearchForEnemy();
  void SearchPass();
  void AttackPass(const std::vector<Collider*>& inReach);
  // Turns toward `enemy`; returns the unit direction from the holder to it, or nothing when
  // the enemy stands on the holder.
  bool TurnToward(const GameObject& enemy, glm::vec3& direction);
  void RevealWaves();
  void PullCoins();

  // Readying and launching weapons.
  void OnWeaponReady(GameObject* readied);
  void OnThrowComplete();
  void LaunchCopy(GameObject& held, float angle);
  void Launch(GameObject& body, const glm::vec3& velocity);
  void AutoDestroyWeapon(GameObject& thrown);
  void FadeComboLabel();
  void ReleasePiecesHolder();

  void OnWaveActivated();
  void OnWaveComplete();
  void OnEnemyKilled(int comboCount, FollowPlayer* enemy);

  int hitId_ = 0;
  bool waveFound_ = false;
  Ref<GameObject> piecesHolder_;  // of the latest readied weapon

  // --- The end of a level: the character's trigger contacts (player_contacts.cpp) ---
 public:
  // Reaching the goal wins; a leaping enemy kills; a walking one only ends the drawing.
  void OnTriggerEnter(Collider& other) override;

 private:
  // The character has died: 2 s later the enemies go and the level is lost.
  Routine DisableEnemies();
  Animator* PoseAnimator();
  RoutineHandle disableEnemiesCor_;
  // --- end of the contacts block ---
};

}  // namespace ink::game
