// Lighting shared by the textured fragment programs: the light vector
// (29), the light's colours (30-32) times the colour set's (22-26),
// ambient occlusion, transmission (25, 26.w), depth-map shadows and fog.
// The material's specular-and-transmission mask scales the specular part
// (its colour) and, in a shot lit from behind (34.z), the light through
// the surface (its alpha).

uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2D g_samNoiseKernel;
uniform sampler2D g_samSpecularTransmissionMask;

varying vec4 v_vTexCoords;
varying vec3 v_vNormal;
varying vec4 v_vShading;
varying vec3 v_vWorldPosition;

#define REG(n) AA_avUniformsGLSL[n]

#include "fs_shadow_include.fx"

float ShadowFactor()
{
    // 34.x marks the shadow pass, which draws the map itself.
    if (REG(34).x > 0.5)
        return 1.0;
    return LitShare(REG(37));
}

vec3 LightVector()
{
    // w = 1: a position; otherwise the direction the light travels (w = -1
    // while a shot lights the model from behind).
    if (REG(29).w > 0.0)
        return normalize(REG(29).xyz - v_vWorldPosition);
    return -normalize(REG(29).xyz);
}

vec4 ShadeTexel(vec4 vTexel)
{
    vec3 vNormal = normalize(v_vNormal);
    if (!gl_FrontFacing)
        vNormal = -vNormal;
    vec3 vLight = LightVector();
    float fShadow = ShadowFactor();
    float fDiffuse = max(dot(vNormal, vLight), 0.0) * fShadow;
    vec3 vView = normalize(REG(4).xyz - v_vWorldPosition);
    // A light straight from behind has no half vector (normalising it would
    // give NaN), and no highlight either.
    vec3 vHalf = vLight + vView;
    float fSpecular = 0.0;
    if (dot(vHalf, vHalf) > 1.0e-6)
        fSpecular = pow(max(dot(vNormal, normalize(vHalf)), 0.0), max(REG(26).y, 1.0)) * fShadow;
    vec4 vMask = texture2D(g_samSpecularTransmissionMask, v_vTexCoords.xy);
    // Light through thin geometry from behind, coloured by the transmission colour.
    float fBack = max(-dot(vNormal, vLight), 0.0) * REG(26).w * mix(1.0, vMask.a, step(0.5, REG(34).z));
    // The colour set's contrast (26.z = 1 - contrast) dims the ambient part.
    vec3 vLit = REG(30).rgb * REG(22).rgb * REG(26).z * v_vShading.x + REG(31).rgb * REG(23).rgb * fDiffuse * v_vShading.w +
                REG(32).rgb * REG(24).rgb * vMask.rgb * fSpecular + REG(25).rgb * fBack;
#ifdef ROLLING
    vLit *= 0.9 + 0.2 * texture2D(g_samNoiseKernel, v_vWorldPosition.xy * 0.05).x;
#endif
    vec4 vColor = vTexel * REG(60);
    vColor.rgb *= vLit;
    vColor.rgb = mix(vColor.rgb, REG(66).rgb, v_vShading.z);
#ifdef SCREENSHOT_ASSIST
    // Screenshots may ask for flat alpha (register 34.y) instead of the texture's.
    vColor.a = mix(vColor.a, 1.0, clamp(REG(34).y, 0.0, 1.0));
#endif
    return vColor;
}
