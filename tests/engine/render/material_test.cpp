/*
 * Checks how a material resolves and reads its colours, and how a MeshRenderer shares or copies it
 * and reports its bounds. The Material cases work on the object alone, while the renderer cases
 * build an Engine and a scene first, since components hang on scene objects. No graphics device is
 * opened, so these cases also run where nothing can be drawn.
 */
#include <gtest/gtest.h>

#include "engine/content/json.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitives.hpp"

namespace ink {
namespace {

TEST(Material, NamedColoursAndTheMainColour) {
  Material m("Hat");
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_ColorDim"));
  // An unset colour reads as white, so only HasProperty tells an absent colour from one set to
  // white.
  EXPECT_EQ(m.GetColor("_ColorDim"), Color::White());
  m.SetColor("_Color", Color::Red());
  m.SetColor("_ColorDim", {0.5f, 0, 0, 1});
  EXPECT_TRUE(m.HasProperty("_ColorDim"));
  EXPECT_EQ(m.MainColor(), Color::Red());
  // A material that declares _BaseColor takes it as its main colour.
  m.SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(m.MainColor(), Color(0, 1, 0, 1));
}

TEST(Material, ReadsPropertiesAndNamesBadFields) {
  auto m = Material::Read(JsonValue(Json::parse(
      R"({"shader": "Unlit", "flatShading": true, "colors": {"_Color": [1, 0, 0], "_ColorDim": "#808080"}})")));
  EXPECT_EQ(m->shader, MaterialShader::Unlit);
  EXPECT_TRUE(m->flatShading);
  // The array has three numbers, yet the result equals the full red: the missing alpha is filled
  // in.
  EXPECT_EQ(m->GetColor("_Color"), Color::Red());
  // 0x80 is 128, so each channel is 128 / 255, about 0.502. The tolerance is below one byte step
  // (about 0.004), so a neighbouring value would fail.
  EXPECT_NEAR(m->GetColor("_ColorDim").g, 128.0f / 255.0f, 1e-3f);
  struct Case {
    const char* json;
    const char* mentions;
  };
  for (const Case& c :
       {Case{R"({"shader": "Toon"})", "shader"}, Case{R"({"colors": {"_Color": "red"}})", "_Color"},
        Case{R"({"colour": {}})", "colour"}}) {
    try {
      Material::Read(JsonValue(Json::parse(c.json)));
      // Reached only when the bad input was accepted; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(MeshRenderer, MaterialGivesThisRendererItsOwnCopyOnce) {
  Engine engine;
  Scene& scene = engine.ResetScene("Test");
  auto shared = std::make_shared<Material>("Skin");
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 2; ++i) {
    GameObject* object = scene.CreateObject("Enemy");
    object->AddComponent<MeshFilter>()->mesh = BuiltinMesh("Cube");
    renderers.push_back(object->AddComponent<MeshRenderer>());
    renderers.back()->sharedMaterial = shared;
  }
  Material* own = renderers[0]->material();
  EXPECT_NE(own, shared.get());
  // A second call must return the same copy, or changes made through the earlier pointer would be
  // lost.
  EXPECT_EQ(renderers[0]->material(), own);
  own->SetColor("_Color", Color::Red());
  EXPECT_EQ(shared->GetColor("_Color"), Color::White());
  EXPECT_EQ(renderers[1]->sharedMaterial, shared);
  // Changing the shared material reaches every renderer still using it.
  shared->SetColor("_BaseColor", {0, 0, 1, 1});
  EXPECT_EQ(renderers[1]->sharedMaterial->MainColor(), Color(0, 0, 1, 1));
}

TEST(MeshRenderer, BoundsFollowTheObject) {
  Engine engine;
  GameObject* object = engine.ResetScene("Test").CreateObject("Box");
  object->AddComponent<MeshFilter>()->mesh = BuiltinMesh("Cube");
  auto* renderer = object->AddComponent<MeshRenderer>();
  object->SetPosition({1, 2, 3});
  object->SetLocalScale({2, 4, 2});
  const Bounds b = renderer->GetBounds();
  // The cube's half size of 0.5 is multiplied by the scale: 0.5 * 2 = 1 in x and 0.5 * 4 = 2 in y.
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2, 1e-5f);
  // Turned 45 degrees about y, the box around it widens.
  object->SetLocalEulerAngles({0, 45, 0});
  // Both x and z have a half size of 1, so the turned box reaches cos 45 + sin 45 = 1.414 along x.
  EXPECT_NEAR(renderer->GetBounds().extents.x, std::sqrt(2.0f), 1e-4f);
}

}  // namespace
}  // namespace ink
