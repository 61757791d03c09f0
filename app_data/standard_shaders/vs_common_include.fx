// Shared by every vertex program of the preview shaders (included, never
// compiled alone). The drawing code fills the constant bank; the register
// numbers below are the ones it writes.
//
// Registers: 0-3 combined matrix, 4 camera position, 5 camera direction,
// 6-9 shadow matrix, 10-13 world matrix of material geometry, 14-17 camera
// matrix, 18-21 light matrix, 29 light vector, 34.x shadow pass, 36 level-of-detail pair,
// 38 wind time, 41-59 wind frame values, 67-70 wind texture parameters.

uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2D g_samNoiseKernel;

attribute vec4 in_vPosition;        // xyz position, w ambient occlusion
attribute vec3 in_vNormal;
attribute vec4 in_vTexCoords;       // xy diffuse coordinates, zw non-branch wind data
attribute vec3 in_vMultiTexCoord1;  // tangent
attribute vec3 in_vMultiTexCoord2;  // binormal
attribute vec4 in_vMultiTexCoord3;  // xy detail coordinates, zw blend detail coordinates
attribute vec3 in_vMultiTexCoord4;  // position at the next lower level of detail
attribute vec3 in_vMultiTexCoord5;  // xy blend coordinates, z blend weight
attribute vec4 in_vMultiTexCoord6;  // branch wind data
attribute vec4 in_vMultiTexCoord7;  // xyz anchor, w non-branch wind data

// What every fragment program may read.
varying vec4 v_vTexCoords;          // xy diffuse, zw detail
varying vec3 v_vNormal;             // world space
varying vec4 v_vShading;            // x ambient occlusion, y blend weight, z fog, w wind lighting
varying vec4 v_vShadowCoord;
varying vec3 v_vWorldPosition;

#define REG(n) AA_avUniformsGLSL[n]
// Component k of the wind frame record, which starts at register 41.
#define WIND(k) AA_avUniformsGLSL[41 + (k) / 4][(k) - ((k) / 4) * 4]

vec4 TransformRows(int nFirst, vec4 vPoint)
{
    return vec4(dot(REG(nFirst), vPoint), dot(REG(nFirst + 1), vPoint), dot(REG(nFirst + 2), vPoint),
                dot(REG(nFirst + 3), vPoint));
}

vec3 BlendLevelOfDetail(vec3 vPosition, vec3 vLower)
{
    // Register 36: (transition, fraction) while levels of detail are on, (1, 0) otherwise.
    return mix(vPosition, vLower, clamp(REG(36).y, 0.0, 1.0));
}

vec3 WindDirection()
{
    return vec3(WIND(0), WIND(1), WIND(2));
}

vec3 GlobalWind(vec3 vPosition)
{
#ifdef GLOBAL_WIND
    vec3 vAnchor = vec3(WIND(4), WIND(5), WIND(6));
    float fHeight = max(vPosition.z - vAnchor.z, 0.0) * WIND(9);
    float fBend = pow(fHeight, max(WIND(10), 0.01)) * WIND(8) * (1.0 + 0.1 * sin(WIND(7)));
    vec3 vMoved = vPosition + WindDirection() * fBend * WIND(11);
#ifdef GLOBAL_PRESERVE_SHAPE
    vMoved = vAnchor + normalize(vMoved - vAnchor + vec3(0.0, 0.0, 1e-5)) * length(vPosition - vAnchor);
#endif
    return vMoved;
#else
    return vPosition;
#endif
}

vec3 RollingOffset(vec3 vPosition)
{
#ifdef ROLLING
    // Vertex texture fetch: the noise kernel moves the wind field over the tree.
    vec2 vCoords = vPosition.xy * WIND(50) + vec2(WIND(58), WIND(59)) + REG(67).xy;
    vec4 vNoise = texture2DLod(g_samNoiseKernel, vCoords, 0.0);
    return WindDirection() * (vNoise.x - 0.5) * (WIND(54) + WIND(56));
#else
    return vec3(0.0);
#endif
}

