/*
 * Writes one compiled tree as a raw XML document: bounds, user data, collision objects, wind,
 * materials, levels of detail and billboards. Write first finds where each material sits in the
 * texture atlas, and the materials step then gives out the IDs. Geometry and billboards refer to
 * those IDs, so materials must be written before both. Vertices are merged per geometry kind and
 * material ID, with texture coordinates moved into the atlas on the way. The helpers open an
 * element, fill it and return to its parent, so the XML cursor stands where the caller left it.
 */
#include "raw/CRawTreeWriter.h"

#include "Formats/RawTreeSchema.h"
#include "ZelMasterXMLInterface.h"
#include "raw/RawIndexList.h"
#include "raw/RawNumberText.h"
#include "raw/RawTreeWind.h"
#include "raw/RawVertexComponents.h"
#include "settings/AtlasTextureKey.h"
#include "settings/AtlasTextureKeyOf.h"
#include "settings/CSettingsAtlasTexture.h"
#include "tree/SCompilerTreeRecord.h"

#include <algorithm>
#include <cfloat>

using VerdaxionCompiler::SRawMaterial;

namespace
{
// Materials placed in the atlas are written under this shared name instead of their own.
const char* const kMaterialNameAtlas = "Atlas";
const char* const kMaterialNameBillboards = "Billboards";
const char* const kBillboardPageSuffix = "_Billboards";

// WriteUserData counts with the tree's constant while the raw schema has its own, so a change to
// one alone stops the build.
static_assert(SCompilerTreeRecord::kUserDataCount == RAW_USER_DATA_COUNT, "one raw user text per tree user text");

// The static object outlives every call, which lets ColorSetOf return a reference even for a
// material without a usable colour set.
const SCompilerColorSet& DefaultColorSet()
{
    static const SCompilerColorSet s_default;
    return s_default;
}

// A box is valid when it was ever grown and is not inverted.
bool IsValidBox(const ZelVector3& min, const ZelVector3& max)
{
    float afMin[3];
    float afMax[3];
    min.Store(afMin);
    max.Store(afMax);
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // FLT_MAX and -FLT_MAX are the values an ungrown box starts with. The comparison is
        // negated so that a NaN bound, which fails every comparison, also makes the box invalid. A
        // flat box, with min equal to max, passes.
        if (afMin[nAxis] == FLT_MAX || afMax[nAxis] == -FLT_MAX || !(afMin[nAxis] <= afMax[nAxis]))
            return false;
    }
    return true;
}

// Transmission counts as well as specular, so a material with only transmission keeps its
// specular-layer texture name in MakeRawMaterial.
bool UsesSpecularLayer(const SCompilerColorSet& colorSet)
{
    return colorSet.m_bUseSpecular || colorSet.m_bUseTransmission;
}

// The file name without its folder and without its extension.
std::string BaseFileName(const std::string& strPath)
{
    // Both separators are searched, so paths written on Windows also lose their folder on other
    // systems.
    const size_t nSlash = strPath.find_last_of("/\\");
    std::string strName = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    // The dot is sought after the folder is gone, so a dot in a folder name cannot cut the path.
    // Only the last extension goes: "bark/oak.v2.tga" gives "oak.v2".
    const size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos)
        strName.erase(nDot);
    return strName;
}

// Both normal layers are copied with the normal-map extension, which can differ from that of the
// other copied layers.
bool IsNormalLayer(int nLayer)
{
    return nLayer == SCompilerMaterial::LAYER_NORMAL || nLayer == SCompilerMaterial::LAYER_DETAIL_NORMAL;
}

} // namespace

// Two scales are kept apart: m_fS multiplies sizes and positions, m_fD the near and far distances
// of LODs and billboards. The source must carry a record, since its pointer is dereferenced here,
// and must outlast the writer if the writer only refers to it.
CRawTreeWriter::CRawTreeWriter(const SRawTreeSource& source)
    : m_source(source), m_record(*source.m_pRecord), m_fS(source.m_fSizeScale), m_fD(source.m_fDistanceScale)
{
}

// The material index must be in range, as it is not checked here. A negative or too large colour
// set index falls back to the default set.
const SCompilerColorSet& CRawTreeWriter::ColorSetOf(size_t nMaterial) const
{
    const int32_t nSet = m_record.m_vMaterials[nMaterial].m_nColorSetIndex;
    if (nSet < 0 || static_cast<size_t>(nSet) >= m_record.m_vColorSets.size())
        return DefaultColorSet();
    return m_record.m_vColorSets[static_cast<size_t>(nSet)];
}

// Geometry maps are keyed by a signed material index, which may be negative or past the end.
// WriteMaterials and MergeLod both skip such entries, so they get neither an ID nor geometry.
bool CRawTreeWriter::IsMaterial(int32_t nMaterial) const
{
    return nMaterial >= 0 && static_cast<size_t>(nMaterial) < m_record.m_vMaterials.size();
}

