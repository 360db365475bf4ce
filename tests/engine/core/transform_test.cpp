// World placement read from the cache always matches the one composed afresh from the locals.

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <random>

#include "engine/math/math.hpp"
#include "probe.hpp"

namespace ink::test {
namespace {

// Walks up the parents using local values only, so a stale world cache cannot leak into the
// reference. The product applies scale first, then rotation, then translation, with the parent's
// matrix on the left.
glm::mat4 ComposedWorld(const GameObject& o) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.LocalPosition()) *
                          glm::mat4_cast(o.LocalRotation()) *
                          glm::scale(glm::mat4(1.0f), o.LocalScale());
  return o.Parent() ? ComposedWorld(*o.Parent()) * local : local;
}
// Composed apart from the matrix: an uneven scale above a turned object shears the matrix, and no
// pure rotation can be read back from it.
glm::quat ComposedRotation(const GameObject& o) {
  return o.Parent() ? ComposedRotation(*o.Parent()) * o.LocalRotation() : o.LocalRotation();
}
// A plain product per axis that ignores the turns in between, which is the value LossyScale has to
// match.
glm::vec3 ComposedScale(const GameObject& o) {
  return o.Parent() ? ComposedScale(*o.Parent()) * o.LocalScale() : o.LocalScale();
}

// Reads the matrix, position, rotation and scale through their accessors, so besides comparing
// them it gives the object a chance to fill its caches.
void ExpectFresh(const GameObject& o) {
  SCOPED_TRACE(o.Name());
  const glm::mat4 world = ComposedWorld(o);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(o.LocalToWorldMatrix()[c][r], world[c][r], 1e-4f);
  // glm matrices are indexed by column, and the fourth column holds the translation.
  EXPECT_NEAR(glm::length(o.Position() - glm::vec3(world[3])), 0.0f, 1e-4f);
  // q and -q are the same turn.
  EXPECT_NEAR(std::abs(glm::dot(o.Rotation(), glm::normalize(ComposedRotation(o)))), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(o.LossyScale() - ComposedScale(o)), 0.0f, 1e-5f);
}

TEST(TransformTest, CachedWorldPlacementFollowsEveryChange) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* root = scene.CreateObject("root");
  GameObject* arm = scene.CreateObject("arm", root);
  GameObject* hand = scene.CreateObject("hand", arm);
  GameObject* finger = scene.CreateObject("finger", hand);
  GameObject* other = scene.CreateObject("other");
  // With zero offsets a turn or scale above would leave the positions where they were, and a stale
  // one would go unnoticed.
  hand->SetLocalPosition({0, 1, 0});
  finger->SetLocalPosition({0, 0.5f, 0.2f});
  const std::vector<GameObject*> all{root, arm, hand, finger, other};

  // The edits build on each other, so their order matters: "other" turns only after the hand has
  // moved under it, and hand and finger must follow.
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"root moves",
       [&] {
         root->SetLocalPosition({3, 0, -1});
       }},
      {"arm turns",
       [&] {
         arm->SetLocalEulerAngles({0, 40, 10});
       }},
      {"arm scales",
       [&] {
         arm->SetLocalScale({2, 1, 0.5f});
       }},
      {"hand turns in the world",
       [&] {
         hand->SetRotation(EulerToQuat({30, 0, 0}));
       }},
      {"finger moves in the world",
       [&] {
         finger->SetPosition({1, 2, 3});
       }},
      {"root turns",
       [&] {
         root->Rotate({0, 0, 25});
       }},
      {"hand moves under other", [&] { hand->SetParent(other); }},
      {"other turns and scales",
       [&] {
         other->SetLocalEulerAngles({5, 6, 7});
         other->SetLocalScale({1.5f, 1.5f, 1.5f});
       }},
      {"finger to the roots, placement dropped", [&] { finger->SetParent(nullptr, false); }},
      {"hand back under arm, placement dropped", [&] { hand->SetParent(arm, false); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    for (GameObject* o : all) ExpectFresh(*o);  // fills every cache before the change
    edit();
    // All five objects are compared, not just the edited one, to catch a descendant that kept its
    // old placement.
    for (GameObject* o : all) ExpectFresh(*o);
  }
}

// Random changes, version reads and placement reads over a small tree: a version read after a
// change at or above the object is greater than the one read before it, and every placement read
// matches the locals.
TEST(TransformTest, VersionMovesAfterEveryChangeAboveWhateverWasReadBetween) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  std::vector<GameObject*> all{scene.CreateObject("0")};
  // Object i hangs under (i - 1) / 2: 1 and 2 under 0, 3 and 4 under 1, 7 and 8 under 3. That
  // gives chains of up to four objects.
  for (int i = 1; i < 9; ++i)
    all.push_back(scene.CreateObject(std::to_string(i), all[(i - 1) / 2]));
  // The fixed seed repeats the same rounds on each run, so a failure can be found again by its
  // round number.
  std::mt19937 random(11);
  // Missing entries read as 0 and false. An object changed before its first version read is
  // therefore compared with 0.
  std::map<GameObject*, uint64_t> lastRead;
  std::map<GameObject*, bool> changedSinceRead;
  for (int round = 0; round < 2000; ++round) {
    GameObject* o = all[random() % all.size()];
    SCOPED_TRACE(testing::Message() << "round " << round << ", object " << o->Name());
    switch (random() % 5) {
      case 0: {  // a version read
        const uint64_t v = o->TransformVersion();
        // Nothing is demanded when no change came in between: the version may then stay or grow.
        if (changedSinceRead[o]) {
          EXPECT_GT(v, lastRead[o]);
        }
        lastRead[o] = v;
        changedSinceRead[o] = false;
        break;
      }
      case 1:
        ExpectFresh(*o);
        break;
      case 2: {  // a change: everything below it has moved
        // With only seven x values the new position often equals the old one. It still counts as a
        // change, so the setter has to move the version even then.
        o->SetLocalPosition({static_cast<float>(random() % 7), 0, 1});
        for (GameObject* d : all)
          if (d->IsChildOf(o)) changedSinceRead[d] = true;
        break;
      }
      case 3:
        o->SetLocalEulerAngles({0, static_cast<float>(random() % 90), 0});
        for (GameObject* d : all)
          if (d->IsChildOf(o)) changedSinceRead[d] = true;
        break;
      case 4: {  // a move under another object (not below itself)
        GameObject* parent = all[random() % all.size()];
        // The random pick may lie below o, and hanging o there would close a loop, so the round is
        // skipped.
        if (parent->IsChildOf(o)) break;
        // Taken before SetParent, after which the two would be equal. Setting the parent it
        // already has is not required to move the version.
        const bool moves = o->Parent() != parent;
        // Half of these moves keep the world placement. The version is expected to grow for them
        // too, although the object stays where it was.
        o->SetParent(parent, random() % 2 == 0);
        for (GameObject* d : all)
          if (moves && d->IsChildOf(o)) changedSinceRead[d] = true;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace ink::test
