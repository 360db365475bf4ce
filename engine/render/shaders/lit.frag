#version 300 es
precision highp float;
// Directional light plus ambient. With a shade colour (_ColorDim) the unlit side blends towards
// it instead of darkening, which gives the game's two-tone look.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;

uniform vec4 uColor;
uniform vec4 uDimColor;
uniform bool uHasDim;
uniform bool uFlatShading;
uniform bool uVertexColors;  // the mesh's vertex colours tint the material
uniform bool uUnlit;
uniform vec3 uLightDirection;  // direction the light travels, world space, normalised
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;

out vec4 fragColor;

void main() {
  vec4 tint = uVertexColors ? vColor : vec4(1.0);
  vec4 base = uColor * tint;
  if (uUnlit) {
    fragColor = base;
    return;
  }
  // Flat: the face normal from the surface's screen derivatives. The view mirrors z (the world is
  // left-handed on screen), so screen-up x screen-right points towards the viewer.
  vec3 n = uFlatShading ? cross(dFdy(vWorldPosition), dFdx(vWorldPosition)) : vNormal;
  n = normalize(n);
  if (!gl_FrontFacing && !uFlatShading) n = -n;
  float lambert = max(dot(n, -uLightDirection), 0.0);
  vec3 rgb;
  if (uHasDim) {
    vec3 dim = uDimColor.rgb * tint.rgb;
    rgb = mix(dim, base.rgb, lambert) * (uLightColor + uAmbient);
  } else {
    rgb = base.rgb * (uAmbient + uLightColor * lambert);
  }
  fragColor = vec4(rgb, base.a);
}
