/*
 * Gets the social service from GameServices and either reports app activation at once, when it
 * already runs, or starts it and reports activation from the completion callback.
 */
#include "src/analytics/fb_analytics.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "src/analytics/services.hpp"
#include "src/analytics/single_instance.hpp"

namespace ink::game {

void FBAnalytics::Awake() {
  if (!ClaimSingleInstance(*this, Instance)) return;
}

void FBAnalytics::Init() {
  auto& services = GetEngine().GetSystem<GameServices>();
  SocialService& social = services.Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The service keeps callbacks that may run after this component is destroyed, so each tests the
  // Ref before calling in.
  Ref<FBAnalytics> self(this);
  social.Initialize(
      services.settings,
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool shown) {
        if (self) self->OnHideGame(shown);
      });
}

void FBAnalytics::InitCallback() {
  SocialService& social = GetEngine().GetSystem<GameServices>().Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    log::Info("social network failed to start");
  }
}

void FBAnalytics::OnHideGame(bool /*isGameShown*/) {}

}  // namespace ink::game
