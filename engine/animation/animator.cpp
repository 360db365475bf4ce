/*
 * Advances a controller's state machine and applies its pose to scene objects. EnsureController
 * builds the state on demand, so parameters can be set before the first frame, and Bind turns bone
 * and clip names into index-aligned lists; a change of controller clears bound_ so that this is
 * done again. Animate then keeps a fixed order: evaluate, write the pose, fire events, run IK on
 * the pose just written. Events and IK hooks run code that may remove the controller midway, so
 * the later steps check their state again.
 */
#include "engine/animation/animator.hpp"

#include <unordered_map>

#include "engine/animation/animator_system.hpp"
#include "engine/animation/two_bone_ik.hpp"
#include "engine/core/content_provider.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace ink {

namespace {

// Content writes an event's argument as text; the operation says what it takes.
OperationArg EventArgument(const ClipEvent& event, OperationArgKind kind) {
  if (!event.argument) return {};
  const std::string& text = *event.argument;
  try {
    switch (kind) {
      case OperationArgKind::Float:
        return std::stof(text);
      case OperationArgKind::Int:
        // Parsing stops at the first character that doesn't fit, so "2.7" gives 2 without an
        // error; only text with no leading number, or one out of range, throws.
        return std::stoi(text);
      case OperationArgKind::Bool:
        return text == "true" || text == "1";
      default:
        return text;
    }
  } catch (const std::exception&) {
    return text;  // the registry names the mismatch
  }
}

}  // namespace

Animator::~Animator() {
  if (system_) system_->Unregister(*this);
}

void Animator::Awake() {
  EnsureController();
}

void Animator::OnEnable() {
  // A non-null system_ stands for being registered, which prevents a second registration. An
  // object outside a scene has no system to join and is skipped.
  if (!system_ && GetGameObject().GetScene())
    GetGameObject().GetScene()->GetSystem<AnimatorSystem>().Register(*this);
}

void Animator::OnDisable() {
  if (system_) system_->Unregister(*this);
}

void Animator::OnDestroy() {
  if (system_) system_->Unregister(*this);
}

void Animator::WarnOnce(const std::string& key, const std::string& text) {
  // All warnings share one set of keys. The parameter setters use the bare name, so a wrong
  // SetFloat("x") also silences a later wrong SetBool("x").
  if (!warned_.insert(key).second) return;
  GetEngine().GetLog().Warning("Animator on '{}': {}", GetGameObject().Name(), text);
}

void Animator::SetController(std::shared_ptr<const ControllerAsset> asset) {
  asset_ = std::move(asset);
  state_.reset();
  bound_ = false;
  // Counts as a load attempt, so passing null leaves the animator without a controller instead of
  // falling back to the path.
  loadTried_ = true;
  EnsureController();
}

// Cheap to call before every parameter change: once state_ exists it does nothing, and a failed
// load isn't tried again because loadTried_ is set before the attempt.
void Animator::EnsureController() {
  if (!asset_ && !loadTried_ && !controller.empty()) {
    loadTried_ = true;
    if (!GetEngine().HasContent()) {
      WarnOnce("controller", "controller \"" + controller + "\": the engine has no content");
      return;
    }
    try {
      // The cast is unchecked, so the typeid passed to LoadResource and the cast's type must stay
      // the same.
      asset_ = std::static_pointer_cast<const ControllerAsset>(
          GetEngine().Content().LoadResource(typeid(ControllerAsset), controller));
    } catch (const ContentError& e) {
      WarnOnce("controller", std::string("controller \"") + controller + "\": " + e.what());
    }
  }
  if (!asset_ || state_) return;
  std::vector<float> durations;
  for (const std::string& name : asset_->clips) {
    // One duration per asset clip, in the asset's order; a clip the model lacks keeps 0. With
    // duplicate names the last one wins, as in Bind, so the duration belongs to the clip that is
    // sampled.
    float duration = 0.0f;
    if (model)
      for (const AnimationClip& clip : model->data.clips)
        if (clip.name == name) duration = clip.duration;
    durations.push_back(duration);
  }
  state_ = std::make_unique<ControllerState>(asset_, std::move(durations));
  bound_ = false;
}

void Animator::Bind() {
  bound_ = true;
  bones_.clear();
  clips_.clear();
  masks_.clear();
  if (!model) {
    WarnOnce("model", "no model: the controller runs but poses nothing");
    return;
  }
  // First object of each name in hierarchy order (the model's nodes, under this object).
  std::unordered_map<std::string, GameObject*> byName;
  GetGameObject().ForEachInHierarchy([&](GameObject& o) { byName.try_emplace(o.Name(), &o); });
  const Skeleton& skeleton = model->skeleton;
  for (const std::string& name : skeleton.names) {
    auto it = byName.find(name);
    // A bone with no matching object still gets a null entry, because bones_ and pose_ are read
    // with the same skeleton index.
    bones_.emplace_back(it == byName.end() ? nullptr : it->second);
  }
  for (const std::string& name : asset_->clips) {
    const AnimationClip* found = nullptr;
    for (const AnimationClip& clip : model->data.clips)
      if (clip.name == name) found = &clip;
    if (!found) WarnOnce("clip " + name, "the model has no clip \"" + name + "\"");
    // Null is stored for a missing clip too, so that later clips keep their index in the asset's
    // list.
    clips_.push_back(found);
  }
  for (const ControllerLayer& layer : asset_->layers)
    masks_.push_back(LayerMaskWeights(layer, skeleton));
  pose_.assign(skeleton.bindPose.begin(), skeleton.bindPose.end());
}

