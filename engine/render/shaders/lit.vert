#version 300 es
// Lit meshes: world-space position and normal for a directional light in the fragment stage.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per instance (every copy of a mesh in one draw): the placement and its normal matrix, the
// inverse transpose that keeps normals upright under non-uniform scale.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