// Builds the key under which WriteMaterials stores a variant's ID and MergeLod finds it again;
// both must derive it here or the lookup misses. The material index must already have passed
// IsMaterial, because the seam test reads the material.
SMaterialLodKey CRawTreeWriter::KeyOf(int32_t nMaterial, size_t nLod, int nMap) const
{
    SMaterialLodKey key;
    key.m_uiMaterialIndex = static_cast<uint32_t>(nMaterial);
    key.m_uiLodIndex = static_cast<uint32_t>(nLod);
    key.m_bGroup2 = nMap == SCompilerLod::LEAF_GROUP2 || nMap == SCompilerLod::FACING_LEAF_GROUP2;
    // A seam variant needs both the blended branch map and the material's blend flag. Without the
    // flag, blended branches get the same key as the material's ordinary geometry in that LOD.
    key.m_bSeam = nMap == SCompilerLod::BRANCH_BLENDED &&
                  m_record.m_vMaterials[static_cast<size_t>(nMaterial)].HasFlag(
                      SCompilerMaterial::kFlagBlendBranchIntersections);
    return key;
}

// Fills two lists parallel to the materials: the atlas placement, or null, and the rectangle for
// texture coordinates. It must run before MakeRawMaterial and MergeLod, which index both lists
// without a check.
void CRawTreeWriter::FindPlacements()
{
    const size_t nMaterials = m_record.m_vMaterials.size();
    m_vPlacements.assign(nMaterials, nullptr);
    // The identity rectangle maps coordinates onto themselves, so MergeLod needs no separate path
    // for materials outside the atlas: 0 + 0.3 * 1 stays 0.3.
    SAtlasRect identity;
    identity.width = 1.0f;
    identity.height = 1.0f;
    m_vRectangles.assign(nMaterials, identity);
    if (m_source.m_pTextureMap == nullptr)
        return;
    for (size_t nMaterial = 0; nMaterial < nMaterials; ++nMaterial)
    {
        // The key depends on the material and its colour set together, so the set is resolved
        // first, with the default standing in for a bad index.
        const auto found =
            m_source.m_pTextureMap->find(AtlasTextureKeyOf(m_record.m_vMaterials[nMaterial], ColorSetOf(nMaterial)));
        if (found == m_source.m_pTextureMap->end() || found->second == nullptr)
            continue;
        m_vPlacements[nMaterial] = found->second;
        m_vRectangles[nMaterial] = found->second->GetImageRect();
    }
}

void CRawTreeWriter::Write(ZelMasterXMLInterface& xml)
{
    FindPlacements();
    // Forgetting the IDs of an earlier run makes numbering start at 1 again when the same writer
    // is used twice.
    m_mapVariantIds.clear();
    m_mapDistinctIds.clear();
    // Stays -1 when there are no billboard images, and WriteBillboards then writes -1 as the
    // material ID.
    m_nBillboardMaterialId = -1;

    xml.New(RawTreeElement::kRoot);
    xml.WriteAttributeString("Exporter", "Compiler");
    xml.WriteAttributeInt("VersionMajor", 6);
    xml.WriteAttributeInt("VersionMinor", 0);
    xml.WriteAttributeBool("UsedAsGrass", m_source.m_bUsedAsGrass);

    WriteBounds(xml);
    WriteUserData(xml);
    WriteCollisionObjects(xml);
    WriteRawWind(xml, m_record.m_sWind, m_fS);
    // The order matters from here on: this step fills the variant IDs that WriteLods looks up and
    // the billboard ID that WriteBillboards writes.
    WriteMaterials(xml);
    WriteLods(xml);
    WriteBillboards(xml);
}

// --- tree-wide elements -------------------------------------------------------------------------

void CRawTreeWriter::WritePosition(ZelMasterXMLInterface& xml, const char* pName, float fX, float fY,
                                   float fZ) const
{
    // Callers pass unscaled record coordinates, because the size scale is applied here; scaling
    // beforehand would apply it twice. With a scale of 0.5, an X of 3 is written as 1.5.
    if (!xml.AddChild(pName))
        return;
    xml.WriteAttributeFloat("X", fX * m_fS);
    xml.WriteAttributeFloat("Y", fY * m_fS);
    xml.WriteAttributeFloat("Z", fZ * m_fS);
    xml.ToParent();
}

void CRawTreeWriter::WriteBounds(ZelMasterXMLInterface& xml) const
{
    bool bAny = false;
    // The extremes are reversed so that the first valid box replaces them on every axis.
    ZelVector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    ZelVector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const SCompilerLod& lod : m_record.m_vLods)
    {
        // An invalid box is left out, since its extreme values would otherwise spread into the
        // whole tree's bounds.
        if (!IsValidBox(lod.m_vBoundsMin, lod.m_vBoundsMax))
            continue;
        bAny = true;
        // The result is the union over all LODs: Z ranges of 0 to 10 and -1 to 8 give -1 to 10.
        min = ZelVector3(std::min(min.x, lod.m_vBoundsMin.x), std::min(min.y, lod.m_vBoundsMin.y),
                         std::min(min.z, lod.m_vBoundsMin.z));
        max = ZelVector3(std::max(max.x, lod.m_vBoundsMax.x), std::max(max.y, lod.m_vBoundsMax.y),
                         std::max(max.z, lod.m_vBoundsMax.z));
    }
    // Testing bAny first means that without a valid box no Bounds element is opened at all.
    if (!bAny || !xml.AddChild(RawTreeElement::kBounds))
        return;
    WritePosition(xml, RawTreeElement::kMin, min.x, min.y, min.z);
    WritePosition(xml, RawTreeElement::kMax, max.x, max.y, max.z);
    xml.ToParent();
}

