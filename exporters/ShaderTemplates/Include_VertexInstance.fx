//  Include_VertexInstance.fx
//
//  Inside a vertex shader's body, behind the core parameters: places the
//  vertex in the world by its instance (position and scale, up and right
//  vectors) and blends towards the LOD position.

    float3 vInstanceUp = in_vInstanceUpVectorAndLod1.xyz;
    float3 vInstanceRight = in_vInstanceRightVectorAndLod2.xyz;
    float3 vInstanceOut = cross(vInstanceUp, vInstanceRight);
    float fLodTransition = saturate(in_vInstanceUpVectorAndLod1.w);

    float3 vLocalPos = lerp(in_vPosition, in_vLodPosition, fLodTransition);
    vLocalPos *= in_vInstancePosAndScalar.w;
    float3 vWorldPos = in_vInstancePosAndScalar.xyz + vLocalPos.x * vInstanceRight + vLocalPos.y * vInstanceOut + vLocalPos.z * vInstanceUp;
    if (KZ_COORDSYS_Y_UP)
        vWorldPos = in_vInstancePosAndScalar.xyz + vLocalPos.x * vInstanceRight + vLocalPos.y * vInstanceUp + vLocalPos.z * vInstanceOut;

    out_vProjection = mul(u_mModelViewProj, float4(vWorldPos, 1.0));
