// A small lit scene: ground, a two-tone cube, a smooth sphere, a character-sized capsule with its
// blob shadow, a stroke line and a burst of particles under a sky gradient. The picture is also
// written to the build folder (render_lit_scene.png) for a look by eye.
#include "engine/math/math.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "headless_graphics.hpp"

namespace ink::testing {
namespace {

class LitSceneTest : public HeadlessGraphics {
 protected:
  GameObject* AddLit(const char* mesh, glm::vec3 position, std::shared_ptr<Material> material) {
    GameObject* object = scene->CreateObject(mesh);
    object->SetPosition(position);
    object->AddComponent<MeshFilter>()->mesh = BuiltinMesh(mesh);
    object->AddComponent<MeshRenderer>()->sharedMaterial = std::move(material);
    return object;
  }
  static std::shared_ptr<Material> Colored(Color main, const char* property = "_Color") {
    auto m = std::make_shared<Material>();
    m->SetColor(property, main);
    return m;
  }
};

TEST_F(LitSceneTest, FacesTowardsTheLightAreBrighterAndTheShadeColourFillsTheRest) {
  ASSERT_TRUE(graphics().Open({.headless = true, .width = 270, .height = 480}));
  GameObject* eye = scene->CreateObject("Camera");
  eye->SetPosition({0, 3.5f, -7});
  eye->SetLocalEulerAngles({20, 0, 0});
  auto* camera = eye->AddComponent<Camera>();
  camera->clearFlags = CameraClear::Sky;
  GameObject* sun = scene->CreateObject("Sun");
  sun->SetLocalEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->intensity = 0.9f;

  AddLit("Plane", {0, 0, 2}, Colored({0.45f, 0.75f, 0.4f, 1}, "_BaseColor"));
  auto twoTone = Colored({0.95f, 0.3f, 0.2f, 1});
  twoTone->SetColor("_ColorDim", {0.35f, 0.05f, 0.2f, 1});
  GameObject* cube = AddLit("Cube", {-1.6f, 0.5f, 0}, twoTone);
  cube->SetLocalEulerAngles({0, 30, 0});
  AddLit("Sphere", {0.2f, 0.6f, 0.5f}, Colored({0.3f, 0.5f, 0.95f, 1}))
      ->SetLocalScale(glm::vec3(1.2f));
  GameObject* body = AddLit("Capsule", {1.8f, 1.0f, -0.5f}, Colored({1, 0.85f, 0.3f, 1}));
  auto faceted = Colored({0.8f, 0.8f, 0.85f, 1});
  faceted->flatShading = true;
  AddLit("Cylinder", {-0.3f, 0.4f, 2.6f}, faceted)->SetLocalScale({1.2f, 0.4f, 1.2f});
  GameObject* shadow = scene->CreateObject("Shadow", body);
  shadow->SetLocalPosition({0, -1.0f, 0});
  shadow->AddComponent<BlobShadow>()->radius = 0.7f;

  auto* line = scene->CreateObject("Stroke")->AddComponent<LineRenderer>();
  line->SetPositions({{-2.5f, 2.2f, 1}, {-1.0f, 2.8f, 1}, {0.5f, 2.3f, 1}, {2.0f, 2.9f, 1}});
  line->startWidth = 0.12f;
  line->endWidth = 0.25f;
  line->startColor = {0.1f, 0.1f, 0.1f, 1};
  line->endColor = {0.5f, 0.1f, 0.6f, 1};

  GameObject* fx = scene->CreateObject("Sparks");
  fx->SetPosition({0.2f, 1.6f, 0.5f});
  fx->SetLocalEulerAngles({-90, 0, 0});
  auto* sparks = fx->AddComponent<ParticleSystem>();
  sparks->looping = false;
  sparks->rateOverTime = 0;
  sparks->bursts = {{0, 40}};
  sparks->startSpeed = {1.0f, 2.5f};
  sparks->startSize = {0.08f, 0.16f};
  sparks->randomColors = {{1, 0.9f, 0.2f, 1}, {1, 0.5f, 0.1f, 1}, {1, 1, 1, 1}};
  sparks->gravityModifier = 0.3f;

  engine.RunFrames(12);
  const Image frame = graphics().ReadFrame();
  const std::string path = std::string(INKFORGE_BINARY_DIR) + "/render_lit_scene.png";
  EXPECT_TRUE(frame.WritePng(path));

  // The cube's top faces the light: brighter than its shaded side, which leans to the shade.
  const glm::vec3 top = camera->WorldToScreenPoint(cube->TransformPoint({0, 0.5f, 0}));
  const glm::vec3 side = camera->WorldToScreenPoint(cube->TransformPoint({0.5f, 0, 0}));
  const glm::vec4 topColor = frame.Pixel(int(top.x), int(top.y));
  const glm::vec4 sideColor = frame.Pixel(int(side.x), int(side.y));
  EXPECT_GT(topColor.x + topColor.y + topColor.z, sideColor.x + sideColor.y + sideColor.z);
  EXPECT_GT(sideColor.z, sideColor.y) << "the shade colour is purple-red";
  // The sky (above the horizon, a fifth of the way down) is lighter lower down.
  EXPECT_GT(frame.Pixel(2, frame.height / 7).x, frame.Pixel(2, 2).x + 0.05f);
  // Under the capsule the blob shadow darkens the ground.
  const glm::vec3 foot = camera->WorldToScreenPoint({1.8f, 0.0f, -1.05f});
  const glm::vec3 open = camera->WorldToScreenPoint({1.8f, 0.0f, -1.6f});
  EXPECT_LT(frame.Pixel(int(foot.x), int(foot.y)).y, frame.Pixel(int(open.x), int(open.y)).y);
}

}  // namespace
}  // namespace ink::testing
