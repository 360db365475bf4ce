#version 300 es
precision mediump float;
in float vHeight;

uniform vec4 uBottomColor;
uniform vec4 uTopColor;

out vec4 fragColor;

void main() {
  fragColor = mix(uBottomColor, uTopColor, clamp(vHeight, 0.0, 1.0));
}
