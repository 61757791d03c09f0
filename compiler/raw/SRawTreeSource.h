#pragma once

#include "ZelVector2.h"
#include "settings/CSettingsAtlas.h"

#include <cstdint>
#include <string>
#include <vector>

class CSettingsAtlasTexture;
struct SCompilerTreeRecord;

// Everything a raw tree file is made of, gathered by the tree from itself,
// its atlas and the settings document before the file is built. Pointers are
// not owned and are read only; a missing atlas leaves the texture map null.
struct SRawTreeSource
{
    // The texture kinds of output image names: a copied texture, an atlas
    // page, a copied normal map, an atlas normal page.
    enum EOutputKind
    {
        OUTPUT_COPIED,
        OUTPUT_ATLAS,
        OUTPUT_COPIED_NORMAL,
        OUTPUT_ATLAS_NORMAL,
        OUTPUT_KIND_COUNT
    };
    // The atlas page layers that carry suffixes.
    enum ESuffix
    {
        SUFFIX_DIFFUSE,
        SUFFIX_NORMAL,
        SUFFIX_SPECULAR,
        SUFFIX_COUNT
    };

    const SCompilerTreeRecord* m_pRecord = nullptr;

    // The tree's settings.
    bool m_bUsedAsGrass = false;
    bool m_bAmbientImage = false;
    // S: "Tree:Size scalar" times "General:Size scalar".
    float m_fSizeScale = 1.0f;
    // D: "LOD:Distance scalar" times "General:LOD distance scalar".
    float m_fDistanceScale = 1.0f;
    float m_fHorizontalHeight = 0.5f;

    // The atlas: its name, "Layout:Merge atlases", its placed textures and
    // its packed page sizes in pixels.
    std::string m_strAtlasName;
    bool m_bMerged = false;
    const CSettingsAtlas::TextureMap* m_pTextureMap = nullptr;
    ZelVector2 m_texturePageSize;
    ZelVector2 m_billboardPageSize;

    // The document: "Atlas Textures:Suffixes:..." and the output extensions.
    std::string m_astrSuffixes[SUFFIX_COUNT];
    std::string m_astrExtensions[OUTPUT_KIND_COUNT];

    // The tree's billboard images (vertical ones in order; the horizontal
    // one or null) and its billboard cutout.
    const std::vector<CSettingsAtlasTexture*>* m_pBillboardImages = nullptr;
    const CSettingsAtlasTexture* m_pHorizontalImage = nullptr;
    const std::vector<ZelVector2>* m_pCutoutVertices = nullptr;
    const std::vector<uint32_t>* m_pCutoutIndices = nullptr;
};
