#version 300 es
// The river: its bank and bed from the terrain sheet, and water over them up to the level.
//
// The data sheet holds, for each texel of the terrain sheet:
//   red    the height, from the deepest bed at 0 to the top of the bank at 1
//   green  whether it can be flooded
//   blue   how much of a water line forms there
//   alpha  how much light reaches it under water
precision highp float;

// The surface.
uniform sampler2D _CellMap, _ShoreDistanceMap;
uniform vec4 _MapRect, _ShoreDistanceRect, _GridInverse;
uniform vec2 _GridOrigin;
uniform float _WaterLevel, _WaterTime;

// The sheets.
uniform sampler2D _TerrainSheet, _TerrainDataSheet;
uniform vec4 _TerrainSheetRects[16], _TerrainSheetSize;
uniform float _TerrainSheetEnabled, _TerrainDataReady, _TerrainTilePadding;

// Colour.
uniform vec4 _DeepColor, _ShallowColor;
uniform float _Density, _UnderwaterBedStrength, _DeepBedStrength, _ColorDepthRange;
uniform float _SurfaceVariation;

// The water line.
uniform vec4 _FoamColor;
uniform float _FoamWidth, _FoamStrength, _FoamSkirt, _WaveHeight;
uniform float _ShoreNoiseScale, _ShoreNoiseSpeed, _ShoreWaveFollow, _ShoreWidthVariation;

// Waves and refraction.
uniform sampler2D _FlowNoise;
uniform vec2 _NaturalWaveDirection, _FlowVelocityA, _FlowVelocityB;
uniform float _NaturalWaveAmplitude, _NaturalWaveLength, _NaturalWaveSpeed, _NaturalWaveAspect;
uniform float _NaturalWaveBedDistortion, _NaturalWaveReflectionDistortion;
uniform float _Refraction, _RefractionDepthPower;
uniform float _NoiseScale, _NoiseAspect, _NoiseSecondaryScale, _NoiseDetail;

// Caustics.
uniform sampler2D _CausticLight, _AnimatedCausticsAtlas;
uniform vec4 _CausticColor, _AnimatedCausticsParams;
uniform float _AnimatedCausticsEnabled, _CausticStrength, _CausticScale, _CausticAspect;
uniform float _CausticContrast, _CausticWarp, _CausticVisibility, _CausticSoftness;
uniform float _CausticPulseSpeed, _CausticChromaticOffset, _CausticChromaticStrength;
uniform float _CausticBaseLight, _CausticDepthRange, _ShimmerFadeStart, _ShimmerFadePower;

// Hand-drawn ripples.
uniform vec4 _HandRippleColor;
uniform float _HandDrawnRipples, _HandRippleOpacity, _HandRippleScale, _HandRippleAspect;
uniform float _HandRippleWidth, _HandRippleWidthVariation, _HandRippleDeformation;
uniform float _HandRippleReach, _HandRippleBreakup, _HandRippleSpeed;

// Glints.
uniform vec4 _GlintColor;
uniform float _GlintStrength, _GlintScale, _GlintSpeed, _GlintSharpness, _GlintGlow;

// The reflection.
uniform sampler2D _RiverReflectionTex;
uniform vec4 _RiverReflectionRect;
uniform float _RiverReflectionReady, _ReflectionStrength, _ReflectionDistortion;
uniform float _ReflectionBlur, _ReflectionTint;

in vec3 v_world;
out vec4 color;

const float kTau = 6.2831853;
const vec2 kAtlasFrames = vec2(8.0, 6.0);

// None of these textures has mipmaps, and some are read within branches.
vec4 Read(sampler2D map, vec2 uv) { return textureLod(map, uv, 0.0); }
vec2 Within(vec4 rect, vec2 point) { return (point - rect.xy) * rect.zw; }

// Two unrelated values from 0 to 1, with about one blob to the unit.
vec2 Noise(vec2 point) { return Read(_FlowNoise, point * 0.125).rg; }

