/*
 * Turns a row of curve samples into a triangle mesh. SweepTube carries one frame normal from
 * sample to sample, places a ring of vertices around each, joins neighbouring rings with two
 * triangles per side, then appends the optional caps and the inward-facing copy. That order
 * matters: the caps read finished ring positions, and the copy doubles whatever the arrays hold by
 * then. Sample tangents must have unit length, since the frames use them without normalising.
 */
#include "engine/geometry/tube_sweep.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ink {

namespace {

// Any unit vector perpendicular to `t`, preferring the given hint.
glm::vec3 Perpendicular(const glm::vec3& t, const glm::vec3& hint) {
  // Removes the part of the hint that lies along t. A hint almost parallel to t leaves nothing to
  // normalise, so an axis at a clear angle to t takes its place.
  glm::vec3 r = hint - glm::dot(hint, t) * t;
  if (glm::dot(r, r) < 1e-8f) {
    const glm::vec3 axis = std::abs(t.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    r = axis - glm::dot(axis, t) * t;
  }
  return glm::normalize(r);
}

// Next frame normal by the double-reflection method (Wang et al. 2008).
glm::vec3 NextRotationMinimisingNormal(const SplineSample& from, const SplineSample& to,
                                       const glm::vec3& normal) {
  // Reflects normal and tangent in the plane halfway between the samples, then reflects again so
  // that the tangent lands on to.tangent. On a straight run with tangent (0, 0, 1), step (0, 0, 2)
  // and normal (1, 0, 0), tL is (0, 0, -1) and the normal comes out unchanged.
  const glm::vec3 v1 = to.position - from.position;
  const float c1 = glm::dot(v1, v1);
  // Coinciding samples give no direction to reflect along, so the old normal is only squared up to
  // the new tangent.
  if (c1 < 1e-20f) return Perpendicular(to.tangent, normal);
  const glm::vec3 rL = normal - (2.0f / c1) * glm::dot(v1, normal) * v1;
  const glm::vec3 tL = from.tangent - (2.0f / c1) * glm::dot(v1, from.tangent) * v1;
  const glm::vec3 v2 = to.tangent - tL;
  const float c2 = glm::dot(v2, v2);
  const glm::vec3 r = c2 < 1e-20f ? rL : rL - (2.0f / c2) * glm::dot(v2, rL) * v2;
  return Perpendicular(to.tangent, r);
}

// Caps need vertices of their own because their normals point along the curve, not outwards as the
// ring's do. Only the first `sides` ring vertices are copied, without the seam repeat; the modulo
// below closes the circle instead.
void AddCap(uint32_t ringStart, int sides, const SplineSample& at, bool atStart, MeshData& out) {
  const glm::vec3 normal = atStart ? -at.tangent : at.tangent;
  const uint32_t centre = static_cast<uint32_t>(out.vertices.size());
  out.vertices.push_back(at.position);
  out.normals.push_back(normal);
  out.uvs.push_back(glm::vec2(0.5f));
  out.colors.push_back(at.color.ToVec4());
  for (int k = 0; k < sides; ++k) {
    const glm::vec3 p = out.vertices[ringStart + k];  // a copy: push_back may reallocate
    out.vertices.push_back(p);
    out.normals.push_back(normal);
    const float angle = 2.0f * std::numbers::pi_v<float> * k / sides;
    out.uvs.push_back(glm::vec2(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)));
    out.colors.push_back(at.color.ToVec4());
  }
  // Ring order is counter-clockwise seen from ahead (+tangent), so the start cap reverses it.
  for (int k = 0; k < sides; ++k) {
    const uint32_t a = centre + 1 + k;
    const uint32_t b = centre + 1 + (k + 1) % sides;
    if (atStart) {
      out.indices.insert(out.indices.end(), {centre, b, a});
    } else {
      out.indices.insert(out.indices.end(), {centre, a, b});
    }
  }
}

// Doubles the vertices with negated normals and swaps two corners of each triangle to turn it
// round: with 39 vertices, (0, 1, 2) gains the partner (39, 41, 40).
void AddInsideCopy(MeshData& out) {
  const size_t vertexCount = out.vertices.size();
  const size_t indexCount = out.indices.size();
  const uint32_t offset = static_cast<uint32_t>(vertexCount);
  out.vertices.resize(vertexCount * 2);
  out.normals.resize(vertexCount * 2);
  out.uvs.resize(vertexCount * 2);
  out.colors.resize(vertexCount * 2);
  for (size_t i = 0; i < vertexCount; ++i) {
    out.vertices[vertexCount + i] = out.vertices[i];
    out.normals[vertexCount + i] = -out.normals[i];
    out.uvs[vertexCount + i] = out.uvs[i];
    out.colors[vertexCount + i] = out.colors[i];
  }
  out.indices.resize(indexCount * 2);
  for (size_t i = 0; i < indexCount; i += 3) {
    out.indices[indexCount + i] = out.indices[i] + offset;
    out.indices[indexCount + i + 1] = out.indices[i + 2] + offset;
    out.indices[indexCount + i + 2] = out.indices[i + 1] + offset;
  }
}

}  // namespace

