//  Include_VertexParams.fx
//
//  Inside a vertex shader's body: the core parameters the generated code
//  fills from the vertex attributes (zero when the declaration lacks one) and
//  the values handed to the pixel stage (stored into the interpolants by the
//  generated code where the pixel stage uses them).

    // core parameters
    float3 in_vPosition = float3(0.0, 0.0, 0.0);
    float2 in_vDiffuseTexCoords = float2(0.0, 0.0);
    float3 in_vNormal = float3(0.0, 0.0, 0.0);
    float3 in_vLodPosition = float3(0.0, 0.0, 0.0);
    float  in_fGeometryTypeHint = 0.0;
    float3 in_vLeafCardCorner = float3(0.0, 0.0, 0.0);
    float  in_fLeafCardLodScalar = 0.0;
    float  in_fLeafCardSelfShadowOffset = 0.0;
    float4 in_vWindBranchData = float4(0.0, 0.0, 0.0, 0.0);
    float3 in_vWindExtraData = float3(0.0, 0.0, 0.0);
    float  in_fWindFlags = 0.0;
    float3 in_vLeafAnchorPoint = float3(0.0, 0.0, 0.0);
    float  in_fBoneID = 0.0;
    float3 in_vBranchSeamDiffuse = float3(0.0, 0.0, 0.0);
    float2 in_vBranchSeamDetail = float2(0.0, 0.0);
    float2 in_vDetailTexCoords = float2(0.0, 0.0);
    float3 in_vTangent = float3(0.0, 0.0, 0.0);
    float2 in_vLightMapTexCoords = float2(0.0, 0.0);
    float  in_fAmbientOcclusion = 0.0;

    // pixel-stage values
    float4 out_vProjection = float4(0.0, 0.0, 0.0, 0.0);
    float  out_fFogScalar = 0.0;
    float3 out_vFogColor = float3(0.0, 0.0, 0.0);
    float2 out_vDiffuseTexCoords = float2(0.0, 0.0);
    float2 out_vDetailTexCoords = float2(0.0, 0.0);
    float3 out_vPerVertexLightingColor = float3(0.0, 0.0, 0.0);
    float3 out_vLightDirInTangentSpace = float3(0.0, 0.0, 0.0);
    float3 out_vNormal = float3(0.0, 0.0, 0.0);
    float3 out_vBinormal = float3(0.0, 0.0, 0.0);
    float3 out_vTangent = float3(0.0, 0.0, 0.0);
    float3 out_vSpecularHalfVector = float3(0.0, 0.0, 0.0);
    float  out_fPerVertexSpecularDot = 0.0;
    float  out_fPerVertexAmbientContrast = 0.0;
    float  out_fBillboardTo3dFade = 0.0;
    float  out_fTransmissionFactor = 0.0;
    float  out_fRenderEffectsFade = 0.0;
    float  out_fAmbientOcclusion = 0.0;
    float3 out_vBranchSeamDiffuse = float3(0.0, 0.0, 0.0);
    float2 out_vBranchSeamDetail = float2(0.0, 0.0);
    float  out_fShadowDepth = 0.0;
    float4 out_vShadowMapProjection0 = float4(0.0, 0.0, 0.0, 0.0);
    float4 out_vShadowMapProjection1 = float4(0.0, 0.0, 0.0, 0.0);
    float4 out_vShadowMapProjection2 = float4(0.0, 0.0, 0.0, 0.0);
    float4 out_vShadowMapProjection3 = float4(0.0, 0.0, 0.0, 0.0);
    float3 out_vHueVariation = float3(0.0, 0.0, 0.0);
