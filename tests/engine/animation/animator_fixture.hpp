#pragma once
// An engine with the animation, render and physics components, a content folder holding the
// small skinned model of gltf_fixture.hpp as Models/Rig.gltf, and a helper that writes
// controllers next to it. The rig's clip "Nod" turns the spine about x over one second.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/animation/animation_components.hpp"
#include "engine/animation/animator.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_components.hpp"
#include "gltf_fixture.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {

class AnimatedContent : public ::testing::Test {
 protected:
  AnimatedContent() {
    std::filesystem::create_directories(folder.Path() / "Models");
    std::filesystem::create_directories(folder.Path() / "Animators");
    std::filesystem::create_directories(folder.Path() / "Scenes");
    WriteGltf(BuildGltf(), folder.Path() / "Models", "Rig", GltfForm::SeparateBin);
    RegisterRenderComponents(engine.Registry());
    RegisterPhysicsComponents(engine.Registry());
    RegisterAnimationComponents(engine.Registry());
    auto library = std::make_unique<ContentLibrary>(folder.Path(), engine);
    library->AddResourceLoader<Material>(LoadMaterialResource);
    library->AddResourceLoader<Mesh>(LoadMeshResource);
    AddAnimationLoaders(*library);
    content = library.get();
    engine.SetContent(std::move(library));
    engine.ResetScene("Test");
  }

  void WriteFile(const std::string& relative, const std::string& text) {
    std::ofstream(folder.Path() / relative) << text;
  }
  // A copy of the rig in the active scene, its animator playing Animators/<controller>.
  Animator& AddRig(const std::string& controller, const std::string& json) {
    WriteFile("Animators/" + controller + ".json", json);
    GameObject* rig = engine.ActiveScene().Instantiate(*content->LoadPrefab("Models/Rig"));
    auto* animator = rig->GetComponent<Animator>();
    EXPECT_NE(animator, nullptr) << "a model with clips carries an animator";
    animator->controller = "Animators/" + controller;
    return *animator;
  }

  TempFolder folder;
  Engine engine;
  ContentLibrary* content = nullptr;
};

}  // namespace ink::test
