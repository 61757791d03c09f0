/*
 * Writes a loaded tree as a raw XML file. WriteRawTree compacts the geometry, gathers the record,
 * scales, atlas data, file suffixes, billboard images and cutout into one source structure, and
 * lets CRawTreeWriter turn that into XML. The source mostly points into the tree and its atlas
 * instead of copying, so both must stay unchanged until the writer is done. The cutout it passes
 * on can also be replaced from outside through SetCutout.
 */
#include "settings/CSettingsTree.h"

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

#include <utility>

namespace
{
// A missing property yields 1, which leaves the scale products in WriteRawTree unchanged.
float FloatOf(const CSettingsObject& object, size_t nProperty)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nProperty);
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 1.0f;
}

// A missing property yields empty text.
std::string TextOf(const CSettingsObject& object, size_t nProperty)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nProperty);
    return pProperty != nullptr ? pProperty->GetString() : std::string();
}
} // namespace

// Replaces the polygon only; the mask and its size stay. The vectors are taken by value and moved,
// so a caller can hand over its own without a copy.
void CSettingsTree::SetCutout(std::vector<ZelVector2> vVertices, std::vector<uint32_t> vIndices)
{
    m_cutout.m_vVertices = std::move(vVertices);
    m_cutout.m_vIndices = std::move(vIndices);
}

bool CSettingsTree::WriteRawTree(const std::string& strAtlasFolder, CSettingsDocument& document)
{
    // A tree without LODs writes no file and prints no error; the caller learns of it only from
    // the result.
    if (m_record.m_vLods.empty())
        return false;
    // The first write after a load compacts the geometry; later ones find it compact.
    CompactGeometries();

    const CSettingsGeneral& general = document.GetGeneral();
    const CSettingsTextures& textures = document.GetTextures();

    SRawTreeSource source;
    // Borrowed pointer, like those to the texture map, images and cutout below.
    source.m_pRecord = &m_record;
    source.m_bUsedAsGrass = Property(USED_AS_GRASS)->GetBool();
    source.m_bAmbientImage = Property(AMBIENT_IMAGE)->GetBool();
    // The tree's scale multiplies the document's: 2.0 here and 0.5 there give 1.0. The distance
    // scale works the same way.
    source.m_fSizeScale = FloatOf(*this, SIZE_SCALAR) * FloatOf(general, CSettingsGeneral::SIZE_SCALAR);
    source.m_fDistanceScale =
        FloatOf(*this, LOD_DISTANCE_SCALAR) * FloatOf(general, CSettingsGeneral::LOD_DISTANCE_SCALAR);
    source.m_fHorizontalHeight = FloatOf(*this, HORIZONTAL_HEIGHT);

    // Without an atlas these fields keep the defaults of SRawTreeSource.
    if (m_pOwningAtlas != nullptr)
    {
        source.m_strAtlasName = m_pOwningAtlas->GetName();
        source.m_bMerged = m_pOwningAtlas->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
        source.m_pTextureMap = &m_pOwningAtlas->GetTextureMap();
        source.m_texturePageSize = m_pOwningAtlas->GetTexturePageSize();
        source.m_billboardPageSize = m_pOwningAtlas->GetBillboardPageSize();
    }

    source.m_astrSuffixes[SRawTreeSource::SUFFIX_DIFFUSE] = TextOf(textures, CSettingsTextures::ATLAS_SUFFIX_DIFFUSE);
    source.m_astrSuffixes[SRawTreeSource::SUFFIX_NORMAL] = TextOf(textures, CSettingsTextures::ATLAS_SUFFIX_NORMAL);
    source.m_astrSuffixes[SRawTreeSource::SUFFIX_SPECULAR] =
        TextOf(textures, CSettingsTextures::ATLAS_SUFFIX_SPECULAR);
    for (int nKind = 0; nKind < SRawTreeSource::OUTPUT_KIND_COUNT; ++nKind)
        source.m_astrExtensions[nKind] = textures.GetFileExtension(nKind, true);

    source.m_pBillboardImages = &m_vBillboardImages;
    source.m_pHorizontalImage = m_pHorizontalBillboardImage;
    source.m_pCutoutVertices = &m_cutout.m_vVertices;
    source.m_pCutoutIndices = &m_cutout.m_vIndices;

    ZelMasterXMLInterface xml;
    CRawTreeWriter writer(source);
    writer.Write(xml);

    const std::string strPath = RawTreeFilePath(strAtlasFolder, GetName());
    // The save goes through a temporary file, so a failure leaves no partial
    // file under the final name.
    if (xml.SaveFile(strPath.c_str(), false))
        return true;
    ZelPrintf(ZelSysApp::Instance(), "<error>Could not save tree [%s]: %s\n", strPath.c_str(),
              ZelLastXmlSaveError().c_str());
    return false;
}
