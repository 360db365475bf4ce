#pragma once
// Wiring for the app and the content library: the Animator's content name, and the loaders of
// models (Models/<Name>.gltf, as resources and as templates) and controllers (JSON assets).

#include "engine/core/registry.hpp"

namespace ink {

class ContentLibrary;

// Registers Animator.
void RegisterAnimationComponents(ComponentRegistry& registry);
// Teaches `content` to load model files (.gltf) and controller assets.
void AddAnimationLoaders(ContentLibrary& content);

}  // namespace ink
