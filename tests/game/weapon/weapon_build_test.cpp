// From a released stroke to the finished weapon: control points, the blades, the merge, and
// the weapon-ready event 0.1 seconds later.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>

#include "engine/math/math.hpp"
#include "weapon_test_scene.hpp"

namespace ink::test {

using namespace ink::game;
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(WeaponBuildTest, ControlPointsStartAtTheOriginAndAreScaled) {
  DrawingRig rig;
  // Three points are too few to thin: each becomes a control point.
  rig.Stroke(
      {DrawingRig::OnSurface(-1, 1), DrawingRig::OnSurface(0, 1), DrawingRig::OnSurface(1, 1)});
  ASSERT_EQ(rig.builder->weapons.size(), 1u);
  GameObject* splineObject = rig.builder->weapons.front().Get();
  ASSERT_NE(splineObject, nullptr);
  EXPECT_EQ(splineObject->Name(), "Weapon Spline");
  const auto& cps = splineObject->GetComponent<SplineComputer>()->GetPoints();
  ASSERT_EQ(cps.size(), 3u);
  EXPECT_TRUE(Near(cps[0].position, {0, 0, 0}));
  EXPECT_TRUE(Near(cps[1].position, {1.8f, 0, 0}));
  EXPECT_TRUE(Near(cps[2].position, {3.6f, 0, 0})) << "2 units to the right become 3.6";
  for (const SplinePoint& p : cps) {
    EXPECT_EQ(p.type, SplinePointType::SmoothMirrored);
    EXPECT_FLOAT_EQ(p.size, 0.5f);
    EXPECT_EQ(p.normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(p.color, (Color{0, 0, 0, 0}));
  }
  // The tube is swept but not shown, and has both faces.
  GameObject* tubeObject = splineObject->GetChild(0);
  EXPECT_FALSE(tubeObject->GetComponent<MeshRenderer>()->Enabled());
  EXPECT_TRUE(tubeObject->GetComponent<TubeGenerator>()->doubleSided);
  EXPECT_GT(tubeObject->GetComponent<MeshFilter>()->mesh->VertexCount(), 0u);
}

TEST(WeaponBuildTest, FinishedWeaponHasOneConvexColliderAndFourSleepingBlades) {
  DrawingRig rig;
  rig.StraightStroke(2.0f);
  rig.Hold(6);
  ASSERT_EQ(rig.weapons.size(), 1u);
  GameObject* root = rig.weapons.front().Get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_TRUE(root->CompareTag("Weapon"));
  EXPECT_EQ(root->Layer(), 0);

  const auto active = root->GetComponentsInChildren<Collider>(false);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(&active.front()->GetGameObject(), root);
  auto* rootCollider = dynamic_cast<MeshCollider*>(active.front());
  ASSERT_NE(rootCollider, nullptr);
  EXPECT_TRUE(rootCollider->convex);

  auto* body = root->GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FLOAT_EQ(body->maxAngularVelocity, 18.0f);
  ASSERT_NE(root->GetComponent<Weapon>(), nullptr);
  EXPECT_EQ(root->GetComponent<MeshRenderer>()->sharedMaterial, rig.builder->weaponMat);

  ASSERT_EQ(root->ChildCount(), 4);
  const auto tube = rig.builder->weapons.front()->GetChild(0)->GetComponent<MeshFilter>()->mesh;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    GameObject* blade = root->GetChild(i);
    EXPECT_EQ(blade->Name(), "Weapon_" + std::to_string(i));
    EXPECT_FALSE(blade->ActiveSelf());
    EXPECT_TRUE(blade->CompareTag("Weapon"));
    EXPECT_EQ(blade->Layer(), kWeaponLayer);
    EXPECT_EQ(blade->LocalPosition(), glm::vec3(0.0f));
    EXPECT_LT(Angle(blade->LocalRotation(), EulerToQuat({50.0f, 90.0f * i, 0.0f})), 1e-2f);
    EXPECT_EQ(blade->GetComponent<MeshFilter>()->mesh, tube) << "the blades share the tube";
    EXPECT_TRUE(blade->GetComponent<MeshCollider>()->convex);
  }
  // The root's mesh holds all four blades, turned into the root's coordinates.
  const auto merged = root->GetComponent<MeshFilter>()->mesh;
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->VertexCount(), 4 * tube->VertexCount());
  const glm::mat4 third = root->GetChild(2)->LocalToWorldMatrix();
  const glm::vec3 expected = glm::vec3(third * glm::vec4(tube->Vertices()[5], 1.0f));
  EXPECT_TRUE(Near(merged->Vertices()[2 * tube->VertexCount() + 5], expected));
}

TEST(WeaponBuildTest, ConvexColliderFillsTheSpaceBetweenBlades) {
  DrawingRig rig;
  rig.StraightStroke(2.0f);  // along +x: the blades make a plus sign 3.78 units long each way
  rig.Hold(6);
  ASSERT_EQ(rig.weapons.size(), 1u);
  GameObject* root = rig.weapons.front().Get();
  root->SetPositionAndRotation({0.0f, -20.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  rig.Hold(1);  // the body follows at the next physics step (and spins by 20 degrees)
  // Between neighbouring blades there is no blade, but there is the hull: every point within
  // 2.6 units of the axis lies inside it, whatever the spin.
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(rig.engine)
                  .Raycast({1.2f, -10.0f, -1.2f}, {0, -1, 0}, hit, 30.0f, LayerMask::All()));
  EXPECT_EQ(hit.gameObject, root);
}

TEST(WeaponBuildTest, WeaponIsReadySixFramesAfterTheRelease) {
  DrawingRig rig;
  rig.StraightStroke(2.0f);
  const long long releaseFrame = rig.engine.Time().frameCount;
  EXPECT_EQ(rig.stops, 1);
  EXPECT_TRUE(rig.weapons.empty()) << "not in the release frame";
  rig.Hold(5);
  EXPECT_TRUE(rig.weapons.empty());
  rig.Hold(1);
  ASSERT_EQ(rig.readyFrames.size(), 1u);
  EXPECT_EQ(rig.readyFrames.front() - releaseFrame, 6);
  rig.Hold(30);
  EXPECT_EQ(rig.weapons.size(), 1u) << "one event per stroke";
}

TEST(WeaponBuildTest, PressWithinTheWaitCancelsTheWeapon) {
  DrawingRig rig;
  rig.StraightStroke(2.0f);
  rig.Hold(2);
  Ref<GameObject> spline = rig.builder->weapons.front();
  rig.Press(DrawingRig::OnSurface(1, 1));
  EXPECT_FALSE(spline);
  rig.Hold(20);
  EXPECT_TRUE(rig.weapons.empty());
  EXPECT_EQ(rig.starts, 2);
}

TEST(WeaponBuildTest, DoneButtonHidesTheSurfaceAndBuildsNothing) {
  DrawingRig rig;
  rig.Press(DrawingRig::OnSurface(-1, 0));
  rig.MoveTo(DrawingRig::OnSurface(0, 0));
  const auto points = rig.builder->points;
  rig.builder->OnClickDone();
  EXPECT_FALSE(rig.surface->ActiveSelf());
  EXPECT_EQ(rig.builder->points, points);
  EXPECT_TRUE(rig.builder->weapons.empty());
}

}  // namespace
}  // namespace ink::test
