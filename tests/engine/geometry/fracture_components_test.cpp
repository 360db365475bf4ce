// The breakable weapon: pieces cut ahead and kept inactive, the swap on Break, and the strike
// that breaks it, with real physics.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/convex_hull.hpp"
#include "engine/geometry/fracture_on_collision.hpp"
#include "engine/geometry/geometry_components.hpp"
#include "engine/geometry/pre_fractured_geometry.hpp"
#include "engine/geometry/tube_sweep.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

constexpr int kWeaponLayer = 9;

// A short bent blade about the object's origin.
std::shared_ptr<Mesh> BladeMesh() {
  std::vector<SplinePoint> points;
  for (int i = 0; i < 5; ++i) {
    SplinePoint p;
    p.position = {0.25f * (i - 2), 0.1f * std::sin(1.3f * i), 0.0f};
    points.push_back(p);
  }
  std::vector<SplineSample> samples;
  Spline(points).Sample(3, samples);
  MeshData data;
  SweepTube(samples, {.sides = 8, .radius = 0.08f, .caps = true}, data);
  auto mesh = std::make_shared<Mesh>("Blade");
  mesh->SetVertices(data.vertices);
  mesh->SetTriangles(data.indices);
  return mesh;
}

// The thrown weapon: a blade mesh, its material, a convex collider and a 2 kg body.
struct WeaponRig {
  GameObject* weapon = nullptr;
  RigidBody* body = nullptr;
  PreFracturedGeometry* fracture = nullptr;
};

WeaponRig MakeWeapon(Scene& scene, const std::shared_ptr<Material>& material) {
  WeaponRig rig;
  rig.weapon = scene.CreateObject("Weapon");
  rig.weapon->SetPosition({0.0f, 1.0f, -1.0f});
  rig.weapon->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
  rig.weapon->AddComponent<MeshFilter>()->mesh = BladeMesh();
  rig.weapon->AddComponent<MeshRenderer>()->sharedMaterial = material;
  rig.weapon->AddComponent<MeshCollider>()->SetPoints(
      ReduceToHullPoints(rig.weapon->GetComponent<MeshFilter>()->mesh->Vertices()));
  rig.body = rig.weapon->AddComponent<RigidBody>();
  rig.body->mass = 2.0f;
  rig.body->useGravity = false;
  rig.fracture = rig.weapon->AddComponent<PreFracturedGeometry>();
  rig.fracture->numberOfPieces = 6;
  return rig;
}

// A 3 kg box one metre ahead of the weapon.
RigidBody* MakeTarget(Scene& scene, const char* tag) {
  GameObject* enemy = scene.CreateObject("Enemy");
  enemy->SetPosition({0.0f, 1.0f, 1.0f});
  enemy->SetTag(tag);
  enemy->AddComponent<BoxCollider>()->size = glm::vec3(1.0f);
  auto* enemyBody = enemy->AddComponent<RigidBody>();
  enemyBody->mass = 3.0f;
  enemyBody->useGravity = false;
  return enemyBody;
}

void Steps(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) engine.Frame(engine.Time().fixedDeltaTime);
}

class BreakableWeapon : public testing::Test {
 protected:
  void SetUp() override {
    engine.Layers().SetName(kWeaponLayer, "Weapon");
    const WeaponRig rig = MakeWeapon(scene, material);
    weapon = rig.weapon;
    body = rig.body;
    fracture = rig.fracture;
  }
  void Steps(int count) { ink::Steps(engine, count); }

  Engine engine;
  Scene& scene = engine.ActiveScene();
  std::shared_ptr<Material> material = std::make_shared<Material>("Ink");
  GameObject* weapon = nullptr;
  RigidBody* body = nullptr;
  PreFracturedGeometry* fracture = nullptr;
};

