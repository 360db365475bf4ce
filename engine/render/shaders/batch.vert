#version 300 es
// Quads built on the CPU each frame: canvas elements, text, line ribbons, particles, blob shadows.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;  // x: shape, yz: half size in pixels, w: corner radius

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;
out vec4 vParams;

void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