void CRawTreeWriter::WriteUserData(ZelMasterXMLInterface& xml) const
{
    if (!xml.AddChild(RawTreeElement::kUserData))
        return;
    // Each text goes into an attribute named by the prefix and its number, counting from 0; empty
    // texts are written too.
    for (int nData = 0; nData < SCompilerTreeRecord::kUserDataCount; ++nData)
        xml.WriteAttributeString((kRawUserDataPrefix + std::to_string(nData)).c_str(), m_record.m_astrUserData[nData]);
    xml.ToParent();
}

void CRawTreeWriter::WriteCollisionObjects(ZelMasterXMLInterface& xml) const
{
    if (!xml.AddChild(RawTreeElement::kCollisionObjects))
        return;
    xml.WriteAttributeInt("Count", static_cast<int>(m_record.m_vCollisionObjects.size()));
    for (const SCompilerCollisionObject& object : m_record.m_vCollisionObjects)
    {
        if (!xml.AddChild(RawTreeElement::kCollisionObject))
            break;
        xml.WriteAttributeString("Type", object.m_bCapsule ? "Capsule" : "Sphere");
        xml.WriteAttributeFloat("Radius", object.m_fRadius * m_fS);
        xml.WriteAttributeString("UserData", object.m_strUserData);
        WritePosition(xml, RawTreeElement::kPosition, object.m_vPosition.x, object.m_vPosition.y, object.m_vPosition.z);
        // Only a capsule has a second end, so a sphere is written with a single position.
        if (object.m_bCapsule)
            WritePosition(xml, RawTreeElement::kPosition2, object.m_vPosition2.x, object.m_vPosition2.y, object.m_vPosition2.z);
        xml.ToParent();
    }
    xml.ToParent();
}

// --- materials --------------------------------------------------------------------------------

