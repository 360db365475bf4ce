#pragma once
// The service components keep their first instance for the whole run: it survives scene loads,
// and every later copy (the next load of the scene that holds it) removes itself.

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace ink::game {

// Makes `self` the kept instance, or removes it when one exists already. True when kept.
template <class T>
bool ClaimSingleInstance(T& self, Ref<T>& instance) {
  if (instance) {
    // The warning's wording is the one the game has always logged for a duplicate.
    self.GetEngine().GetLog().Warning("There is already an instance of GameManager.");
    self.GetEngine().Destroy(&self.GetGameObject());
    return false;
  }
  self.GetEngine().DontDestroyOnLoad(&self.GetGameObject());
  instance = &self;
  return true;
}

}  // namespace ink::game
