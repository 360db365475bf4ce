// The committed character models are what the generator writes, and they hold up as characters:
// sizes, a shared skeleton, skin that faces outwards and bends smoothly, and clips that move.
#include "tools/model_generator/character_models.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/animation/gltf_loader.hpp"
#include "engine/animation/local_to_model.hpp"
#include "engine/animation/sampling.hpp"
#include "support/temp_folder.hpp"

namespace ink {
namespace {

const std::filesystem::path kCommitted =
    std::filesystem::path(INKFORGE_SOURCE_DIR) / "content/Models";

ModelData Load(const std::filesystem::path& file) {
  ModelLoadResult r = LoadModel(file);
  EXPECT_TRUE(r.model) << r.error;
  return r.model ? std::move(*r.model) : ModelData{};
}

void ExpectNear(const std::vector<float>& a, const std::vector<float>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f) << what << " [" << i << "]";
}

// Every number of a model, flattened, for comparing two loads of it.
std::vector<float> Numbers(const ModelData& m) {
  std::vector<float> out;
  auto add = [&](const auto& v) {
    for (int i = 0; i < std::remove_cvref_t<decltype(v)>::length(); ++i)
      out.push_back(static_cast<float>(v[i]));
  };
  for (const ModelNode& n : m.nodes) {
    add(n.local.translation);
    add(glm::vec4(n.local.rotation.x, n.local.rotation.y, n.local.rotation.z, n.local.rotation.w));
    add(n.local.scale);
    out.push_back(static_cast<float>(n.parent));
  }
  for (const ModelMesh& mesh : m.meshes)
    for (const ModelPrimitive& p : mesh.primitives) {
      for (const auto& v : p.positions) add(v);
      for (const auto& v : p.normals) add(v);
      for (const auto& v : p.colors) add(v);
      for (const auto& v : p.joints) add(v);
      for (const auto& v : p.weights) add(v);
      for (uint32_t i : p.indices) out.push_back(static_cast<float>(i));
    }
  for (const ModelMaterial& mat : m.materials) add(mat.baseColor);
  for (const ModelSkin& s : m.skins)
    for (const glm::mat4& inv : s.inverseBind)
      for (int c = 0; c < 4; ++c) add(inv[c]);
  for (const AnimationClip& clip : m.clips) {
    out.push_back(clip.duration);
    for (const BoneChannels& b : clip.bones) {
      out.insert(out.end(), b.rotation.times.begin(), b.rotation.times.end());
      for (const glm::quat& q : b.rotation.values) add(glm::vec4(q.x, q.y, q.z, q.w));
      for (const glm::vec3& t : b.translation.values) add(t);
    }
  }
  return out;
}

TEST(CharacterModels, CommittedFilesAreWhatTheGeneratorWrites) {
  test::TempFolder folder;
  ASSERT_EQ(models::WriteCharacterModels(folder.Path()), "");
  for (const std::string& name : models::CharacterNames()) {
    SCOPED_TRACE(name);
    const ModelData fresh = Load(folder.Path() / (name + ".gltf"));
    const ModelData committed = Load(kCommitted / (name + ".gltf"));
    ASSERT_EQ(fresh.nodes.size(), committed.nodes.size());
    for (size_t i = 0; i < fresh.nodes.size(); ++i)
      EXPECT_EQ(fresh.nodes[i].name, committed.nodes[i].name);
    ASSERT_EQ(fresh.clips.size(), committed.clips.size());
    for (size_t i = 0; i < fresh.clips.size(); ++i)
      EXPECT_EQ(fresh.clips[i].name, committed.clips[i].name);
    ExpectNear(Numbers(fresh), Numbers(committed), name);
  }
}

struct Loaded {
  ModelData model;
  Skeleton skeleton;
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

Loaded LoadCharacter(const std::string& name) {
  Loaded c{Load(kCommitted / (name + ".gltf")), {}};
  c.skeleton = c.model.MakeSkeleton();
  // Bounds of the skin at rest (where the bind-pose palette leaves it); rigid props such as the
  // hat are in their node's space and stay out.
  for (const ModelNode& node : c.model.nodes) {
    if (node.mesh < 0 || node.skin < 0) continue;
    for (const ModelPrimitive& p : c.model.meshes[static_cast<size_t>(node.mesh)].primitives)
      for (const glm::vec3& v : p.positions) {
        c.lo = glm::min(c.lo, v);
        c.hi = glm::max(c.hi, v);
      }
  }
  return c;
}

TEST(CharacterModels, SizesAndOneSharedSkeleton) {
  const Loaded player = LoadCharacter("Player"), enemy = LoadCharacter("Enemy"),
               big = LoadCharacter("BigEnemy");
  EXPECT_NEAR(player.hi.y - player.lo.y, 1.8f, 0.08f);
  EXPECT_NEAR(player.lo.y, 0.0f, 0.03f);  // standing on the ground
  const glm::vec3 enemySize = enemy.hi - enemy.lo, bigSize = big.hi - big.lo;
  EXPECT_GT(bigSize.x, 1.4f * enemySize.x);
  EXPECT_GT(bigSize.z, 1.4f * enemySize.z);
  EXPECT_GT(bigSize.y, 1.15f * enemySize.y);
  for (const Loaded* c : {&player, &enemy, &big}) {
    ASSERT_EQ(c->model.skins.size(), 1u);
    const ModelSkin& skin = c->model.skins[0];
    EXPECT_GE(skin.joints.size(), 15u);
    EXPECT_LE(skin.joints.size(), 24u);
    std::vector<std::string> names;
    for (int j : skin.joints) names.push_back(c->model.nodes[static_cast<size_t>(j)].name);
    std::vector<std::string> playerNames;
    for (int j : player.model.skins[0].joints)
      playerNames.push_back(player.model.nodes[static_cast<size_t>(j)].name);
    EXPECT_EQ(names, playerNames);
    // At rest the palette leaves the skin where it was modelled, the figure's scale included.
    std::vector<glm::mat4> world(c->skeleton.parents.size()), palette(skin.joints.size());
    LocalToModel(c->skeleton, c->skeleton.bindPose, world);
    SkinningPalette(world, skin.joints, skin.inverseBind, palette);
    for (const glm::mat4& m : palette)
      EXPECT_LT(
          glm::length(glm::vec3(m * glm::vec4(0.2f, 1.0f, 0.1f, 1)) - glm::vec3(0.2f, 1.0f, 0.1f)),
          1e-4f);
  }
}

TEST(CharacterModels, SkinFacesOutwardsAndBlendsAtTheJoints) {
  for (const std::string& name : models::CharacterNames()) {
    SCOPED_TRACE(name);
    const Loaded c = LoadCharacter(name);
    int blended = 0, vertices = 0;
    for (const ModelMesh& mesh : c.model.meshes)
      for (const ModelPrimitive& p : mesh.primitives) {
        for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
          const glm::vec3 a = p.positions[p.indices[t]], b = p.positions[p.indices[t + 1]],
                          d = p.positions[p.indices[t + 2]];
          const glm::vec3 face = glm::cross(b - a, d - a);
          const glm::vec3 smooth =
              p.normals[p.indices[t]] + p.normals[p.indices[t + 1]] + p.normals[p.indices[t + 2]];
          ASSERT_GT(glm::dot(face, smooth), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
        for (const glm::vec4& w : p.weights) {
          ++vertices;
          if (std::max({w.x, w.y, w.z, w.w}) < 0.99f) ++blended;
        }
      }
    // Joints bend a band of shared vertices, not a seam.
    EXPECT_GT(blended, vertices / 5);
  }
}

// World transforms of every node at rest.
std::vector<glm::mat4> RestWorld(const Loaded& c) {
  std::vector<glm::mat4> world(c.skeleton.bindPose.size());
  LocalToModel(c.skeleton, c.skeleton.bindPose, world);
  return world;
}

TEST(CharacterModels, PlayerHatSitsOnTheHeadAndTheWeaponHolderInTheRightPalm) {
  const Loaded player = LoadCharacter("Player");
  const std::vector<glm::mat4> world = RestWorld(player);
  const ModelData& m = player.model;
  const int hat = m.FindNode("Hat"), holder = m.FindNode("WeaponHolder");
  const int head = m.FindNode("Head"), hand = m.FindNode("HandR");
  ASSERT_GE(hat, 0);
  ASSERT_GE(holder, 0);
  EXPECT_EQ(m.nodes[static_cast<size_t>(hat)].parent, head);
  EXPECT_EQ(m.nodes[static_cast<size_t>(holder)].parent, hand);

  // Its own mesh and material, drawn without bones, covering the top of the head.
  const ModelNode& hatNode = m.nodes[static_cast<size_t>(hat)];
  ASSERT_GE(hatNode.mesh, 0);
  EXPECT_LT(hatNode.skin, 0);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const ModelPrimitive& p : m.meshes[static_cast<size_t>(hatNode.mesh)].primitives) {
    EXPECT_TRUE(p.joints.empty());
    ASSERT_GE(p.material, 0);
    EXPECT_EQ(m.materials[static_cast<size_t>(p.material)].name, "Hat");
    for (const glm::vec3& v : p.positions) {
      const glm::vec3 at = glm::vec3(world[static_cast<size_t>(hat)] * glm::vec4(v, 1));
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
  }
  EXPECT_NEAR(hi.y, player.hi.y + 0.15f, 0.1f);  // above the head's top
  EXPECT_LT(lo.y, player.hi.y - 0.03f);          // pulled down over it
  EXPECT_GT(hi.x - lo.x, 0.25f);                 // wider than the head: a brim

  // The holder is inside the hand, a little towards the palm (the body's side at rest).
  const glm::vec3 grip = world[static_cast<size_t>(holder)][3],
                  wrist = world[static_cast<size_t>(hand)][3];
  EXPECT_LT(glm::length(grip - wrist), 0.1f);
  EXPECT_LT(grip.y, wrist.y - 0.03f);
  EXPECT_GT(grip.x, wrist.x);  // the right hand is at -x; its palm faces +x

  // The enemies carry neither.
  for (const char* name : {"Enemy", "BigEnemy"}) {
    const Loaded enemy = LoadCharacter(name);
    EXPECT_LT(enemy.model.FindNode("Hat"), 0) << name;
    EXPECT_LT(enemy.model.FindNode("WeaponHolder"), 0) << name;
  }
}

// Model-space position of a bone at a time in a clip.
glm::vec3 BoneAt(const Loaded& c, const std::string& clip, float time, const std::string& bone) {
  const AnimationClip* found = nullptr;
  for (const AnimationClip& a : c.model.clips)
    if (a.name == clip) found = &a;
  EXPECT_NE(found, nullptr) << clip;
  if (!found) return {};
  std::vector<BoneTransform> pose(c.skeleton.bindPose.size());
  std::vector<glm::mat4> world(pose.size());
  SampleClip(*found, time, c.skeleton.bindPose, pose);
  LocalToModel(c.skeleton, pose, world);
  return glm::vec3(world[static_cast<size_t>(c.skeleton.FindBone(bone))][3]);
}

TEST(CharacterModels, ClipsMoveLikeTheirNames) {
  const Loaded player = LoadCharacter("Player"), enemy = LoadCharacter("Enemy");
  std::map<std::string, float> durations;
  for (const AnimationClip& clip : player.model.clips) durations[clip.name] = clip.duration;
  for (const char* name : {"Idle", "HoldIdle", "Run", "Throw", "Death", "Celebrate"})
    EXPECT_GT(durations[name], 0.3f) << name;

  // Death: the body ends on the ground with the head behind the hips (fallen backwards).
  const glm::vec3 head = BoneAt(player, "Death", 1.5f, "Head"),
                  hips = BoneAt(player, "Death", 1.5f, "Hips");
  EXPECT_LT(head.y, 0.4f);
  EXPECT_LT(head.z, hips.z - 0.4f);
  // Throw: the hand goes up and back in the wind-up, then comes through in front.
  const glm::vec3 windUp = BoneAt(player, "Throw", 0.45f, "HandR"),
                  release = BoneAt(player, "Throw", 0.6f, "HandR");
  EXPECT_GT(windUp.y, BoneAt(player, "Throw", 0.45f, "ShoulderR").y + 0.1f);
  EXPECT_LT(windUp.z, release.z - 0.3f);
  // Run: the feet take turns in front.
  EXPECT_GT(BoneAt(player, "Run", 0.175f, "FootL").z,
            BoneAt(player, "Run", 0.175f, "FootR").z + 0.3f);
  EXPECT_LT(BoneAt(player, "Run", 0.525f, "FootL").z,
            BoneAt(player, "Run", 0.525f, "FootR").z - 0.3f);
  // Loops end where they start.
  for (const char* name : {"Idle", "Run", "Celebrate"})
    EXPECT_LT(glm::length(BoneAt(player, name, 0.0f, "HandL") -
                          BoneAt(player, name, durations[name], "HandL")),
              1e-3f)
        << name;
  // Leap: the enemy lands well ahead of where it crouched, after rising off the ground.
  EXPECT_GT(BoneAt(enemy, "Leap", 1.2f, "Hips").z, BoneAt(enemy, "Leap", 0.35f, "Hips").z + 1.0f);
  EXPECT_GT(BoneAt(enemy, "Leap", 0.7f, "FootL").y, 0.3f);
}

}  // namespace
}  // namespace ink