// What lies at a point: the tile between the four cells around it.
struct Tile {
  int mask;
  vec2 uv;
  // How full the water cells among those four are.
  float amount;
};

Tile TileAt(vec2 world) {
  vec2 offset = world - _GridOrigin;
  vec2 onMap = vec2(dot(_GridInverse.xy, offset), dot(_GridInverse.zw, offset)) - _MapRect.xy;
  vec2 texel = (floor(onMap) + 0.5) * _MapRect.zw;
  int mask = int(Read(_CellMap, texel).r > 0.5) |
             int(Read(_CellMap, texel + vec2(_MapRect.z, 0.0)).r > 0.5) << 1 |
             int(Read(_CellMap, texel + _MapRect.zw).r > 0.5) << 2 |
             int(Read(_CellMap, texel + vec2(0.0, _MapRect.w)).r > 0.5) << 3;

  // Without padding, what lies beside a tile's diamond must not be filtered in.
  float inset = _TerrainTilePadding > 0.5 ? 0.0 : _TerrainSheetSize.w / _TerrainSheetRects[0].w;
  vec2 inCell = clamp(fract(onMap), inset, 1.0 - inset);
  vec2 inDiamond = 0.5 * vec2(1.0 + inCell.x - inCell.y, inCell.x + inCell.y);
  vec4 rect = _TerrainSheetRects[mask];
  vec2 water = Read(_CellMap, (onMap + 0.5) * _MapRect.zw).rg;
  return Tile(mask, rect.xy + inDiamond * rect.zw, water.g / max(water.r, 1e-3));
}

// How far the waves move a point, in world units.
vec2 Waves(vec2 world) {
  vec2 along = normalize(_NaturalWaveDirection + vec2(1e-5, 0.0));
  vec2 across = vec2(-along.y, along.x);
  vec2 place = world * vec2(1.0, _NaturalWaveAspect) * kTau / max(_NaturalWaveLength, 1e-3);
  float time = _WaterTime * _NaturalWaveSpeed * 2.0;
  float swell = sin(dot(place, along) - time + sin(dot(place, across) * 0.37));
  float chop = sin(dot(place, across) * 1.6 + dot(place, along) * 0.3 - time * 1.3);
  return (along * swell + across.yx * chop) * _NaturalWaveAmplitude;
}

// Two drifting layers of noise, from -1 to 1.
vec2 Flow(vec2 world) {
  vec2 place = world * vec2(1.0, _NoiseAspect) * _NoiseScale * 3.0;
  vec2 first = Noise(place + _FlowVelocityA * _WaterTime * 8.0);
  vec2 second = Noise(place * _NoiseSecondaryScale * 3.0 + _FlowVelocityB * _WaterTime * 8.0);
  return mix(first, second, _NoiseDetail) * 2.0 - 1.0;
}

vec3 BodyColor(vec3 bed, float depth, vec2 flow) {
  vec3 water = mix(_ShallowColor.rgb, _DeepColor.rgb, smoothstep(0.0, _ColorDepthRange, depth));
  float clearness = exp(-_Density * depth * 2.0);
  float pattern = mix(min(_DeepBedStrength, _UnderwaterBedStrength), _UnderwaterBedStrength,
                      clearness);
  water *= 1.0 + (dot(bed, vec3(0.3, 0.59, 0.11)) - 0.6) * pattern * 4.0;
  // The bed keeps its own colour only just under the surface.
  return mix(water, bed, pow(clearness, 3.0) * _UnderwaterBedStrength) +
         flow.x * _SurfaceVariation * 2.0;
}

float AtlasFrame(vec2 uv, float frame) {
  frame = mod(frame, kAtlasFrames.x * kAtlasFrames.y);
  vec2 slot = vec2(mod(frame, kAtlasFrames.x), kAtlasFrames.y - 1.0 - floor(frame / kAtlasFrames.x));
  vec2 halfTexel = 0.5 * kAtlasFrames / vec2(textureSize(_AnimatedCausticsAtlas, 0));
  vec2 inSlot = clamp(fract(uv), halfTexel, 1.0 - halfTexel);
  return Read(_AnimatedCausticsAtlas, (slot + inSlot) / kAtlasFrames).r;
}

