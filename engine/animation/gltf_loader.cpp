// glTF loading on tinygltf. Sections: reading accessors (with every range checked), the node tree,
// meshes, materials and skins, animations, and the two entry points.
#include "engine/animation/gltf_loader.hpp"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>

namespace ink {
namespace {

// A fault in the file: what it concerns ("mesh 'Body' primitive 0") and what is wrong.
struct ModelError {
  std::string what;
};

// Ends the reading of the whole model: the exception is caught in Convert, so the readers below
// must run inside its try block. Code after a failed check may count on the check having passed.
[[noreturn]] void Fail(const std::string& what) {
  throw ModelError{what};
}

// Gives, for example, "mesh 2 'Body'". The index is the one in the file, not the reordered one,
// and it is always shown because names may be empty or repeated.
std::string Named(const char* kind, size_t index, const std::string& name) {
  return std::string(kind) + " " + std::to_string(index) + (name.empty() ? "" : " '" + name + "'");
}

// ---- Accessors -------------------------------------------------------------------------------

int ComponentBytes(int componentType) {
  // 0 marks a type that is not handled, which ViewOf turns into a failure.
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Other element types, such as 2x2 and 3x3 matrices, give 0 and are refused by ViewOf.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;
  }
}

// The checked location of an accessor's elements inside its buffer.
struct AccessorView {
  // Points into the model's own buffer, so the view must not outlive the model. Stays null when
  // the accessor is empty.
  const unsigned char* data = nullptr;
  size_t count = 0;
  // Bytes from the start of one element to the start of the next; never less than one element.
  size_t stride = 0;
  int components = 0;
  int componentType = 0;
  bool normalized = false;
};

// Follows accessor, buffer view and buffer in turn, checking each index before it is used.
// ReadFloats and ReadIntegers both come through here, so ReadComponent can do without range
// checks.
AccessorView ViewOf(const tinygltf::Model& m, int index, const std::string& what) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
    Fail(what + ": accessor " + std::to_string(index) + " does not exist");
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  const std::string at = what + ": accessor " + std::to_string(index);
  if (a.sparse.isSparse) Fail(at + " is sparse, which is not supported");
  const int bytes = ComponentBytes(a.componentType);
  const int components = ComponentCount(a.type);
  if (bytes == 0 || components == 0) Fail(at + " has an unknown component type or element type");
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    Fail(at + ": buffer view " + std::to_string(a.bufferView) + " does not exist");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
    Fail(at + ": buffer " + std::to_string(v.buffer) + " does not exist");
  const std::vector<unsigned char>& buffer = m.buffers[static_cast<size_t>(v.buffer)].data;
  // The offset is compared first so that the subtraction cannot wrap below zero; adding offset and
  // length instead could overflow.
  if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
    Fail(at + ": buffer view " + std::to_string(a.bufferView) + " runs past the end of its buffer");
  const size_t element = static_cast<size_t>(bytes) * static_cast<size_t>(components);
  // A stride of 0 means the elements are packed tightly: 12 bytes apart for three floats.
  const size_t stride = v.byteStride == 0 ? element : v.byteStride;
  if (stride < element) Fail(at + ": its buffer view's stride is shorter than one element");
  AccessorView view{.count = a.count,
                    .stride = stride,
                    .components = components,
                    .componentType = a.componentType,
                    .normalized = a.normalized};
  // Must come before the range check, where count - 1 would wrap for an empty accessor. The
  // readers' loops then never touch the null pointer.
  if (a.count == 0) return view;
  // Checked without overflow: offset + (count - 1) * stride + element <= byteLength.
  if (a.byteOffset > v.byteLength || element > v.byteLength - a.byteOffset ||
      (a.count - 1) > (v.byteLength - a.byteOffset - element) / stride)
    Fail(at + " runs past the end of its buffer view");
  // A worked case of the check above: with a view of 100 bytes, offset 4, elements of 12 bytes and
  // stride 16, (100 - 4 - 12) / 16 is 5, so 6 elements fit. The last starts at byte 84 and ends at
  // 96.
  view.data = buffer.data() + v.byteOffset + a.byteOffset;
  return view;
}

