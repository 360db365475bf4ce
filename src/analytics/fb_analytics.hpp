#pragma once
// Connects the game to the social network: Init starts it, or reports app activation once it
// runs. Nothing in the game's own flow calls Init; the scene's events may. The first
// FBAnalytics of the run keeps itself across scene loads; later copies remove themselves.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace ink::game {

class FBAnalytics : public Component {
 public:
  static inline Ref<FBAnalytics> Instance;

  void Awake() override;

  void Init();
  // Called by the social network when its start-up has finished.
  void InitCallback();
  // Called by the social network when it hides or shows the game.
  void OnHideGame(bool isGameShown);
};

}  // namespace ink::game
