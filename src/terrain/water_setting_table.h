// Every field of `SBSDynamicWaterSetting`, once. The class, its loading and its `Apply` all include
// this table, each with its own meaning of the first three of:
//
//     WATER_FIELD(Type, Name, default)       is read by code
//     WATER_PROPERTY(Type, Name, default)    is the shader's "_Name"; a missing texture is left out
//     WATER_GATED(Name, Switch, default)     is the shader's "_Name", or 0 while Switch is off
//     WATER_UNUSED(Type, Name, default)      is read by nothing, but stored assets have it
//
// The comments give the ranges that make sense.

#define WATER_UNUSED WATER_FIELD

// Caustics, hand-drawn ripples and glints.
WATER_PROPERTY(TexturePtr, CausticLight, nullptr)
WATER_PROPERTY(bool, HandDrawnRipples, false)
WATER_PROPERTY(float, HandRippleScale, 1.35F)
WATER_PROPERTY(float, HandRippleWidth, 0.085F)
WATER_PROPERTY(float, HandRippleDeformation, 0.24F)
WATER_PROPERTY(float, HandRippleWidthVariation, 0.48F)
WATER_PROPERTY(float, HandRippleReach, 1.45F)
WATER_PROPERTY(float, HandRippleBreakup, 0.55F)
WATER_FIELD(bool, AnimatedCausticsEnabled, false)
WATER_PROPERTY(float, CausticContrast, 0.9F)
WATER_PROPERTY(float, CausticScale, 0.105F)
WATER_PROPERTY(float, CausticAspect, 1.7F)
WATER_PROPERTY(Engine::Color, CausticColor, 0.72F, 0.87F, 0.92F, 1)
WATER_PROPERTY(float, CausticWarp, 0.035F)
WATER_PROPERTY(float, CausticVisibility, 0.43F)
WATER_PROPERTY(float, CausticSoftness, 0.28F)
WATER_PROPERTY(float, CausticPulseSpeed, 0.9F)
WATER_PROPERTY(float, CausticChromaticOffset, 0.0012F)
WATER_PROPERTY(float, CausticChromaticStrength, 0.22F)
WATER_PROPERTY(float, CausticBaseLight, 0.12F)
WATER_PROPERTY(float, GlintStrength, 1.1F)
WATER_PROPERTY(Engine::Color, GlintColor, 0.88F, 0.96F, 1, 1)
WATER_PROPERTY(float, GlintSpeed, 3.8F)
WATER_PROPERTY(float, GlintSharpness, 5)
WATER_PROPERTY(float, GlintScale, 0.42F)
WATER_PROPERTY(float, GlintGlow, 0.22F)

// Source art. The data sheet has the size of the terrain sheet.
WATER_FIELD(TexturePtr, TerrainSheet, nullptr)
WATER_FIELD(TexturePtr, TerrainDataSheet, nullptr)
WATER_FIELD(MaterialPtr, BaseMaterial, nullptr)
WATER_UNUSED(TexturePtr, Riverbed, nullptr)
WATER_UNUSED(TexturePtr, PaintedBed, nullptr)
WATER_UNUSED(TexturePtr, BankStone, nullptr)
WATER_UNUSED(TexturePtr, BankSoil, nullptr)
WATER_UNUSED(float, BankSoilVerticalScale, 0.65F)  // 0.1 to 3
WATER_PROPERTY(TexturePtr, FlowNoise, nullptr)
WATER_UNUSED(Engine::Color, BankGrassColor, 0.539F, 0.779F, 0.395F, 1)
WATER_UNUSED(float, BankGrassCoverage, 0.9F)  // 0 to 1
WATER_UNUSED(float, BankGrassFeather, 0.4F)   // 0 to 0.8

// Water level and time.
WATER_FIELD(float, InitialWaterLevel, 0.97F)   // 0 to 1
WATER_FIELD(float, AnimationSpeed, 1)          // 0 to 4
WATER_FIELD(float, LevelCycleSeconds, 18)      // at least 2
WATER_FIELD(float, CycleMin, 0)                // 0 to 1
WATER_FIELD(float, CycleMax, 0.97F)            // 0 to 1
WATER_UNUSED(float, WallHeight, 0.145F)        // 0.02 to 0.5
WATER_UNUSED(float, RimWidth, 0.09F)           // 0.01 to 0.25
WATER_UNUSED(float, BankRelief, 0.14F)         // 0 to 0.35
WATER_UNUSED(float, ShelfWidth, 0.12F)         // 0.01 to 0.5
WATER_UNUSED(float, ShelfHeight, 0.08F)        // 0 to 0.3
WATER_UNUSED(float, RockHeightScale, 1)        // 0 to 3
WATER_UNUSED(float, ContourRoughness, 0.003F)  // 0 to 0.02
WATER_UNUSED(float, BankPaintBlend, 0.35F)     // 0 to 1
WATER_UNUSED(float, BedPeriod, 8)              // 1 to 20
WATER_UNUSED(float, BankPeriod, 4.8F)          // 1 to 12
WATER_UNUSED(float, BedAspect, 1.73F)          // 1 to 3
WATER_UNUSED(float, BankAspect, 1.8F)          // 1 to 3
WATER_UNUSED(Engine::Color, WallColor, 0.63F, 0.58F, 0.49F, 1)
WATER_UNUSED(float, ContactShadow, 0.18F)  // 0 to 0.5

