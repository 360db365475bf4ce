// One physics step of a pile: 200 dynamic bodies (boxes and 200-point convex hulls) dropped onto
// a floor among 50 static posts, with 50 kinematic paddles circling through them.
//   BM_PhysicsStep/engine: scene objects and components, stepped by PhysicsWorld::FixedStep;
//   BM_PhysicsStep/raw:    the same scene built directly in Bullet, stepped by stepSimulation.
// Each iteration builds a fresh scene (not timed) and times 100 steps of it, so both variants
// measure the same stretch of simulation (falling, piling up, settling).
// BM_CreateBodies/N: making N objects, each with a box collider and a rigid body, in a world that
// already holds N such bodies (a wave of ragdolls joining a busy scene).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"

namespace {

// Pieces start in levels of 25, so 200 of them make eight levels. Even indices become boxes and
// odd ones hulls, 100 of each.
constexpr int kDynamic = 200;
constexpr int kKinematic = 50;
constexpr int kStatic = 50;  // the floor and 49 posts
constexpr int kStepsPerIteration = 100;
constexpr float kStep = 0.02f;

// Spreads 200 points evenly over a ball of radius 0.35 by turning a golden angle around the y axis
// from one point to the next. The seed picks one of four stretches: seed 1 gives 0.9, widening z
// and narrowing x, seed 3 gives 1.1 and does the reverse. Equal seeds give equal points, so both
// variants drop the same rocks.
std::vector<glm::vec3> RockPoints(int seed) {
  std::vector<glm::vec3> points;
  const float golden = glm::pi<float>() * (3.0f - std::sqrt(5.0f));
  const float stretch = 0.8f + 0.1f * static_cast<float>(seed % 4);
  for (int i = 0; i < 200; ++i) {
    // The half offset keeps y off the poles: it runs from 0.995 down to -0.995, so the square root
    // below never sees a negative number.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 200.0f;
    const float r = std::sqrt(1.0f - y * y);
    points.push_back(0.35f * glm::vec3(r * std::cos(golden * i) * stretch, y,
                                       r * std::sin(golden * i) / stretch));
  }
  return points;
}

// Levels are 5 by 5 grids centred on the origin, with 1.1 between centres, wide enough that no
// pieces overlap at the start. For i = 37, column is 12 and level is 1, which gives (0, 2.1, 0).
glm::vec3 DynamicStart(int i) {
  const int column = i % 25, level = i / 25;
  return {static_cast<float>(column % 5) * 1.1f - 2.2f, 1.0f + static_cast<float>(level) * 1.1f,
          static_cast<float>(column / 5) * 1.1f - 2.2f};
}

// Posts are 2 high, so a centre at y = 1 stands them on the floor, whose top is at y = 0.
glm::vec3 PostPosition(int i) {
  const float angle = glm::two_pi<float>() * static_cast<float>(i) / (kStatic - 1);
  return {6.0f * std::cos(angle), 1.0f, 6.0f * std::sin(angle)};
}

// The paddles circle between the pile and the posts.
glm::vec3 PaddlePosition(int i, int step) {
  // The angle comes from the step number rather than from the previous position, so no rounding
  // error builds up and both variants get identical paths. At half a radian per second, step 100
  // is one radian past the start.
  const float angle =
      glm::two_pi<float>() * static_cast<float>(i) / kKinematic + 0.5f * kStep * step;
  return {4.0f * std::cos(angle), 0.5f + 0.02f * static_cast<float>(i % 5), 4.0f * std::sin(angle)};
}

// --- through the engine layer -----------------------------------------------------------------

struct EngineScene {
  ink::Engine engine;
  std::vector<ink::GameObject*> paddles;

  EngineScene() {
    ink::Scene& scene = engine.ResetScene("Bench");
    ink::GameObject* floor = scene.CreateObject("Floor");
    floor->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<ink::BoxCollider>()->size = {30.0f, 1.0f, 30.0f};
    for (int i = 0; i < kStatic - 1; ++i) {
      ink::GameObject* post = scene.CreateObject("Post");
      post->SetPosition(PostPosition(i));
      post->AddComponent<ink::BoxCollider>()->size = {0.4f, 2.0f, 0.4f};
    }
    for (int i = 0; i < kKinematic; ++i) {
      ink::GameObject* paddle = scene.CreateObject("Paddle");
      paddle->SetPosition(PaddlePosition(i, 0));
      paddle->AddComponent<ink::BoxCollider>()->size = {0.3f, 0.3f, 0.8f};
      paddle->AddComponent<ink::RigidBody>()->isKinematic = true;
      paddles.push_back(paddle);
    }
    for (int i = 0; i < kDynamic; ++i) {
      ink::GameObject* piece = scene.CreateObject("Piece");
      piece->SetPosition(DynamicStart(i));
      if (i % 2 == 0)
        piece->AddComponent<ink::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
      else
        piece->AddComponent<ink::MeshCollider>()->SetPoints(RockPoints(i));
      piece->AddComponent<ink::RigidBody>();
    }
    Step(0);  // shapes are built lazily: the first step builds them, outside the timing
  }

  // The paddles must move before FixedStep, so that the bodies meet them at this step's positions.
  void Step(int step) {
    for (int i = 0; i < kKinematic; ++i) paddles[i]->SetPosition(PaddlePosition(i, step));
    ink::PhysicsWorld::Of(engine).FixedStep(kStep);
  }
};

// Steps a freshly built scene; building and tearing it down are left out of the timing.
template <class SceneT>
void StepFreshScenes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<SceneT>();
    state.ResumeTiming();
    for (int step = 1; step <= kStepsPerIteration; ++step) scene->Step(step);
    state.PauseTiming();
    // Destroyed here by hand: left to the end of the loop body, the teardown would run after
    // ResumeTiming and be counted.
    scene.reset();
    state.ResumeTiming();
  }
  // Makes the reported items per second mean physics steps per second.
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