SRawMaterial CRawTreeWriter::MakeRawMaterial(size_t nMaterial, bool bGroup2, bool bSeam) const
{
    // The result depends on the material and the two variant flags but not on the LOD. Equal
    // records from different LODs can therefore collapse into one ID in WriteMaterials, and
    // anything that varies by LOD would split them.
    const SCompilerMaterial& material = m_record.m_vMaterials[nMaterial];
    const SCompilerColorSet& colorSet = ColorSetOf(nMaterial);

    SRawMaterial raw;
    raw.m_uiDiffuse = colorSet.m_uiDiffuse;
    raw.m_uiAmbient = colorSet.m_uiAmbient;
    raw.m_uiSpecular = colorSet.m_uiSpecular;
    raw.m_uiTransmission = colorSet.m_uiTransmission;
    // Maps the range 1 to 127 onto 0 to 1: 1 gives 0, 64 gives 0.5 and 127 gives 1. Values outside
    // that range are not clamped.
    raw.m_fShininess = (colorSet.m_fShininess - 1.0f) / 126.0f;
    raw.m_fLightScalar = colorSet.m_fLightScalar;
    raw.m_fAlphaScalar = colorSet.m_fDiffuseAlphaScalar;
    raw.m_fContrast = colorSet.m_fContrast;
    raw.m_fViewDependence = colorSet.m_fTransmissionViewDependence;
    raw.m_fShadowLightness = colorSet.m_fTransmissionShadowLightness;
    raw.m_nCulling = colorSet.m_nCulling;
    raw.m_bUseSpecular = colorSet.m_bUseSpecular;
    raw.m_bUseTransmission = colorSet.m_bUseTransmission;

    // Unified shaders: every variant takes the default effect record, not
    // the tree's per-material choices.
    const SEffectLod effects = SEffectLod::Default();
    raw.m_anEffects[SRawMaterial::LIGHTING_MODEL] = effects.m_anEffects[SEffectLod::LIGHTING];
    raw.m_anEffects[SRawMaterial::CONTRAST] = effects.m_anEffects[SEffectLod::CONTRAST];
    raw.m_anEffects[SRawMaterial::SPECULAR] = effects.m_anEffects[SEffectLod::SPECULAR];
    raw.m_anEffects[SRawMaterial::TRANSMISSION] = effects.m_anEffects[SEffectLod::TRANSMISSION];
    raw.m_anEffects[SRawMaterial::DETAIL] = effects.m_anEffects[SEffectLod::DETAIL];
    raw.m_anEffects[SRawMaterial::LOD] = effects.m_anEffects[SEffectLod::LOD];
    raw.m_anEffects[SRawMaterial::SHADOW_CAST] = effects.m_anEffects[SEffectLod::SHADOW_CAST];
    raw.m_anEffects[SRawMaterial::SHADOW_RECEIVE] = effects.m_anEffects[SEffectLod::SHADOW_RECEIVE];
    raw.m_anEffects[SRawMaterial::SHADOW_SMOOTH] = effects.m_anEffects[SEffectLod::SHADOW_SMOOTH];
    // This follows the variant, while UseBranchSeamBlending below follows the material's flag. A
    // flagged material used on unblended branches therefore has the flag set but the effect at 0.
    raw.m_anEffects[SRawMaterial::BRANCH_SEAM_BLENDING] = bSeam ? 1 : 0;
    raw.m_anEffects[SRawMaterial::HUE_VARIATION] = effects.m_anEffects[SEffectLod::HUE_VARIATION];
    raw.m_nWindEffect = effects.m_nWindLod;
    raw.m_bOpaque = false;
    raw.m_bFadeToBillboard = false;
    // Leaf group 2 makes a record of its own, so one material used in both leaf groups is written
    // twice under different IDs.
    raw.m_bWindLeafGroup2 = bGroup2;
    raw.m_bUseBranchSeamBlending = material.HasFlag(SCompilerMaterial::kFlagBlendBranchIntersections);
    raw.m_strUserData = material.m_strUserData;
    raw.m_fBranchBlendWeight = material.m_fBlendWeight;
    raw.m_fBranchBlendContrast = material.m_fBlendContrast;

    // Null means that FindPlacements found no place in the atlas for the material.
    const bool bAtlas = m_vPlacements[nMaterial] != nullptr;
    for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
    {
        const std::string& strFile = material.m_astrLayerFiles[nLayer];
        // A layer without a source file keeps an empty name, and WriteMaterial then leaves its
        // attribute out.
        if (strFile.empty())
            continue;
        std::string& strName = raw.m_astrTextures[nLayer];
        // Only the layers up to specular come from atlas pages; the layers after it name a copied
        // file even when the material is in the atlas.
        if (bAtlas && nLayer <= SCompilerMaterial::LAYER_SPECULAR)
        {
            // The atlas page of the layer.
            const bool bNormal = nLayer == SCompilerMaterial::LAYER_NORMAL;
            strName = m_source.m_strAtlasName + m_source.m_astrSuffixes[nLayer] + "." +
                      m_source.m_astrExtensions[bNormal ? SRawTreeSource::OUTPUT_ATLAS_NORMAL
                                                        : SRawTreeSource::OUTPUT_ATLAS];
        }
        else
        {
            // The copy in the output folder.
            strName = BaseFileName(strFile) + "." +
                      m_source.m_astrExtensions[IsNormalLayer(nLayer) ? SRawTreeSource::OUTPUT_COPIED_NORMAL
                                                                      : SRawTreeSource::OUTPUT_COPIED];
        }
    }
    // An atlas material that uses neither specular nor transmission must not name the specular
    // page, even if it has a source file for that layer. A material outside the atlas keeps the
    // name.
    if (bAtlas && !UsesSpecularLayer(colorSet))
        raw.m_astrTextures[SCompilerMaterial::LAYER_SPECULAR].clear();
    return raw;
}

