// Sections: the characters' looks, building the glTF model, writing the files.
#include "tools/model_generator/character_models.hpp"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

#include "tools/model_generator/character_clips.hpp"
#include "tools/model_generator/character_mesh.hpp"

namespace ink::models {
namespace {

// ---- Looks -----------------------------------------------------------------------------------

struct Look {
  // Also the stem of the .gltf and .bin files, so two looks must not share it.
  std::string name;
  std::vector<std::pair<std::string, glm::vec4>> materials;
  std::vector<Part> parts;
  float scale = 1.0f;  // of the whole figure, on the root bone
  std::vector<ClipDef> clips;
  // A separate rigid hat on the head (its own mesh node and material), or none.
  std::optional<std::pair<std::string, glm::vec4>> hat{};
  bool holdsWeapon = false;  // a WeaponHolder node in the right palm
};

// A brimmed, pointed hat in the head's space, sitting on top of the head.
std::vector<glm::vec2> HatProfile() {
  // Heights count from the head joint. Both end points lie on the axis, which closes the shape.
  // The player's head reaches 0.11 + 0.12 = 0.23, where the cone still has a radius of 0.085 and
  // covers it.
  return {{0.0f, 0.175f}, {0.16f, 0.175f}, {0.16f, 0.19f}, {0.1f, 0.2f}, {0.0f, 0.4f}};
}

// Where a held weapon's grip sits: in the right palm, which faces the body at rest.
constexpr glm::vec3 kPalm{0.015f, -0.075f, 0.0f};

// `toward` must be a real bone here: with kRoot the part falls back on `end`, which stays zero,
// and the capsule would have no direction.
Part Capsule(Bone bone, Bone toward, float r0, float r1, Bone blendStart, Bone blendEnd,
             int material) {
  return {.shape = Part::Shape::Capsule,
          .bone = bone,
          .toward = toward,
          .r0 = r0,
          .r1 = r1,
          .blendStart = blendStart,
          .blendEnd = blendEnd,
          .material = material};
}

Part Ellipsoid(Bone bone, glm::vec3 centre, glm::vec3 radii, Bone blendStart, Bone blendEnd,
               int material) {
  return {.shape = Part::Shape::Ellipsoid,
          .bone = bone,
          .centre = centre,
          .radii = radii,
          .blendStart = blendStart,
          .blendEnd = blendEnd,
          .material = material};
}

// A humanoid body; `bulk` thickens the torso and limbs, `head` scales the head.
std::vector<Part> Body(float bulk, float head, int skin, int top, int legs, int shoes) {
  // `skin`, `top`, `legs` and `shoes` are indices into the look's materials. `bulk` leaves the
  // joints alone, so limbs get thicker but not longer. The head's centre scales with its radii, so
  // its bottom stays near the joint, at -0.01 * head, and it grows upwards.
  std::vector<Part> parts = {
      Ellipsoid(kHips, {0, 0.0f, 0}, glm::vec3(0.16f, 0.11f, 0.11f) * bulk, kRoot, kSpine, legs),
      Capsule(kSpine, kChest, 0.13f * bulk, 0.15f * bulk, kHips, kChest, top),
      Capsule(kChest, kNeck, 0.16f * bulk, 0.13f * bulk, kSpine, kNeck, top),
      Capsule(kNeck, kHead, 0.05f * bulk, 0.05f * bulk, kChest, kHead, skin),
      Ellipsoid(kHead, glm::vec3(0, 0.11f, 0.01f) * head, glm::vec3(0.1f, 0.12f, 0.11f) * head,
                kNeck, kRoot, skin),
  };
  // The bones' offsets carry the mirroring and no centre below has an x part, so the same numbers
  // serve both sides.
  for (bool left : {true, false}) {
    const Bone upper = left ? kUpperArmL : kUpperArmR, fore = left ? kForearmL : kForearmR,
               hand = left ? kHandL : kHandR, shoulder = left ? kShoulderL : kShoulderR;
    const Bone thigh = left ? kThighL : kThighR, shin = left ? kShinL : kShinR,
               foot = left ? kFootL : kFootR;
    // Radii match where two capsules of a limb meet (0.045 at the elbow, 0.06 at the knee), and
    // each names the other as its neighbour, so the surfaces join. Change them in pairs.
    parts.push_back(Capsule(upper, fore, 0.055f * bulk, 0.045f * bulk, shoulder, fore, top));
    parts.push_back(Capsule(fore, hand, 0.045f * bulk, 0.038f * bulk, upper, hand, skin));
    parts.push_back(Ellipsoid(hand, {0, -0.06f, 0}, glm::vec3(0.035f, 0.065f, 0.03f) * bulk, fore,
                              kRoot, skin));
    parts.push_back(Capsule(thigh, shin, 0.085f * bulk, 0.06f * bulk, kHips, shin, legs));
    parts.push_back(Capsule(shin, foot, 0.06f * bulk, 0.045f * bulk, thigh, foot, legs));
    parts.push_back(Ellipsoid(foot, {0, -0.035f, 0.05f}, glm::vec3(0.05f, 0.04f, 0.11f) * bulk,
                              shin, kRoot, shoes));
  }
  return parts;
}

// The last four numbers given to Body pick from the material list above them: 0, 0, 1, 1 puts Hide
// on skin and top, Belt on legs and shoes. Bulk and scale multiply: BigEnemy's limbs are 1.3 times
// as long as the player's but 1.7 * 1.3 = 2.21 times as thick. The enemies leave out the last two
// fields, so they get no hat or weapon holder.
std::vector<Look> Looks() {
  const std::vector<ClipDef> enemyClips = EnemyClips();
  return {
      {"Player",
       {{"Skin", {0.96f, 0.78f, 0.64f, 1}},
        {"Shirt", {0.2f, 0.45f, 0.85f, 1}},
        {"Trousers", {0.15f, 0.17f, 0.25f, 1}},
        {"Shoes", {0.3f, 0.2f, 0.12f, 1}}},
       Body(1.0f, 1.0f, 0, 1, 2, 3),
       1.0f,
       PlayerClips(),
       std::pair<std::string, glm::vec4>{"Hat", {0.85f, 0.2f, 0.25f, 1}},
       true},
      {"Enemy",
       {{"Hide", {0.85f, 0.25f, 0.2f, 1}}, {"Belt", {0.25f, 0.12f, 0.1f, 1}}},
       Body(1.1f, 1.15f, 0, 0, 1, 1),
       0.95f,
       enemyClips},
      {"BigEnemy",
       {{"Hide", {0.5f, 0.25f, 0.6f, 1}}, {"Belt", {0.2f, 0.1f, 0.22f, 1}}},
       Body(1.7f, 1.1f, 0, 0, 1, 1),
       1.3f,
       enemyClips},
  };
}

// ---- The glTF model ---------------------------------------------------------------------------

template <class T>
int AddAccessor(tinygltf::Model& m, const T* values, size_t bytes, int componentType, int type,
                size_t count, int target = 0) {
  // Appends to the model's first buffer, which must already exist. glTF wants offsets aligned to
  // the component size, and padding to 4 suits both floats and 16-bit values. `bytes` must equal
  // `count` times the element size; a target of 0 is for data that is neither vertices nor
  // indices.
  std::vector<unsigned char>& data = m.buffers[0].data;
  while (data.size() % 4 != 0) data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = bytes;
  view.target = target;
  data.resize(data.size() + bytes);
  std::memcpy(data.data() + view.byteOffset, values, bytes);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size()) - 1;
}

glm::quat FromEuler(const glm::vec3& degrees) {
  // z first, then x, then y, about the parent's axes.
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// `scale` is the figure's: the skin sits where the scaled bones put it at rest. A rigid part
// (`skinned` false) has no bone influences and follows its node.
void AddPrimitive(tinygltf::Model& m, const MaterialBatch& batch, int material,
                  const glm::vec4& colour, float scale, tinygltf::Mesh& mesh, bool skinned = true) {
  // glTF allows no accessor with zero elements, so a material without parts yields no primitive;
  // the others keep their material numbers.
  if (batch.vertices.empty()) return;
  std::vector<float> positions, normals, colours, weights;
  std::vector<uint16_t> joints;
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const SkinnedVertex& v : batch.vertices) {
    // Only positions are scaled: an equal scale on all axes leaves the directions of the normals
    // as they are.
    const glm::vec3 at = v.position * scale;
    positions.insert(positions.end(), {at.x, at.y, at.z});
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
    normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
    colours.insert(colours.end(), {colour.x, colour.y, colour.z, colour.w});
    // Bone numbers go out unchanged, which works because BuildModel lists the skin's joints in
    // bone order.
    joints.insert(joints.end(), {v.joints.x, v.joints.y, v.joints.z, v.joints.w});
    weights.insert(weights.end(), {v.weights.x, v.weights.y, v.weights.z, v.weights.w});
  }
  const size_t n = batch.vertices.size();
  tinygltf::Primitive p;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  p.material = material;
  p.attributes["POSITION"] =
      AddAccessor(m, positions.data(), positions.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                  TINYGLTF_TYPE_VEC3, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  // glTF requires bounds on POSITION, here those of the scaled points. They must be set now, while
  // back() is still the position accessor.
  m.accessors.back().minValues = {lo.x, lo.y, lo.z};
  m.accessors.back().maxValues = {hi.x, hi.y, hi.z};
  p.attributes["NORMAL"] =
      AddAccessor(m, normals.data(), normals.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                  TINYGLTF_TYPE_VEC3, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  p.attributes["COLOR_0"] =
      AddAccessor(m, colours.data(), colours.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                  TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  if (skinned) {
    p.attributes["JOINTS_0"] =
        AddAccessor(m, joints.data(), joints.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                    TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);
    p.attributes["WEIGHTS_0"] =
        AddAccessor(m, weights.data(), weights.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  p.indices = AddAccessor(m, batch.indices.data(), batch.indices.size() * 2,
                          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                          batch.indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  mesh.primitives.push_back(p);
}

// Keys per second of the sampled clips; linear keys this close follow the curves smoothly.
constexpr float kKeysPerSecond = 20.0f;

void AddClip(tinygltf::Model& m, const ClipDef& clip) {
  // Rounding up keeps the spacing at or below 0.05 s, and the extra key closes the clip: 0.33 s
  // gives ceil(6.6) + 1 = 8 keys, 0.33 / 7 = 0.047 s apart. The duration must be above zero, or
  // the time below becomes 0 / 0.
  const int keyCount = static_cast<int>(std::ceil(clip.duration * kKeysPerSecond)) + 1;
  std::vector<float> times;
  std::vector<ClipPose> poses;
  for (int k = 0; k < keyCount; ++k) {
    const float t = clip.duration * static_cast<float>(k) / static_cast<float>(keyCount - 1);
    times.push_back(t);
    poses.push_back(clip.pose(t));
  }
  tinygltf::Animation anim;
  anim.name = clip.name;
  // All channels of the clip share this time accessor, so each must supply a value for every key.
  // glTF requires its bounds too, set before the next accessor is added.
  const int input = AddAccessor(m, times.data(), times.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                TINYGLTF_TYPE_SCALAR, times.size());
  m.accessors.back().minValues = {0.0};
  m.accessors.back().maxValues = {clip.duration};
  auto channel = [&](int node, const char* path, const std::vector<float>& values, int type) {
    tinygltf::AnimationSampler s;
    s.input = input;
    s.output = AddAccessor(m, values.data(), values.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                           times.size());
    s.interpolation = "LINEAR";
    anim.samplers.push_back(s);
    tinygltf::AnimationChannel c;
    c.sampler = static_cast<int>(anim.samplers.size()) - 1;
    c.target_node = node;
    c.target_path = path;
    anim.channels.push_back(c);
  };
  std::vector<float> hips;
  for (const ClipPose& p : poses) {
    // An animated translation replaces the node's own, so the rest offset has to be included: a
    // pose value of -0.05 in y is written as 0.95 - 0.05 = 0.9.
    const glm::vec3 at = Bones()[kHips].offset + p.hips;
    hips.insert(hips.end(), {at.x, at.y, at.z});
  }
  channel(kHips, "translation", hips, TINYGLTF_TYPE_VEC3);
  // Node numbers equal bone numbers. Starting at the hips leaves the root, which carries the
  // figure's scale, unanimated; a clip gets 1 translation and 19 rotation channels.
  for (int b = kHips; b < kBoneCount; ++b) {
    std::vector<float> rotations;
    glm::quat previous(1, 0, 0, 0);
    for (const ClipPose& p : poses) {
      glm::quat q = FromEuler(p.euler[static_cast<size_t>(b)]);
      // q and -q are the same rotation, but blending between opposite signs could turn the long
      // way round. The first key is compared with the identity.
      if (glm::dot(q, previous) < 0.0f) q = -q;  // neighbouring keys on the same hemisphere
      previous = q;
      rotations.insert(rotations.end(), {q.x, q.y, q.z, q.w});
    }
    channel(b, "rotation", rotations, TINYGLTF_TYPE_VEC4);
  }
  m.animations.push_back(anim);
}

// Fills the model in an order that its fixed indices depend on: nodes 0 to 19 are the bones and 20
// the body, then come the hat and the weapon holder if present; mesh 0 is the body and mesh 1 the
// hat; the hat's material follows the look's own. Inserting anything earlier shifts these
// references.
tinygltf::Model BuildModel(const Look& look) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "Inkforge model generator";
  m.buffers.emplace_back();
  m.buffers[0].uri = look.name + ".bin";

  // Nodes: the bones in skeleton order, then the skinned body.
  for (int b = 0; b < kBoneCount; ++b) {
    const BoneDef& d = Bones()[static_cast<size_t>(b)];
    tinygltf::Node node;
    node.name = std::string(d.name);
    node.translation = {d.offset.x, d.offset.y, d.offset.z};
    // The scale sits on the root alone and reaches the other bones through the hierarchy, so their
    // offsets stay unscaled.
    if (b == kRoot && look.scale != 1.0f) node.scale = {look.scale, look.scale, look.scale};
    // glTF lists children while the table stores parents, so each node searches the table: the
    // hips find 2, 14 and 17.
    for (int c = 0; c < kBoneCount; ++c)
      if (Bones()[static_cast<size_t>(c)].parent == b) node.children.push_back(c);
    m.nodes.push_back(node);
  }
  tinygltf::Node body;
  body.name = look.name + "Body";
  body.mesh = 0;
  body.skin = 0;
  m.nodes.push_back(body);
  // Props: the hat rides the head, the weapon holder the right hand.
  if (look.hat) {
    tinygltf::Node hat;
    hat.name = "Hat";
    hat.mesh = 1;
    // The node count before push_back is the index the hat is about to get.
    m.nodes[kHead].children.push_back(static_cast<int>(m.nodes.size()));
    m.nodes.push_back(hat);
  }
  if (look.holdsWeapon) {
    tinygltf::Node holder;
    holder.name = "WeaponHolder";
    holder.translation = {kPalm.x, kPalm.y, kPalm.z};
    m.nodes[kHandR].children.push_back(static_cast<int>(m.nodes.size()));
    m.nodes.push_back(holder);
  }
  tinygltf::Scene scene;
  scene.name = look.name;
  // kBoneCount is the body's node index, 20. The body can be a scene root beside the skeleton
  // because glTF ignores the transform of a skinned node and lets the joints place its mesh.
  scene.nodes = {kRoot, kBoneCount};
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  for (const auto& [name, colour] : look.materials) {
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = {colour.x, colour.y, colour.z, colour.w};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 0.8;
    m.materials.push_back(material);
  }
  const std::vector<MaterialBatch> batches =
      BuildBody(look.parts, static_cast<int>(look.materials.size()));
  tinygltf::Mesh mesh;
  mesh.name = look.name + "Mesh";
  for (size_t i = 0; i < batches.size(); ++i)
    AddPrimitive(m, batches[i], static_cast<int>(i), look.materials[i].second, look.scale, mesh);
  m.meshes.push_back(mesh);
  if (look.hat) {
    tinygltf::Material material;
    material.name = look.hat->first;
    const glm::vec4& colour = look.hat->second;
    material.pbrMetallicRoughness.baseColorFactor = {colour.x, colour.y, colour.z, colour.w};
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 0.8;
    m.materials.push_back(material);
    tinygltf::Mesh hat;
    hat.name = "HatMesh";
    // The hat inherits the root's scale through the head node, so its points are written at scale
    // 1; look.scale here would apply it twice.
    AddPrimitive(m, BuildLathe(HatProfile(), 16), static_cast<int>(m.materials.size()) - 1, colour,
                 1.0f, hat, /*skinned=*/false);
    m.meshes.push_back(hat);
  }

  // Inverse bind matrices from the rest pose, the root's scale included.
  tinygltf::Skin skin;
  skin.name = look.name + "Skeleton";
  skin.skeleton = kRoot;
  std::vector<glm::mat4> world(kBoneCount);
  std::vector<float> inverseBind;
  for (int b = 0; b < kBoneCount; ++b) {
    const BoneDef& d = Bones()[static_cast<size_t>(b)];
    glm::mat4 local = glm::translate(glm::mat4(1.0f), d.offset);
    if (b == kRoot) local = glm::scale(local, glm::vec3(look.scale));
    world[static_cast<size_t>(b)] =
        d.parent < 0 ? local : world[static_cast<size_t>(d.parent)] * local;
    // The inverse takes a point from model space into the bone's space, so at rest it cancels the
    // bone's own matrix and the skin stays where it was built. At scale 0.95 the hips stand at
    // 0.95 * 0.95 = 0.9025, and AddPrimitive has moved the skin to match.
    const glm::mat4 inv = glm::inverse(world[static_cast<size_t>(b)]);
    inverseBind.insert(inverseBind.end(), glm::value_ptr(inv), glm::value_ptr(inv) + 16);
    skin.joints.push_back(b);
  }
  skin.inverseBindMatrices =
      AddAccessor(m, inverseBind.data(), inverseBind.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                  TINYGLTF_TYPE_MAT4, kBoneCount);
  m.skins.push_back(skin);
  for (const ClipDef& clip : look.clips) AddClip(m, clip);
  return m;
}

}  // namespace

// ---- Files -----------------------------------------------------------------------------------

std::vector<std::string> CharacterNames() {
  // The names come from the same list that WriteCharacterModels walks, in the same order.
  std::vector<std::string> names;
  for (const Look& look : Looks()) names.push_back(look.name);
  return names;
}

std::string WriteCharacterModels(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder.string() + ": cannot be created (" + ec.message() + ")";
  for (const Look& look : Looks()) {
    const tinygltf::Model model = BuildModel(look);
    const std::filesystem::path file = folder / (look.name + ".gltf");
    tinygltf::TinyGLTF writer;
    // The flags are, in order: embed images, embed buffers, pretty print, write binary. The buffer
    // therefore goes to the .bin file named by its uri. The first failure ends the loop and leaves
    // the models already written in place.
    if (!writer.WriteGltfSceneToFile(&model, file.string(), false, false, true, false))
      return file.string() + ": could not be written";
  }
  return {};
}

}  // namespace ink::models
