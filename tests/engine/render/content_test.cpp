// Render components and resources as content writes them, loaded through the content library:
// one material instance per path, shared by every renderer that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_components.hpp"
#include "render_content_folder.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

class RenderContentTest : public test::RenderContentFolder {
 protected:
  // The files are written before UseContent is called. Content refers to them by path without the
  // extension, so "Materials/Hat" means Materials/Hat.json.
  void SetUp() override {
    Write("Materials/Hat.json",
          R"({"shader": "Lit", "colors": {"_Color": [1, 0, 0], "_ColorDim": [0.5, 0, 0]}})");
    Write("Meshes/Cube.json", R"({"primitive": "Cube"})");
    Write("Scenes/Test.json", R"({"objects": [
      {"name": "A", "components": [{"type": "MeshFilter", "mesh": "Meshes/Cube"},
                                    {"type": "MeshRenderer", "sharedMaterial": "Materials/Hat"}]},
      {"name": "B", "components": [{"type": "MeshFilter", "mesh": "Meshes/Cube"},
                                    {"type": "MeshRenderer", "sharedMaterial": "Materials/Hat"}]},
      {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": 0,
                                       "cullingMask": ["Default"]}]},
      {"name": "Fx", "components": [{"type": "ParticleSystem", "startLifetime": [0.5, 1],
                                      "bursts": [{"time": 0.1, "count": 3}], "playOnAwake": false}]}
    ]})");
    UseContent();
  }
};

TEST_F(RenderContentTest, RenderersNamingOneMaterialPathShareOneInstance) {
  engine.LoadSceneNow("Test");
  Scene& scene = engine.ActiveScene();
  auto* a = scene.Find("A")->GetComponent<MeshRenderer>();
  auto* b = scene.Find("B")->GetComponent<MeshRenderer>();
  // Must hold first: two null pointers would compare equal below, and the colour lookup reads
  // through this one.
  ASSERT_TRUE(a->sharedMaterial);
  EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
  // The file gives three numbers, and the missing alpha becomes 1.
  EXPECT_EQ(a->sharedMaterial->GetColor("_ColorDim"), Color(0.5f, 0, 0, 1));
  // Compares pointers: the mesh file yields the shared built-in cube itself, not a copy with equal
  // contents.
  EXPECT_EQ(scene.Find("A")->GetComponent<MeshFilter>()->mesh, BuiltinMesh("Cube"));

  const auto* camera = scene.Find("Eye")->GetComponent<Camera>();
  EXPECT_EQ(camera->fieldOfView, 40);
  // The 0 in the scene file stands for Sky, and the layer name "Default" becomes layer 0 in the
  // mask.
  EXPECT_EQ(camera->clearFlags, CameraClear::Sky);
  EXPECT_EQ(camera->cullingMask, LayerMask::Of(0));
  const auto* fx = scene.Find("Fx")->GetComponent<ParticleSystem>();
  // A two-number array is read as a range, first the minimum, then the maximum.
  EXPECT_EQ(fx->startLifetime.min, 0.5f);
  EXPECT_EQ(fx->startLifetime.max, 1.0f);
  // Stops the test on an empty list, which the next line would index.
  ASSERT_EQ(fx->bursts.size(), 1u);
  EXPECT_EQ(fx->bursts[0].count, 3);
  EXPECT_FALSE(fx->IsPlaying());

  // A copy of a renderer shares the material too, until it asks for its own.
  GameObject* copy = scene.Instantiate(*scene.Find("A"));
  auto* c = copy->GetComponent<MeshRenderer>();
  // Sharing is checked before material() is called, because that call is what gives the renderer a
  // material of its own.
  EXPECT_EQ(c->sharedMaterial, a->sharedMaterial);
  EXPECT_NE(c->material(), a->sharedMaterial.get());
}

}  // namespace
}  // namespace ink
