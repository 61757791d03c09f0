$HEADER$
//  billboards, pixel stage, main pass into the deferred buffers

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
    varying float2 v2p_vTexCoords;

void main(void)
#else
void main(float4 v2p_vPosition : KZ_VS_OUT_POS
          , float2 v2p_vTexCoords : TEXCOORD0
          , out float4 out_vAlbedo : KZ_PS_OUT_COLOR0
          , out float4 out_vNormal : KZ_PS_OUT_COLOR1
          )
#endif
{
    float4 vDiffuse = SampleTexture(DiffuseMap, v2p_vTexCoords);
    if (vDiffuse.w * u_vAlphaScalars.y < u_vAlphaScalars.x)
        discard;
    float3 vNormal = SampleTexture(NormalMap, v2p_vTexCoords).xyz * 2.0 - float3(1.0, 1.0, 1.0);
#if (KZ_OPENGL)
    gl_FragData[0] = vDiffuse;
    gl_FragData[1] = float4(vNormal * 0.5 + float3(0.5, 0.5, 0.5), 1.0);
#else
    out_vAlbedo = vDiffuse;
    out_vNormal = float4(vNormal * 0.5 + float3(0.5, 0.5, 0.5), 1.0);
#endif
}