// Colour and transparency.
WATER_PROPERTY(Engine::Color, DeepColor, 0.29F, 0.445F, 0.515F, 1)
WATER_PROPERTY(Engine::Color, ShallowColor, 0.47F, 0.62F, 0.64F, 1)
WATER_PROPERTY(float, Density, 1.65F)               // 0 to 5
WATER_PROPERTY(float, UnderwaterBedStrength, 0.2F)  // 0 to 1
WATER_PROPERTY(float, DeepBedStrength, 0.06F)       // 0 to 1
WATER_PROPERTY(float, ColorDepthRange, 0.6F)        // 0.05 to 1
WATER_PROPERTY(float, SurfaceVariation, 0.012F)     // 0 to 0.08

// The water line.
WATER_FIELD(bool, FoamEnabled, true)
WATER_PROPERTY(float, FoamWidth, 0.016F)       // 0.001 to 0.06
WATER_GATED(FoamStrength, FoamEnabled, 0.93F)  // 0 to 1
WATER_PROPERTY(Engine::Color, FoamColor, 0.94F, 0.98F, 0.97F, 1)
WATER_UNUSED(float, RockFoamStrength, 0.58F)       // 0 to 1
WATER_PROPERTY(float, FoamSkirt, 0.08F)            // 0 to 0.4
WATER_PROPERTY(float, WaveHeight, 0.004F)          // 0 to 0.025
WATER_PROPERTY(float, ShoreNoiseScale, 1.2F)       // 0.1 to 4
WATER_PROPERTY(float, ShoreNoiseSpeed, 0.055F)     // 0 to 0.3
WATER_PROPERTY(float, ShoreWaveFollow, 1.6F)       // 0 to 3
WATER_PROPERTY(float, ShoreWidthVariation, 0.25F)  // 0 to 0.6

// Waves, shared by the bed, the reflection and the water line.
WATER_FIELD(bool, NaturalWavesEnabled, true)
WATER_GATED(NaturalWaveAmplitude, NaturalWavesEnabled, 0.012F)  // 0 to 0.05
WATER_PROPERTY(float, NaturalWaveLength, 1.4F)                  // 0.3 to 5
WATER_PROPERTY(float, NaturalWaveSpeed, 0.65F)                  // 0 to 2
WATER_PROPERTY(Engine::Vec2, NaturalWaveDirection, 0.9F, 0.35F)
WATER_PROPERTY(float, NaturalWaveAspect, 1.7F)                  // 0.5 to 3
WATER_GATED(NaturalWaveBedDistortion, RefractionEnabled, 0.8F)  // 0 to 2
WATER_PROPERTY(float, NaturalWaveReflectionDistortion, 1.3F)    // 0 to 2

// Noise and refraction.
WATER_FIELD(bool, RefractionEnabled, true)
WATER_GATED(Refraction, RefractionEnabled, 0.085F)  // 0 to 0.25
WATER_PROPERTY(float, RefractionDepthPower, 0.8F)   // 0.25 to 3
WATER_PROPERTY(float, NoiseScale, 0.48F)            // 0.05 to 2
WATER_PROPERTY(float, NoiseAspect, 1.55F)           // 0.5 to 3
WATER_PROPERTY(Engine::Vec2, FlowVelocityA, 0.018F, 0.011F)
WATER_PROPERTY(Engine::Vec2, FlowVelocityB, -0.013F, 0.016F)
WATER_PROPERTY(float, NoiseSecondaryScale, 0.73F)  // 0.1 to 2
WATER_PROPERTY(float, NoiseDetail, 0.28F)          // 0 to 1

// Moving light. The atlas has 48 frames in 8 columns and 6 rows, from the top left.
WATER_PROPERTY(Engine::Color, HandRippleColor, 1, 1, 1, 1)
WATER_PROPERTY(float, HandRippleAspect, 1.45F)          // 0.5 to 3
WATER_GATED(HandRippleOpacity, CausticsEnabled, 0.82F)  // 0 to 1
WATER_PROPERTY(float, HandRippleSpeed, 0.65F)           // 0 to 2
WATER_FIELD(TexturePtr, AnimatedCausticsAtlas, nullptr)
WATER_FIELD(float, AnimatedCausticsPeriod, 5)        // 1 to 20
WATER_FIELD(float, AnimatedCausticsContrast, 1.35F)  // 0.5 to 3
WATER_FIELD(float, AnimatedCausticsHalo, 0.65F)      // 0 to 1
WATER_FIELD(bool, CausticsEnabled, true)
WATER_GATED(CausticStrength, CausticsEnabled, 0.42F)  // 0 to 1

// How the light fades as the water recedes.
WATER_PROPERTY(float, ShimmerFadeStart, 0.025F)  // 0 to 0.4
WATER_PROPERTY(float, CausticDepthRange, 0.95F)  // 0.05 to 1
WATER_PROPERTY(float, ShimmerFadePower, 1.35F)   // 0.25 to 4

// Reflections of what stands on the shore.
WATER_PROPERTY(float, ReflectionStrength, 0)         // 0 to 1
WATER_FIELD(float, ReflectionStretch, 0.8F)          // 0.2 to 1.5
WATER_FIELD(float, ReflectionFadeDistance, 2.8F)     // 0.2 to 8
WATER_PROPERTY(float, ReflectionDistortion, 0.025F)  // 0 to 0.15
WATER_PROPERTY(float, ReflectionBlur, 0.012F)        // 0 to 0.06
WATER_PROPERTY(float, ReflectionTint, 0.35F)         // 0 to 1

#undef WATER_FIELD
#undef WATER_PROPERTY
#undef WATER_GATED
#undef WATER_UNUSED
