#version 300 es
// Draws one piece of a reflection source. A mirrored piece is cut off above its foot line and fades
// with the distance below it. The result has its alpha multiplied in.
precision highp float;

uniform sampler2D _MainTex;
uniform mediump sampler2DArray _MainTexArray;
uniform float _UseTextureArray, _StraightAlpha;
uniform vec4 _Tint;
uniform float _Reflected, _FootY, _FadeDistance;

in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
out vec4 color;

// With an array, the whole part of u names the layer.
vec4 Texel() {
  if (_UseTextureArray < 0.5) return texture(_MainTex, v_uv);
  return texture(_MainTexArray, vec3(fract(v_uv.x), v_uv.y, floor(v_uv.x)));
}

void main() {
  vec4 texel = Texel();
  texel.rgb = _StraightAlpha > 0.5 ? texel.rgb * texel.a : min(texel.rgb, texel.a);
  vec4 tint = v_color * _Tint;
  color = texel * vec4(tint.rgb * tint.a, tint.a);
  if (_Reflected > 0.5) {
    float below = _FootY - v_world.y;
    color *= step(0.0, below) * (1.0 - smoothstep(0.0, max(_FadeDistance, 1e-4), below));
  }
}
