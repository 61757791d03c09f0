// Reading the depth-shadow map, shared by the lit programs and the ground
// plane. The map is a depth texture in compare mode on unit 5, so it is
// read through a shadow sampler; the shadow coordinates are the light's clip
// coordinates (registers 6-9), which are mapped to the map's texture and
// depth range before the compare.

#ifndef NUM_SHADOW_SAMPLES
#define NUM_SHADOW_SAMPLES 1
#endif

uniform sampler2DShadow g_samShadow;

varying vec4 v_vShadowCoord;

// The sample offsets in rings (the first 1, 5, 9, 17 or 25 form whole patterns).
const vec2 c_avShadowOffsets[25] = vec2[25](
    vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(-1.0, 1.0), vec2(-1.0, -1.0), vec2(1.0, -1.0),
    vec2(0.0, 1.0), vec2(-1.0, 0.0), vec2(0.0, -1.0), vec2(1.0, 0.0),
    vec2(2.0, 2.0), vec2(-2.0, 2.0), vec2(-2.0, -2.0), vec2(2.0, -2.0),
    vec2(0.0, 2.0), vec2(-2.0, 0.0), vec2(0.0, -2.0), vec2(2.0, 0.0),
    vec2(2.0, 1.0), vec2(1.0, 2.0), vec2(-1.0, 2.0), vec2(-2.0, 1.0),
    vec2(-2.0, -1.0), vec2(-1.0, -2.0), vec2(1.0, -2.0), vec2(2.0, -1.0));

// The share of the light that reaches the fragment, 0 to 1. vShadow is
// register 37: (bias, 1 / map size, 0, shadows on); a size of 0 means no map
// is bound. Fragments outside the map's box are lit.
float LitShare(vec4 vShadow)
{
    if (vShadow.w < 0.5 || vShadow.y <= 0.0 || v_vShadowCoord.w <= 0.0)
        return 1.0;
    vec3 vCoord = v_vShadowCoord.xyz / v_vShadowCoord.w * 0.5 + 0.5;
    if (any(lessThan(vCoord, vec3(0.0))) || any(greaterThan(vCoord, vec3(1.0))))
        return 1.0;
    const int nSamples = NUM_SHADOW_SAMPLES < 25 ? NUM_SHADOW_SAMPLES : 25;
    float fLit = 0.0;
    for (int i = 0; i < nSamples; ++i)
        fLit += shadow2D(g_samShadow, vec3(vCoord.xy + c_avShadowOffsets[i] * vShadow.y, vCoord.z - vShadow.x)).r;
    return fLit / float(nSamples);
}