void CRawTreeWriter::WriteMaterial(ZelMasterXMLInterface& xml, int32_t nId, const std::string& strName,
                                   const SRawMaterial& material) const
{
    if (!xml.AddChild(RawTreeElement::kMaterial))
        return;
    xml.WriteAttributeInt("ID", nId);
    xml.WriteAttributeString("Name", strName);
    xml.WriteAttributeString("Diffuse", UIntText(material.m_uiDiffuse));
    xml.WriteAttributeString("Ambient", UIntText(material.m_uiAmbient));
    xml.WriteAttributeString("Specular", UIntText(material.m_uiSpecular));
    xml.WriteAttributeString("Transmission", UIntText(material.m_uiTransmission));
    xml.WriteAttributeFloat("Shininess", material.m_fShininess);
    xml.WriteAttributeFloat("LightScalar", material.m_fLightScalar);
    xml.WriteAttributeFloat("AlphaScalar", material.m_fAlphaScalar);
    xml.WriteAttributeFloat("Contrast", material.m_fContrast);
    xml.WriteAttributeFloat("ViewDependence", material.m_fViewDependence);
    xml.WriteAttributeFloat("ShadowLightness", material.m_fShadowLightness);
    xml.WriteAttributeInt("Culling", material.m_nCulling);
    xml.WriteAttributeString("UserData", material.m_strUserData);
    xml.WriteAttributeBool("UseSpecular", material.m_bUseSpecular);
    xml.WriteAttributeBool("UseTransmission", material.m_bUseTransmission);
    xml.WriteAttributeBool("UseBranchSeamBlending", material.m_bUseBranchSeamBlending);
    xml.WriteAttributeBool("Opaque", material.m_bOpaque);
    xml.WriteAttributeFloat("BranchBlendWeight", material.m_fBranchBlendWeight);
    xml.WriteAttributeFloat("BranchBlendContrast", material.m_fBranchBlendContrast);
    xml.WriteAttributeBool("WindLeafGroup2", material.m_bWindLeafGroup2);

    if (xml.AddChild(RawTreeElement::kTextures))
    {
        for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        {
            // An absent attribute tells that the layer has no texture; no empty names are written.
            if (!material.m_astrTextures[nLayer].empty())
                xml.WriteAttributeString(RawTextureLayerName(nLayer), material.m_astrTextures[nLayer]);
        }
        xml.ToParent();
    }
    if (xml.AddChild(RawTreeElement::kRenderState))
    {
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_LIGHTING_MODEL), material.m_anEffects[SRawMaterial::LIGHTING_MODEL]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_CONTRAST), material.m_anEffects[SRawMaterial::CONTRAST]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_SPECULAR), material.m_anEffects[SRawMaterial::SPECULAR]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_TRANSMISSION), material.m_anEffects[SRawMaterial::TRANSMISSION]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_DETAIL), material.m_anEffects[SRawMaterial::DETAIL]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_LOD), material.m_anEffects[SRawMaterial::LOD]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_SHADOW_CAST), material.m_anEffects[SRawMaterial::SHADOW_CAST]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_SHADOW_RECEIVE), material.m_anEffects[SRawMaterial::SHADOW_RECEIVE]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_SHADOW_SMOOTH), material.m_anEffects[SRawMaterial::SHADOW_SMOOTH]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_WIND_EFFECT), material.m_nWindEffect);
        xml.WriteAttributeBool("FadeToBillboard", material.m_bFadeToBillboard);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_BRANCH_SEAM_BLENDING), material.m_anEffects[SRawMaterial::BRANCH_SEAM_BLENDING]);
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_HUE_VARIATION), material.m_anEffects[SRawMaterial::HUE_VARIATION]);
        // Comes from the source settings and not from the material, so it is the same for each
        // material written here.
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_IMAGE_AMBIENT), m_source.m_bAmbientImage ? 1 : 0);
        xml.ToParent();
    }
    xml.ToParent();
}

// Walks the geometry and not the material list, so a material that no LOD uses is never written.
// Each key seen is tied to an ID, and the IDs count up from 1 in the order in which distinct
// records first appear.
void CRawTreeWriter::WriteMaterials(ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(RawTreeElement::kMaterials))
        return;
    for (size_t nLod = 0; nLod < m_record.m_vLods.size(); ++nLod)
    {
        const SCompilerLod& lod = m_record.m_vLods[nLod];
        for (int nMap = 0; nMap < SCompilerLod::GEOMETRY_MAP_COUNT; ++nMap)
        {
            for (const auto& entry : lod.m_amapGeometry[nMap])
            {
                // MergeLod applies the same test, so the geometry it keeps is the geometry that
                // received an ID here.
                if (entry.second.m_vIndices.empty() || !IsMaterial(entry.first))
                    continue;
                const SMaterialLodKey key = KeyOf(entry.first, nLod, nMap);
                // Several geometry maps of one LOD can lead to the same key, for example two that
                // differ neither in leaf group nor in seam; the first has already settled the ID.
                if (m_mapVariantIds.count(key) != 0)
                    continue;
                const size_t nMaterial = static_cast<size_t>(entry.first);
                const SRawMaterial raw = MakeRawMaterial(nMaterial, key.m_bGroup2, key.m_bSeam);
                const auto found = m_mapDistinctIds.find(raw);
                // An equal record is already written, so this key only points to its ID. The name
                // is not put into the record, so materials differing only in name share one
                // element, under the name met first.
                if (found != m_mapDistinctIds.end())
                {
                    m_mapVariantIds[key] = found->second;
                    continue;
                }
                // Taken before the record is added: with two records known, the next ID is 3.
                const int32_t nId = static_cast<int32_t>(m_mapDistinctIds.size()) + 1;
                m_mapDistinctIds.emplace(raw, nId);
                m_mapVariantIds[key] = nId;
                WriteMaterial(xml, nId,
                              m_vPlacements[nMaterial] != nullptr ? std::string(kMaterialNameAtlas)
                                                                  : m_record.m_vMaterials[nMaterial].m_strName,
                              raw);
            }
        }
    }
    WriteBillboardMaterial(xml);
    // The billboard material is not in the distinct map and has to be added by hand. The count is
    // only known now, and the cursor is back on the Materials element, so the attribute still
    // lands there.
    const int32_t nCount = static_cast<int32_t>(m_mapDistinctIds.size()) + (m_nBillboardMaterialId > 0 ? 1 : 0);
    xml.WriteAttributeInt("Count", nCount);
    xml.ToParent();
}

