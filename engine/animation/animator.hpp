#pragma once
// The Animator: plays a controller asset on the bones of its object's hierarchy. Each frame the
// animation system evaluates the controller, samples and blends the clips into arrays and
// writes every bone's local transform once; then it calls the named operation of each clip event
// crossed, OnAnimatorIK(layer) on the object's components for each layer with IK on, and last
// solves the hand goals set through SetIKPosition/SetIKRotation.
//
// Content: { "type": "Animator", "controller": "Animators/Player", "speed": 1,
//            "avatar": { "rightHand": "HandR", ... }, "ikLayers": [0] }
// A model's top object already carries one with the model's clips ("model"); content sets its
// controller. Bones are found by name among the object's descendants, once, at the first
// evaluation (or after SetController).
//
// Clip events go to every component of the object whose class has an operation of that name
// (registered with ComponentRegistry::Operation), in component order, like a message sent to
// the object; when none has it, one warning per operation name and animator.

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/avatar.hpp"
#include "engine/animation/controller_pose.hpp"
#include "engine/animation/controller_state.hpp"
#include "engine/animation/model_asset.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace ink {

class AnimatorSystem;
class GameObject;

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

class Animator final : public Component {
 public:
  // Content path of the controller asset ("Animators/Player"); empty for none.
  std::string controller;
  // The model whose clips the controller names (content: a model path, "Models/Player").
  std::shared_ptr<const ModelAsset> model;
  Avatar avatar;
  float speed = 1.0f;
  // Layers whose IK pass runs (OnAnimatorIK and the hand goals).
  std::vector<int> ikLayers = {0};

  ~Animator() override;

  // Plays `asset` from its default states (instead of the `controller` path).
  void SetController(std::shared_ptr<const ControllerAsset> asset);
  bool HasController() const { return state_ != nullptr; }
  // From now on the animator drives nothing; the bones keep their last pose (physics may move
  // them). Parameters and states read as empty.
  void RemoveController();
  // The skeleton is no longer driven and the IK goals have no bones; the controller is kept.
  void RemoveAvatar();

  // Parameters; setting an unknown one logs a warning once per name.
  void SetFloat(std::string_view name, float value);
  // Moves towards `target` with critically damped smoothing over `dampTime` seconds.
  void SetFloat(std::string_view name, float target, float dampTime, float dt);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Starts a state at once at a normalised time (0 = its start), without a cross-fade.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);

  // The state a layer plays (empty without a controller) and its normalised time.
  std::string CurrentStateName(int layer = 0) const;
  float NormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // Hand goals in world space, kept until changed; weights 0..1 (0 by default: no IK).
  void SetIKPosition(AvatarIKGoal goal, const glm::vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  // A world point the elbow bends towards; without one the arm keeps its current bend.
  void SetIKHintPosition(AvatarIKGoal goal, const glm::vec3& position);
  // The bone an avatar role names, nullptr when missing or without an avatar.
  GameObject* GetBoneTransform(HumanBone role);

  // One frame of the animation pass (the animation system's call).
  void Animate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override {
    v("controller", controller);
    v("model", model);
    v("avatar", avatar);
    v("speed", speed);
    v("ikLayers", ikLayers);
  }

 private:
  struct IKGoal {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    std::optional<glm::vec3> hint{};
  };

  // Loads the controller named by `controller` when none is set yet.
  void EnsureController();
  // Finds the skeleton's bones among the descendants and matches the asset's clips.
  void Bind();
  void WritePose();
  void FireEvents();
  void RunIK();
  void SolveHand(AvatarIKGoal which);
  void WarnOnce(const std::string& key, const std::string& text);

  std::shared_ptr<const ControllerAsset> asset_;
  std::unique_ptr<ControllerState> state_;
  bool bound_ = false;
  bool avatarRemoved_ = false;
  bool loadTried_ = false;
  std::vector<Ref<GameObject>> bones_;  // one per skeleton bone
  std::vector<const AnimationClip*> clips_;
  std::vector<std::vector<float>> masks_;
  std::vector<BoneTransform> pose_;
  ControllerPoseScratch scratch_;
  std::array<IKGoal, 2> goals_{};
  std::vector<std::shared_ptr<Component>> hookScratch_;  // the components the IK hooks go to
  std::set<std::string, std::less<>> warned_;
  AnimatorSystem* system_ = nullptr;
  friend class AnimatorSystem;
};

}  // namespace ink
