/*
 * Builds the primitive meshes in code and turns mesh content into Mesh objects. The shape
 * functions collect vertices and triangle indices in a Builder and finish with Build; the sphere,
 * the capsule and the cylinder's side go through Revolve. CreatePrimitiveMesh makes a new mesh for
 * each call, while BuiltinMesh keeps one per type and hands the same object to every caller,
 * ReadMesh included. Explicit arrays from content are checked in ReadMesh before they are passed
 * to the mesh.
 */
#include "engine/render/primitives.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace ink {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects one mesh. Positions, normals and uvs are parallel arrays that Add extends together, so
// one index serves all three. Build moves the arrays out, so it comes last and once.
struct Builder {
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;

  uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    vertices.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  // A quad a b c d, counter-clockwise seen from where its normal points.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Split along the diagonal a-c; both triangles keep the turning direction of the quad.
    triangles.insert(triangles.end(), {a, b, c, a, c, d});
  }
  std::shared_ptr<Mesh> Build(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

std::shared_ptr<Mesh> Cube() {
  Builder b;
  // Each face: normal n, and two axes u, v with u x v = n so the corners turn counter-clockwise.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    // Corners are not shared between faces, because each face needs its own flat normal: 6 faces
    // of 4 make 24 vertices. For the +x face, a is (0.5, -0.5, 0.5).
    const glm::vec3 n = f[0], u = f[1], v = f[2], c = n * 0.5f;
    const uint32_t a = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
    const uint32_t p = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
    const uint32_t q = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
    const uint32_t r = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(a, p, q, r);
  }
  return b.Build("Cube");
}

// A surface of revolution around y: profile points (radius, height) from bottom to top.
void Revolve(Builder& b, const std::vector<glm::vec2>& profile,
             const std::vector<glm::vec2>& normals, int segments) {
  // Indices count from here, so a surface can be added to a builder that already holds vertices.
  const auto first = static_cast<uint32_t>(b.vertices.size());
  // The profile needs at least two points, because the v coordinate divides by rings - 1.
  const auto rings = static_cast<uint32_t>(profile.size());
  for (uint32_t r = 0; r < rings; ++r) {
    // The last column repeats the first one's position with u = 1 instead of 0. Without it the
    // final strip would run the texture backwards from u = 0.95 to 0 with 20 segments.
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(angle), sz = std::sin(angle);
      b.Add({profile[r].x * cx, profile[r].y, profile[r].x * sz},
            glm::normalize(glm::vec3(normals[r].x * cx, normals[r].y, normals[r].x * sz)),
            {static_cast<float>(s) / static_cast<float>(segments),
             static_cast<float>(r) / static_cast<float>(rings - 1)});
    }
  }
  const auto stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rings; ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a is on the lower ring and c straight above it. With 20 segments the stride is 21, so ring
      // 1, s = 3 gives a = 24 and c = 45 when first is 0.
      const uint32_t a = first + r * stride + s, c = a + stride;
      // Angle grows from +x towards +z: seen from outside that runs clockwise, so go a c c+1 a+1.
      b.Quad(a, c, c + 1, a + 1);
    }
}

