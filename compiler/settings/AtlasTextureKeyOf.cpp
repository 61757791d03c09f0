/*
 * Builds an atlas key from a material's layer files. The overload for a record only looks up the
 * colour set and passes it on, so the rule for the third name is kept in one place.
 */
#include "settings/AtlasTextureKeyOf.h"

#include "tree/SCompilerTreeRecord.h"

#include <string>

AtlasTextureKey AtlasTextureKeyOf(const SCompilerMaterial& material, const SCompilerColorSet& colorSet)
{
    // Either use keeps the real file name; with both off, materials that differ only in their
    // third file share one key.
    const bool bUsesThirdLayer = colorSet.m_bUseSpecular || colorSet.m_bUseTransmission;
    return {{material.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE],
             material.m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL],
             bUsesThirdLayer ? material.m_astrLayerFiles[SCompilerMaterial::LAYER_SPECULAR]
                             : std::string(kDisabledLayerName)}};
}

AtlasTextureKey AtlasTextureKeyOf(const SCompilerTreeRecord& record, size_t nMaterial)
{
    const SCompilerMaterial& material = record.m_vMaterials[nMaterial];
    const int32_t nSet = material.m_nColorSetIndex;
    // With two colour sets, indices 0 and 1 are looked up, while -1 and 2 fall back to the default
    // set.
    if (nSet < 0 || static_cast<size_t>(nSet) >= record.m_vColorSets.size())
        return AtlasTextureKeyOf(material, SCompilerColorSet());
    return AtlasTextureKeyOf(material, record.m_vColorSets[static_cast<size_t>(nSet)]);
}