TEST_F(BreakableWeapon, PrefractureKeepsInactiveBodiesWhoseMassFollowsVolume) {
  ASSERT_TRUE(fracture->Prefracture());
  GameObject* holder = fracture->generatedPieces.Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Parent(), weapon);
  EXPECT_FALSE(holder->ActiveInHierarchy());
  ASSERT_EQ(holder->ChildCount(), 6);

  float totalMass = 0.0f;
  double massPerVolume = -1.0;
  for (const auto& piece : holder->Children()) {
    SCOPED_TRACE(piece->Name());
    auto* filter = piece->GetComponent<MeshFilter>();
    auto* renderer = piece->GetComponent<MeshRenderer>();
    auto* pieceBody = piece->GetComponent<RigidBody>();
    ASSERT_TRUE(filter && filter->mesh && renderer && pieceBody);
    ASSERT_NE(piece->GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial, material);
    MeshData data;
    data.vertices = filter->mesh->Vertices();
    data.indices = filter->mesh->Triangles();
    // The mesh sits around the piece's own origin, which is its centre of mass.
    EXPECT_LT(glm::length(MeshCentroid(data)), 1e-4f);
    const double ratio = pieceBody->mass / MeshVolume(data);
    if (massPerVolume < 0) massPerVolume = ratio;
    EXPECT_NEAR(ratio, massPerVolume, 1e-3 * massPerVolume);
    totalMass += pieceBody->mass;
  }
  EXPECT_NEAR(totalMass, 2.0f, 1e-4f) << "the body's mass is shared among the pieces";
}

TEST_F(BreakableWeapon, BreakSwapsTheObjectForItsPiecesOnce) {
  ASSERT_TRUE(fracture->Prefracture());
  body->SetVelocity({0.0f, 0.0f, 3.0f});
  std::vector<glm::vec3> expectedWorld;
  for (const auto& piece : fracture->generatedPieces->Children()) {
    expectedWorld.push_back(weapon->TransformPoint(piece->LocalPosition()));
  }
  int events = 0;
  GameObject* reportedRoot = nullptr;
  fracture->onFractureEvent.AddListener([&](GameObject* broken, GameObject* root) {
    ++events;
    EXPECT_EQ(broken, weapon);
    reportedRoot = root;
  });

  GameObject* root = fracture->Break({0.0f, 0.0f, 0.0f});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(reportedRoot, root);
  EXPECT_TRUE(fracture->IsBreaking());
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_TRUE(root->ActiveInHierarchy());
  EXPECT_FALSE(weapon->ActiveInHierarchy());
  for (int i = 0; i < root->ChildCount(); ++i) {
    GameObject* piece = root->GetChild(i);
    EXPECT_LT(glm::distance(piece->Position(), expectedWorld[i]), 1e-4f) << "pieces stay put";
    EXPECT_NEAR(piece->GetComponent<RigidBody>()->Velocity().z, 3.0f, 1e-4f) << "and move on";
  }
  EXPECT_EQ(fracture->Break({0.0f, 0.0f, 0.0f}), nullptr) << "already breaking";
  EXPECT_EQ(events, 1);

  Ref<GameObject> weaponRef(weapon), rootRef(root);
  Steps(1);
  EXPECT_FALSE(weaponRef) << "the broken object is destroyed";
  EXPECT_TRUE(rootRef);
}

TEST_F(BreakableWeapon, AHolderFromContentIsFilledAndTakesTheObjectsPlaceWhenItBreaks) {
  for (bool cutAhead : {false, true}) {
    SCOPED_TRACE(cutAhead ? "cut ahead" : "cut at the break");
    Engine freshEngine;
    Scene& freshScene = freshEngine.ActiveScene();
    const WeaponRig rig = MakeWeapon(freshScene, material);
    // As the weapon template has them: an inactive holder under a parent placed elsewhere.
    GameObject* piecesParent = freshScene.CreateObject("Prefracture");
    piecesParent->SetPosition({10.0f, 0.0f, 0.0f});
    piecesParent->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    GameObject* holder = freshScene.CreateObject("Generated", piecesParent);
    holder->SetLocalPosition({1.0f, 2.0f, 3.0f});
    holder->SetActive(false);
    rig.fracture->piecesParent = piecesParent;
    rig.fracture->generatedPieces = holder;

    if (cutAhead) {
      ASSERT_TRUE(rig.fracture->Prefracture());
      EXPECT_EQ(holder->ChildCount(), 6);
      EXPECT_FALSE(holder->ActiveInHierarchy());
    }
    rig.weapon->SetPosition({-2.0f, 3.0f, 0.5f});  // thrown on after the cut
    const glm::mat4 placement = rig.weapon->LocalToWorldMatrix();
    ASSERT_EQ(rig.fracture->Break({0.0f, 0.0f, 0.0f}), holder);
    EXPECT_EQ(holder->Parent(), piecesParent);
    EXPECT_TRUE(holder->ActiveInHierarchy());
    ASSERT_EQ(holder->ChildCount(), 6);
    for (const auto& piece : holder->Children()) {
      const glm::vec3 expected = glm::vec3(placement * glm::vec4(piece->LocalPosition(), 1.0f));
      EXPECT_LT(glm::distance(piece->Position(), expected), 1e-4f) << "where the weapon was";
    }
  }
}

