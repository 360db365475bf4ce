#pragma once
// A content folder of a test's own, read by an engine that knows the render components and the
// material and mesh resources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_components.hpp"
#include "support/temp_folder.hpp"

namespace ink::test {

class RenderContentFolder : public ::testing::Test {
 protected:
  // Gives the engine the folder; call after writing what the test's scenes need.
  void UseContent() {
    RegisterRenderComponents(engine.Registry());
    auto library = std::make_unique<ContentLibrary>(root, engine);
    library->AddResourceLoader<Material>(LoadMaterialResource);
    library->AddResourceLoader<Mesh>(LoadMeshResource);
    engine.SetContent(std::move(library));
  }
  // Writes a content file (its folder made as needed).
  void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }

  TempFolder folder;
  std::filesystem::path root = folder.Path();
  Engine engine;
};

}  // namespace ink::test
