//  Include_VertexLighting.fx
//
//  Inside a vertex shader's body, behind the instance placement: every value
//  the pixel stage may ask for. The generated code passes on only those the
//  render state needs, so the compiler drops the others.

    out_vDiffuseTexCoords = in_vDiffuseTexCoords;
    out_vDetailTexCoords = in_vDetailTexCoords;
    out_vNormal = normalize(in_vNormal + float3(0.0, 0.0, 1.0e-6));
    out_vTangent = in_vTangent;
    out_vBinormal = cross(out_vNormal, in_vTangent);
    out_fAmbientOcclusion = VERTEX_PROPERTY_AMBIENTOCCLUSION_PRESENT ? in_fAmbientOcclusion : 1.0;
    out_vBranchSeamDiffuse = in_vBranchSeamDiffuse;
    out_vBranchSeamDetail = in_vBranchSeamDetail;

    // per-vertex lighting
    float3 vLightDir = -u_vLightDirection.xyz;
    float fLambert = saturate(dot(out_vNormal, vLightDir));
    out_vPerVertexLightingColor = u_vAmbientColor.xyz * out_fAmbientOcclusion + u_vDiffuseColor.xyz * fLambert;
    out_vLightDirInTangentSpace = float3(dot(vLightDir, out_vTangent), dot(vLightDir, out_vBinormal), dot(vLightDir, out_vNormal));

    float3 vToCamera = normalize(u_vCameraPosition.xyz - vWorldPos);
    out_vSpecularHalfVector = normalize(vLightDir + vToCamera);
    out_fPerVertexSpecularDot = pow(saturate(dot(out_vNormal, out_vSpecularHalfVector)), u_vSpecularColorAndShininess.w);
    out_fPerVertexAmbientContrast = lerp(1.0, fLambert, 0.5);
    out_fTransmissionFactor = saturate(dot(-vLightDir, vToCamera));

    // fades
    out_fBillboardTo3dFade = u_vLodFade.x;
    out_fRenderEffectsFade = u_vLodFade.y;

    // fog by distance
    float fDistance = length(u_vCameraPosition.xyz - vWorldPos);
    out_fFogScalar = saturate((u_vFogParams.y - fDistance) / max(u_vFogParams.y - u_vFogParams.x, 1.0e-4));
    out_vFogColor = u_vFogColor.xyz;

    // shadows
    out_fShadowDepth = out_vProjection.z;
    out_vShadowMapProjection0 = mul(u_amShadowMapProjections[0], float4(vWorldPos, 1.0));
    out_vShadowMapProjection1 = mul(u_amShadowMapProjections[1], float4(vWorldPos, 1.0));
    out_vShadowMapProjection2 = mul(u_amShadowMapProjections[2], float4(vWorldPos, 1.0));
    out_vShadowMapProjection3 = mul(u_amShadowMapProjections[3], float4(vWorldPos, 1.0));

    // hue variation by the instance position
    float fHue = frac(dot(in_vInstancePosAndScalar.xyz, float3(0.137, 0.271, 0.419)));
    out_vHueVariation = u_vHueVariation.xyz * fHue;
