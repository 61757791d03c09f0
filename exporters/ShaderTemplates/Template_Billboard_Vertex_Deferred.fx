$HEADER$
//  billboards, vertex stage, main pass into the deferred buffers

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
    layout(location = 0) attribute float4 in_vCardCorner;            // corner x, y; atlas u, v
    layout(location = 13) attribute float4 in_vInstancePosAndScalar;
    layout(location = 14) attribute float4 in_vInstanceUpVectorAndLod1;
    layout(location = 15) attribute float4 in_vInstanceRightVectorAndLod2;
    varying float2 v2p_vTexCoords;

void main(void)
#else
void main(float4 in_vInstancePosAndScalar : KZ_VS_IN_ATTR0
          , float4 in_vInstanceUpVectorAndLod1 : KZ_VS_IN_ATTR1
          , float4 in_vInstanceRightVectorAndLod2 : KZ_VS_IN_ATTR2
          , float4 in_vCardCorner : KZ_VS_IN_ATTR3
          , out float4 v2p_vPosition : KZ_VS_OUT_POS
          , out float2 v2p_vTexCoords : TEXCOORD0
          )
#endif
{
    float3 vUp = KZ_COORDSYS_Y_UP ? float3(0.0, 1.0, 0.0) : float3(0.0, 0.0, 1.0);
    float3 vToCamera = normalize(u_vCameraPosition.xyz - in_vInstancePosAndScalar.xyz);
    float3 vSide = normalize(cross(vUp, vToCamera) + float3(1.0e-6, 0.0, 0.0));
    float3 vWorldPos = in_vInstancePosAndScalar.xyz + (in_vCardCorner.x * vSide + in_vCardCorner.y * vUp) * in_vInstancePosAndScalar.w;
    float4 vProjection = mul(u_mModelViewProj, float4(vWorldPos, 1.0));
#if (KZ_OPENGL)
    gl_Position = vProjection;
    v2p_vTexCoords = in_vCardCorner.zw;
#else
    v2p_vPosition = vProjection;
    v2p_vTexCoords = in_vCardCorner.zw;
#endif
}