void CRawTreeWriter::WriteBillboardMaterial(ZelMasterXMLInterface& xml)
{
    // Either kind of billboard is enough to need the material: a non-empty list of vertical images
    // or a single horizontal one.
    const bool bVertical = m_source.m_pBillboardImages != nullptr && !m_source.m_pBillboardImages->empty();
    if (!bVertical && m_source.m_pHorizontalImage == nullptr)
        return;
    // Takes the number after the last distinct material, so this must run once the geometry
    // materials have all been numbered. With four of them, the billboards get 5.
    m_nBillboardMaterialId = static_cast<int32_t>(m_mapDistinctIds.size()) + 1;
    if (!xml.AddChild(RawTreeElement::kMaterial))
        return;
    xml.WriteAttributeInt("ID", m_nBillboardMaterialId);
    xml.WriteAttributeString("Name", kMaterialNameBillboards);
    // Merged billboards lie on the tree's own atlas page, so the plain atlas name is used.
    // Otherwise they have a page of their own: "Oak" becomes "Oak_Billboards", before the layer
    // suffix and the extension are added.
    const std::string strPage = m_source.m_strAtlasName + (m_source.m_bMerged ? "" : kBillboardPageSuffix);
    if (xml.AddChild(RawTreeElement::kTextures))
    {
        xml.WriteAttributeString(RawTextureLayerName(RAW_TEXTURE_DIFFUSE), strPage + m_source.m_astrSuffixes[SRawTreeSource::SUFFIX_DIFFUSE] + "." +
                                                m_source.m_astrExtensions[SRawTreeSource::OUTPUT_ATLAS]);
        xml.WriteAttributeString(RawTextureLayerName(RAW_TEXTURE_NORMAL), strPage + m_source.m_astrSuffixes[SRawTreeSource::SUFFIX_NORMAL] + "." +
                                               m_source.m_astrExtensions[SRawTreeSource::OUTPUT_ATLAS_NORMAL]);
        xml.ToParent();
    }
    if (!m_record.m_vMaterials.empty() && xml.AddChild(RawTreeElement::kRenderState))
    {
        // The wind LOD chosen for the first material at the last LOD.
        const std::vector<SEffectLod>& effectLods = m_record.m_vMaterials.front().m_vEffectLods;
        // The material may hold fewer effect entries than there are LODs; past its end the default
        // wind LOD is written.
        const size_t nLast = m_record.m_vLods.size() - 1;
        xml.WriteAttributeInt(RawRenderStateName(RAW_RENDER_WIND_EFFECT),
                              nLast < effectLods.size() ? effectLods[nLast].m_nWindLod : SEffectLod().m_nWindLod);
        xml.ToParent();
    }
    xml.ToParent();
}

// --- levels of detail ---------------------------------------------------------------------------

void CRawTreeWriter::MergeLod(size_t nLod, MergedLod& merged) const
{
    // Collects one LOD's geometry by kind name and then by material ID. Materials that share an
    // ID, such as several placed in the atlas, end up in one vertex and index list.
    const SCompilerLod& lod = m_record.m_vLods[nLod];
    for (int nMap = 0; nMap < SCompilerLod::GEOMETRY_MAP_COUNT; ++nMap)
    {
        for (const auto& entry : lod.m_amapGeometry[nMap])
        {
            const SCompilerGeometry& source = entry.second;
            if (source.m_vIndices.empty() || !IsMaterial(entry.first))
                continue;
            const auto id = m_mapVariantIds.find(KeyOf(entry.first, nLod, nMap));
            if (id == m_mapVariantIds.end())
                continue;
            SMergedGeometry& target = merged[SCompilerLod::GeometryKindName(nMap)][id->second];
            // The vertex count before this part is appended; it must be taken first, because the
            // part's indices count from its own first vertex.
            const uint32_t uiBase = static_cast<uint32_t>(target.m_vVertices.size());
            const SAtlasRect& rect = m_vRectangles[static_cast<size_t>(entry.first)];

            target.m_vVertices.reserve(target.m_vVertices.size() + source.m_vVertices.size());
            // Each vertex is taken by value, so scaling and moving it leaves the tree record
            // unchanged.
            for (SCompilerVertex vertex : source.m_vVertices)
            {
                // The LOD position is scaled like the position itself; left unscaled, it would no
                // longer match the rest of the vertex.
                vertex.m_vAnchor = vertex.m_vAnchor * m_fS;
                vertex.m_vPosition = vertex.m_vPosition * m_fS;
                vertex.m_vLodPosition = vertex.m_vLodPosition * m_fS;
                float fU = vertex.m_vTexCoord.x;
                float fV = vertex.m_vTexCoord.y;
                // The image was turned when it was packed, so the coordinates turn with it before
                // they are fitted into the rectangle. For example, (0.25, 0.1) becomes (0.9,
                // 0.25).
                if (rect.rotated)
                {
                    const float fTurnedU = 1.0f - fV;
                    fV = fU;
                    fU = fTurnedU;
                }
                // Fits 0 to 1 into the rectangle: with x 0.5 and width 0.25, a U of 0.9 becomes
                // 0.725. Coordinates outside 0 to 1 are not wrapped and land outside the
                // rectangle.
                vertex.m_vTexCoord.x = rect.x + fU * rect.width;
                vertex.m_vTexCoord.y = rect.y + fV * rect.height;
                target.m_vVertices.push_back(vertex);
            }
            target.m_vIndices.reserve(target.m_vIndices.size() + source.m_vIndices.size());
            // Shifts each index past the vertices already there: index 5 of a part appended after
            // 100 vertices becomes 105.
            for (uint32_t uiIndex : source.m_vIndices)
                target.m_vIndices.push_back(uiIndex + uiBase);
        }
    }
}