void Animator::RemoveController() {
  asset_.reset();
  state_.reset();
  controller.clear();
  // Together with the cleared path this stops the next setter's EnsureController from loading the
  // controller again.
  loadTried_ = true;
  bound_ = false;
}

void Animator::RemoveAvatar() {
  // Animate returns early on this flag, so the states stop advancing as well, though parameters
  // can still be set and read. No method here clears it.
  avatarRemoved_ = true;
  avatar.bones.fill(std::string());
}

void Animator::SetFloat(std::string_view name, float value) {
  EnsureController();
  // Without a controller the call is dropped silently; the warning is only for a name that an
  // existing controller doesn't know.
  if (state_ && !state_->SetFloat(name, value))
    WarnOnce(std::string(name), "no float parameter \"" + std::string(name) + "\"");
}

void Animator::SetFloat(std::string_view name, float target, float dampTime, float dt) {
  EnsureController();
  if (state_ && !state_->SetFloat(name, target, dampTime, dt))
    WarnOnce(std::string(name), "no float parameter \"" + std::string(name) + "\"");
}

float Animator::GetFloat(std::string_view name) const {
  // A const getter can't trigger the load, so it returns 0 until something else has created the
  // state.
  return state_ ? state_->GetFloat(name) : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  EnsureController();
  if (state_ && !state_->SetBool(name, value))
    WarnOnce(std::string(name), "no bool parameter \"" + std::string(name) + "\"");
}

bool Animator::GetBool(std::string_view name) const {
  return state_ && state_->GetBool(name);
}

void Animator::SetTrigger(std::string_view name) {
  EnsureController();
  if (state_ && !state_->SetTrigger(name))
    WarnOnce(std::string(name), "no trigger \"" + std::string(name) + "\"");
}

void Animator::ResetTrigger(std::string_view name) {
  EnsureController();
  if (state_ && !state_->ResetTrigger(name))
    WarnOnce(std::string(name), "no trigger \"" + std::string(name) + "\"");
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  EnsureController();
  // The key holds the state name but not the layer, so the same unknown name on another layer
  // isn't reported again.
  if (state_ && !state_->Play(state, layer, normalizedTime))
    WarnOnce("state " + std::string(state),
             "no state \"" + std::string(state) + "\" on layer " + std::to_string(layer));
}

std::string Animator::CurrentStateName(int layer) const {
  // Testing state_ also covers asset_, since the state is built from the asset and both are
  // dropped together.
  if (!state_ || layer < 0 || layer >= static_cast<int>(asset_->layers.size())) return {};
  const int s = state_->CurrentState(layer);
  const auto& states = asset_->layers[static_cast<size_t>(layer)].states;
  return s >= 0 && s < static_cast<int>(states.size()) ? states[static_cast<size_t>(s)].name
                                                       : std::string();
}

float Animator::NormalizedTime(int layer) const {
  if (!state_ || layer < 0 || layer >= static_cast<int>(asset_->layers.size())) return 0.0f;
  return state_->NormalizedTime(layer);
}

