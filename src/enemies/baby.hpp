#pragma once
// A captive in a cage. Freeing it only marks it as following the player: it has no movement of
// its own.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class NavMeshAgent;
}  // namespace ink

namespace ink::game {

class BabyCage;

class Baby : public Component {
 public:
  Ref<NavMeshAgent> agent;

  void VisitFields(FieldVisitor& v) override;

  bool followingPlayer() const { return followingPlayer_; }
  BabyCage* babyCage() const { return babyCage_.Get(); }

  void FollowPlayer();
  void SetBabyCage(BabyCage* cage);

 private:
  bool followingPlayer_ = false;
  Ref<BabyCage> babyCage_;
};

}  // namespace ink::game