// Makes both the sphere and the capsule: two half circles from pole to pole, moved down and up by
// cylinderHalf. With radius 0.5 and cylinderHalf 0.5 the heights run from -1 to 1, and Revolve's
// strip between the two equators forms the straight wall.
std::shared_ptr<Mesh> Sphere(float radius, float cylinderHalf, const char* name) {
  Builder b;
  const int rings = 12, segments = 20;  // multiples of 4 keep the widths exact
  const int ringsPerHalf = rings / 2;
  std::vector<glm::vec2> profile, normals;
  for (int half = 0; half < 2; ++half) {
    for (int r = 0; r <= ringsPerHalf; ++r) {
      const float t = static_cast<float>(r + half * ringsPerHalf) / static_cast<float>(rings);
      // Runs from -90 degrees at the bottom pole through 0 at the equator to +90 at the top.
      const float polar = -kPi * 0.5f + kPi * t;
      const float y = std::sin(polar) * radius + (half == 0 ? -cylinderHalf : cylinderHalf);
      profile.push_back({std::cos(polar) * radius, y});
      normals.push_back({std::cos(polar), std::sin(polar)});
      // Both halves include the equator. In a sphere the two fall together, so one is dropped and
      // 13 rings remain; a capsule needs both, at different heights, and has 14.
      if (cylinderHalf == 0 && half == 1 && r == 0) {
        profile.pop_back();  // the equator is already there
        normals.pop_back();
      }
    }
  }
  Revolve(b, profile, normals, segments);
  return b.Build(name);
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  const int segments = 20;
  // The side has its own vertices with outward normals. The caps add theirs again with vertical
  // normals, which keeps the edge sharp in shading.
  Revolve(b, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, segments);
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -1.0f : 1.0f;
    const glm::vec3 n(0, y, 0);
    const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    // Taken after the centre is added, so it is the index of the first rim vertex.
    const auto ring = static_cast<uint32_t>(b.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      b.Add({0.5f * std::cos(angle), y, 0.5f * std::sin(angle)}, n,
            {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // Seen from above the angle runs clockwise (x towards z), so the top cap goes backwards.
      if (cap == 1)
        b.triangles.insert(b.triangles.end(), {centre, ring + s + 1, ring + s});
      else
        b.triangles.insert(b.triangles.end(), {centre, ring + s, ring + s + 1});
    }
  }
  return b.Build("Cylinder");
}

// A grid of cells x cells squares centred on the origin: in the xz plane with normal +y when
// facingUp, otherwise in the xy plane with normal -z. Ten cells give 11 x 11 = 121 vertices and
// 200 triangles.
std::shared_ptr<Mesh> Plane(float size, int cells, const char* name, bool facingUp) {
  Builder b;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(cells);
      const float v = static_cast<float>(z) / static_cast<float>(cells);
      if (facingUp)
        b.Add({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
      else
        b.Add({(u - 0.5f) * size, (v - 0.5f) * size, 0}, {0, 0, -1}, {u, v});
    }
  const auto stride = static_cast<uint32_t>(cells + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
      const uint32_t a = z * stride + x;
      // One order suits both layouts: going along +z and then +x turns about +y, and going along
      // +y and then +x turns about -z. A single cell gives Quad(0, 2, 3, 1).
      b.Quad(a, a + stride, a + stride + 1, a + 1);
    }
  return b.Build(name);
}

}  // namespace

std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Sphere:
      return Sphere(0.5f, 0.0f, "Sphere");
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Capsule:
      return Sphere(0.5f, 0.5f, "Capsule");
    case PrimitiveType::Plane:
      return Plane(10.0f, 10, "Plane", true);
    case PrimitiveType::Quad:
      return Plane(1.0f, 1, "Quad", false);
  }
  // Reached only by a value that is none of the enumerators.
  return nullptr;
}

std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
  // std::less<> lets find compare a string_view directly, without building a std::string.
  static const std::map<std::string, PrimitiveType, std::less<>> kNames = {
      {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere},
      {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule},
      {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad}};
  static std::map<PrimitiveType, std::shared_ptr<Mesh>> shared;
  auto it = kNames.find(name);
  if (it == kNames.end()) return nullptr;
  // The first request for a type inserts an empty pointer, which the next line fills. The map
  // holds on to the mesh, so a change made through one returned pointer shows for everyone using
  // that shape.
  auto& mesh = shared[it->second];
  if (!mesh) mesh = CreatePrimitiveMesh(it->second);
  return mesh;
}