vec3 BranchWind(vec3 vPosition, vec4 vBranch)
{
    vec3 vOffset = vec3(0.0);
    float fWeight = fract(vBranch.x);
#ifdef BRANCH_1_SIMPLE
    vOffset += WindDirection() * sin(WIND(12) + vBranch.y) * WIND(13) * fWeight;
#endif
#ifdef BRANCH_1_DIRECTIONAL
    vOffset += WindDirection() * WIND(13) * WIND(17) * fWeight;
#endif
#ifdef BRANCH_1_DIRECTIONAL_FROND
    vOffset += WindDirection() * WIND(13) * WIND(17) * fWeight * 0.5;
#endif
#ifdef BRANCH_1_TURBULENCE
    vOffset += vec3(sin(WIND(12) * 3.0), cos(WIND(12) * 3.0), 0.0) * WIND(16) * fWeight;
#endif
#ifdef BRANCH_1_WHIP
    vOffset *= 1.0 + WIND(24) * fWeight * fWeight;
#endif
#ifdef BRANCH_1_OSC_COMPLEX
    vOffset += WindDirection() * sin(WIND(12) * 1.7 + WIND(20)) * WIND(21) * fWeight;
#endif
    float fWeight2 = fract(vBranch.z);
#ifdef BRANCH_2_SIMPLE
    vOffset += WindDirection() * sin(WIND(14) + vBranch.w) * WIND(15) * fWeight2;
#endif
#ifdef BRANCH_2_DIRECTIONAL
    vOffset += WindDirection() * WIND(15) * WIND(19) * fWeight2;
#endif
#ifdef BRANCH_2_DIRECTIONAL_FROND
    vOffset += WindDirection() * WIND(15) * WIND(19) * fWeight2 * 0.5;
#endif
#ifdef BRANCH_2_TURBULENCE
    vOffset += vec3(sin(WIND(14) * 3.0), cos(WIND(14) * 3.0), 0.0) * WIND(18) * fWeight2;
#endif
#ifdef BRANCH_2_WHIP
    vOffset *= 1.0 + WIND(25) * fWeight2 * fWeight2;
#endif
#ifdef BRANCH_2_OSC_COMPLEX
    vOffset += WindDirection() * sin(WIND(14) * 1.7 + WIND(22)) * WIND(23) * fWeight2;
#endif
    return vPosition + vOffset;
}

// One leaf group's wind: ripple along the normal or a computed direction,
// tumble about the anchor, twitch, and the leeward occlusion factor in w.
vec4 LeafWind1(vec3 vPosition, vec3 vNormal, vec3 vAnchor)
{
    vec3 vOffset = vec3(0.0);
    float fOcclusion = 1.0;
#ifdef LEAF_RIPPLE_VERTEX_NORMAL_1
    vOffset += vNormal * sin(WIND(26) + dot(vPosition, vec3(1.0))) * WIND(27);
#endif
#ifdef LEAF_RIPPLE_COMPUTED_1
    vOffset += normalize(vPosition - vAnchor + vec3(1e-5)) * sin(WIND(26)) * WIND(27);
#endif
#ifdef LEAF_TUMBLE_1
    vOffset += cross(WindDirection(), vPosition - vAnchor) * sin(WIND(28)) * WIND(29);
#endif
#ifdef LEAF_TWITCH_1
    vOffset += WindDirection() * pow(abs(sin(WIND(34))), max(WIND(33), 1.0)) * WIND(32);
#endif
#ifdef LEAF_OCCLUSION_1
    fOcclusion = mix(1.0, WIND(35), clamp(dot(vNormal, WindDirection()), 0.0, 1.0));
#endif
    return vec4(vPosition + vOffset, fOcclusion);
}