void CRawTreeWriter::WriteGeometry(ZelMasterXMLInterface& xml, const std::string& strKind, int32_t nId,
                                   const SMergedGeometry& geometry)
{
    if (!xml.AddChild(RawTreeElement::kGeometry))
        return;
    xml.WriteAttributeString("Type", strKind);
    xml.WriteAttributeInt("MaterialID", nId);
    if (xml.AddChild(RawTreeElement::kVertices))
    {
        xml.WriteAttributeInt("Count", static_cast<int>(geometry.m_vVertices.size()));
        // Branches use their own component count. The same number bounds the formatting and the
        // writing loop, so both must take it from here.
        const size_t nComponents = strKind == SCompilerLod::GeometryKindName(SCompilerLod::BRANCH)
                                       ? kRawBranchComponentCount
                                       : kRawComponentCount;
        // The texts go into a member that is used again for each geometry, which is why this
        // method is not const.
        FormatVertexComponentLists(geometry.m_vVertices, nComponents, m_vComponentTexts);
        for (size_t nComponent = 0; nComponent < nComponents; ++nComponent)
            xml.WriteString(RawVertexComponentName(nComponent), m_vComponentTexts[nComponent]);
        xml.ToParent();
    }
    WriteRawIndexList(xml, RawTreeElement::kIndices, geometry.m_vIndices);
    xml.ToParent();
}

void CRawTreeWriter::WriteBones(ZelMasterXMLInterface& xml, size_t nLod) const
{
    if (!xml.AddChild(RawTreeElement::kBones))
        return;
    const std::vector<SCompilerBone>& bones = m_record.m_vLods[nLod].m_vBones;
    xml.WriteAttributeInt("Count", static_cast<int>(bones.size()));
    for (const SCompilerBone& bone : bones)
    {
        if (!xml.AddChild(RawTreeElement::kBone))
            break;
        xml.WriteAttributeInt("ID", bone.m_nId);
        xml.WriteAttributeInt("ParentID", bone.m_nParentId);
        // The radius is a length and takes the size scale; both masses are written as they are.
        xml.WriteAttributeFloat("Radius", bone.m_fRadius * m_fS);
        xml.WriteAttributeFloat("Mass", bone.m_fMass);
        xml.WriteAttributeFloat("MassWithChildren", bone.m_fMassWithChildren);
        xml.WriteAttributeBool("Breakable", bone.m_bBreakable);
        WritePosition(xml, RawTreeElement::kStart, bone.m_vStart.x, bone.m_vStart.y, bone.m_vStart.z);
        WritePosition(xml, RawTreeElement::kEnd, bone.m_vEnd.x, bone.m_vEnd.y, bone.m_vEnd.z);
        xml.ToParent();
    }
    xml.ToParent();
}

void CRawTreeWriter::WriteLods(ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(RawTreeElement::kLods))
        return;
    xml.WriteAttributeBool("LodEnabled", m_record.m_bLodEnabled);
    xml.WriteAttributeInt("Count", static_cast<int>(m_record.m_vLods.size()));
    // LOD distances take the distance scale, unlike the positions and radii inside each LOD, which
    // take the size scale.
    xml.WriteAttributeFloat("Near", m_record.m_fLodNear * m_fD);
    xml.WriteAttributeFloat("Far", m_record.m_fLodFar * m_fD);
    for (size_t nLod = 0; nLod < m_record.m_vLods.size(); ++nLod)
    {
        if (!xml.AddChild(RawTreeElement::kLod))
            break;
        xml.WriteAttributeInt("Level", static_cast<int>(nLod));
        if (xml.AddChild(RawTreeElement::kGeometries))
        {
            // The number of geometries is known only after merging, so they are counted while
            // written and the attribute follows them.
            int nWritten = 0;
            {
                // The inner block frees the merged copy as soon as it is written, so only one
                // LOD's vertices are held twice at a time.
                MergedLod merged;
                MergeLod(nLod, merged);
                for (const auto& kind : merged)
                {
                    for (const auto& geometry : kind.second)
                    {
                        WriteGeometry(xml, kind.first, geometry.first, geometry.second);
                        ++nWritten;
                    }
                }
            }
            xml.WriteAttributeInt("Count", nWritten);
            xml.ToParent();
        }
        WriteBones(xml, nLod);
        xml.ToParent();
    }
    xml.ToParent();
}

// --- billboards ---------------------------------------------------------------------------------

