/*
 * Turns level starts, completions and failures into progression events and hands them to the
 * analytics service in GameServices, which the kept instance starts on waking.
 */
#include "src/analytics/ga.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/platform/platform.hpp"
#include "src/analytics/services.hpp"
#include "src/analytics/single_instance.hpp"

namespace ink::game {

void GA::Awake() {
  if (!ClaimSingleInstance(*this, Instance)) return;
  Init();
}

void GA::Init() {
  auto& services = GetEngine().GetSystem<GameServices>();
  services.Analytics().Initialize(services.settings);
}

void GA::OnStageStart(int stageId) {
  Send("start", stageId, std::nullopt);
}

void GA::OnStageComple(int stageId) {
  Send("complete", stageId, 100);
}

void GA::OnStageFail(int stageId) {
  Send("fail", stageId, 0);
}

// A score of nullopt leaves the field out of the event, whereas a failure sends a real 0. Stage 7
// is sent as "00007".
void GA::Send(const char* status, int stageId, std::optional<int> score) {
  ProgressionEvent event{status, {platform::AppVersion(), FormatNumber(stageId, "00000")}, score};
  GetEngine().GetSystem<GameServices>().Analytics().SendProgression(event);
}

}  // namespace ink::game