// Expects an element and component inside the view. A double holds every 32-bit unsigned value
// exactly, so indices survive the trip through it; a float would lose digits above 16777216. Wider
// components are copied with memcpy because the address need not be aligned for their type.
double ReadComponent(const AccessorView& v, size_t element, int component) {
  const unsigned char* p = v.data + element * v.stride +
                           static_cast<size_t>(component * ComponentBytes(v.componentType));
  switch (v.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return v.normalized ? *p / 255.0 : *p;
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const auto s = static_cast<int8_t>(*p);
      // The signed range has one more step below zero: -128 / 127 is about -1.008, so it is held
      // at -1.
      return v.normalized ? std::max(s / 127.0, -1.0) : s;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t u;
      std::memcpy(&u, p, 2);
      return v.normalized ? u / 65535.0 : u;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t s;
      std::memcpy(&s, p, 2);
      return v.normalized ? std::max(s / 32767.0, -1.0) : s;
    }
    default: {
      uint32_t u;
      std::memcpy(&u, p, 4);
      return v.componentType == TINYGLTF_COMPONENT_TYPE_INT ? static_cast<int32_t>(u) : u;
    }
  }
}

// Float data: FLOAT components, or normalised integers where `allowNormalized` is set. Returns
// count × components values, all finite.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, const std::string& what,
                              std::initializer_list<int> types, bool allowNormalized = false) {
  const AccessorView v = ViewOf(m, index, what);
  // ViewOf has already failed on an index out of range, so this lookup needs no check of its own;
  // keep the order.
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  if (std::find(types.begin(), types.end(), a.type) == types.end())
    Fail(what + ": accessor " + std::to_string(index) + " has the wrong element type");
  // Normalised integers pass only as unsigned bytes or shorts, and only if the caller asks for
  // them, as colours and skin weights do.
  const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
  if (!isFloat && !(allowNormalized && a.normalized &&
                    (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                     a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)))
    Fail(what + ": accessor " + std::to_string(index) + " must hold floats");
  std::vector<float> out;
  out.reserve(v.count * static_cast<size_t>(v.components));
  for (size_t e = 0; e < v.count; ++e)
    for (int c = 0; c < v.components; ++c) {
      const float f = static_cast<float>(ReadComponent(v, e, c));
      // Tested here once, so that the code using these arrays need not look for NaN or infinity
      // again.
      if (!std::isfinite(f))
        Fail(what + ": accessor " + std::to_string(index) + " holds a value that is not finite");
      out.push_back(f);
    }
  return out;
}

// Unsigned integer data (indices, joints) of the given element type.
std::vector<uint32_t> ReadIntegers(const tinygltf::Model& m, int index, const std::string& what,
                                   int type, std::initializer_list<int> componentTypes) {
  const AccessorView v = ViewOf(m, index, what);
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  // Normalised data is refused because ReadComponent would return fractions from 0 to 1, and the
  // cast below would cut nearly all of them to 0.
  if (a.type != type ||
      std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
          componentTypes.end() ||
      a.normalized)
    Fail(what + ": accessor " + std::to_string(index) + " has the wrong element or component type");
  std::vector<uint32_t> out;
  out.reserve(v.count * static_cast<size_t>(v.components));
  for (size_t e = 0; e < v.count; ++e)
    for (int c = 0; c < v.components; ++c)
      out.push_back(static_cast<uint32_t>(ReadComponent(v, e, c)));
  return out;
}

// Packs a flat array into vectors, `components` floats at a time. Vector parts the data does not
// fill stay 0, and floats beyond the vector's length are dropped: six floats read three at a time
// into vec4 give two vectors with w = 0.
template <class Vec>
std::vector<Vec> Group(const std::vector<float>& flat, int components) {
  std::vector<Vec> out(flat.size() / static_cast<size_t>(components), Vec(0.0f));
  for (size_t i = 0; i < out.size(); ++i)
    for (int c = 0; c < components && c < Vec::length(); ++c)
      out[i][c] = flat[i * static_cast<size_t>(components) + static_cast<size_t>(c)];
  return out;
}

// ---- The node tree ---------------------------------------------------------------------------

