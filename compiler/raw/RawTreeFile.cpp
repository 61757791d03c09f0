/*
 * Gathers what one raw tree document needs into an SRawTreeSource, has CRawTreeWriter build the
 * document from it in memory, and saves the result. The source mixes copied values, such as
 * scales, suffixes and extensions, with pointers into the tree and its atlas, so both must stay
 * alive and unchanged until the writer is done. The geometry is compacted before the source is
 * filled, so the writer works on the compacted record.
 */
#include "raw/RawTreeFile.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "ZelXmlSaveError.h"
#include "export/OutputNames.h"
#include "raw/CRawTreeWriter.h"
#include "raw/SRawTreeSource.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsGeneral.h"
#include "settings/CSettingsTextures.h"
#include "settings/CSettingsTree.h"

namespace
{
// A property that is not found reads as 1, which leaves a product of scales unchanged. The
// horizontal height goes through here too and gets the same default.
float FloatOf(const CSettingsObject& object, size_t nProperty)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nProperty);
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 1.0f;
}

std::string TextOf(const CSettingsObject& object, size_t nProperty)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nProperty);
    return pProperty != nullptr ? pProperty->GetString() : std::string();
}
} // namespace

bool WriteRawTree(CSettingsTree& tree, const std::string& strAtlasFolder, CSettingsDocument& document)
{
    if (tree.GetRecord().m_vLods.empty())
        return false;
    // The first write after a load compacts the geometry; later ones find it compact.
    tree.CompactGeometries();

    const CSettingsGeneral& general = document.GetGeneral();
    const CSettingsTextures& textures = document.GetTextures();

    SRawTreeSource source;
    source.m_pRecord = &tree.GetRecord();
    source.m_bUsedAsGrass = tree.GetPropertyByNumber(CSettingsTree::USED_AS_GRASS)->GetBool();
    source.m_bAmbientImage = tree.GetPropertyByNumber(CSettingsTree::AMBIENT_IMAGE)->GetBool();
    // The tree's own scale and the document-wide one multiply: 2 on the tree and 0.5 in the
    // general settings cancel out to 1. The LOD distance scale below is combined the same way.
    source.m_fSizeScale = FloatOf(tree, CSettingsTree::SIZE_SCALAR) * FloatOf(general, CSettingsGeneral::SIZE_SCALAR);
    source.m_fDistanceScale = FloatOf(tree, CSettingsTree::LOD_DISTANCE_SCALAR) *
                              FloatOf(general, CSettingsGeneral::LOD_DISTANCE_SCALAR);
    source.m_fHorizontalHeight = FloatOf(tree, CSettingsTree::HORIZONTAL_HEIGHT);

    // For a tree that belongs to no atlas, these fields keep the values SRawTreeSource starts them
    // with.
    if (const CSettingsAtlas* pAtlas = tree.GetOwningAtlas())
    {
        source.m_strAtlasName = pAtlas->GetName();
        source.m_bMerged = pAtlas->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
        source.m_pTextureMap = &pAtlas->GetTextureMap();
        source.m_texturePageSize = pAtlas->GetTexturePageSize();
        source.m_billboardPageSize = pAtlas->GetBillboardPageSize();
    }

    source.m_astrSuffixes[SRawTreeSource::SUFFIX_DIFFUSE] = TextOf(textures, CSettingsTextures::ATLAS_SUFFIX_DIFFUSE);
    source.m_astrSuffixes[SRawTreeSource::SUFFIX_NORMAL] = TextOf(textures, CSettingsTextures::ATLAS_SUFFIX_NORMAL);
    source.m_astrSuffixes[SRawTreeSource::SUFFIX_SPECULAR] =
        TextOf(textures, CSettingsTextures::ATLAS_SUFFIX_SPECULAR);
    for (int nKind = 0; nKind < SRawTreeSource::OUTPUT_KIND_COUNT; ++nKind)
        source.m_astrExtensions[nKind] = textures.GetFileExtension(nKind, true);

    source.m_pBillboardImages = &tree.GetBillboardImages();
    source.m_pHorizontalImage = tree.GetHorizontalBillboardImage();
    // Only the addresses of the two cutout lists are handed over, so the cutout must not be
    // rebuilt before Write returns.
    const SBillboardCutout& cutout = tree.GetCutout();
    source.m_pCutoutVertices = &cutout.m_vVertices;
    source.m_pCutoutIndices = &cutout.m_vIndices;

    ZelMasterXMLInterface xml;
    // The writer keeps a reference to the source, not a copy, so the source is declared first and
    // outlives it.
    CRawTreeWriter writer(source);
    writer.Write(xml);

    const std::string strPath = RawTreeFilePath(strAtlasFolder, tree.GetName());
    // The save goes through a temporary file, so a failure leaves no partial
    // file under the final name.
    if (xml.SaveFile(strPath.c_str(), false))
        return true;
    ZelPrintf(ZelSysApp::Instance(), "<error>Could not save tree [%s]: %s\n", strPath.c_str(),
              ZelLastXmlSaveError().c_str());
    return false;
}
