$HEADER$
//  3D geometry, pixel stage, main pass into the deferred buffers

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
$GLSL_PIXEL_SHADER_INPUTS$

void main(void)
#else
void main(
$HLSL_PIXEL_SHADER_INPUTS$
                           , out float4 out_vAlbedo : KZ_PS_OUT_COLOR0
                           , out float4 out_vNormal : KZ_PS_OUT_COLOR1
                           , out float4 out_vSpecular : KZ_PS_OUT_COLOR2
          )
#endif
{
#include "Include_PixelParams.fx"
$PIXEL_GET_PARAMS_FROM_INPUT_ATTRIBS$

    float4 vDiffuse = SampleTexture(DiffuseMap, v2p_vDiffuseTexCoords);
    if (PIXEL_PROPERTY_DETAILTEXCOORDS_PRESENT)
    {
        float4 vDetail = SampleTexture(DetailDiffuseMap, v2p_vDetailTexCoords);
        vDiffuse.xyz = lerp(vDiffuse.xyz, vDetail.xyz, vDetail.w);
    }
    if (PIXEL_PROPERTY_HUEVARIATION_PRESENT)
        vDiffuse.xyz = lerp(vDiffuse.xyz, vDiffuse.xyz * v2p_vHueVariation * 2.0, 0.5);
    float fAlpha = vDiffuse.w * u_vAlphaScalars.y * (PIXEL_PROPERTY_BILLBOARDTO3DFADE_PRESENT ? v2p_fBillboardTo3dFade : 1.0);
    if (fAlpha < u_vAlphaScalars.x)
        discard;

    float3 vNormal = normalize(v2p_vNormal);
    if (PIXEL_PROPERTY_TANGENT_PRESENT)
    {
        float3 vMapNormal = SampleTexture(NormalMap, v2p_vDiffuseTexCoords).xyz * 2.0 - float3(1.0, 1.0, 1.0);
        float3 vBinormal = cross(vNormal, v2p_vTangent);
        vNormal = normalize(vMapNormal.x * v2p_vTangent + vMapNormal.y * vBinormal + vMapNormal.z * vNormal);
    }
    float fOcclusion = PIXEL_PROPERTY_AMBIENTOCCLUSION_PRESENT ? v2p_fAmbientOcclusion : 1.0;

#if (KZ_OPENGL)
    gl_FragData[0] = float4(vDiffuse.xyz, fAlpha);
    gl_FragData[1] = float4(vNormal * 0.5 + float3(0.5, 0.5, 0.5), fOcclusion);
    gl_FragData[2] = float4(u_vSpecularColorAndShininess.xyz, u_vSpecularColorAndShininess.w / 128.0);
#else
    out_vAlbedo = float4(vDiffuse.xyz, fAlpha);
    out_vNormal = float4(vNormal * 0.5 + float3(0.5, 0.5, 0.5), fOcclusion);
    out_vSpecular = float4(u_vSpecularColorAndShininess.xyz, u_vSpecularColorAndShininess.w / 128.0);
#endif
}
