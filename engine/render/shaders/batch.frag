#version 300 es
precision highp float;
// Shapes: 0 solid colour, 1 glyph (coverage in the red channel), 2 sprite (rgba texture),
// 3 soft disc (uv in -1..1), 4 rounded rectangle (uv in -1..1 over the quad), 5 disc with a
// smooth rim.
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
  int shape = int(vParams.x + 0.5);
  vec4 color = vColor;
  if (shape == 1) {
    color.a *= texture(uTexture, vUv).r;
  } else if (shape == 2) {
    color *= texture(uTexture, vUv);
  } else if (shape == 3) {
    float d = length(vUv);
    color.a *= clamp(1.0 - d, 0.0, 1.0) * step(d, 1.0);
  } else if (shape == 5) {
    float d = length(vUv);
    color.a *= clamp((1.0 - d) / max(fwidth(d), 1e-4), 0.0, 1.0);
  } else if (shape == 4) {
    vec2 halfSize = vParams.yz;
    float radius = min(vParams.w, min(halfSize.x, halfSize.y));
    vec2 p = abs(vUv) * halfSize;
    vec2 q = p - (halfSize - vec2(radius));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    color.a *= clamp(0.5 - dist, 0.0, 1.0);
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