TEST_F(BreakableWeapon, ACopySharingTheHolderBreaksIntoPiecesOfItsOwn) {
  // A split throw copies the weapon: both bodies refer to the one holder from content.
  GameObject* piecesParent = scene.CreateObject("Prefracture");
  GameObject* holder = scene.CreateObject("Generated", piecesParent);
  holder->SetActive(false);
  fracture->piecesParent = piecesParent;
  fracture->generatedPieces = holder;
  GameObject* copy = scene.Instantiate(*weapon);
  copy->SetPosition({6.0f, 1.0f, -1.0f});
  auto* copyFracture = copy->GetComponent<PreFracturedGeometry>();
  ASSERT_EQ(copyFracture->generatedPieces.Get(), holder);

  ASSERT_EQ(fracture->Break({0.0f, 0.0f, 0.0f}), holder);
  ASSERT_EQ(holder->ChildCount(), 6);
  std::vector<glm::vec3> firstPieces;
  for (const auto& piece : holder->Children()) firstPieces.push_back(piece->Position());

  GameObject* second = copyFracture->Break({0.0f, 0.0f, 0.0f});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, holder);
  EXPECT_EQ(second->Parent(), piecesParent);
  EXPECT_TRUE(second->ActiveInHierarchy());
  ASSERT_EQ(second->ChildCount(), 6);
  for (const auto& piece : second->Children())
    EXPECT_LT(glm::distance(piece->Position(), glm::vec3(6.0f, 1.0f, -1.0f)), 1.0f);
  ASSERT_EQ(holder->ChildCount(), 6) << "the first pieces are left alone";
  for (int i = 0; i < 6; ++i)
    EXPECT_LT(glm::distance(holder->GetChild(i)->Position(), firstPieces[i]), 1e-4f);
}

// What a second object cutting a mesh is made of: each piece's place and its mesh's corners.
using CutPieces = std::vector<std::pair<glm::vec3, std::vector<glm::vec3>>>;

// Breaks an object holding `first` and then one holding `second` (around the same point), and
// returns the second object's pieces. An edit in between is made by `between`.
CutPieces SecondCut(const std::shared_ptr<Mesh>& first, const std::shared_ptr<Mesh>& second,
                    const std::function<void()>& between) {
  Engine engine;
  auto breakObject = [&engine](const std::shared_ptr<Mesh>& mesh) {
    GameObject* object = engine.ActiveScene().CreateObject("Weapon");
    object->AddComponent<MeshFilter>()->mesh = mesh;
    auto* fracture = object->AddComponent<PreFracturedGeometry>();
    fracture->fractureRadius = 0.2f;
    fracture->numberOfPieces = 6;
    return fracture->Break({0.3f, 0.0f, 0.0f});
  };
  EXPECT_NE(breakObject(first), nullptr);
  between();
  GameObject* root = breakObject(second);
  CutPieces pieces;
  if (!root) return pieces;
  for (const auto& piece : root->Children()) {
    pieces.emplace_back(piece->LocalPosition(),
                        piece->GetComponent<MeshFilter>()->mesh->Vertices());
  }
  return pieces;
}

TEST(SharedMeshCut, ASecondObjectOnOneMeshIsCutLikeAFreshMeshEvenAfterAnEdit) {
  // Copies of a weapon share its mesh, and the cut keeps that mesh's hull for them; an edit of the
  // mesh between the breaks must not leave the second cut using the old outline.
  const std::vector<glm::vec3> original = BladeMesh()->Vertices();
  std::vector<glm::vec3> edited = original;
  for (glm::vec3& v : edited) v = glm::vec3(1.5f * v.x, 2.0f * v.y + 0.05f, v.z);
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "mesh edited between the breaks" : "mesh unchanged");
    auto shared = std::make_shared<Mesh>("Blade");
    shared->SetVertices(original);
    const CutPieces reused = SecondCut(shared, shared, [&] {
      if (edit) shared->SetVertices(edited);
    });
    auto before = std::make_shared<Mesh>("Blade");
    before->SetVertices(original);
    auto after = std::make_shared<Mesh>("Blade");
    after->SetVertices(edit ? edited : original);
    const CutPieces fresh = SecondCut(before, after, [] {});
    ASSERT_EQ(reused.size(), 6u);
    EXPECT_EQ(reused, fresh) << "the same random numbers cut the same outline the same way";
  }
}

