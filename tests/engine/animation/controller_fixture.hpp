#pragma once
// Controllers written inline for the tests, parsed through the real reader.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/controller_state.hpp"

namespace ink::test {

inline std::shared_ptr<const ControllerAsset> ParseOrFail(const std::string& json) {
  ControllerLoadResult r = ParseController(json, "Test.json");
  EXPECT_TRUE(r.asset.has_value()) << r.error;
  if (!r.asset) return std::make_shared<ControllerAsset>();
  return std::make_shared<const ControllerAsset>(std::move(*r.asset));
}

// Durations in seconds for the named clips of an asset, 1 s for any other.
inline std::vector<float> Durations(const ControllerAsset& asset,
                                    std::initializer_list<std::pair<const char*, float>> known) {
  std::vector<float> d(asset.clips.size(), 1.0f);
  for (const auto& [name, seconds] : known) {
    const int clip = asset.FindClip(name);
    EXPECT_GE(clip, 0) << name;
    if (clip >= 0) d[static_cast<size_t>(clip)] = seconds;
  }
  return d;
}

inline const char* StateName(const ControllerState& c, int layer = 0) {
  const int s = c.CurrentState(layer);
  return s < 0 ? ""
               : c.Asset()
                     .layers[static_cast<size_t>(layer)]
                     .states[static_cast<size_t>(s)]
                     .name.c_str();
}

}  // namespace ink::test
