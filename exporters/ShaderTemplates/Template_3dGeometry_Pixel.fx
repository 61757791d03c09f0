$HEADER$
//  3D geometry, pixel stage, main pass with forward lighting

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
$GLSL_PIXEL_SHADER_INPUTS$

void main(void)
#else
void main(
$HLSL_PIXEL_SHADER_INPUTS$
              , out float4 out_vColor : KZ_PS_OUT_COLOR0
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

    float3 vLight = u_vAmbientColor.xyz;
    if (PIXEL_PROPERTY_PERVERTEXLIGHTINGCOLOR_PRESENT)
        vLight = v2p_vPerVertexLightingColor;
    if (PIXEL_PROPERTY_LIGHTDIRINTANGENTSPACE_PRESENT)
    {
        float3 vNormal = SampleTexture(NormalMap, v2p_vDiffuseTexCoords).xyz * 2.0 - float3(1.0, 1.0, 1.0);
        vLight += u_vDiffuseColor.xyz * saturate(dot(vNormal, normalize(v2p_vLightDirInTangentSpace)));
    }
    if (PIXEL_PROPERTY_AMBIENTOCCLUSION_PRESENT)
        vLight *= v2p_fAmbientOcclusion;
    float3 vColor = vDiffuse.xyz * vLight;
    if (PIXEL_PROPERTY_PERVERTEXSPECULARDOT_PRESENT)
        vColor += u_vSpecularColorAndShininess.xyz * v2p_fPerVertexSpecularDot;
    if (PIXEL_PROPERTY_TRANSMISSIONFACTOR_PRESENT)
        vColor += u_vTransmissionColor.xyz * v2p_fTransmissionFactor * SampleTexture(TransmissionMaskMap, v2p_vDiffuseTexCoords).x;
    if (PIXEL_PROPERTY_FOGSCALAR_PRESENT)
        vColor = lerp(PIXEL_PROPERTY_FOGCOLOR_PRESENT ? v2p_vFogColor : u_vFogColor.xyz, vColor, v2p_fFogScalar);

#if (KZ_OPENGL)
    gl_FragColor = float4(vColor, fAlpha);
#else
    out_vColor = float4(vColor, fAlpha);
#endif
}