TEST_F(BreakableWeapon, GenerationsDecideWhetherAndHowOftenItBreaks) {
  fracture->generations = 0;
  EXPECT_EQ(fracture->Break({0.0f, 0.0f, 0.0f}), nullptr);
  EXPECT_TRUE(weapon->ActiveInHierarchy());
  EXPECT_FALSE(fracture->generatedPieces) << "nothing cut for an unbreakable object";

  // Not cut ahead: the break cuts at once, and with two generations the pieces break again.
  fracture->generations = 2;
  GameObject* root = fracture->Break({0.0f, 0.0f, 0.0f});
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ChildCount(), 6);
  auto* next = root->GetChild(0)->GetComponent<PreFracturedGeometry>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->generations, 1);
  GameObject* second = next->Break({0.0f, 0.0f, 0.0f});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetChild(0)->GetComponent<PreFracturedGeometry>(), nullptr);
}

// Moves a kinematic weapon as a hand or a scripted throw does: by its transform.
class KinematicMover : public Component {
 public:
  glm::vec3 velocity{0.0f};
  void FixedUpdate() override {
    GetGameObject().SetPosition(GetGameObject().Position() + velocity * Time().fixedDeltaTime);
  }
};

// The struck enemy's speed right after a kinematic weapon at 10 m/s breaks on it.
float EnemySpeedAfterKinematicStrike(bool adjustForKinematic) {
  Engine engine;
  engine.Layers().SetName(kWeaponLayer, "Weapon");
  Scene& scene = engine.ActiveScene();
  const WeaponRig rig = MakeWeapon(scene, std::make_shared<Material>());
  RigidBody* enemy = MakeTarget(scene, "Enemy");
  rig.body->isKinematic = true;
  rig.weapon->AddComponent<KinematicMover>()->velocity = {0.0f, 0.0f, 10.0f};
  auto* onCollision = rig.weapon->AddComponent<FractureOnCollision>();
  onCollision->fired = true;
  onCollision->breakOnTag = "Enemy";
  onCollision->AdjustForKinematic = adjustForKinematic;
  bool broke = false;
  rig.fracture->onFractureEvent.AddListener([&](GameObject*, GameObject*) { broke = true; });
  for (int i = 0; i < 30 && !broke; ++i) Steps(engine, 1);
  EXPECT_TRUE(broke);
  Steps(engine, 1);  // the impulse shows in the velocity after the next step
  return enemy->Velocity().z;
}

TEST(KinematicStrike, HandsTheWeaponsMomentumToTheEnemyOnlyWhenAsked) {
  const float with = EnemySpeedAfterKinematicStrike(true);
  const float without = EnemySpeedAfterKinematicStrike(false);
  // 2 kg at 10 m/s into 3 kg: an extra 3 * (2 * 10 / 5) = 12 N s, 4 m/s more for the enemy.
  EXPECT_NEAR(with - without, 4.0f, 0.5f) << "with " << with << ", without " << without;
}

// The weapon thrown at a box: which strikes break it, and where its pieces go.
struct StrikeCase {
  const char* name;
  bool fired;
  const char* tag;         // the box's
  const char* breakOnTag;  // the component's
  float threshold;
  bool breaks;
  const char* piecesLayer = "Weapon";
  int expectedPieceLayer = kWeaponLayer;
  bool warns = false;  // about the pieces' layer
};
void PrintTo(const StrikeCase& c, std::ostream* os) {
  *os << c.name;
}

class Strike : public BreakableWeapon, public testing::WithParamInterface<StrikeCase> {};