std::shared_ptr<Mesh> ReadMesh(const FieldValue& j) {
  if (!j.IsObject()) throw ContentError("a mesh is a JSON object");
  // Checked before anything is read, so a misspelt key is an error and not silently ignored.
  j.ForEachMember([](std::string_view key, const FieldValue&) {
    static constexpr std::string_view kKeys[] = {"name",      "primitive",   "vertices",
                                                 "normals",   "uvs",         "colors",
                                                 "triangles", "boneIndices", "boneWeights"};
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      throw ContentError("unknown mesh field \"" + std::string(key) + "\"");
  });
  // A primitive settles the result: other known keys beside it are accepted but not read.
  if (const auto name = j.Find("primitive")) {
    // A value that is not a string ends in the same error as an unknown name.
    auto mesh = name->IsString() ? BuiltinMesh(name->String()) : nullptr;
    if (!mesh)
      throw ContentError(
          "mesh field \"primitive\": expected Cube, Sphere, Cylinder, Capsule, "
          "Plane or Quad");
    return mesh;
  }
  std::string name = "Mesh";
  if (const auto n = j.Find("name")) name = n->String();
  auto mesh = std::make_shared<Mesh>(name);
  // Reads an array of n-number entries into out. A missing key leaves out empty, which the checks
  // below take as "not given". n must match the component count of out's vectors, since the
  // numbers are written straight into them.
  auto readVectors = [&](const char* key, int n, auto& out) {
    const auto array = j.Find(key);
    if (!array) return;
    // The size is tested before the resize, so an oversized array is refused without allocating
    // room for it.
    if (!array->IsArray() || array->Size() > kMaxMeshVertices)
      throw ContentError(std::string("mesh field \"") + key + "\": expected an array of at most " +
                         std::to_string(kMaxMeshVertices));
    out.resize(array->Size());
    for (size_t i = 0; i < array->Size(); ++i)
      ReadNumbers((*array)[i], static_cast<size_t>(n), &out[i][0], key);
  };
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  readVectors("vertices", 3, vertices);
  readVectors("normals", 3, normals);
  readVectors("uvs", 2, uvs);
  readVectors("colors", 4, colors);
  std::vector<uint32_t> triangles;
  if (const auto t = j.Find("triangles")) {
    if (!t->IsArray() || t->Size() % 3 != 0)
      throw ContentError("mesh field \"triangles\": expected three indices per triangle");
    for (size_t i = 0; i < t->Size(); ++i) {
      const FieldValue index = (*t)[i];
      // Needs the vertices to be read already. The sign is tested before the cast, which would
      // turn a negative index into a huge one. With 3 vertices, 0 to 2 pass.
      if (!index.IsInteger() || index.Integer() < 0 ||
          static_cast<uint64_t>(index.Integer()) >= vertices.size())
        throw ContentError("mesh field \"triangles\": index out of range");
      triangles.push_back(static_cast<uint32_t>(index.Integer()));
    }
  }
  // Kept now because the vertices are moved away below, while the bone arrays are still to be
  // compared with this count.
  const size_t n = vertices.size();
  if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
      (!colors.empty() && colors.size() != n))
    throw ContentError("mesh: normals, uvs and colors need one entry per vertex");
  mesh->SetVertices(std::move(vertices));
  mesh->SetUvs(std::move(uvs));
  mesh->SetColors(std::span<const glm::vec4>(colors));
  mesh->SetTriangles(std::move(triangles));
  std::vector<glm::vec4> boneIndices, boneWeights;
  readVectors("boneIndices", 4, boneIndices);
  readVectors("boneWeights", 4, boneWeights);
  // Either both bone arrays are absent or each has one entry per vertex.
  if (boneIndices.size() != boneWeights.size() || (!boneWeights.empty() && boneWeights.size() != n))
    throw ContentError("mesh: boneIndices and boneWeights need one entry per vertex");
  std::vector<glm::u16vec4> indices;
  indices.reserve(boneIndices.size());
  for (const glm::vec4& four : boneIndices) {
    // The comparison is written as a negation so that NaN fails too. Range and wholeness are
    // settled before the conversion to 16 bits, which would otherwise drop the fraction of 1.5.
    for (int k = 0; k < 4; ++k)
      if (!(four[k] >= 0.0f && four[k] <= 65535.0f) || four[k] != std::floor(four[k]))
        throw ContentError("mesh field \"boneIndices\": expected whole numbers from 0 to 65535");
    indices.emplace_back(four);
  }
  for (const glm::vec4& four : boneWeights)
    for (int k = 0; k < 4; ++k)
      if (!(four[k] >= 0.0f && four[k] <= 1.0f))
        throw ContentError("mesh field \"boneWeights\": expected weights from 0 to 1");
  if (!indices.empty()) mesh->SetBoneInfluences(std::move(indices), std::move(boneWeights));
  // Comes after the vertices and triangles are set, as the normals are computed from them.
  if (normals.empty())
    mesh->RecalculateNormals();
  else
    mesh->SetNormals(std::move(normals));
  return mesh;
}

}  // namespace ink
