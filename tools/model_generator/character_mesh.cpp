/*
 * Turns body parts and lathe profiles into indexed triangle meshes in rest pose. BuildBody looks
 * up the rest joints once, then sends each part to the capsule or ellipsoid builder, which appends
 * to the batch of the part's material. Both builders lay rings of kSides vertices from one end to
 * the other, weigh each vertex between bones, stitch the rings and close the ends with pole
 * vertices. Ring order and turning direction must suit the stitching, or faces point inwards.
 * BuildLathe stands apart: it makes unskinned bands and takes each triangle's winding from its
 * normal.
 */
#include "tools/model_generator/character_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace ink::models {
namespace {

constexpr int kSides = 10;
// Share of a part's length over which it blends into the neighbouring bone.
constexpr float kBlendZone = 0.3f;

// Weights of a point at parameter t (0 at the start joint, 1 at the end joint) along a part.
void Weigh(const Part& part, float t, SkinnedVertex& v) {
  // Cap rings lie beyond the joints and arrive with t below 0 or above 1; clamped, they take the
  // weights of the joint itself.
  t = std::clamp(t, 0.0f, 1.0f);
  float start = 0.0f, end = 0.0f;
  // The neighbour gets 0.5 at the joint and nothing from 0.3 of the length on: t = 0.15 gives 0.5
  // * (1 - 0.5) = 0.25. Two parts that name each other as neighbours both reach an even split at
  // their common joint, so they bend together there. kRoot means no neighbour.
  if (part.blendStart != kRoot && t < kBlendZone) start = 0.5f * (1.0f - t / kBlendZone);
  if (part.blendEnd != kRoot && t > 1.0f - kBlendZone)
    end = 0.5f * (t - (1.0f - kBlendZone)) / kBlendZone;
  v.joints = glm::u16vec4(part.bone, part.blendStart, part.blendEnd, 0);
  // The zones end at 0.3 and begin at 0.7, so start and end are not both above zero and the
  // weights sum to 1.
  v.weights = glm::vec4(1.0f - start - end, start, end, 0.0f);
  if (part.blendStart == kRoot) v.joints.y = 0;
  if (part.blendEnd == kRoot) v.joints.z = 0;
}

struct Frame {
  glm::vec3 axis, u, v;
};

// Builds a right-handed frame (u x v = axis), so rising angles turn the way Stitch expects. The
// direction must not be zero, since normalising it would give NaN.
Frame FrameAlong(const glm::vec3& direction) {
  const glm::vec3 a = glm::normalize(direction);
  // The helper must not be nearly parallel to the axis, or the cross product vanishes. For a
  // hanging arm, a = (0, -1, 0), z replaces y and u becomes (1, 0, 0).
  const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 u = glm::normalize(glm::cross(helper, a));
  return {a, u, glm::cross(a, u)};
}

// Joins ring `a` to the next ring `b` up the axis (kSides vertices each, counter-clockwise seen
// from outside when the rings turn right-handed about the axis).
void Stitch(std::vector<uint16_t>& indices, size_t a, size_t b) {
  for (size_t i = 0; i < kSides; ++i) {
    const size_t j = (i + 1) % kSides;
    // Indices are 16-bit and would wrap, so a batch must stay within 65536 vertices; a capsule
    // adds 92 and an ellipsoid 62.
    indices.insert(indices.end(), {static_cast<uint16_t>(a + i), static_cast<uint16_t>(b + j),
                                   static_cast<uint16_t>(b + i), static_cast<uint16_t>(a + i),
                                   static_cast<uint16_t>(a + j), static_cast<uint16_t>(b + j)});
  }
}

// Fans triangles from the pole to the ring. Unflipped they face up the axis, for the upper end;
// `flip` turns them to face down.
void Cap(std::vector<uint16_t>& indices, size_t ring, size_t pole, bool flip) {
  for (size_t i = 0; i < kSides; ++i) {
    const size_t j = (i + 1) % kSides;
    if (flip)
      indices.insert(indices.end(), {static_cast<uint16_t>(pole), static_cast<uint16_t>(ring + j),
                                     static_cast<uint16_t>(ring + i)});
    else
      indices.insert(indices.end(), {static_cast<uint16_t>(pole), static_cast<uint16_t>(ring + i),
                                     static_cast<uint16_t>(ring + j)});
  }
}

void AddCapsule(const Part& part, const std::array<glm::vec3, kBoneCount>& rest,
                MaterialBatch& out) {
  const glm::vec3 a = rest[part.bone];
  const glm::vec3 b = part.toward != kRoot ? rest[part.toward] : a + part.end;
  const float length = glm::length(b - a);
  const Frame f = FrameAlong(b - a);
  // Rings: a rounded cap below the start, the body, a rounded cap above the end.
  struct Ring {
    float along;  // distance from a along the axis
    float radius;
    float normalTilt;  // how far the normal leans along the axis (-1..1)
  };
  std::vector<Ring> rings;
  // Each cap ring lies on a sphere round the joint: s = -0.75 puts it 0.75 r0 before the start
  // with radius 0.66 r0. Rings must be listed in rising order, as each is stitched to the next.
  for (float s : {-0.75f, -0.35f})
    rings.push_back({s * part.r0, part.r0 * std::sqrt(1 - s * s), s});
  // The inner rings give the skin places to bend: at t = 0.25 a blended start still weighs 0.08,
  // at 0.5 the part follows its own bone alone.
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    rings.push_back({t * length, part.r0 + (part.r1 - part.r0) * t, 0.0f});
  for (float s : {0.35f, 0.75f})
    rings.push_back({length + s * part.r1, part.r1 * std::sqrt(1 - s * s), s});

  const size_t first = out.vertices.size();
  for (const Ring& r : rings) {
    for (int i = 0; i < kSides; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
      const glm::vec3 radial = std::cos(angle) * f.u + std::sin(angle) * f.v;
      SkinnedVertex v;
      v.position = a + f.axis * r.along + radial * r.radius;
      v.normal = glm::normalize(radial * std::sqrt(1 - r.normalTilt * r.normalTilt) +
                                f.axis * r.normalTilt);
      Weigh(part, r.along / length, v);
      out.vertices.push_back(v);
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    Stitch(out.indices, first + r * kSides, first + (r + 1) * kSides);
  SkinnedVertex bottom, top;
  bottom.position = a - f.axis * part.r0;
  bottom.normal = -f.axis;
  Weigh(part, 0.0f, bottom);
  top.position = b + f.axis * part.r1;
  top.normal = f.axis;
  Weigh(part, 1.0f, top);
  const size_t bottomIndex = out.vertices.size();
  out.vertices.push_back(bottom);
  out.vertices.push_back(top);
  Cap(out.indices, first, bottomIndex, true);
  Cap(out.indices, first + (rings.size() - 1) * kSides, bottomIndex + 1, false);
}

void AddEllipsoid(const Part& part, const std::array<glm::vec3, kBoneCount>& rest,
                  MaterialBatch& out) {
  const glm::vec3 c = rest[part.bone] + part.centre;
  constexpr int kRings = 7;
  const size_t first = out.vertices.size();
  // Rings 1 to 6 only: at 0 and 7 the radius would be zero, so the poles are added below as single
  // vertices.
  for (int r = 1; r < kRings; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / kRings;  // from the bottom pole
    for (int i = 0; i < kSides; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
      // The minus on z makes the rings turn right-handed about +y, as Stitch needs.
      const glm::vec3 unit(std::sin(phi) * std::cos(angle), -std::cos(phi),
                           -std::sin(phi) * std::sin(angle));
      SkinnedVertex v;
      v.position = c + unit * part.radii;
      // A stretched sphere's normal is divided by the radii, not multiplied, so no radius may be
      // zero.
      v.normal = glm::normalize(unit / part.radii);
      // Ellipsoids blend by height: the bottom into blendStart, the top into blendEnd.
      Weigh(part, 0.5f - 0.5f * std::cos(phi), v);
      out.vertices.push_back(v);
    }
  }
  for (int r = 0; r + 1 < kRings - 1; ++r)
    Stitch(out.indices, first + static_cast<size_t>(r) * kSides,
           first + static_cast<size_t>(r + 1) * kSides);
  SkinnedVertex bottom, top;
  bottom.position = c - glm::vec3(0, part.radii.y, 0);
  bottom.normal = {0, -1, 0};
  Weigh(part, 0.0f, bottom);
  top.position = c + glm::vec3(0, part.radii.y, 0);
  top.normal = {0, 1, 0};
  Weigh(part, 1.0f, top);
  const size_t bottomIndex = out.vertices.size();
  out.vertices.push_back(bottom);
  out.vertices.push_back(top);
  Cap(out.indices, first, bottomIndex, true);
  Cap(out.indices, first + static_cast<size_t>(kRings - 2) * kSides, bottomIndex + 1, false);
}

}  // namespace

std::vector<MaterialBatch> BuildBody(const std::vector<Part>& parts, int materialCount) {
  const std::array<glm::vec3, kBoneCount> rest = RestPositions();
  std::vector<MaterialBatch> batches(static_cast<size_t>(materialCount));
  for (const Part& p : parts) {
    // `at` throws for a material outside the range; a negative one becomes a huge index and throws
    // too.
    MaterialBatch& batch = batches.at(static_cast<size_t>(p.material));
    if (p.shape == Part::Shape::Capsule)
      AddCapsule(p, rest, batch);
    else
      AddEllipsoid(p, rest, batch);
  }
  return batches;
}

MaterialBatch BuildLathe(const std::vector<glm::vec2>& profile, int sides) {
  MaterialBatch out;
  auto at = [&](glm::vec2 p, float angle) {
    return glm::vec3(p.x * std::sin(angle), p.y, p.x * std::cos(angle));
  };
  // Neighbouring bands repeat their shared profile point, each with its own normal, which keeps
  // the edge between them sharp. Fewer than two points give an empty batch.
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 p0 = profile[i], p1 = profile[i + 1], d = p1 - p0;
    // A step straight outwards, d = (0.16, 0), gives n = (0, -1), facing down. Two equal points in
    // a row would have no normal.
    const glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x));  // outwards for this order
    const auto base = static_cast<uint16_t>(out.vertices.size());
    for (int k = 0; k <= sides; ++k) {
      const float angle = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
      const glm::vec3 outward = at(n, angle);  // n has unit length, so this one has too
      for (const glm::vec2& p : {p0, p1})
        out.vertices.push_back({.position = at(p, angle), .normal = outward});
    }
    for (int k = 0; k < sides; ++k) {
      const auto a = static_cast<uint16_t>(base + 2 * k), b = static_cast<uint16_t>(a + 1),
                 c = static_cast<uint16_t>(a + 3), e = static_cast<uint16_t>(a + 2);
      for (const std::array<uint16_t, 3>& t :
           {std::array<uint16_t, 3>{a, b, c}, std::array<uint16_t, 3>{a, c, e}}) {
        const glm::vec3 pa = out.vertices[t[0]].position, pb = out.vertices[t[1]].position,
                        pc = out.vertices[t[2]].position;
        glm::vec3 face = glm::cross(pb - pa, pc - pa);
        if (glm::length(face) < 1e-9f) continue;  // the point where the profile meets the axis
        const bool flip = glm::dot(face, out.vertices[t[0]].normal) < 0.0f;
        out.indices.insert(out.indices.end(), {t[0], flip ? t[2] : t[1], flip ? t[1] : t[2]});
      }
    }
  }
  return out;
}

}  // namespace ink::models
