#version 300 es
precision highp float;

// Applies the channels of UIClipGradient. Everything is in shares of the graphic's rectangle.

uniform sampler2D _MainTex;

in vec2 v_uv;
in vec4 v_color;
in vec4 v_uv1;  // what is cut off at the left, the bottom, the right and the top
in vec4 v_uv2;  // the direction of the fade, its start, the alpha before it, its end
in vec4 v_uv3;  // the place in the rectangle

out vec4 color;

void main() {
  vec2 place = v_uv3.xy;
  if (any(lessThan(place, v_uv1.xy)) || any(greaterThan(place, 1.0 - v_uv1.zw))) discard;

  color = texture(_MainTex, v_uv) * v_color;
  int direction = int(v_uv2.x + 0.5);
  if (direction == 0) return;
  float along = vec4(place.x, 1.0 - place.x, place.y, 1.0 - place.y)[direction - 1];
  float faded = clamp((along - v_uv2.y) / max(v_uv2.w - v_uv2.y, 0.0001), 0.0, 1.0);
  color.a *= v_uv2.z * (1.0 - faded);
}
