#version 300 es
// Lit meshes: world-space position and normal for a directional light in the fragment stage.
// Built twice: as is for rigid meshes, and with SKINNED defined for meshes that bend with bones.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per instance (every copy of a mesh in one draw): the placement and its normal matrix, the
// inverse transpose that keeps normals upright under non-uniform scale.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;

uniform mat4 uViewProjection;

#ifdef SKINNED
// Four bones per vertex; weights sum to one, or to zero for a vertex that keeps its bind pose.
layout(location = 11) in uvec4 aBoneIndices;
layout(location = 12) in vec4 aBoneWeights;

// Each bone's matrix (bone pose times inverse bind, in the renderer's space) as its first three
// rows: 64 bones are 192 vectors, 3 KiB of a block, well inside what every GL ES 3.0 phone
// offers (16 KiB per block), and nothing of the 256 plain vertex uniform vectors.
#define MAX_BONES 64
layout(std140) uniform BonePalette {
  vec4 uBoneRows[3 * MAX_BONES];
};

// Adds `weight` times the rows of `bone` to the three rows being blended.
void AddBone(uint bone, float weight, inout vec4 r0, inout vec4 r1, inout vec4 r2) {
  int i = 3 * int(bone);
  r0 += weight * uBoneRows[i];
  r1 += weight * uBoneRows[i + 1];
  r2 += weight * uBoneRows[i + 2];
}
#endif

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;

void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
#ifdef SKINNED
  // Blend the rows first, then carry the vertex once. Whatever weight is missing stays with the
  // identity, so a vertex without bones keeps its bind pose.
  float rest = 1.0 - dot(aBoneWeights, vec4(1.0));
  vec4 r0 = vec4(rest, 0.0, 0.0, 0.0);
  vec4 r1 = vec4(0.0, rest, 0.0, 0.0);
  vec4 r2 = vec4(0.0, 0.0, rest, 0.0);
  AddBone(aBoneIndices.x, aBoneWeights.x, r0, r1, r2);
  AddBone(aBoneIndices.y, aBoneWeights.y, r0, r1, r2);
  AddBone(aBoneIndices.z, aBoneWeights.z, r0, r1, r2);
  AddBone(aBoneIndices.w, aBoneWeights.w, r0, r1, r2);
  vec4 p = vec4(aPosition, 1.0);
  position = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  // Bones turn and scale evenly: their upper 3 x 3 carries normals well enough.
  normal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
#endif
  vec4 world = aModel * vec4(position, 1.0);
  vWorldPosition = world.xyz;
  vNormal = aNormalMatrix * normal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
