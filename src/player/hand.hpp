#pragma once
// The relay between the throw animation and the player controller, on the character's model:
// Throw starts the throw clip, and the clip's release frame calls OnThrowComplete.

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"

namespace ink {
class Animator;
}  // namespace ink

namespace ink::game {

class Hand : public Component {
 public:
  Event<> onThrowCompleteEvent;  // listeners come from code only
  Ref<Animator> animator;        // plays the throw on its trigger "Kick"
  bool throwing = false;         // from Throw until the release frame has been reported

  void VisitFields(FieldVisitor& v) override;

  void Throw();
  // Called by the throw clip's event at its release frame.
  void OnThrowComplete();
};

}  // namespace ink::game
