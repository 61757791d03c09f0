//  Include_Textures.fx
//
//  The texture layers of a render state and one way to sample them on every
//  platform.

#if (KZ_OPENGL)
    uniform sampler2D DiffuseMap;
    uniform sampler2D NormalMap;
    uniform sampler2D DetailDiffuseMap;
    uniform sampler2D DetailNormalMap;
    uniform sampler2D SpecularMaskMap;
    uniform sampler2D TransmissionMaskMap;
    uniform sampler2D ShadowMap;
    #define SampleTexture(tMap, vTexCoords) texture2D(tMap, vTexCoords)
#elif defined(KZ_DIRECTX11) || defined(KZ_PS4)
    Texture2D DiffuseMap;
    Texture2D NormalMap;
    Texture2D DetailDiffuseMap;
    Texture2D DetailNormalMap;
    Texture2D SpecularMaskMap;
    Texture2D TransmissionMaskMap;
    Texture2D ShadowMap;
    SamplerState samStandard;
    #define SampleTexture(tMap, vTexCoords) tMap.Sample(samStandard, vTexCoords)
#else
    sampler2D DiffuseMap;
    sampler2D NormalMap;
    sampler2D DetailDiffuseMap;
    sampler2D DetailNormalMap;
    sampler2D SpecularMaskMap;
    sampler2D TransmissionMaskMap;
    sampler2D ShadowMap;
    #define SampleTexture(tMap, vTexCoords) tex2D(tMap, vTexCoords)
#endif
