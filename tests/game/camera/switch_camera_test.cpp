// Moving the main camera between the rig's locations.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "src/camera/racer_camera.hpp"

namespace ink::game {
namespace {

using CameraType = RacerCamera::CameraType;

// Sets up a rig whose camera is sent to stored locations by SwitchCamera, with a counter for
// finished moves. Two locations share the type MOVE, so a test can tell that the first one is
// taken, and none has the type END. The tests start a switch, run frames if it glides, then
// compare the camera's local placement, the transition flag and the number of calls.
struct Rig {
  Engine engine;
  GameObject* rigObject = engine.ActiveScene().CreateObject("Rig");
  RacerCamera* rig = rigObject->AddComponent<RacerCamera>();
  GameObject* camera = engine.ActiveScene().CreateObject("Main Camera", rigObject);
  int calls = 0;
  Rig() {
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    rig->cameraLocations = {{CameraType::LAUNCH, {0, 5, -9}, {20, 0, 0}},
                            {CameraType::MOVE, {0, 9, -9}, {40, 0, 0}},
                            {CameraType::MOVE, {7, 7, 7}, {0, 0, 0}}};
  }
  // The callback keeps a pointer to this fixture, so the fixture has to outlive any glide that was
  // given it.
  std::function<void()> Count() {
    return [this] { ++calls; };
  }
};

TEST(SwitchCamera, WithoutTweenOrDurationTheCameraJumpsAndTheCallbackRunsAtOnce) {
  // Either condition alone skips the glide: a zero duration with tweening on, or tweening off with
  // a duration of 2 s.
  for (auto [tween, duration] : {std::pair{true, 0.0f}, std::pair{false, 2.0f}}) {
    Rig r;
    r.rig->SwitchCamera(CameraType::LAUNCH, tween, duration, r.Count());
    EXPECT_EQ(r.camera->LocalPosition(), glm::vec3(0, 5, -9));
    EXPECT_LT(Angle(r.camera->LocalRotation(), EulerToQuat({20, 0, 0})), 0.01f);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.rig->transition);
  }
}

TEST(SwitchCamera, AGlideReachesTheFirstLocationOfItsTypeAtPhysicsPace) {
  Rig r;
  r.rig->targetOffset = {0, 2, 0};
  r.rig->SwitchCamera(CameraType::MOVE, true, 0.5f, r.Count());
  EXPECT_TRUE(r.rig->transition);
  // The camera starts at local zero and one step covers 0.02 / 0.5 = 0.04 of the way, so y is 9 x
  // 0.04 = 0.36 before any frame has run.
  EXPECT_NEAR(r.camera->LocalPosition().y, 9.0f * 0.04f, 1e-4f);  // first 0.02 s step, at once
  r.engine.RunFrames(29);  // 0.483 s: 24 physics steps in all
  EXPECT_EQ(r.calls, 0);
  // The glide needs 0.5 / 0.02 = 25 steps. These frames bring the time to 31/60 = 0.517 s, just
  // past the last one.
  r.engine.RunFrames(2);
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.rig->transition);
  // The comparison is exact: the glide must end on the location itself, and on the first MOVE
  // entry rather than (7, 7, 7).
  EXPECT_EQ(r.camera->LocalPosition(), glm::vec3(0, 9, -9));
  EXPECT_EQ(r.rig->offset, glm::vec3(0, 2, 0));
}

TEST(SwitchCamera, ATypeWithoutALocationDoesNothing) {
  Rig r;
  r.camera->SetLocalPosition({1, 2, 3});
  // The callback is not run either, so a caller cannot count on it to continue when the type has
  // no location.
  r.rig->SwitchCamera(CameraType::END, false, 0, r.Count());
  r.engine.RunFrames(5);
  EXPECT_EQ(r.camera->LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(r.calls, 0);
}

TEST(SwitchCamera, ANegativeDurationPlacesAtOnceAndBrokenValuesKeepTheCamerasOwnWithAWarning) {
  Rig r;
  r.rig->SwitchCamera(CameraType::LAUNCH, true, -1.0f, r.Count());
  EXPECT_EQ(r.camera->LocalPosition(), glm::vec3(0, 5, -9));
  EXPECT_EQ(r.calls, 1);

  LogCapture capture(r.engine.GetLog());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One angle that is not a number spoils the whole rotation, but the position is still good and
  // must be applied.
  r.rig->cameraLocations = {{CameraType::END, {1, 2, 3}, {nan, 0, 0}}};
  const glm::quat before = r.camera->LocalRotation();
  for (bool tween : {false, true}) {
    r.rig->SwitchCamera(CameraType::END, tween, 0.2f, r.Count());
    r.engine.RunFrames(20);
    EXPECT_EQ(r.camera->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_LT(Angle(r.camera->LocalRotation(), before), 0.01f);
    EXPECT_FALSE(glm::any(glm::isnan(r.camera->LocalRotation())));
  }
  // One call comes from the LAUNCH switch and one from each round of the loop. The warning comes
  // once per switch, not once per step of the glide.
  EXPECT_EQ(r.calls, 3);
  EXPECT_EQ(capture.Count("the END camera location's angles are not numbers"), 2);
}

TEST(SwitchCamera, TwoGlidesStartedOneAfterTheOtherBothRunAndBothCallBack) {
  Rig r;
  r.rig->SwitchCamera(CameraType::LAUNCH, true, 0.2f, r.Count());
  // The second switch does not cancel the first. Both glides move the same camera while they
  // overlap, and 30 frames (0.5 s) outlast the two.
  r.rig->SwitchCamera(CameraType::MOVE, true, 0.4f, r.Count());
  r.engine.RunFrames(30);
  EXPECT_EQ(r.calls, 2);
  EXPECT_EQ(r.camera->LocalPosition(), glm::vec3(0, 9, -9));  // the longer one ends last
}

}  // namespace
}  // namespace ink::game
