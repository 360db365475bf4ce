#pragma once
// The player character: receives the level's goal and hat colours while the level loads,
// listens to the level's waves, and starts walking when play starts.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"

namespace ink {
class Animator;
class Collider;
class MeshRenderer;
class NavMeshAgent;
class Slider;
class Text;
class UIImage;
}  // namespace ink

namespace ink::game {

class FollowPlayer;
class Wave;
class WeaponBuilder;

class PlayerControl : public Component {
 public:
  enum class State { SEARCH = 0, ATTACK = 1, DEATH = 2, FREEZE = 3 };
  INK_NESTED_ENUM_NAMES(State, "SEARCH", "ATTACK", "DEATH", "FREEZE")

  Ref<WeaponBuilder> weaponBuilder;  // the drawing of weapons, started by Init
  float weaponThrowFoce = 50.0f;
  Ref<GameObject> target;
  State state = State::SEARCH;
  Ref<NavMeshAgent> agent;
  float shootingRadius = 5.0f;
  Ref<GameObject> fov1;
  Ref<Text> comboTxt;  // its object also carries the canvas group that shows or hides it
  Ref<UIImage> zoneClearedImg;
  int totalEnemiesKilled = 0;
  Ref<Slider> progressSlider;
  Ref<Text> pointsTxt;
  int totalPoints = 0;
  Ref<MeshRenderer> hat;  // left empty: the model's "Hat" node is found at Awake
  glm::vec3 targetPosition{0.0f};
  float aimeDelay = 0.5f;
  float aimTimeElapsed = 0.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  int hitId() const { return hitId_; }
  bool waveFound() const { return waveFound_; }

  // Starts the player when play starts: the character walks toward its goal.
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

 private:
  void FindModelHat();
  void OnWaveActivated();
  void OnWaveComplete();
  void OnEnemyKilled(int comboCount, FollowPlayer* enemy);

  int hitId_ = 0;
  bool waveFound_ = false;

  // --- The end of a level: the character's trigger contacts (player_contacts.cpp) ---
 public:
  RoutineHandle enemySearchCor;  // the search routine, stopped when the level ends
  Ref<Animator> anim;            // the character's model; left empty: the first animator found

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