BoneTransform ReadNodeTransform(const tinygltf::Node& n, const std::string& what) {
  auto finite = [&](const std::vector<double>& v) {
    for (double d : v)
      if (!std::isfinite(d)) Fail(what + ": its transform holds a value that is not finite");
  };
  finite(n.matrix);
  finite(n.translation);
  finite(n.rotation);
  finite(n.scale);
  // Parts the node leaves out keep the defaults of BoneTransform.
  BoneTransform t;
  // A matrix takes the place of the separate translation, rotation and scale, which are then not
  // looked at.
  if (!n.matrix.empty()) {
    if (n.matrix.size() != 16) Fail(what + ": 'matrix' needs 16 numbers");
    glm::dmat4 dm = glm::make_mat4(n.matrix.data());
    glm::vec3 skew;
    glm::vec4 perspective;
    if (!glm::decompose(glm::mat4(dm), t.scale, t.rotation, t.translation, skew, perspective))
      Fail(what + ": 'matrix' is not a translation, rotation and scale");
    t.rotation = glm::normalize(t.rotation);
    return t;
  }
  if (!n.translation.empty()) {
    if (n.translation.size() != 3) Fail(what + ": 'translation' needs 3 numbers");
    t.translation = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
  }
  if (!n.rotation.empty()) {
    if (n.rotation.size() != 4) Fail(what + ": 'rotation' needs 4 numbers");
    // The file stores x, y, z, w, but this constructor takes w first.
    const glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    // A quaternion of almost no length has no direction, and normalising it would divide by about
    // zero.
    if (glm::length(q) < 1e-6f) Fail(what + ": 'rotation' is not a rotation");
    t.rotation = glm::normalize(q);
  }
  if (!n.scale.empty()) {
    if (n.scale.size() != 3) Fail(what + ": 'scale' needs 3 numbers");
    t.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
  }
  return t;
}

// Orders the nodes parents first (depth first from the roots, children in their listed order).
// Returns the new index of every file node.
std::vector<int> OrderNodes(const tinygltf::Model& m, ModelData& out) {
  const size_t count = m.nodes.size();
  // Filled from the child lists, because file nodes do not name their parents. The checks in this
  // loop leave each node at most one parent, so the walk below visits a node once at most and
  // comes to an end.
  std::vector<int> parent(count, kNoBone);
  for (size_t i = 0; i < count; ++i)
    for (int child : m.nodes[i].children) {
      if (child < 0 || static_cast<size_t>(child) >= count)
        Fail(Named("node", i, m.nodes[i].name) + ": child " + std::to_string(child) +
             " does not exist");
      if (static_cast<size_t>(child) == i)
        Fail(Named("node", i, m.nodes[i].name) + " is its own child");
      // Also catches a child listed twice under the same node.
      if (parent[static_cast<size_t>(child)] != kNoBone)
        Fail(Named("node", static_cast<size_t>(child), m.nodes[static_cast<size_t>(child)].name) +
             " has more than one parent");
      parent[static_cast<size_t>(child)] = static_cast<int>(i);
    }
  std::vector<int> newIndex(count, -1);
  std::vector<size_t> stack;
  // Pushed last to first, because a stack hands back the newest entry first: with roots 0 and 3, 3
  // goes in first and 0 comes out first.
  for (size_t root = count; root-- > 0;)
    if (parent[root] == kNoBone) stack.push_back(root);
  while (!stack.empty()) {
    const size_t i = stack.back();
    stack.pop_back();
    // The position the node is about to take, so out.nodes must be empty at the start and the push
    // below must not be skipped.
    newIndex[i] = static_cast<int>(out.nodes.size());
    const tinygltf::Node& n = m.nodes[i];
    // The parent left the stack before its children were pushed, so its new index is already
    // known.
    ModelNode node{
        .name = n.name,
        .parent = parent[i] == kNoBone ? kNoBone : newIndex[static_cast<size_t>(parent[i])],
        .local = ReadNodeTransform(n, Named("node", i, n.name)),
        .mesh = n.mesh,
        .skin = n.skin};
    // -1 stands for no mesh. Mesh and skin are checked here because ReadSkins later uses both as
    // indices without asking again.
    if (n.mesh < -1 || n.mesh >= static_cast<int>(m.meshes.size()))
      Fail(Named("node", i, n.name) + ": mesh " + std::to_string(n.mesh) + " does not exist");
    if (n.skin < -1 || n.skin >= static_cast<int>(m.skins.size()))
      Fail(Named("node", i, n.name) + ": skin " + std::to_string(n.skin) + " does not exist");
    out.nodes.push_back(std::move(node));
    // Reversed for the same reason as the roots, so children come out in their listed order.
    for (size_t c = n.children.size(); c-- > 0;)
      stack.push_back(static_cast<size_t>(n.children[c]));
  }
  // Nodes never reached hang in a loop of parents.
  for (size_t i = 0; i < count; ++i)
    if (newIndex[i] < 0) Fail(Named("node", i, m.nodes[i].name) + " is its own ancestor");
  return newIndex;
}

