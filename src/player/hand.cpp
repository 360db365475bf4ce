#include "src/player/hand.hpp"

#include "engine/animation/animator.hpp"

namespace ink::game {

void Hand::VisitFields(FieldVisitor& v) {
  // Listed so that the trace names it; content cannot add listeners.
  v("onThrowCompleteEvent", onThrowCompleteEvent);
  v("animator", animator);
}

void Hand::Throw() {
  throwing = true;
  if (Animator* controller = animator.Get()) controller->SetTrigger("Kick");
}

void Hand::OnThrowComplete() {
  onThrowCompleteEvent.Invoke();
  throwing = false;
}

}  // namespace ink::game
