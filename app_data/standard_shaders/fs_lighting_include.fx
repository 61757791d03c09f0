// Lighting shared by the textured fragment programs: the light vector
// (29), the light's colours (30-32) times the colour set's (22-26),
// ambient occlusion, transmission (25, 26.w), depth-map shadows and fog.

uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2D g_samNoiseKernel;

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
    // w = 0: a direction; otherwise a position (w = -1 lights from behind it).
    if (REG(29).w == 0.0)
        return -normalize(REG(29).xyz);
    return normalize(REG(29).xyz - v_vWorldPosition) * sign(REG(29).w);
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
    float fSpecular = pow(max(dot(vNormal, normalize(vLight + vView)), 0.0), max(REG(26).y, 1.0)) * fShadow;
    // Light through thin geometry from behind, coloured by the transmission colour.
    float fBack = max(-dot(vNormal, vLight), 0.0) * REG(26).w;
    // The colour set's contrast (26.z = 1 - contrast) dims the ambient part.
    vec3 vLit = REG(30).rgb * REG(22).rgb * REG(26).z * v_vShading.x + REG(31).rgb * REG(23).rgb * fDiffuse * v_vShading.w +
                REG(32).rgb * REG(24).rgb * fSpecular + REG(25).rgb * fBack;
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