TEST_P(Strike, BreaksOnlyWhenArmedAgainstTheGivenTagHardEnough) {
  const StrikeCase& c = GetParam();
  MakeTarget(scene, c.tag);

  auto* onCollision = weapon->AddComponent<FractureOnCollision>();
  onCollision->fired = c.fired;
  onCollision->ForceThreshold = c.threshold;
  onCollision->breakOnTag = c.breakOnTag;
  onCollision->piecesLayer = c.piecesLayer;
  ASSERT_TRUE(fracture->Prefracture());
  body->SetVelocity({0.0f, 0.0f, 10.0f});

  GameObject* root = nullptr;
  fracture->onFractureEvent.AddListener([&](GameObject*, GameObject* r) { root = r; });
  Ref<GameObject> weaponRef(weapon);
  LogCapture log(engine.GetLog());
  engine.GetLog().SetQuiet(true);
  Steps(15);  // 1.5 m to cover at 10 m/s: 0.15 s
  engine.GetLog().SetQuiet(false);
  ASSERT_EQ(root != nullptr, c.breaks);
  if (!c.breaks) {
    EXPECT_TRUE(weaponRef);
    return;
  }
  EXPECT_FALSE(weaponRef);
  EXPECT_EQ(log.Count("piecesLayer \"Nowhere\" names no layer"), c.warns ? 1 : 0);
  Ref<GameObject> rootRef(root);
  ASSERT_TRUE(rootRef);
  for (const auto& piece : root->Children()) {
    EXPECT_EQ(piece->Layer(), c.expectedPieceLayer);
    EXPECT_GT(glm::length(piece->GetComponent<RigidBody>()->Velocity()), 1.0f) << "flying apart";
  }
  Steps(55);  // more than a second after the break
  EXPECT_FALSE(rootRef) << "the pieces are cleared away after a second";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Strike,
    testing::Values(StrikeCase{"ArmedEnemy", true, "Enemy", "Enemy", 0.0f, true},
                    StrikeCase{"NotFired", false, "Enemy", "Enemy", 0.0f, false},
                    StrikeCase{"NotTheGivenTag", true, "Crate", "Enemy", 0.0f, false},
                    // Without a tag to break on, any struck collider will do.
                    StrikeCase{"AnyTag", true, "Crate", "", 0.0f, true},
                    // 10 m/s into 3 kg: 150 units of strike, below a threshold of 1000.
                    StrikeCase{"TooSoft", true, "Enemy", "Enemy", 1000.0f, false},
                    StrikeCase{"HardEnough", true, "Enemy", "Enemy", 100.0f, true},
                    // The pieces are made on the weapon's own layer (0) and stay there.
                    StrikeCase{"NoPiecesLayer", true, "Enemy", "Enemy", 0.0f, true, "", 0},
                    StrikeCase{"UnknownPiecesLayer", true, "Enemy", "Enemy", 0.0f, true, "Nowhere",
                               0, true}),
    [](const testing::TestParamInfo<StrikeCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace ink

namespace ink {
namespace {

// The report of another object's break: its pieces are left alone but cleared after a second.
TEST_F(BreakableWeapon, PiecesOfAnotherBrokenObjectGoAfterASecondUntouched) {
  weapon->AddComponent<FractureOnCollision>()->piecesLayer = "Weapon";
  Steps(1);  // the component subscribes when it first becomes active
  GameObject* other = scene.CreateObject("Other");
  GameObject* piecesRoot = scene.CreateObject("Other pieces");
  GameObject* piece = scene.CreateObject("Piece", piecesRoot);
  fracture->onFractureEvent.Invoke(other, piecesRoot);
  EXPECT_EQ(piece->Layer(), 0) << "another object's pieces keep their layer";
  Ref<GameObject> rootRef(piecesRoot);
  Steps(45);  // 0.9 s
  EXPECT_TRUE(rootRef);
  Steps(10);
  EXPECT_FALSE(rootRef);
}

}  // namespace
}  // namespace ink

namespace ink {
namespace {

class CollisionCount : public Component {
 public:
  int collisions = 0;
  void OnCollisionEnter(const Collision&) override { ++collisions; }
};

// The push each piece gets from the strike, apart from the blast: pieces lie more than the
// blast's 5 units from the weapon, and their speeds are read one step after the report.
std::vector<float> PieceSpeedsAfterStrike(float falloffRadius, const std::vector<float>& xs,
                                          const std::vector<float>& masses) {
  Engine engine;
  engine.Layers().SetName(kWeaponLayer, "Weapon");
  Scene& scene = engine.ActiveScene();
  const WeaponRig rig = MakeWeapon(scene, std::make_shared<Material>());
  MakeTarget(scene, "Enemy");
  rig.fracture->generations = 0;  // the strike is recorded but breaks nothing by itself
  auto* onCollision = rig.weapon->AddComponent<FractureOnCollision>();
  onCollision->fired = true;
  onCollision->breakOnTag = "Enemy";
  onCollision->piecesLayer = "Weapon";
  onCollision->ForceFalloffRadius = falloffRadius;
  auto* counter = rig.weapon->AddComponent<CollisionCount>();
  rig.body->SetVelocity({0.0f, 0.0f, 10.0f});
  for (int i = 0; i < 30 && counter->collisions == 0; ++i) Steps(engine, 1);
  EXPECT_GT(counter->collisions, 0);

  GameObject* piecesRoot = scene.CreateObject("Pieces");
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < xs.size(); ++i) {
    GameObject* piece = scene.CreateObject("Piece", piecesRoot);
    piece->SetPosition({xs[i], 1.0f, 0.5f});  // beside the struck face, at z = 0.5
    piece->AddComponent<SphereCollider>()->radius = 0.05f;
    auto* body = piece->AddComponent<RigidBody>();
    body->mass = masses[i];
    body->useGravity = false;
    bodies.push_back(body);
  }
  Steps(engine, 1);  // the pieces' masses reach the physics engine
  EXPECT_GT(glm::distance(rig.weapon->Position(), glm::vec3(xs.front(), 1.0f, 0.5f)), 5.0f);
  rig.fracture->onFractureEvent.Invoke(rig.weapon, piecesRoot);
  Steps(engine, 1);
  std::vector<float> speeds;
  for (RigidBody* body : bodies) {
    EXPECT_EQ(body->GetGameObject().Layer(), kWeaponLayer);
    speeds.push_back(glm::length(body->Velocity()));
  }
  return speeds;
}

TEST(StrikePush, SharesTheStrikeByMassAndFadesOutAtTheFalloffRadius) {
  // No falloff: v = 10 * 3 / (m + 3), applied as 4 m v, gives 4 v: 30 for 1 kg, 24 for 2 kg.
  const std::vector<float> full = PieceSpeedsAfterStrike(0.0f, {6.0f, 9.5f}, {1.0f, 2.0f});
  EXPECT_NEAR(full[0], 30.0f, 0.5f);
  EXPECT_NEAR(full[0] / full[1], 1.25f, 1e-3f);
  // Falloff 8: less the farther from the impact, nothing from 8 units on.
  const std::vector<float> faded =
      PieceSpeedsAfterStrike(8.0f, {5.5f, 7.0f, 9.5f}, {1.0f, 1.0f, 1.0f});
  EXPECT_GT(faded[0], faded[1]);
  EXPECT_GT(faded[1], 0.5f);
  EXPECT_LT(faded[0], 30.0f * (1.0f - 25.0f / 64.0f));
  EXPECT_EQ(faded[2], 0.0f);
}

}  // namespace
}  // namespace ink

namespace ink {
namespace {

// What breaks an object and where its pieces go are content's to say; the engine sets neither.
TEST(FractureContent, TagAndPiecesLayerComeFromContentAndDefaultToNone) {
  const test::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "Scenes");
  std::ofstream(folder.Path() / "Scenes" / "Main.json") << R"({"objects": [
    {"name": "Set", "components": [{"type": "FractureOnCollision", "breakOnTag": "Enemy",
                                    "piecesLayer": "Weapon"}]},
    {"name": "Unset", "components": [{"type": "FractureOnCollision"}]}
  ]})";
  Engine engine;
  RegisterGeometryComponents(engine.Registry());
  engine.SetContent(std::make_unique<ContentLibrary>(folder.Path(), engine));
  engine.LoadSceneNow("Main");

  const auto* set = engine.ActiveScene().Find("Set")->GetComponent<FractureOnCollision>();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->breakOnTag, "Enemy");
  EXPECT_EQ(set->piecesLayer, "Weapon");
  const auto* unset = engine.ActiveScene().Find("Unset")->GetComponent<FractureOnCollision>();
  ASSERT_NE(unset, nullptr);
  EXPECT_EQ(unset->breakOnTag, "");
  EXPECT_EQ(unset->piecesLayer, "");
}

}  // namespace
}  // namespace ink