float CausticPattern(vec2 uv) {
  if (_AnimatedCausticsEnabled > 0.5) {
    float frame = fract(_WaterTime / _AnimatedCausticsParams.x) * kAtlasFrames.x * kAtlasFrames.y;
    float light = mix(AtlasFrame(uv, floor(frame)), AtlasFrame(uv, floor(frame) + 1.0), fract(frame));
    return mix(pow(light, _AnimatedCausticsParams.y), light, _AnimatedCausticsParams.z * 0.5);
  }
  return pow(Read(_CausticLight, uv).r, max(_CausticContrast * 2.0, 1e-3));
}

vec3 Caustics(vec2 world, vec2 flow) {
  vec2 uv = world * vec2(1.0, _CausticAspect) * _CausticScale + flow * _CausticWarp +
            _FlowVelocityA * _WaterTime * 0.5;
  vec3 light = vec3(CausticPattern(uv));
  vec2 fringes = vec2(CausticPattern(uv + _CausticChromaticOffset),
                      CausticPattern(uv - _CausticChromaticOffset));
  light.rb = mix(light.rb, fringes, _CausticChromaticStrength);

  // The light comes and goes in patches.
  vec2 patches = Noise(world * 0.55 + _WaterTime * _CausticPulseSpeed * vec2(0.11, -0.07));
  float lit = smoothstep(-_CausticSoftness, _CausticSoftness + 1e-3,
                         patches.y - (1.0 - _CausticVisibility));
  return light * mix(_CausticBaseLight, 1.0, lit) * _CausticColor.rgb * _CausticStrength;
}

// Broken strokes that follow the shore and drift away from it.
float Ripples(vec2 world, float pixel) {
  vec2 place = world * vec2(1.0, _HandRippleAspect);
  float time = _WaterTime * _HandRippleSpeed;
  vec2 wobble = Noise(place * 1.1 + time * 0.1) - 0.5;
  float fromShore = Read(_ShoreDistanceMap, Within(_ShoreDistanceRect, world)).r;
  float rings = _HandRippleScale * 2.0;
  float phase = (fromShore + wobble.x * _HandRippleDeformation) * rings - time * 0.35;

  // A stroke tapers where the noise of its own ring breaks it, and towards both ends of its way.
  float unbroken = Noise(place * 0.9 + floor(phase) * vec2(2.3, 3.7)).x;
  float taper = smoothstep(_HandRippleBreakup - 0.08, _HandRippleBreakup + 0.2, unbroken) *
                smoothstep(0.05, 0.25, fromShore) *
                (1.0 - smoothstep(_HandRippleReach * 0.4, _HandRippleReach, fromShore));
  float halfWidth = 0.5 * _HandRippleWidth * taper * (1.0 + wobble.y * _HandRippleWidthVariation * 2.0);
  float offStroke = abs(fract(phase) - 0.5) / rings;
  return clamp((halfWidth - offStroke) / pixel, 0.0, 1.0) * _HandRippleOpacity * _HandRippleColor.a;
}

// At most one twinkle in each cell of a lattice.
float Glints(vec2 world) {
  vec2 place = world * vec2(1.0, 1.7) * _GlintScale * 3.0;
  vec3 chance = fract(sin(floor(place) * mat3x2(127.1, 311.7, 269.5, 183.3, 419.2, 371.9)) * 43758.5);
  vec2 away = abs(fract(place) - mix(vec2(0.25), vec2(0.75), chance.xy)) * vec2(1.0, 0.6);
  float flash = pow(max(sin(_WaterTime * _GlintSpeed * 0.3 + chance.z * kTau), 1e-4),
                    _GlintSharpness * 6.0);
  float star = max(1.0 - (sqrt(away.x) + sqrt(away.y)) * 2.4, 0.0) * 3.0;
  float glow = max(1.0 - length(away) * 7.0, 0.0) * _GlintGlow;
  return (star + glow) * flash * _GlintStrength;
}