bool Animator::IsInTransition(int layer) const {
  if (!state_ || layer < 0 || layer >= static_cast<int>(asset_->layers.size())) return false;
  return state_->NextState(layer) >= 0;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
  goals_[static_cast<size_t>(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
  goals_[static_cast<size_t>(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // SolveHand takes 0 as off and uses the weight as a blend factor, so 1.4 is stored as 1 and -0.2
  // as 0.
  goals_[static_cast<size_t>(goal)].positionWeight = glm::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[static_cast<size_t>(goal)].rotationWeight = glm::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKHintPosition(AvatarIKGoal goal, const glm::vec3& position) {
  goals_[static_cast<size_t>(goal)].hint = position;
}

GameObject* Animator::GetBoneTransform(HumanBone role) {
  const std::string& name = avatar.Bone(role);
  if (avatarRemoved_ || name.empty()) return nullptr;
  if (!bound_) Bind();
  if (model) {
    // A bone of the skeleton is answered from the bound list, even when that entry is null. The
    // search below serves names outside the skeleton, or an animator without a model.
    const int bone = model->skeleton.FindBone(name);
    if (bone != kNoBone && bone < static_cast<int>(bones_.size()))
      return bones_[static_cast<size_t>(bone)].Get();
  }
  GameObject* found = nullptr;
  GetGameObject().ForEachInHierarchy([&](GameObject& o) {
    if (!found && o.Name() == name) found = &o;
  });
  return found;
}

void Animator::Animate(float dt) {
  EnsureController();
  if (!state_ || avatarRemoved_) return;
  if (!bound_) Bind();
  // Speed scales time for the whole controller: a dt of 0.02 at speed 0.5 advances it by 0.01 s.
  // Use output only before FireEvents, as an operation there may drop state_.
  const ControllerOutput& output = state_->Evaluate(dt * speed);
  if (model) {
    PoseFromController(output, clips_, model->skeleton, masks_, scratch_, pose_);
    WritePose();
  }
  FireEvents();
  RunIK();
}

void Animator::WritePose() {
  for (size_t b = 0; b < bones_.size(); ++b) {
    GameObject* bone = bones_[b].Get();
    if (!bone) continue;
    const BoneTransform& t = pose_[b];
    bone->SetLocalTransform(t.translation, t.rotation, t.scale);
  }
}

void Animator::FireEvents() {
  if (!state_ || state_->Output().events.empty()) return;
  const ComponentRegistry& registry = GetEngine().Registry();
  // Copies: an operation may add components or events may outlive a removed controller.
  const std::vector<FiredEvent> fired = state_->Output().events;
  const std::shared_ptr<const ControllerAsset> asset = asset_;
  for (const FiredEvent& f : fired) {
    const ClipEvent& event = asset->events[static_cast<size_t>(f.event)];
    // Fetched anew for each event, so a component added by one event's operation can receive the
    // next event of the same frame. The shared pointers keep removed components alive during the
    // loop.
    const std::vector<std::shared_ptr<Component>> components = GetGameObject().Components();
    bool handled = false;
    for (const auto& c : components) {
      const ComponentRegistry::Operation* op = registry.FindOperation(c->Type(), event.operation);
      if (!op) continue;
      handled = true;
      // The argument is converted per component, because two classes may register the same
      // operation name with different argument kinds.
      registry.Invoke(*c, event.operation, EventArgument(event, op->arg));
    }
    if (!handled)
      WarnOnce(
          "operation " + event.operation,
          "clip event \"" + event.operation + "\": no component of the object has that operation");
  }
}

void Animator::RunIK() {
  // asset_ can be null here even though Animate checked the state, because a clip event may just
  // have removed the controller.
  if (ikLayers.empty() || !asset_) return;
  bool any = false;
  for (int layer : ikLayers) {
    if (layer < 0 || layer >= static_cast<int>(asset_->layers.size())) continue;
    any = true;
    // A copy, as a hook may add or remove components; its storage is kept for the next frame.
    std::vector<std::shared_ptr<Component>> components = std::move(hookScratch_);
    components.assign(GetGameObject().Components().begin(), GetGameObject().Components().end());
    for (const auto& c : components) c->OnAnimatorIK(layer);
    // Clearing drops the references but keeps the storage, so components removed later aren't kept
    // alive by the scratch list.
    components.clear();
    hookScratch_ = std::move(components);
    // RemoveController also resets asset_, which the next pass of the loop would read.
    if (!state_) return;  // a hook removed the controller
  }
  // The hands are solved once, after the hooks of all layers: with ikLayers {0, 1} a goal set for
  // layer 1 replaces one set for layer 0. The flag is tested again because a hook may call
  // RemoveAvatar.
  if (!any || avatarRemoved_) return;
  SolveHand(AvatarIKGoal::LeftHand);
  SolveHand(AvatarIKGoal::RightHand);
}

void Animator::SolveHand(AvatarIKGoal which) {
  const IKGoal& goal = goals_[static_cast<size_t>(which)];
  if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) return;
  const bool left = which == AvatarIKGoal::LeftHand;
  GameObject* upper = GetBoneTransform(left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm);
  GameObject* middle = GetBoneTransform(left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm);
  GameObject* end = GetBoneTransform(left ? HumanBone::LeftHand : HumanBone::RightHand);
  if (!upper || !middle || !end) {
    WarnOnce(left ? "ik left" : "ik right", "the avatar's arm bones for hand IK are missing");
    return;
  }
  // Solved in world space; setting world rotations parent first gives each bone its local one.
  TwoBoneIkInput in;
  // All positions and rotations are read before any is written, since turning the upper bone moves
  // the ones below it.
  in.upper = upper->Position();
  in.middle = middle->Position();
  in.end = end->Position();
  in.upperRotation = upper->Rotation();
  in.middleRotation = middle->Rotation();
  in.endRotation = end->Rotation();
  in.target = goal.position;
  in.bendHint = goal.hint.value_or(in.upper);
  in.weight = goal.positionWeight;
  const TwoBoneIkResult out = SolveTwoBoneIk(in);
  upper->SetRotation(out.upperRotation);
  middle->SetRotation(out.middleRotation);
  // The rotation weight blends from the solved hand rotation to the goal's: 0 keeps the solver's
  // result, 0.5 is halfway, 1 is the goal exactly. It works even when the position weight is 0.
  end->SetRotation(glm::slerp(out.endRotation, goal.rotation, goal.rotationWeight));
}

}  // namespace ink