void CRawTreeWriter::WriteCorners(ZelMasterXMLInterface& xml, const CSettingsAtlasTexture& image) const
{
    // Pixel corners have to be divided by the size of the page that the images lie on: the shared
    // atlas page when merged, otherwise the billboards' own.
    const ZelVector2& page = m_source.m_bMerged ? m_source.m_texturePageSize : m_source.m_billboardPageSize;
    const std::array<ZelVector2, 4> corners = image.GetPixelCorners(true);
    std::string strU;
    std::string strV;
    // Builds two parallel lists, so the first U belongs with the first V. A corner at pixel 512 on
    // a page 2048 wide gives 0.25.
    for (const ZelVector2& corner : corners)
    {
        // A page that was never packed has no size: coordinates 0, not infinities.
        FloatToSpacedText(strU, page.x > 0.0f ? corner.x / page.x : 0.0f);
        FloatToSpacedText(strV, page.y > 0.0f ? corner.y / page.y : 0.0f);
    }
    xml.WriteString(RawTreeElement::kTexcoordU, strU);
    xml.WriteString(RawTreeElement::kTexcoordV, strV);
}

void CRawTreeWriter::WriteCutout(ZelMasterXMLInterface& xml) const
{
    // The element is opened by the last condition, so missing indices or vertices leave no empty
    // Cutout behind.
    if (m_source.m_pCutoutIndices == nullptr || m_source.m_pCutoutIndices->empty() ||
        m_source.m_pCutoutVertices == nullptr || !xml.AddChild(RawTreeElement::kCutout))
        return;
    if (xml.AddChild(RawTreeElement::kVertices))
    {
        const std::vector<ZelVector2>& points = *m_source.m_pCutoutVertices;
        xml.WriteAttributeInt("Count", static_cast<int>(points.size()));
        std::string strX;
        std::string strY;
        for (const ZelVector2& point : points)
        {
            // The points are written without the size scale, unlike positions in the tree.
            FloatToSpacedText(strX, point.x);
            FloatToSpacedText(strY, point.y);
        }
        xml.WriteString(RawTreeElement::kInterpolateX, strX);
        xml.WriteString(RawTreeElement::kInterpolateY, strY);
        xml.ToParent();
    }
    WriteRawIndexList(xml, RawTreeElement::kIndices, *m_source.m_pCutoutIndices);
    xml.ToParent();
}

void CRawTreeWriter::WriteBillboards(ZelMasterXMLInterface& xml) const
{
    if (!xml.AddChild(RawTreeElement::kBillboards))
        return;
    xml.WriteAttributeInt("MaterialID", m_nBillboardMaterialId);
    // The billboard range takes the distance scale, as the LOD range does.
    xml.WriteAttributeFloat("Near", m_record.m_fBillboardStart * m_fD);
    xml.WriteAttributeFloat("Far", m_record.m_fBillboardEnd * m_fD);

    // The last LOD's extent; none while its box is not valid.
    const SCompilerLod& last = m_record.m_vLods.back();
    // With an invalid box, base and height become 0, so its starting extremes never reach the
    // output; the width still comes from the radius.
    const bool bValid = IsValidBox(last.m_vBoundsMin, last.m_vBoundsMax);
    const float fMinZ = bValid ? last.m_vBoundsMin.z : 0.0f;
    const float fHeight = bValid ? last.m_vBoundsMax.z - last.m_vBoundsMin.z : 0.0f;
    // The size scale is already included here, whereas fMinZ and fHeight stay unscaled until they
    // are written. Radius 3 at scale 0.5 gives a width of 3.
    const float fWidth = 2.0f * last.m_fRadius * m_fS;

    const std::vector<CSettingsAtlasTexture*>* pImages = m_source.m_pBillboardImages;
    if (pImages != nullptr && !pImages->empty() && xml.AddChild(RawTreeElement::kVertical))
    {
        xml.WriteAttributeInt("Count", static_cast<int>(pImages->size()));
        xml.WriteAttributeFloat("Width", fWidth);
        xml.WriteAttributeFloat("Height", fHeight * m_fS);
        xml.WriteAttributeFloat("Base", fMinZ * m_fS);
        for (const CSettingsAtlasTexture* pImage : *pImages)
        {
            if (!xml.AddChild(RawTreeElement::kBillboard))
                break;
            xml.WriteAttributeBool("Rotated", pImage->IsRotated());
            WriteCorners(xml, *pImage);
            xml.ToParent();
        }
        xml.ToParent();
    }
    if (m_source.m_pHorizontalImage != nullptr && xml.AddChild(RawTreeElement::kHorizontal))
    {
        xml.WriteAttributeFloat("Width", fWidth);
        // The height setting is a fraction of the tree's extent above its base: base -1, height 10
        // and 0.5 give 4, which is then scaled.
        xml.WriteAttributeFloat("Z", (fMinZ + fHeight * m_source.m_fHorizontalHeight) * m_fS);
        xml.WriteAttributeBool("Rotated", m_source.m_pHorizontalImage->IsRotated());
        WriteCorners(xml, *m_source.m_pHorizontalImage);
        xml.ToParent();
    }
    // Written once for the whole Billboards element, after the vertical and horizontal images, and
    // not for each image.
    WriteCutout(xml);
    xml.ToParent();
}
