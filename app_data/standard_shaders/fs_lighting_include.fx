// Lighting shared by the textured fragment programs: the light vector
// (29), the light's colours (30-32) times the colour set's (22-26),
// ambient occlusion, transmission (25, 26.w), depth-map shadows and fog.
// The material's specular-and-transmission mask scales the specular part
// (its colour) and, in a shot lit from behind (34.z), the light through
// the surface (its alpha).
//
// Register 71 carries what the render mode asks for: x lit (else the texel
// as it is), y ambient occlusion shown, z normals shown instead of colour
// (the view's normal, normal map applied, as a colour), w the specular
// output of a material shot (only the highlight). A shot lit from behind
// (34.z) keeps only the light through the surface.

uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2D g_samNoiseKernel;
uniform sampler2D g_samSpecularTransmissionMask;
uniform sampler2D g_samNormal;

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

// The surface normal, towards the viewer's side, with the normal map of
// unit 1 applied in the frame the diffuse coordinates span.
vec3 SurfaceNormal()
{
    vec3 vNormal = normalize(v_vNormal);
    if (!gl_FrontFacing)
        vNormal = -vNormal;
    vec3 vDPosX = dFdx(v_vWorldPosition);
    vec3 vDPosY = dFdy(v_vWorldPosition);
    vec2 vDTexX = dFdx(v_vTexCoords.xy);
    vec2 vDTexY = dFdy(v_vTexCoords.xy);
    vec3 vTangent = vDPosX * vDTexY.y - vDPosY * vDTexX.y;
    vec3 vBinormal = vDPosY * vDTexX.x - vDPosX * vDTexY.x;
    // Degenerate coordinates (a flat texture, a fragment on an edge) keep the vertex normal.
    if (dot(vTangent, vTangent) < 1.0e-20 || dot(vBinormal, vBinormal) < 1.0e-20)
        return vNormal;
    vTangent = normalize(vTangent - vNormal * dot(vNormal, vTangent));
    vBinormal = normalize(vBinormal - vNormal * dot(vNormal, vBinormal));
    vec3 vMap = texture2D(g_samNormal, v_vTexCoords.xy).xyz * 2.0 - 1.0;
    // Register 40.x is negative for a map whose green channel points down.
    if (REG(40).x < 0.0)
        vMap.y = -vMap.y;
    vec3 vMapped = vTangent * vMap.x + vBinormal * vMap.y + vNormal * vMap.z;
    return dot(vMapped, vMapped) > 1.0e-12 ? normalize(vMapped) : vNormal;
}

vec4 ShadeTexel(vec4 vTexel)
{
    vec4 vColor = vTexel * REG(60);
    vec4 vView = REG(71);
    if (vView.z > 0.5)
    {
        // Registers 14-16 hold the camera's axes in world space.
        vec3 vWorld = SurfaceNormal();
        vec3 vCamera = vec3(dot(vWorld, REG(14).xyz), dot(vWorld, REG(15).xyz), dot(vWorld, REG(16).xyz));
        return vec4(normalize(vCamera) * 0.5 + 0.5, vColor.a);
    }
    float fOcclusion = vView.y > 0.5 ? v_vShading.x : 1.0;
    bool bSpecularOutput = vView.w > 0.5;
    bool bBehindOutput = REG(34).z > 0.5;
    if (vView.x < 0.5 && !bSpecularOutput && !bBehindOutput)
    {
        // Unlit: the texel, dimmed only where occlusion is shown.
        vColor.rgb *= fOcclusion;
    }
    else
    {
        vec3 vNormal = normalize(v_vNormal);
        if (!gl_FrontFacing)
            vNormal = -vNormal;
        vec3 vLight = LightVector();
        float fShadow = ShadowFactor();
        float fDiffuse = max(dot(vNormal, vLight), 0.0) * fShadow;
        vec3 vToEye = normalize(REG(4).xyz - v_vWorldPosition);
        // A light straight from behind has no half vector (normalising it would
        // give NaN), and no highlight either.
        vec3 vHalf = vLight + vToEye;
        float fSpecular = 0.0;
        if (dot(vHalf, vHalf) > 1.0e-6)
            fSpecular = pow(max(dot(vNormal, normalize(vHalf)), 0.0), max(REG(26).y, 1.0)) * fShadow;
        vec4 vMask = texture2D(g_samSpecularTransmissionMask, v_vTexCoords.xy);
        vec3 vHighlight = REG(32).rgb * REG(24).rgb * vMask.rgb * fSpecular;
        // Light through thin geometry from behind, coloured by the transmission colour.
        float fBack = max(-dot(vNormal, vLight), 0.0) * REG(26).w * (bBehindOutput ? vMask.a : 1.0);
        vec3 vThrough = REG(25).rgb * fBack;
        vec3 vLit;
        if (bSpecularOutput)
            vLit = vHighlight;
        else if (bBehindOutput)
            vLit = vThrough;
        else
        {
            // The colour set's contrast (26.z = 1 - contrast) dims the ambient part.
            vLit = REG(30).rgb * REG(22).rgb * REG(26).z * fOcclusion +
                   REG(31).rgb * REG(23).rgb * fDiffuse * v_vShading.w + vHighlight + vThrough;
        }
#ifdef ROLLING
        vLit *= 0.9 + 0.2 * texture2D(g_samNoiseKernel, v_vWorldPosition.xy * 0.05).x;
#endif
        vColor.rgb *= vLit;
    }
    vColor.rgb = mix(vColor.rgb, REG(66).rgb, v_vShading.z);
#ifdef SCREENSHOT_ASSIST
    // Screenshots may ask for flat alpha (register 34.y) instead of the texture's.
    vColor.a = mix(vColor.a, 1.0, clamp(REG(34).y, 0.0, 1.0));
#endif
    return vColor;
}
