//  Include_PixelParams.fx
//
//  Inside a pixel shader's body: the values the generated code loads from
//  the interpolants (zero for those the render state does not use).

    float  v2p_fFogScalar = 0.0;
    float3 v2p_vFogColor = float3(0.0, 0.0, 0.0);
    float2 v2p_vDiffuseTexCoords = float2(0.0, 0.0);
    float2 v2p_vDetailTexCoords = float2(0.0, 0.0);
    float3 v2p_vPerVertexLightingColor = float3(0.0, 0.0, 0.0);
    float3 v2p_vLightDirInTangentSpace = float3(0.0, 0.0, 0.0);
    float3 v2p_vNormal = float3(0.0, 0.0, 0.0);
    float3 v2p_vBinormal = float3(0.0, 0.0, 0.0);
    float3 v2p_vTangent = float3(0.0, 0.0, 0.0);
    float3 v2p_vSpecularHalfVector = float3(0.0, 0.0, 0.0);
    float  v2p_fPerVertexSpecularDot = 0.0;
    float  v2p_fPerVertexAmbientContrast = 0.0;
    float  v2p_fBillboardTo3dFade = 0.0;
    float  v2p_fTransmissionFactor = 0.0;
    float  v2p_fRenderEffectsFade = 0.0;
    float  v2p_fAmbientOcclusion = 0.0;
    float3 v2p_vBranchSeamDiffuse = float3(0.0, 0.0, 0.0);
    float2 v2p_vBranchSeamDetail = float2(0.0, 0.0);
    float  v2p_fShadowDepth = 0.0;
    float4 v2p_vShadowMapProjection0 = float4(0.0, 0.0, 0.0, 0.0);
    float4 v2p_vShadowMapProjection1 = float4(0.0, 0.0, 0.0, 0.0);
    float4 v2p_vShadowMapProjection2 = float4(0.0, 0.0, 0.0, 0.0);
    float4 v2p_vShadowMapProjection3 = float4(0.0, 0.0, 0.0, 0.0);
    float3 v2p_vHueVariation = float3(0.0, 0.0, 0.0);
