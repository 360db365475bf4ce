#pragma once
// A headless engine with one object to tween, and a journal of what ran in which frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_system.hpp"

namespace ink::test {

class TweenFixture : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* box = engine.ActiveScene().CreateObject("Box");
  std::vector<std::string> journal;

  long long FrameNumber() const { return const_cast<Engine&>(engine).Time().frameCount; }
  // Writes "name@frame".
  std::function<void()> Note(std::string name) {
    return [this, name] { journal.push_back(name + "@" + std::to_string(FrameNumber())); };
  }
  TweenSystem& Tweens() { return engine.GetSystem<TweenSystem>(); }
  float X() const { return box->Position().x; }
};

}  // namespace ink::test
