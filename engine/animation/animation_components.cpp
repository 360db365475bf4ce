/*
 * Connects animation to the registry and the content library by mapping a type name and file
 * extensions to the code that builds the objects.
 */
#include "engine/animation/animation_components.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/model_asset.hpp"
#include "engine/content/content_library.hpp"

namespace ink {

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Add<Animator>("Animator");
}

void AddAnimationLoaders(ContentLibrary& content) {
  content.AddFileResourceLoader<ModelAsset>(".gltf", LoadModelResource);
  content.AddFileTemplateLoader(".gltf", LoadModelTemplate);
  content.AddFileResourceLoader<ControllerAsset>(
      ".json", [](const std::filesystem::path& file, const std::string&, ContentProvider&) {
        ControllerLoadResult result = LoadController(file);
        // LoadController reports failure through its result; the exception is what
        // Animator::EnsureController catches and turns into a warning.
        if (!result.asset) throw ContentError(result.error);
        return std::make_shared<ControllerAsset>(std::move(*result.asset));
      });
}

}  // namespace ink
