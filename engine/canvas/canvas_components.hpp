#pragma once
// The canvas component names content uses.

#include "engine/core/registry.hpp"

namespace ink {

// Registers Canvas, RectTransform, Text, Image (class UIImage), Slider, CanvasGroup, Button.
void RegisterCanvasComponents(ComponentRegistry& registry);

}  // namespace ink