void SweepTube(std::span<const SplineSample> samples, const TubeSettings& settings, MeshData& out) {
  if (samples.size() < 2) {
    out.Clear();
    return;
  }
  const int sides = std::max(3, settings.sides);
  const int ringSize = sides + 1;
  const size_t rings = samples.size();

  // One cosine/sine table for every ring.
  std::vector<glm::vec2> circle(ringSize);
  for (int k = 0; k < ringSize; ++k) {
    // k % sides gives the seam vertex the very same angle as vertex 0, so their positions match
    // exactly.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k % sides) / sides;
    circle[k] = {std::cos(angle), std::sin(angle)};
  }

  // Resized, not cleared: a rebuild of the same size writes each element once.
  const size_t tubeVertices = rings * ringSize;
  out.vertices.resize(tubeVertices);
  out.normals.resize(tubeVertices);
  out.uvs.resize(tubeVertices);
  out.colors.resize(tubeVertices);
  // Three rings of 12 sides take 3 * 13 = 39 vertices and 2 * 12 * 6 = 144 indices. Resizing to
  // the bare tube also drops any caps and inside copy left from the last sweep.
  out.indices.resize((rings - 1) * sides * 6);

  glm::vec3 normal = Perpendicular(samples[0].tangent, samples[0].normal);
  float v = 0.0f;
  for (size_t i = 0; i < rings; ++i) {
    const SplineSample& s = samples[i];
    if (i > 0) {
      normal = NextRotationMinimisingNormal(samples[i - 1], s, normal);
      // v follows the straight distance between samples: steps of 0.5 at a scale of 2 give 0, 1,
      // 2.
      v += glm::length(s.position - samples[i - 1].position) * settings.uvLengthScale;
    }
    const glm::vec3 binormal = glm::cross(s.tangent, normal);
    const float radius = settings.radius * s.size;
    const glm::vec4 color = s.color.ToVec4();
    const size_t base = i * ringSize;
    for (int k = 0; k < ringSize; ++k) {
      const glm::vec3 dir = circle[k].x * normal + circle[k].y * binormal;
      out.vertices[base + k] = s.position + radius * dir;
      out.normals[base + k] = dir;
      out.uvs[base + k] = {static_cast<float>(k) / sides, v};
      out.colors[base + k] = color;
    }
  }

  uint32_t* index = out.indices.data();
  for (size_t i = 0; i + 1 < rings; ++i) {
    const uint32_t ring = static_cast<uint32_t>(i * ringSize);
    const uint32_t next = ring + static_cast<uint32_t>(ringSize);
    for (int k = 0; k < sides; ++k) {
      const uint32_t a = ring + k, b = ring + k + 1, c = next + k, d = next + k + 1;
      // Normal, binormal and tangent are right-handed, so this order makes both triangles
      // counter-clockwise seen from outside.
      index[0] = a, index[1] = b, index[2] = c;
      index[3] = b, index[4] = d, index[5] = c;
      index += 6;
    }
  }

  if (settings.caps) {
    // The caps reuse the ring positions exactly, so the closed tube has no cracks.
    AddCap(0, sides, samples.front(), true, out);
    AddCap(static_cast<uint32_t>((rings - 1) * ringSize), sides, samples.back(), false, out);
  }
  if (settings.doubleSided) AddInsideCopy(out);
}

}  // namespace ink
