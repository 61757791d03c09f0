//  Include_Common.fx
//
//  Shared by every shader template, included right behind the generated
//  macros: the platform's types and semantics, the vertex input and
//  interpolant macros the generated declarations name, the decoding of byte
//  attributes and the uniforms of all shaders.

#if (KZ_OPENGL)
    // HLSL spellings in GLSL
    #define float2      vec2
    #define float3      vec3
    #define float4      vec4
    #define float3x3    mat3
    #define float4x4    mat4
    #define lerp        mix
    #define frac        fract
    #define saturate(x) clamp((x), 0.0, 1.0)
    #define mul(a, b)   ((a) * (b))
#else
    // vertex inputs: instance values in 0 to 2, declaration attributes behind them
    #if defined(KZ_PS3) || defined(PSP2)
        #define KZ_VS_IN_ATTR0  ATTR0
        #define KZ_VS_IN_ATTR1  ATTR1
        #define KZ_VS_IN_ATTR2  ATTR2
        #define KZ_VS_IN_ATTR3  ATTR3
        #define KZ_VS_IN_ATTR4  ATTR4
        #define KZ_VS_IN_ATTR5  ATTR5
        #define KZ_VS_IN_ATTR6  ATTR6
        #define KZ_VS_IN_ATTR7  ATTR7
        #define KZ_VS_IN_ATTR8  ATTR8
        #define KZ_VS_IN_ATTR9  ATTR9
        #define KZ_VS_IN_ATTR10 ATTR10
        #define KZ_VS_IN_ATTR11 ATTR11
        #define KZ_VS_IN_ATTR12 ATTR12
        #define KZ_VS_IN_ATTR13 ATTR13
        #define KZ_VS_IN_ATTR14 ATTR14
        #define KZ_VS_IN_ATTR15 ATTR15
    #else
        #define KZ_VS_IN_ATTR0  POSITION0
        #define KZ_VS_IN_ATTR1  TEXCOORD0
        #define KZ_VS_IN_ATTR2  TEXCOORD1
        #define KZ_VS_IN_ATTR3  TEXCOORD2
        #define KZ_VS_IN_ATTR4  TEXCOORD3
        #define KZ_VS_IN_ATTR5  TEXCOORD4
        #define KZ_VS_IN_ATTR6  TEXCOORD5
        #define KZ_VS_IN_ATTR7  TEXCOORD6
        #define KZ_VS_IN_ATTR8  TEXCOORD7
        #define KZ_VS_IN_ATTR9  TEXCOORD8
        #define KZ_VS_IN_ATTR10 TEXCOORD9
        #define KZ_VS_IN_ATTR11 TEXCOORD10
        #define KZ_VS_IN_ATTR12 TEXCOORD11
        #define KZ_VS_IN_ATTR13 TEXCOORD12
        #define KZ_VS_IN_ATTR14 TEXCOORD13
        #define KZ_VS_IN_ATTR15 TEXCOORD14
    #endif

    // position output and colour targets
    #if defined(KZ_DIRECTX11) || defined(KZ_PS4)
        #define KZ_VS_OUT_POS       SV_POSITION
        #define KZ_PS_OUT_COLOR0    SV_Target0
        #define KZ_PS_OUT_COLOR1    SV_Target1
        #define KZ_PS_OUT_COLOR2    SV_Target2
    #else
        #define KZ_VS_OUT_POS       POSITION
        #define KZ_PS_OUT_COLOR0    COLOR0
        #define KZ_PS_OUT_COLOR1    COLOR1
        #define KZ_PS_OUT_COLOR2    COLOR2
    #endif
#endif

// Four float4 values an application may pass between the stages on top of
// the generated ones; switched off unless defined before this file.
#ifndef KZ_USER_INTERPOLANT0
    #define KZ_USER_INTERPOLANT0 0
#endif
#ifndef KZ_USER_INTERPOLANT1
    #define KZ_USER_INTERPOLANT1 0
#endif
#ifndef KZ_USER_INTERPOLANT2
    #define KZ_USER_INTERPOLANT2 0
#endif
#ifndef KZ_USER_INTERPOLANT3
    #define KZ_USER_INTERPOLANT3 0
#endif

// Byte attributes arrive as 0 to 1 and carry -1 to 1.
float DecodeFloat1FromUBytes(float fValue)
{
    return fValue * 2.0 - 1.0;
}

float2 DecodeFloat2FromUBytes(float2 vValue)
{
    return vValue * 2.0 - float2(1.0, 1.0);
}

float3 DecodeFloat3FromUBytes(float3 vValue)
{
    return vValue * 2.0 - float3(1.0, 1.0, 1.0);
}

float4 DecodeFloat4FromUBytes(float4 vValue)
{
    return vValue * 2.0 - float4(1.0, 1.0, 1.0, 1.0);
}

// uniforms of every shader
#if (KZ_OPENGL)
    #define KZ_UNIFORM uniform
#else
    #define KZ_UNIFORM
#endif

KZ_UNIFORM float4x4 u_mModelViewProj;
KZ_UNIFORM float4x4 u_amShadowMapProjections[4];
KZ_UNIFORM float4   u_vCameraPosition;
KZ_UNIFORM float4   u_vLightDirection;
KZ_UNIFORM float4   u_vAmbientColor;
KZ_UNIFORM float4   u_vDiffuseColor;
KZ_UNIFORM float4   u_vSpecularColorAndShininess;
KZ_UNIFORM float4   u_vTransmissionColor;
KZ_UNIFORM float4   u_vFogColor;
KZ_UNIFORM float4   u_vFogParams;             // start, end, density, unused
KZ_UNIFORM float4   u_vLodFade;               // 3D-to-billboard fade, effects fade, unused, unused
KZ_UNIFORM float4   u_vHueVariation;
KZ_UNIFORM float4   u_vAlphaScalars;          // alpha test value, alpha scalar, unused, unused
KZ_UNIFORM float4   u_vInstanceCounts;        // vertices per instance (Xbox 360 fetch), unused, unused, unused

#include "Include_Textures.fx"
