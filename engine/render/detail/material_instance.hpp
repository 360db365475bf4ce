#pragma once
// The material() rule every renderer shares: the first call replaces the shared material with
// this renderer's own copy of it (named like the shared one), later calls return that copy.
#include <memory>

#include "engine/render/material.hpp"

namespace ink::render {

inline Material* OwnMaterial(std::shared_ptr<Material>& sharedMaterial, bool& ownsInstance) {
  if (!ownsInstance) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                    : std::make_shared<Material>("Default");
    ownsInstance = true;
  }
  return sharedMaterial.get();
}

}  // namespace ink::render
