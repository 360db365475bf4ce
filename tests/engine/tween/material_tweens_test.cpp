/*
 * Tweens material colours through a renderer and through a material directly, and checks who sees
 * the change. The renderer route must leave a shared material untouched for other users, and the
 * direct route must not outlive its material.
 */
#include "engine/tween/material_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tween_fixture.hpp"

namespace ink {
namespace {

using MaterialTweens = test::TweenFixture;

TEST_F(MaterialTweens, RendererColourFadeChangesOnlyItsOwnMaterial) {
  auto shared = std::make_shared<Material>("Skin");
  shared->SetColor("_Color", Color(1, 1, 1, 1));
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->sharedMaterial = shared;
  GameObject* twin = engine.ActiveScene().CreateObject("Twin");
  auto* twinRenderer = twin->AddComponent<MeshRenderer>();
  twinRenderer->sharedMaterial = shared;

  const Color death(0.2f, 0.2f, 0.2f, 1.0f);
  DOColor(*renderer, death, 3.0f).OnComplete(Note("dead"));
  // Frame 90 is halfway through the 3 s fade. The check asks for a value strictly between the
  // ends, so it does not depend on the easing curve.
  engine.RunFrames(90);
  const Color mid = renderer->material()->GetColor("_Color");
  EXPECT_GT(mid.r, death.r);
  EXPECT_LT(mid.r, 1.0f);
  engine.RunFrames(90);
  EXPECT_EQ(renderer->material()->GetColor("_Color"), death);
  EXPECT_EQ(twinRenderer->sharedMaterial->GetColor("_Color"), Color(1, 1, 1, 1));
  EXPECT_EQ(journal, std::vector<std::string>{"dead@180"});
}

TEST_F(MaterialTweens, MaterialFadeKeepsTheColourAndEndsWithTheMaterial) {
  auto material = std::make_shared<Material>("Glass");
  material->SetColor("_BaseColor", Color(0.5f, 0.6f, 0.7f, 1.0f));
  // No property is named, yet the material's colour sits under _BaseColor and not _Color. Only the
  // alpha may change.
  DOFade(engine, material, 0.0f, 0.5f);
  engine.RunFrames(30);
  EXPECT_EQ(material->MainColor(), Color(0.5f, 0.6f, 0.7f, 0.0f));

  DOColor(engine, material, Color::Red(), 1.0f, "_ColorDim").OnUpdate(Note("update"));
  engine.Frame();
  // Gives up the test's own reference. A tween that kept the material alive would go on playing
  // and fail the count below.
  material.reset();
  journal.clear();
  engine.RunFrames(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Tweens().PlayingCount(), 0);
}

}  // namespace
}  // namespace ink
