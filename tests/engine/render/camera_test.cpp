/*
 * Checks how a camera maps between world and screen under both projections, then how the main
 * camera is looked up. The fixture builds an engine and one moved, tilted camera anew for each
 * parameterised test, and the parameter picks the projection. Points are sent to the screen and
 * back, and the result is held against the start or against the object's own axes. The lookup test
 * stands apart: it drives one engine through a chain of tag, enable, destroy and scene changes,
 * where each expectation builds on the state left by the steps before.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"

namespace ink {
namespace {

// Cameras work in a headless run without any GL: only the engine's screen size matters.
class CameraTest : public ::testing::TestWithParam<bool> {
 protected:
  // The camera stands off the origin and is turned about two axes, so a mapping that ignored
  // position or rotation could not pass.
  CameraTest() {
    GameObject* object = engine.ResetScene("Test").CreateObject("Camera");
    object->SetPosition({1, 2, -10});
    object->SetLocalEulerAngles({10, 20, 0});
    camera = object->AddComponent<Camera>();
    camera->orthographic = GetParam();
  }
  Engine engine;
  Camera* camera;
};

TEST_P(CameraTest, WorldToScreenAndBackRoundTrips) {
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 5), glm::vec3(-2, 4, 20)}) {
    const glm::vec3 screen = camera->WorldToScreenPoint(p);
    // Both sides are divided by ten, which shrinks the difference tenfold before it is compared.
    EXPECT_TRUE(Approximately(camera->ScreenToWorldPoint(screen) / 10.0f, p / 10.0f)) << p.x;
    // The ray through the screen point passes through the world point.
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // With a unit direction this dot product is the distance along the ray to the point nearest p,
    // so what is left below is the sideways miss.
    const float along = glm::dot(p - ray.origin, ray.direction);
    EXPECT_LT(glm::distance(ray.GetPoint(along), p), 1e-3f) << p.x;
  }
}

TEST_P(CameraTest, ScreenCentreLooksAlongForwardAndTopLeftIsTheOrigin) {
  const GameObject& object = camera->GetGameObject();
  // Half of the 540 x 960 screen the engine starts with.
  const Ray centre = camera->ScreenPointToRay({270, 480});
  EXPECT_TRUE(Approximately(centre.direction, object.Forward()));
  const glm::vec3 ahead = object.Position() + object.Forward() * 7.0f;
  const glm::vec3 screen = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(screen.x, 270, 1e-2f);
  EXPECT_NEAR(screen.y, 480, 1e-2f);
  // The z of a screen point is the distance along the camera's forward axis, here the 7 units
  // stepped ahead.
  EXPECT_NEAR(screen.z, 7, 1e-4f);
  // Up in the world is up on screen (smaller y), right is right (larger x).
  const glm::vec3 above = camera->WorldToScreenPoint(ahead + object.Up());
  const glm::vec3 right = camera->WorldToScreenPoint(ahead + object.Right());
  EXPECT_LT(above.y, screen.y);
  EXPECT_GT(right.x, screen.x);
}

TEST_P(CameraTest, AspectFollowsTheEngineScreen) {
  EXPECT_NEAR(camera->Aspect(), 540.0f / 960.0f, 1e-6f);
  // No frame runs in between, so the new ratio, 1000 / 500 = 2, must be there on the next call.
  engine.SetScreenSize(1000, 500);
  EXPECT_NEAR(camera->Aspect(), 2.0f, 1e-6f);
  const glm::vec3 corner = camera->WorldToScreenPoint(camera->ScreenToWorldPoint({1000, 0, 5}));
  EXPECT_NEAR(corner.x, 1000, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, CameraTest, ::testing::Bool());

}  // namespace
}  // namespace ink

namespace ink {
namespace {

TEST(CameraMain, IsTheEnabledCameraTaggedMainCamera) {
  Engine engine;
  Scene& scene = engine.ResetScene("Test");
  scene.CreateObject("Drawing")->AddComponent<Camera>();
  GameObject* main = scene.CreateObject("Main");
  auto* camera = main->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine), nullptr);
  main->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(engine), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  // The answer follows the camera that was found: shown again, untagged, destroyed, or a new scene.
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::Main(engine), camera);
  main->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(engine), nullptr);
  main->SetTag("MainCamera");
  GameObject* spare = scene.CreateObject("Spare");
  auto* spareCamera = spare->AddComponent<Camera>();
  spare->SetTag("MainCamera");
  // Two enabled cameras carry the tag now, and the one found earlier stays the answer until its
  // object is destroyed.
  EXPECT_EQ(Camera::Main(engine), camera);
  engine.DestroyNow(main);
  EXPECT_EQ(Camera::Main(engine), spareCamera);
  Scene& next = engine.ResetScene("Next");
  GameObject* nextMain = next.CreateObject("Main");
  auto* nextCamera = nextMain->AddComponent<Camera>();
  nextMain->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(engine), nextCamera);
}

}  // namespace
}  // namespace ink
