$HEADER$
//  billboards, pixel stage, main pass with forward lighting

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
    varying float2 v2p_vTexCoords;

void main(void)
#else
void main(float4 v2p_vPosition : KZ_VS_OUT_POS
          , float2 v2p_vTexCoords : TEXCOORD0
          , out float4 out_vColor : KZ_PS_OUT_COLOR0
          )
#endif
{
    float4 vDiffuse = SampleTexture(DiffuseMap, v2p_vTexCoords);
    if (vDiffuse.w * u_vAlphaScalars.y < u_vAlphaScalars.x)
        discard;
    float3 vNormal = SampleTexture(NormalMap, v2p_vTexCoords).xyz * 2.0 - float3(1.0, 1.0, 1.0);
    float3 vLight = u_vAmbientColor.xyz + u_vDiffuseColor.xyz * saturate(dot(vNormal, -u_vLightDirection.xyz));
#if (KZ_OPENGL)
    gl_FragColor = float4(vDiffuse.xyz * vLight, vDiffuse.w);
#else
    out_vColor = float4(vDiffuse.xyz * vLight, vDiffuse.w);
#endif
}