// ---- Meshes, materials, skins ----------------------------------------------------------------

constexpr float kWeightSumTolerance = 0.01f;

// Reads the positions first, since their number is the vertex count that the other attributes and
// the indices are held to. The result always has an index list, even when the file gives none.
ModelPrimitive ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p,
                             const std::string& what) {
  // -1 is a mode left unset, which glTF takes as triangles.
  if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
    Fail(what + ": only triangles are supported (mode " + std::to_string(p.mode) + ")");
  if (p.material < -1 || p.material >= static_cast<int>(m.materials.size()))
    Fail(what + ": material " + std::to_string(p.material) + " does not exist");
  ModelPrimitive out{.material = p.material};
  // Absent is -2 rather than -1, so that a bad index written in the file is not mistaken for a
  // missing attribute and goes on to ViewOf, which reports it.
  auto attribute = [&](const char* name) {
    const auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -2 : it->second;
  };
  const int position = attribute("POSITION");
  if (position == -2) Fail(what + ": it has no POSITION");
  out.positions =
      Group<glm::vec3>(ReadFloats(m, position, what + " POSITION", {TINYGLTF_TYPE_VEC3}), 3);
  const size_t vertices = out.positions.size();
  auto sameCount = [&](size_t n, const char* name) {
    if (n != vertices)
      Fail(what + ": " + name + " has " + std::to_string(n) + " entries for " +
           std::to_string(vertices) + " positions");
  };
  if (const int normal = attribute("NORMAL"); normal != -2) {
    out.normals =
        Group<glm::vec3>(ReadFloats(m, normal, what + " NORMAL", {TINYGLTF_TYPE_VEC3}), 3);
    sameCount(out.normals.size(), "NORMAL");
  }
  if (const int color = attribute("COLOR_0"); color != -2) {
    // The type is needed before ReadFloats has checked the index, hence the separate range test. A
    // bad index goes on with 4 components and fails inside ReadFloats.
    const tinygltf::Accessor* a = color >= 0 && static_cast<size_t>(color) < m.accessors.size()
                                      ? &m.accessors[static_cast<size_t>(color)]
                                      : nullptr;
    const int n = a != nullptr && a->type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    out.colors = Group<glm::vec4>(
        ReadFloats(m, color, what + " COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, true), n);
    // Group left w at 0 for three-part colours; they have no alpha, so they are made opaque.
    if (n == 3)
      for (glm::vec4& c : out.colors) c.w = 1.0f;
    sameCount(out.colors.size(), "COLOR_0");
  }
  const int joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
  if ((joints == -2) != (weights == -2)) Fail(what + ": JOINTS_0 and WEIGHTS_0 come together");
  if (joints != -2) {
    const std::vector<uint32_t> j = ReadIntegers(
        m, joints, what + " JOINTS_0", TINYGLTF_TYPE_VEC4,
        {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
    // These numbers are places in a skin's joint list, not node indices. The primitive does not
    // know its skin, so their upper limit is checked in ReadSkins.
    for (size_t i = 0; i + 3 < j.size(); i += 4)
      out.joints.emplace_back(j[i], j[i + 1], j[i + 2], j[i + 3]);
    sameCount(out.joints.size(), "JOINTS_0");
    out.weights = Group<glm::vec4>(
        ReadFloats(m, weights, what + " WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, true), 4);
    sameCount(out.weights.size(), "WEIGHTS_0");
    for (size_t v = 0; v < vertices; ++v) {
      const glm::vec4& w = out.weights[v];
      // A sum of 0.995 passes and is kept as it is, without rescaling; 0.98 fails. Negative
      // weights are tested apart, because 1.5 and -0.5 also add up to 1.
      const float sum = w.x + w.y + w.z + w.w;
      if (std::abs(sum - 1.0f) > kWeightSumTolerance || glm::any(glm::lessThan(w, glm::vec4(0.0f))))
        Fail(what + ": the weights of vertex " + std::to_string(v) + " add up to " +
             std::to_string(sum) + ", not 1");
    }
  }
  if (p.indices >= 0) {
    out.indices =
        ReadIntegers(m, p.indices, what + " indices", TINYGLTF_TYPE_SCALAR,
                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
    // The largest index allowed is one less than the vertex count, so a primitive with no vertices
    // can have no indices.
    for (uint32_t i : out.indices)
      if (i >= vertices)
        Fail(what + ": index " + std::to_string(i) + " is past the " + std::to_string(vertices) +
             " vertices");
  } else if (p.indices != -1) {
    Fail(what + ": accessor " + std::to_string(p.indices) + " does not exist");
  } else {
    // Without indices the vertices are used in order: six of them give 0 to 5, which is two
    // triangles.
    for (size_t i = 0; i < vertices; ++i) out.indices.push_back(static_cast<uint32_t>(i));
  }
  if (out.indices.size() % 3 != 0) Fail(what + ": the indices do not make whole triangles");
  return out;
}

// Materials and meshes keep their file order, so the indices held by primitives and nodes stay
// good unchanged. Only nodes are renumbered.
void ReadMeshesAndMaterials(const tinygltf::Model& m, ModelData& out) {
  for (size_t i = 0; i < m.materials.size(); ++i) {
    const tinygltf::Material& mat = m.materials[i];
    ModelMaterial material{.name = mat.name};
    const std::vector<double>& c = mat.pbrMetallicRoughness.baseColorFactor;
    // With no factor given, the default colour of ModelMaterial stays.
    if (!c.empty()) {
      if (c.size() != 4 ||
          !std::all_of(c.begin(), c.end(), [](double d) { return std::isfinite(d); }))
        Fail(Named("material", i, mat.name) + ": 'baseColorFactor' needs 4 finite numbers");
      material.baseColor = glm::vec4(c[0], c[1], c[2], c[3]);
    }
    out.materials.push_back(std::move(material));
  }
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    ModelMesh mesh{.name = m.meshes[i].name};
    for (size_t p = 0; p < m.meshes[i].primitives.size(); ++p)
      mesh.primitives.push_back(
          ReadPrimitive(m, m.meshes[i].primitives[p],
                        Named("mesh", i, m.meshes[i].name) + " primitive " + std::to_string(p)));
    out.meshes.push_back(std::move(mesh));
  }
}

// Needs the nodes, the meshes and newIndex, so OrderNodes and ReadMeshesAndMaterials must have
// run. It stores each joint under its new node index and then checks the meshes that use the
// skins.
void ReadSkins(const tinygltf::Model& m, const std::vector<int>& newIndex, ModelData& out) {
  for (size_t i = 0; i < m.skins.size(); ++i) {
    const tinygltf::Skin& s = m.skins[i];
    const std::string what = Named("skin", i, s.name);
    if (s.joints.empty()) Fail(what + ": it has no joints");
    if (s.joints.size() > static_cast<size_t>(kMaxSkinJoints))
      Fail(what + ": " + std::to_string(s.joints.size()) + " bones, more than the " +
           std::to_string(kMaxSkinJoints) + " a skin may have");
    ModelSkin skin{.name = s.name};
    for (int j : s.joints) {
      if (j < 0 || static_cast<size_t>(j) >= newIndex.size())
        Fail(what + ": joint node " + std::to_string(j) + " does not exist");
      // The place in this list must stay as in the file, since vertices refer to it; only the node
      // it points to is renumbered.
      skin.joints.push_back(newIndex[static_cast<size_t>(j)]);
    }
    if (s.inverseBindMatrices >= 0) {
      const std::vector<float> flat = ReadFloats(
          m, s.inverseBindMatrices, what + " inverse bind matrices", {TINYGLTF_TYPE_MAT4});
      // One matrix of 16 floats per joint, in joint order: 3 joints need 48 floats.
      if (flat.size() != 16 * s.joints.size())
        Fail(what + ": " + std::to_string(flat.size() / 16) + " inverse bind matrices for " +
             std::to_string(s.joints.size()) + " joints");
      for (size_t j = 0; j < s.joints.size(); ++j)
        skin.inverseBind.push_back(glm::make_mat4(flat.data() + 16 * j));
    } else {
      // Without matrices in the file each joint gets the identity, so both lists have the same
      // length either way.
      skin.inverseBind.assign(s.joints.size(), glm::mat4(1.0f));
    }
    out.skins.push_back(std::move(skin));
  }
  // A skinned mesh may only name joints its skin has.
  for (size_t n = 0; n < out.nodes.size(); ++n) {
    const ModelNode& node = out.nodes[n];
    // Checked per node, because the node is what pairs a mesh with a skin: the same mesh may fit
    // one skin and be too large for another. Without both there is nothing to compare.
    if (node.mesh < 0 || node.skin < 0) continue;
    const ModelMesh& mesh = out.meshes[static_cast<size_t>(node.mesh)];
    const size_t jointCount = out.skins[static_cast<size_t>(node.skin)].joints.size();
    // All four joints of a vertex are tested, even those whose weight is 0.
    for (const ModelPrimitive& p : mesh.primitives)
      for (const glm::u16vec4& j : p.joints)
        for (int c = 0; c < 4; ++c)
          if (j[c] >= jointCount)
            Fail(Named("node", n, node.name) + ": mesh '" + mesh.name + "' uses joint " +
                 std::to_string(j[c]) + " but its skin has " + std::to_string(jointCount));
  }
}

// ---- Animations ------------------------------------------------------------------------------

// Keys per cubic segment once resampled for linear playback.
constexpr int kCubicSteps = 4;

// Turns cubic-spline keys (in-tangent, value, out-tangent per key) into linear keys sampled along
// the curve, kCubicSteps per segment, so the runtime needs only one kind of key.
void ResampleCubic(std::vector<float>& times, std::vector<float>& values, size_t width) {
  // part is 0 for the in-tangent, 1 for the value and 2 for the out-tangent. For width 3, the
  // value of key 2 starts at (3 * 2 + 1) * 3 = 21. The caller must have checked that there are 3 *
  // width floats per key.
  auto value = [&](size_t key, size_t part, size_t c) {
    return values[(3 * key + part) * width + c];
  };
  // Built apart because the lambda goes on reading the old values until the last segment is done.
  std::vector<float> newTimes, newValues;
  for (size_t k = 0; k < times.size(); ++k) {
    // The last key begins no segment and is written once, so n keys become kCubicSteps * (n - 1) +
    // 1: three keys give nine.
    const int steps = k + 1 < times.size() ? kCubicSteps : 1;
    const float dt = k + 1 < times.size() ? times[k + 1] - times[k] : 0.0f;
    for (int i = 0; i < steps; ++i) {
      // u runs over 0, 0.25, 0.5 and 0.75; the segment's end is left to the next key. A segment
      // from 1.0 to 1.4 s gives keys at 1.0, 1.1, 1.2 and 1.3.
      const float u = static_cast<float>(i) / kCubicSteps;
      const float u2 = u * u, u3 = u2 * u;
      newTimes.push_back(times[k] + u * dt);
      for (size_t c = 0; c < width; ++c) {
        float v = value(k, 1, c);
        // At i = 0 the key's own value is taken as it is, which also keeps the last key from
        // reading a key after it. Tangents are per second and so are scaled by dt. Halfway, both
        // values weigh 0.5 and the tangents 0.125 * dt and -0.125 * dt.
        if (i > 0)
          v = (2 * u3 - 3 * u2 + 1) * value(k, 1, c) + (u3 - 2 * u2 + u) * dt * value(k, 2, c) +
              (-2 * u3 + 3 * u2) * value(k + 1, 1, c) + (u3 - u2) * dt * value(k + 1, 0, c);
        newValues.push_back(v);
      }
    }
  }
  times = std::move(newTimes);
  values = std::move(newValues);
}

// Makes one clip per animation. Each channel is checked, read, turned into linear or step keys and
// stored under the new index of its node. Channels for the same node are gathered in one
// BoneChannels entry; a second channel for the same node and path replaces the first.
void ReadAnimations(const tinygltf::Model& m, const std::vector<int>& newIndex, ModelData& out,
                    std::vector<std::string>& warnings) {
  for (size_t i = 0; i < m.animations.size(); ++i) {
    const tinygltf::Animation& anim = m.animations[i];
    const std::string what = Named("animation", i, anim.name);
    AnimationClip clip{.name = anim.name.empty() ? "Animation" + std::to_string(i) : anim.name};
    for (size_t c = 0; c < anim.channels.size(); ++c) {
      const tinygltf::AnimationChannel& ch = anim.channels[c];
      const std::string at = what + " channel " + std::to_string(c);
      // Tested before the node and sampler, so such a channel costs a warning rather than the
      // model. A clip left with no channels is still added.
      if (ch.target_path == "weights") {
        warnings.push_back(at + ": morph target weights are not supported and were skipped");
        continue;
      }
      if (ch.target_path != "translation" && ch.target_path != "rotation" &&
          ch.target_path != "scale")
        Fail(at + ": unknown target path '" + ch.target_path + "'");
      if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= newIndex.size())
        Fail(at + ": node " + std::to_string(ch.target_node) + " does not exist");
      if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= anim.samplers.size())
        Fail(at + ": sampler " + std::to_string(ch.sampler) + " does not exist");
      const tinygltf::AnimationSampler& s = anim.samplers[static_cast<size_t>(ch.sampler)];
      // Cubic channels keep Linear too, because ResampleCubic turns their keys into linear ones.
      Interpolation interpolation = Interpolation::Linear;
      const bool cubic = s.interpolation == "CUBICSPLINE";
      if (s.interpolation == "STEP")
        interpolation = Interpolation::Step;
      else if (s.interpolation != "LINEAR" && !cubic)
        Fail(at + ": unknown interpolation '" + s.interpolation + "'");
      std::vector<float> times = ReadFloats(m, s.input, at + " times", {TINYGLTF_TYPE_SCALAR});
      if (times.empty()) Fail(at + ": it has no keys");
      // Two keys may share a time. ResampleCubic only multiplies by the gap between keys, so a gap
      // of 0 does no harm there.
      for (size_t k = 0; k < times.size(); ++k)
        if (times[k] < 0.0f || (k > 0 && times[k] < times[k - 1]))
          Fail(at + ": key times must start at 0 or later and never go back");
      const bool rotation = ch.target_path == "rotation";
      std::vector<float> values = ReadFloats(m, s.output, at + " values",
                                             {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3});
      // Floats in one value. Five cubic rotation keys need 5 * 3 * 4 = 60 floats, five linear ones
      // 20.
      const size_t width = rotation ? 4 : 3;
      // A cubic spline stores an in-tangent, the value and an out-tangent for every key.
      const size_t perKey = cubic ? 3 * width : width;
      if (values.size() != times.size() * perKey)
        Fail(at + ": " + std::to_string(values.size() / perKey) + " values for " +
             std::to_string(times.size()) + " key times");
      // Comes after the size check, since it indexes values by the number of keys, and before the
      // keys are stored, since it replaces both arrays.
      if (cubic) ResampleCubic(times, values, width);

      const int bone = newIndex[static_cast<size_t>(ch.target_node)];
      auto found = std::find_if(clip.bones.begin(), clip.bones.end(),
                                [&](const BoneChannels& b) { return b.bone == bone; });
      if (found == clip.bones.end()) {
        clip.bones.push_back(BoneChannels{.bone = bone});
        // push_back may move the array, so the iterator is taken afresh.
        found = clip.bones.end() - 1;
      }
      if (rotation) {
        found->rotation = {times, {}, interpolation};
        for (size_t k = 0; k < times.size(); ++k) {
          const glm::quat q(values[4 * k + 3], values[4 * k], values[4 * k + 1], values[4 * k + 2]);
          // Resampled cubic keys are blended part by part and are rarely of unit length, so they
          // too need the normalising below; a length near 0 cannot be normalised.
          if (glm::length(q) < 1e-6f)
            Fail(at + ": key " + std::to_string(k) + " is not a rotation");
          found->rotation.values.push_back(glm::normalize(q));
        }
      } else {
        Channel<glm::vec3>& target =
            ch.target_path == "translation" ? found->translation : found->scale;
        target = {times, Group<glm::vec3>(values, 3), interpolation};
      }
      // The clip lasts until the latest key of its channels: with last keys at 1.2 and 2.0 s it is
      // 2.0 s long.
      clip.duration = std::max(clip.duration, times.back());
    }
    out.clips.push_back(std::move(clip));
  }
}

// ---- Entry points ----------------------------------------------------------------------------

// Images are not used: the engine takes materials' base colours only.
bool SkipImage(tinygltf::Image* /*image*/, const int /*index*/, std::string* /*err*/,
               std::string* /*warn*/, int /*width*/, int /*height*/, const unsigned char* /*bytes*/,
               int /*size*/, void* /*user*/) {
  // true tells tinygltf that the image is dealt with; false would make the whole load fail.
  return true;
}

// This and the next three functions stand in for tinygltf's file access when a model comes from
// memory. No file is ever reported as present or read, so a model that refers to an outside buffer
// fails to load instead of reaching the disk.
bool NoFileExists(const std::string& /*path*/, void* /*user*/) {
  return false;
}
std::string SamePath(const std::string& path, void* /*user*/) {
  return path;
}
bool NoFileRead(std::vector<unsigned char>* /*out*/, std::string* err, const std::string& path,
                void* /*user*/) {
  if (err != nullptr) *err += "external file '" + path + "' cannot be read from memory\n";
  return false;
}
bool NoFileWrite(std::string* /*err*/, const std::string& /*path*/,
                 const std::vector<unsigned char>& /*bytes*/, void* /*user*/) {
  return false;
}

// Cuts the parser's text, which may run over several lines, down to one: "Bad JSON\r\nmore" gives
// "Bad JSON". With no line break find returns npos and the whole text is kept.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line.empty() ? "the file could not be read" : line;
}

// The length is tested first, so fewer than four bytes, or an empty span, are never compared.
bool IsBinary(const unsigned char* bytes, size_t size) {
  return size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
}

// The shared end of both loaders: it turns a parsed file into ModelData, or a fault into an error
// text that starts with the model's name.
ModelLoadResult Convert(bool loaded, const tinygltf::Model& m, const std::string& err,
                        const std::string& name) {
  ModelLoadResult result;
  if (!loaded) {
    result.error = name + ": " + FirstLine(err);
    return result;
  }
  try {
    ModelData data;
    // Nodes come first because skins and animations need newIndex, and meshes come before skins
    // because ReadSkins compares the two.
    const std::vector<int> newIndex = OrderNodes(m, data);
    ReadMeshesAndMaterials(m, data);
    ReadSkins(m, newIndex, data);
    ReadAnimations(m, newIndex, data, result.warnings);
    // Set only once every reader has finished, so a fault leaves no half-read model in the result.
    result.model = std::move(data);
  } catch (const ModelError& e) {
    result.error = name + ": " + e.what;
  }
  // Warnings gathered before a fault are kept and named as well.
  for (std::string& w : result.warnings) w = name + ": " + w;
  return result;
}

}  // namespace

ModelLoadResult LoadModel(const std::filesystem::path& file) {
  const std::string name = file.string();
  // With an error code the test returns false instead of throwing when the path cannot be
  // examined.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return {std::nullopt, name + ": no such file", {}};
  tinygltf::TinyGLTF gltf;
  gltf.SetImageLoader(SkipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  unsigned char magic[4] = {};
  bool binary = false;
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    // The first four bytes decide the format, not the file's extension. A file that is shorter or
    // cannot be opened counts as text, and the loader below reports what is wrong with it.
    binary = std::fread(magic, 1, 4, f) == 4 && IsBinary(magic, 4);
    std::fclose(f);
  }
  const bool loaded = binary ? gltf.LoadBinaryFromFile(&model, &err, &warn, name)
                             : gltf.LoadASCIIFromFile(&model, &err, &warn, name);
  return Convert(loaded, model, err, name);
}

ModelLoadResult LoadModelFromMemory(std::span<const uint8_t> bytes, const std::string& name) {
  // tinygltf takes the size as an unsigned int; a larger size would be cut by the cast below and
  // only part of the data read.
  if (bytes.size() > std::numeric_limits<unsigned int>::max())
    return {std::nullopt, name + ": too large", {}};
  tinygltf::TinyGLTF gltf;
  gltf.SetImageLoader(SkipImage, nullptr);
  // Must be set before loading, as the callbacks are used while the file is parsed.
  gltf.SetFsCallbacks({NoFileExists, SamePath, NoFileRead, NoFileWrite, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  const auto size = static_cast<unsigned int>(bytes.size());
  const bool loaded =
      IsBinary(bytes.data(), bytes.size())
          ? gltf.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), size, "")
          : gltf.LoadASCIIFromString(&model, &err, &warn,
                                     reinterpret_cast<const char*>(bytes.data()), size, "");
  return Convert(loaded, model, err, name);
}

}  // namespace ink
