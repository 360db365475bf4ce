// The spline and tube components: the tube follows the spline at once, in the right
// coordinates, and copies and content get tubes of their own.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/geometry/geometry_components.hpp"
#include "engine/geometry/spline_computer.hpp"
#include "engine/geometry/tube_generator.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

// Six sides keep the expected vertex counts small enough to work out by hand.
constexpr int kSides = 6;
// A ring repeats its first vertex at the seam, so six sides take seven vertices and ring r starts
// at vertex r * 7.
constexpr size_t kRing = kSides + 1;

// Lays evenly spaced points along +x from the origin: the defaults give x = 0, 1 and 2. The count
// must be at least 2, because the spacing divides by count - 1.
std::vector<SplinePoint> Stroke(float length = 2.0f, int count = 3) {
  std::vector<SplinePoint> points;
  for (int i = 0; i < count; ++i) {
    SplinePoint p;
    p.position = {length * i / (count - 1), 0.0f, 0.0f};
    points.push_back(p);
  }
  return points;
}

// The centre of a tube ring: the mean of its vertices without the repeated seam vertex.
glm::vec3 RingCentre(const Mesh& mesh, size_t ring) {
  glm::vec3 sum(0.0f);
  // The loop stops before the seventh vertex. Counting the seam position twice would pull the mean
  // off the tube's axis.
  for (size_t k = 0; k < kSides; ++k) sum += mesh.Vertices()[ring * kRing + k];
  return sum / static_cast<float>(kSides);
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_LT(glm::distance(a, b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                        << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// A weapon object with the spline, and the tube on a child, as the weapon template has them.
struct Weapon {
  // The object is moved and turned and the tube raised above it, so the spline's, the tube's and
  // the world's coordinates all differ. With identity transforms a mix-up between them would go
  // unnoticed.
  explicit Weapon(Scene& scene, SplineSpace space) {
    object = scene.CreateObject("Weapon");
    object->SetPosition({5.0f, 0.0f, 0.0f});
    // A quarter turn about +y takes local +x to world -z, so local (2, 0, 0) ends up at world (5,
    // 0, -2).
    object->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    spline = object->AddComponent<SplineComputer>();
    // Setting the field directly is enough while there are no points. Once there are, SetSpace is
    // the call that converts them.
    spline->space = space;
    spline->sampleRate = 2;
    // The generator is given no spline here; the tests rely on it following the one on its parent
    // object.
    tubeObject = scene.CreateObject("Tube", object);
    tubeObject->SetLocalPosition({0.0f, 1.0f, 0.0f});
    tube = tubeObject->AddComponent<TubeGenerator>();
    tube->sides = kSides;
    tube->sizeMultiplier = 0.1f;
  }
  // The constructor adds no MeshFilter itself, so this relies on the object having one, with a
  // mesh, as soon as the generator is attached.
  const Mesh& TubeMesh() const { return *tubeObject->GetComponent<MeshFilter>()->mesh; }

  // These are plain pointers into the scene. Once the tube object has been destroyed, tubeObject
  // and tube must not be used again.
  GameObject* object;
  SplineComputer* spline;
  GameObject* tubeObject;
  TubeGenerator* tube;
};

TEST(TubeGenerator, SetPointsRebuildsTheTubeAtOnceInEitherSpace) {
  for (SplineSpace space : {SplineSpace::Local, SplineSpace::World}) {
    SCOPED_TRACE(space == SplineSpace::Local ? "local" : "world");
    // A fresh engine for each space keeps the first pass from leaving objects behind for the
    // second.
    Engine engine;
    Weapon weapon(engine.ActiveScene(), space);
    ASSERT_EQ(weapon.TubeMesh().VertexCount(), 0u) << "no points yet: an empty mesh";

    weapon.spline->SetPoints(Stroke());  // no frame runs: the mesh must be there already
    const Mesh& mesh = weapon.TubeMesh();
    const size_t rings = 2 * 2 + 1;  // two segments, two samples each, plus the end
    // Five rings of seven vertices make 35, and the two end caps add seven each, 49 in all.
    ASSERT_EQ(mesh.VertexCount(), rings * kRing + 2 * (kSides + 1));
    for (size_t ring = 0; ring < rings; ++ring) {
      // Wherever the mesh lives, drawn through the tube's transform it lies on the curve.
      const glm::vec3 drawn = weapon.tubeObject->TransformPoint(RingCentre(mesh, ring));
      // The five rings sit at percents 0, 0.25, 0.5, 0.75 and 1, hence the division by 4. Evaluate
      // answers in world coordinates whichever space the points are in, so the ring centre has to
      // be brought there too.
      ExpectNear(drawn, weapon.spline->Evaluate(ring / 4.0).position, "ring centre");
    }
    // The last point, (2, 0, 0), lands at world (5, 0, -2) when read as local and stays at (2, 0,
    // 0) when read as world.
    ExpectNear(
        weapon.spline->Evaluate(1.0).position,
        space == SplineSpace::Local ? weapon.object->TransformPoint({2, 0, 0}) : glm::vec3(2, 0, 0),
        "points are read in the spline's space");
  }
}

TEST(TubeGenerator, LocalTubeMovesWithItsObjectWithoutRebuilding) {
  Engine engine;
  Weapon weapon(engine.ActiveScene(), SplineSpace::Local);
  weapon.spline->SetPoints(Stroke());
  // The version changes when the mesh is rebuilt, so an equal value later shows that the tube
  // moved through its transform alone.
  const uint64_t version = weapon.TubeMesh().Version();
  const glm::vec3 before = weapon.tubeObject->TransformPoint(RingCentre(weapon.TubeMesh(), 0));
  weapon.object->SetPosition({-3.0f, 2.0f, 1.0f});
  // The frame gives a rebuild that waits for an update the chance to happen before the version is
  // compared.
  engine.Frame();
  EXPECT_EQ(weapon.TubeMesh().Version(), version);
  const glm::vec3 after = weapon.tubeObject->TransformPoint(RingCentre(weapon.TubeMesh(), 0));
  // The object goes from (5, 0, 0) to (-3, 2, 1) and keeps its rotation, so every ring centre
  // shifts by the same (-8, 2, 1).
  ExpectNear(after - before, glm::vec3(-8.0f, 2.0f, 1.0f), "moved with the object");
}

TEST(SplineComputer, SetSpaceKeepsTheCurveWhereItIs) {
  Engine engine;
  Weapon weapon(engine.ActiveScene(), SplineSpace::World);
  weapon.spline->SetPoints(Stroke());
  const glm::vec3 middle = weapon.spline->Evaluate(0.5).position;
  const uint64_t version = weapon.TubeMesh().Version();
  weapon.spline->SetSpace(SplineSpace::Local);
  ExpectNear(weapon.spline->Evaluate(0.5).position, middle, "same world curve");
  // World (1, 0, 0) is (-4, 0, 0) from the object, and undoing the quarter turn makes that local
  // (0, 0, -4).
  ExpectNear(weapon.spline->GetPoints()[1].position,
             weapon.object->InverseTransformPoint({1, 0, 0}), "points now local");
  EXPECT_NE(weapon.TubeMesh().Version(), version) << "the tube heard of the change";
}

TEST(TubeGenerator, ACopyOwnsItsMeshAndAGoneTubeIsNotCalled) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  Weapon weapon(scene, SplineSpace::Local);
  weapon.spline->SetPoints(Stroke());
  const size_t originalCount = weapon.TubeMesh().VertexCount();

  GameObject* copy = scene.Instantiate(*weapon.object);
  auto* copySpline = copy->GetComponent<SplineComputer>();
  GameObject* copyTube = copy->GetChild(0);
  // Five points make four segments against the original's two, so the copy needs more rings. If
  // the two objects shared a mesh, the original's count would change as well.
  copySpline->SetPoints(Stroke(3.0f, 5));
  const Mesh& copyMesh = *copyTube->GetComponent<MeshFilter>()->mesh;
  EXPECT_NE(&copyMesh, &weapon.TubeMesh());
  EXPECT_GT(copyMesh.VertexCount(), originalCount);
  EXPECT_EQ(weapon.TubeMesh().VertexCount(), originalCount) << "the original is untouched";

  scene.Destroy(weapon.tubeObject);
  // A frame passes between the destruction and the next change of points, so the spline is tested
  // against a tube that is already gone.
  engine.Frame();
  weapon.spline->SetPoints(Stroke(1.0f, 4));  // must not reach the destroyed generator
  // A listener left behind would be called by SetPoints with a generator that no longer exists.
  EXPECT_EQ(weapon.spline->onRebuild.ListenerCount(), 0);
}

// The weapon template as content writes it: registered names, field names, point objects.
TEST(GeometryContent, SplineTemplateLoadsAndSweepsATube) {
  namespace fs = std::filesystem;
  // Declared before the engine and therefore destroyed after it, so the content root outlasts the
  // library that reads from it.
  const test::TempFolder folder;
  const fs::path& root = folder.Path();
  fs::create_directories(root / "Scenes");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // engine loads the scene.
  std::ofstream(root / "Scenes" / "Main.json") << R"({"objects": [
    {"name": "Weapon", "id": "weapon", "components": [
      {"type": "SplineComputer", "space": 1, "splineType": 0, "sampleRate": 3,
       "points": [{"position": [0, 0, 0], "size": 2}, {"position": [1, 0, 0]},
                  {"position": [2, 1, 0], "color": "#ff0000"}]}],
     "children": [{"name": "Tube", "components": [
       {"type": "TubeGenerator", "spline": "#weapon", "sides": 5, "caps": false,
        "sizeMultiplier": 0.25}]}]}
  ]})";
  Engine engine;
  // The scene names its component types as strings, so they have to be registered before it is
  // loaded.
  RegisterGeometryComponents(engine.Registry());
  engine.SetContent(std::make_unique<ContentLibrary>(root, engine));
  engine.LoadSceneNow("Main");

  GameObject* weapon = engine.ActiveScene().Find("Weapon");
  ASSERT_NE(weapon, nullptr);
  auto* spline = weapon->GetComponent<SplineComputer>();
  ASSERT_NE(spline, nullptr);
  ASSERT_EQ(spline->GetPoints().size(), 3u);
  // Enums are written as numbers in content; the 1 in the template reads back as Local.
  EXPECT_EQ(spline->space, SplineSpace::Local);
  EXPECT_EQ(spline->GetPoints()[0].size, 2.0f);
  EXPECT_EQ(spline->GetPoints()[1].size, 1.0f) << "keys left out keep their defaults";
  EXPECT_EQ(spline->GetPoints()[2].color, Color(1, 0, 0, 1));
  const Mesh& mesh = *weapon->Find("Tube")->GetComponent<MeshFilter>()->mesh;
  // Two segments of three samples plus the end make seven rings of 5 + 1 vertices, 42 in all, with
  // nothing added because caps are off.
  EXPECT_EQ(mesh.VertexCount(), (2 * 3 + 1) * 6u) << "built when the scene was created";
  // The first ring has radius sizeMultiplier * size = 0.5.
  EXPECT_NEAR(glm::length(mesh.Vertices()[0]), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace ink