vec3 WithReflection(vec3 water, vec2 world) {
  vec2 uv = Within(_RiverReflectionRect, world);
  if (_RiverReflectionReady < 0.5 || uv != clamp(uv, 0.0, 1.0)) return water;
  vec2 blur = _ReflectionBlur * _RiverReflectionRect.zw;
  vec4 mirrored = (Read(_RiverReflectionTex, uv + blur) + Read(_RiverReflectionTex, uv - blur)) / 2.0;
  vec3 tinted = mix(mirrored.rgb, _DeepColor.rgb * mirrored.a * 0.8, _ReflectionTint);
  return water * (1.0 - mirrored.a * _ReflectionStrength) + tinted * _ReflectionStrength;
}

// `offShore` is the distance from the water line.
float Foam(float offShore, float pixel, float shoreNoise) {
  float width = _FoamWidth * 2.5 * (1.0 + shoreNoise * _ShoreWidthVariation * 3.0);
  float line = clamp((width - offShore) / pixel + 0.5, 0.0, 1.0);
  float skirt = (1.0 - smoothstep(0.0, _FoamWidth * 12.0, offShore)) * _FoamSkirt;
  return max(line, skirt) * _FoamStrength * _FoamColor.a;
}

void main() {
  vec2 world = v_world.xy;
  Tile tile = TileAt(world);
  vec4 land = Read(_TerrainSheet, tile.uv);
  vec4 data = Read(_TerrainDataSheet, tile.uv);
  float pixel = max(length(dFdx(world)), 1e-6);
  float risePerPixel = max(length(vec2(dFdx(data.r), dFdy(data.r))), 1e-5);
  if (tile.mask == 0 || _TerrainSheetEnabled < 0.5) discard;

  color = land;
  float level = _WaterLevel * tile.amount;
  if (_TerrainDataReady < 0.5 || data.g <= 0.0 || level <= 0.0) return;

  vec2 waves = Waves(world);
  float shoreNoise = Noise(world * _ShoreNoiseScale + _WaterTime * _ShoreNoiseSpeed * 4.0).x * 2.0 - 1.0;
  float depth = level - data.r + shoreNoise * _WaveHeight + waves.y * _ShoreWaveFollow * 0.5;
  float pixelsOffShore = depth / risePerPixel;
  float wet = clamp(pixelsOffShore + 0.5, 0.0, 1.0) * data.g;
  if (wet <= 0.0) return;
  depth = max(depth, 1e-4);

  vec2 flow = Flow(world);
  vec2 bent = (flow * _Refraction + waves * _NaturalWaveBedDistortion) * pow(depth, _RefractionDepthPower);
  vec3 water = BodyColor(Read(_TerrainSheet, TileAt(world + bent).uv).rgb, depth, flow);

  float shimmer = pow(smoothstep(0.0, _CausticDepthRange, depth - _ShimmerFadeStart) + 1e-5,
                      _ShimmerFadePower) * data.a;
  water += Caustics(world + waves, flow) * shimmer;
  water = WithReflection(water, world + flow * _ReflectionDistortion +
                                    waves * _NaturalWaveReflectionDistortion);
  if (_HandDrawnRipples > 0.5 && _AnimatedCausticsEnabled < 0.5) {
    water = mix(water, _HandRippleColor.rgb, Ripples(world, pixel) * smoothstep(0.0, 0.15, depth));
  }
  water += _GlintColor.rgb * Glints(world + waves) * shimmer;
  water = mix(water, _FoamColor.rgb, Foam(pixelsOffShore * pixel, pixel, shoreNoise) * data.b);
  color.rgb = mix(land.rgb, water, wet);
}
