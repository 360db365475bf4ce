// The rig following the player's body after the frame's work, the hand-over to another body, and
// an object circling a target.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "src/camera/racer_camera.hpp"
#include "src/camera/rotate_around_it.hpp"

namespace ink::game {
namespace {

// Sets up a camera rig for tests that move or turn a body, run frames and read where the rig or
// its child camera ends up. The rig and the body start at the origin as separate root objects,
// with the camera 5 above and 8 behind the rig. A test first switches on the follow, rotate,
// lookAt or revolve it needs. The engine is declared first because the initialisers below it
// create their objects in its scene.
struct Rig {
  Engine engine;
  GameObject* rigObject = engine.ActiveScene().CreateObject("Rig");
  RacerCamera* rig = rigObject->AddComponent<RacerCamera>();
  GameObject* camera = engine.ActiveScene().CreateObject("Main Camera", rigObject);
  GameObject* body = engine.ActiveScene().CreateObject("Body");
  Rig() {
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->SetLocalPosition({0, 5, -8});
    rig->playerBody = body;
  }
};

TEST(FollowBody, TheRigCatchesUpWithAWalkingBodySmoothlyAndStaysBehindNoFurtherThanASmoothTime) {
  Rig r;
  r.rig->follow = true;
  r.rig->cameraSmoothTime = 0.05f;
  const float speed = 3.0f;  // units a second along z
  float previousGap = 0.0f;
  for (int frame = 1; frame <= 120; ++frame) {
    // The body moves before the frame runs, so the gap is measured against the position the rig
    // has just followed.
    r.body->SetPosition({0, 0, speed * frame / 60.0f});
    r.engine.Frame();
    const float gap = r.body->Position().z - r.rigObject->Position().z;
    EXPECT_GE(gap, -1e-4f) << "frame " << frame;  // never overshoots a steady walk
    // The gap grows from zero at first. Half a second is ten smoothing times, enough for it to
    // settle, and from then on it may not drift between frames.
    if (frame > 30) {
      EXPECT_NEAR(gap, previousGap, 1e-3f) << "frame " << frame;
    }
    previousGap = gap;
  }
  // A critically damped follow settles about speed x smoothing time behind (a frame's step less).
  EXPECT_GT(previousGap, speed * (0.05f - 1.0f / 60.0f));
  // With these numbers the gap must end between 3 x (0.05 - 1/60) = 0.1 and 3 x 0.05 = 0.15 units.
  EXPECT_LT(previousGap, speed * 0.05f);
}

TEST(FollowBody, WithoutABodyOrWithItsSwitchesOffTheRigStaysWhereItIs) {
  Rig r;
  r.body->SetPosition({4, 0, 9});
  r.body->SetRotation(EulerToQuat({0, 90, 0}));
  r.rig->follow = r.rig->rotate = r.rig->lookAt = true;
  // The body object still stands displaced and turned, so a rig that went on using it would
  // visibly move. With all three switches on, a null body has to be tolerated.
  r.rig->playerBody = nullptr;
  const glm::quat cameraTurn = r.camera->Rotation();
  r.engine.RunFrames(10);
  EXPECT_EQ(r.rigObject->Position(), glm::vec3(0));
  EXPECT_EQ(r.rigObject->Rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(r.camera->Rotation(), cameraTurn);
}

TEST(FollowBody, RotationLocksDropTheirQuaternionComponentAndTheRigStaysAUnitRotation) {
  struct Case {
    const char* name;
    bool lockX, lockY, lockZ;
    glm::vec3 bodyEuler;
    float expectedAngle;  // the rig's turn in degrees once settled
  };
  // A quarter turn about y is w = 0.707, y = 0.707. Dropping y leaves only w, which normalises to
  // no turn at all. A half turn has w near 0 and y = 1, so dropping y leaves almost no length to
  // normalise, and the rig must still hold a valid rotation.
  const Case cases[] = {
      {"no lock follows a turn about y", false, false, false, {0, 90, 0}, 90},
      {"y lock does not follow a turn about y", false, true, false, {0, 90, 0}, 0},
      {"y lock still follows a tilt about x", false, true, false, {30, 0, 0}, 30},
      {"x and z locks leave a turn about y", true, false, true, {0, 90, 0}, 90},
      {"y lock, half turn: nothing left to take", false, true, false, {0, 180, 0}, 0},
  };
  for (const Case& c : cases) {
    Rig r;
    r.rig->rotate = true;
    r.rig->lockXRotation = c.lockX;
    r.rig->lockYRotation = c.lockY;
    r.rig->lockZRotation = c.lockZ;
    r.body->SetRotation(EulerToQuat(c.bodyEuler));
    // The first frame is checked apart from the settled state, because a lock must keep the
    // rotation at unit length on the way too.
    r.engine.Frame();
    const glm::quat first = r.rigObject->Rotation();
    EXPECT_NEAR(glm::length(first), 1.0f, 1e-5f) << c.name;
    if (c.lockY) {
      EXPECT_NEAR(first.y, 0.0f, 1e-6f) << c.name;
    }
    r.engine.RunFrames(120);
    const glm::quat settled = r.rigObject->Rotation();
    EXPECT_NEAR(glm::length(settled), 1.0f, 1e-5f) << c.name;
    // The angle is the whole turn whatever its axis, so one number serves both the tilt about x
    // and the turn about y.
    EXPECT_NEAR(glm::degrees(glm::angle(settled)), c.expectedAngle, 0.5f) << c.name;
  }
}

TEST(FollowBody, TheRotationFollowTakesAFixedShareEachFrameWhateverTheFrameTime) {
  // Both frame times must give 90 x 0.12 = 10.8 degrees. A share scaled by the frame time would
  // fail at one of them, so the turn per second depends on the frame rate.
  for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
    Rig r;
    r.rig->rotate = true;
    r.body->SetRotation(EulerToQuat({0, 90, 0}));
    r.engine.Frame(dt);
    EXPECT_NEAR(glm::degrees(glm::angle(r.rigObject->Rotation())), 90.0f * 0.12f, 0.05f) << dt;
  }
}

TEST(FollowBody, LookAtAimsAtTheBodyPlusOffsetExceptWhileATransitionRuns) {
  Rig r;
  r.rig->lookAt = true;
  r.rig->offset = {0, 1, 0};
  r.body->SetPosition({2, 0, 10});
  r.engine.Frame();
  // The aim point is the body at (2, 0, 10) plus the offset (0, 1, 0). Follow is off, so the
  // camera keeps its place and this direction still holds for the second check.
  const glm::vec3 toAim = glm::normalize(glm::vec3(2, 1, 10) - r.camera->Position());
  EXPECT_GT(glm::dot(r.camera->Forward(), toAim), 0.9999f);

  r.rig->transition = true;  // a body switch owns the camera's turn meanwhile
  r.body->SetPosition({-6, 0, 10});
  r.engine.Frame();
  EXPECT_GT(glm::dot(r.camera->Forward(), toAim), 0.9999f);
}

TEST(FollowBody, RevolveSpinsTheRigTenDegreesASecond) {
  Rig r;
  r.rig->revolve = true;
  r.engine.RunFrames(60);
  EXPECT_NEAR(QuatToEuler(r.rigObject->Rotation()).y, 10.0f, 0.01f);
}

TEST(SwitchPlayer, TheCameraTurnsToTheNewBodyInAThirdOfASecondThenTheRigFollowsIt) {
  Rig r;
  GameObject* other = r.engine.ActiveScene().CreateObject("Other");
  other->SetPosition({8, 0, 6});
  const glm::vec3 toOther = glm::normalize(other->Position() - r.camera->Position());
  // The test never sets follow itself: SwitchPlayer has to leave it on once the camera's turn is
  // over.
  r.rig->SwitchPlayer(other);
  EXPECT_TRUE(r.rig->transition);
  r.engine.RunFrames(5);
  EXPECT_EQ(r.rigObject->Position(), glm::vec3(0));  // no body to follow meanwhile
  r.engine.RunFrames(16);                            // 0.35 s in all
  EXPECT_FALSE(r.rig->transition);
  EXPECT_TRUE(r.rig->follow);
  EXPECT_GT(glm::dot(r.camera->Forward(), toOther), 0.999f);
  r.engine.RunFrames(60);
  EXPECT_LT(glm::distance(r.rigObject->Position(), other->Position()), 0.01f);
}

TEST(RotateAroundIt, CirclesTheTargetAboutTheVerticalAtTwentyDegreesASecond) {
  Engine engine;
  GameObject* target = engine.ActiveScene().CreateObject("Target");
  target->SetPosition({1, 0, 1});
  GameObject* moon = engine.ActiveScene().CreateObject("Moon");
  // The start is 4 units from the target along +z and 2 above it, so the circle must keep radius 4
  // and height 2.
  moon->SetPosition({1, 2, 5});
  moon->AddComponent<RotateAroundIt>()->target = target;
  engine.RunFrames(60 * 9 / 2);  // 4.5 s: 90 degrees
  const glm::vec3 p = moon->Position();
  // Only x and z are compared, as the height is no part of the radius. The quarter turn takes the
  // offset (0, 4) to (4, 0), which gives x = 1 + 4 = 5 and z = 1.
  EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z), glm::vec2(1, 1)), 4.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.x, 5.0f, 0.01f);  // +z turned a quarter about +y is +x
  EXPECT_NEAR(p.z, 1.0f, 0.01f);
  // The object turns by the same angle as it travels, so it keeps the same side towards the
  // target.
  EXPECT_NEAR(glm::degrees(glm::angle(moon->Rotation())), 90.0f, 0.1f);
}

}  // namespace
}  // namespace ink::game