vec4 LeafWind2(vec3 vPosition, vec3 vNormal, vec3 vAnchor)
{
    vec3 vOffset = vec3(0.0);
    float fOcclusion = 1.0;
#ifdef LEAF_RIPPLE_VERTEX_NORMAL_2
    vOffset += vNormal * sin(WIND(36) + dot(vPosition, vec3(1.0))) * WIND(37);
#endif
#ifdef LEAF_RIPPLE_COMPUTED_2
    vOffset += normalize(vPosition - vAnchor + vec3(1e-5)) * sin(WIND(36)) * WIND(37);
#endif
#ifdef LEAF_TUMBLE_2
    vOffset += cross(WindDirection(), vPosition - vAnchor) * sin(WIND(38)) * WIND(39);
#endif
#ifdef LEAF_TWITCH_2
    vOffset += WindDirection() * pow(abs(sin(WIND(44))), max(WIND(43), 1.0)) * WIND(42);
#endif
#ifdef LEAF_OCCLUSION_2
    fOcclusion = mix(1.0, WIND(45), clamp(dot(vNormal, WindDirection()), 0.0, 1.0));
#endif
    return vec4(vPosition + vOffset, fOcclusion);
}

// The frond ripple along the normal, and the lighting change it brings (w).
vec4 FrondWind(vec3 vPosition, vec3 vNormal, float fAlong)
{
    vec3 vOffset = vec3(0.0);
    float fLighting = 1.0;
#ifdef FROND_RIPPLE_ONE_SIDED
    vOffset += vNormal * max(sin(WIND(46) + fAlong * WIND(48)), 0.0) * WIND(47);
#endif
#ifdef FROND_RIPPLE_TWO_SIDED
    vOffset += vNormal * sin(WIND(46) + fAlong * WIND(48)) * WIND(47);
#endif
#ifdef FROND_RIPPLE_ADJUST_LIGHTING
    fLighting = 1.0 - abs(sin(WIND(46) + fAlong * WIND(48))) * WIND(49);
#endif
    return vec4(vPosition + vOffset, fLighting);
}

// The frame a camera-facing leaf card turns to: x right, y up, z towards
// the viewer. In the shadow pass (34.x) the cards face the light (register
// 29, the direction it travels), elsewhere the camera (registers 14-16, its
// axes in world space), so a card is never seen edge-on.
void FacingFrame(out vec3 vRight, out vec3 vUp, out vec3 vToward)
{
    if (REG(34).x > 0.5)
    {
        vec3 vTravel = normalize(REG(29).xyz);
        vRight = cross(vTravel, vec3(0.0, 0.0, 1.0));
        if (dot(vRight, vRight) < 1.0e-6)
            vRight = cross(vTravel, vec3(0.0, 1.0, 0.0));
        vRight = normalize(vRight);
        vUp = cross(vRight, vTravel);
        vToward = -vTravel;
    }
    else
    {
        vRight = normalize(REG(14).xyz);
        vUp = normalize(REG(15).xyz);
        vToward = normalize(REG(16).xyz);
    }
}

// The varyings every program writes, from a world position and normal.
void WriteVaryings(vec3 vWorld, vec3 vNormal, float fWindLighting)
{
    gl_Position = TransformRows(0, vec4(vWorld, 1.0));
    v_vTexCoords = vec4(in_vTexCoords.xy, in_vMultiTexCoord3.xy);
    v_vNormal = vNormal;
    // Fog: register 65 holds the eye distance where it starts, one over the
    // distance over which it thickens to the background colour (0: no fog)
    // and the exponent of that rise.
    float fDistance = length(vWorld - REG(4).xyz);
    float fFog = pow(clamp((fDistance - REG(65).x) * REG(65).y, 0.0, 1.0), max(REG(65).z, 0.0001));
    v_vShading = vec4(in_vPosition.w, in_vMultiTexCoord5.z, fFog, fWindLighting);
    v_vShadowCoord = TransformRows(6, vec4(vWorld, 1.0));
    v_vWorldPosition = vWorld;
}
