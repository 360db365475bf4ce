#pragma once
// A fixture with an engine, an empty scene and an open headless Graphics device (SDL's
// off-screen driver, Mesa's software GL), at a small frame size to keep the tests quick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gl_leak_scope.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitives.hpp"

namespace ink::testing {

class HeadlessGraphics : public ::testing::Test {
 protected:
  static constexpr int kWidth = 90;
  static constexpr int kHeight = 160;

  void SetUp() override {
    BeginGlLeakScope();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(graphics().Open({.headless = true, .width = kWidth, .height = kHeight}, &error))
        << error;
    scene = &engine.ResetScene("Test");
  }

  void TearDown() override {
    graphics().Close();
    EndGlLeakScope();
  }

  Graphics& graphics() { return engine.GetSystem<Graphics>(); }

  // A camera at `position` looking along +z with a solid background.
  Camera* AddCamera(glm::vec3 position, Color background = {0, 0, 1, 1}) {
    GameObject* object = scene->CreateObject("Camera");
    object->SetPosition(position);
    auto* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = background;
    return camera;
  }

  // A unit cube drawn unlit in one colour (so the pixel colour is exactly the material's).
  GameObject* AddCube(glm::vec3 position, Color color, int layer = 0) {
    GameObject* object = scene->CreateObject("Cube");
    object->SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<MeshFilter>()->mesh = BuiltinMesh("Cube");
    auto material = std::make_shared<Material>("Flat");
    material->shader = MaterialShader::Unlit;
    material->SetColor("_Color", color);
    object->AddComponent<MeshRenderer>()->sharedMaterial = material;
    return object;
  }

  Engine engine;
  Scene* scene = nullptr;
};

inline ::testing::AssertionResult ColorNear(glm::vec4 actual, Color expected,
                                            float tolerance = 0.02f) {
  const glm::vec4 e = expected.ToVec4();
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - e[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "pixel (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
             << e.x << ", " << e.y << ", " << e.z << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace ink::testing
