#version 300 es
// One triangle covering the screen; the gradient runs from the bottom to the top of the view.
out float vHeight;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
