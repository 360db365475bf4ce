/*
 * Links a cage and its captives in both directions and switches it between locked and open;
 * opening keeps the list of captives.
 */
#include "src/enemies/baby_cage.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/particle_system.hpp"
#include "src/enemies/baby.hpp"

namespace ink::game {

void BabyCage::VisitFields(FieldVisitor& v) {
  v("ps", ps);
  v("gate", gate);
}

void BabyCage::Init() {
  locked_ = true;
  // Cleared first, so a repeated Init does not list a captive twice.
  babies_.clear();
  for (Baby* baby : GetGameObject().GetComponentsInChildren<Baby>()) {
    baby->SetBabyCage(this);
    babies_.emplace_back(baby);
  }
}

void BabyCage::Open() {
  if (ps) ps->Stop();
  if (gate) gate->SetActive(false);
  locked_ = false;
  GetEngine().GetLog().Info("cage opened: {}", GetGameObject().Name());
}

}  // namespace ink::game