void BM_PhysicsStepEngine(benchmark::State& state) {
  StepFreshScenes<EngineScene>(state);
}

// --- plain Bullet -----------------------------------------------------------------------------

struct RawScene {
  // Declaration order matters. The world is built from the four members above it, and members die
  // in reverse order, so bodies go before the motion states and shapes they point to.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> paddles;

  // Mass 0 makes a body immovable by forces, which suits the floor, posts and paddles; only a
  // positive mass needs an inertia. Bullet keeps plain pointers to the shape and motion state, so
  // this struct has to own them for as long as the body lives.
  btRigidBody* Add(btCollisionShape* shape, float mass, const glm::vec3& at, bool kinematic) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(
        btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
    btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies.back().get();
    body->setDamping(0.0f, 0.05f);  // the engine's default angular drag
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A sleeping kinematic body would no longer have its motion state read, and the paddle would
      // stop following its path. This is set before addRigidBody, which puts bodies of zero mass
      // to sleep unless deactivation is disabled.
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(body);
    return body;
  }

  // Takes ownership and hands the same pointer back, so that many bodies can share one shape.
  btCollisionShape* Keep(btCollisionShape* shape) {
    shapes.emplace_back(shape);
    return shape;
  }

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // btBoxShape takes half extents, so these are half the sizes given to the engine's colliders.
    Add(Keep(new btBoxShape(btVector3(15.0f, 0.5f, 15.0f))), 0, {0.0f, -0.5f, 0.0f}, false);
    btCollisionShape* post = Keep(new btBoxShape(btVector3(0.2f, 1.0f, 0.2f)));
    for (int i = 0; i < kStatic - 1; ++i) Add(post, 0, PostPosition(i), false);
    btCollisionShape* paddle = Keep(new btBoxShape(btVector3(0.15f, 0.15f, 0.4f)));
    for (int i = 0; i < kKinematic; ++i)
      paddles.push_back(Add(paddle, 0, PaddlePosition(i, 0), true));
    btCollisionShape* box = Keep(new btBoxShape(btVector3(0.3f, 0.3f, 0.3f)));
    for (int i = 0; i < kDynamic; ++i) {
      btCollisionShape* shape = box;
      if (i % 2 == 1) {
        const std::vector<glm::vec3> points = RockPoints(i);
        btConvexHullShape source(&points.front().x, static_cast<int>(points.size()),
                                 sizeof(glm::vec3));
        // Without this, the collision margin would be added to the sampled points and the reduced
        // hull would come out larger than the rock.
        source.setMargin(0);
        btShapeHull hull(&source);
        // Samples the hull in a fixed set of directions, leaving far fewer than 200 vertices. The
        // new shape copies them, so the temporaries may go at the end of the block.
        hull.buildHull(0);
        auto* reduced = new btConvexHullShape(&hull.getVertexPointer()->x(), hull.numVertices(),
                                              sizeof(btVector3));
        shape = Keep(reduced);
      }
      Add(shape, 1.0f, DynamicStart(i), false);
    }
    // Like the engine scene, this takes one untimed step with the paddles at their starting
    // places, so both variants enter the timing at the same point.
    Step(0);
  }

  void Step(int step) {
    for (int i = 0; i < kKinematic; ++i) {
      const glm::vec3 p = PaddlePosition(i, step);
      // Kinematic bodies are moved through their motion state: Bullet reads it during the step and
      // works out the paddle's velocity from the change.
      paddles[i]->getMotionState()->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
    // With the internal step equal to the time passed, each call makes exactly one step and
    // interpolates nothing.
    world.stepSimulation(kStep, 1, kStep);
  }

  ~RawScene() {
    // The world outlives the bodies, so they must leave it before they are freed.
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
};

void BM_PhysicsStepRaw(benchmark::State& state) {
  StepFreshScenes<RawScene>(state);
}

// --- adding bodies ----------------------------------------------------------------------------

ink::GameObject* CreateCrate(ink::Scene& scene, int i) {
  // Fills layers of 40 by 40 crates, 1.5 apart so that none touch. Index 1999 lands at (58.5, 2.0,
  // 13.5), in the second layer.
  ink::GameObject* crate = scene.CreateObject("Crate");
  crate->SetPosition({static_cast<float>(i % 40) * 1.5f, 0.5f + static_cast<float>(i / 1600) * 1.5f,
                      static_cast<float>((i / 40) % 40) * 1.5f});
  crate->AddComponent<ink::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
  crate->AddComponent<ink::RigidBody>();
  return crate;
}

// A world of `count` bodies, stepped once so that they are all in place.
struct CrateWorld {
  ink::Engine engine;
  // Needs the engine above it to be constructed first.
  ink::Scene& scene = engine.ResetScene("Bench");
  explicit CrateWorld(int count) {
    for (int i = 0; i < count; ++i) CreateCrate(scene, i);
    ink::PhysicsWorld::Of(engine).FixedStep(kStep);
  }
};

void BM_CreateBodies(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<CrateWorld>(count);
    state.ResumeTiming();
    // Indices go on from count, so new crates take free places instead of overlapping the old
    // ones. No step follows, so only the creation calls are timed.
    for (int i = 0; i < count; ++i) CreateCrate(world->scene, count + i);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_CreateBodies)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(7);

// The fixed count gives both variants 300 timed steps per repetition, and keeps the library from
// adding iterations whose untimed scene building would take long.
BENCHMARK(BM_PhysicsStepEngine)
    ->Name("BM_PhysicsStep/engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7);
BENCHMARK(BM_PhysicsStepRaw)
    ->Name("BM_PhysicsStep/raw")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7);

}  // namespace
