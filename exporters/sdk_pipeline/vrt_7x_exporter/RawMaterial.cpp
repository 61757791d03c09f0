/*
 * Turns the Materials section of a raw tree's XML into SRawMaterial records and a map from
 * material ID to list index. ReadRawMaterials walks the Material elements, has ReadMaterial fill a
 * default record from each, and notes its index in the load object, where the geometry and spine
 * readers later look it up. A blank material goes in last and takes over ID 0.
 */
#include "ExporterUtilities.h"
#include "RawTree.h"
#include "RawTreeReader.h"
#include "RawXmlValues.h"

#include <QDomElement>
#include <QString>

namespace
{
// Entry n fills m_astrTextures[n], so the order must match the texture layer constants such as
// RAW_TEXTURE_DIFFUSE.
const char* const g_astrTextureAttributes[RAW_TEXTURE_LAYER_COUNT] = {"Diffuse", "Normal", "Specular", "Detail",
                                                                      "DetailNormal"};

// Entry n fills m_anRenderStates[n]. The read loop pairs them by position alone, so reordering the
// names would store values in the wrong slots.
const char* const g_astrRenderStateAttributes[RAW_RENDER_STATE_VALUE_COUNT] = {
    "LightingModel", "Contrast",     "Specular",      "Transmission",       "Detail",       "Lod",         "WindEffect",
    "ShadowCast",    "ShadowReceive", "ShadowSmooth", "BranchSeamBlending", "HueVariation", "ImageAmbient"};

QString Name(const char* strName)
{
    return QString::fromLatin1(strName);
}

void ReadMaterial(const QDomElement& element, SRawMaterial& material)
{
    ReadIntAttribute(element, Name("ID"), material.m_nID);
    ReadStringAttribute(element, Name("Name"), material.m_strName);
    ReadStringAttribute(element, Name("UserData"), material.m_strUserData);
    ReadUnsignedAttribute(element, Name("Ambient"), material.m_uiAmbient);
    ReadUnsignedAttribute(element, Name("Diffuse"), material.m_uiDiffuse);
    ReadUnsignedAttribute(element, Name("Specular"), material.m_uiSpecular);
    ReadUnsignedAttribute(element, Name("Transmission"), material.m_uiTransmission);
    ReadFloatAttribute(element, Name("Shininess"), material.m_fShininess);
    ReadFloatAttribute(element, Name("LightScalar"), material.m_fLightScalar);
    ReadFloatAttribute(element, Name("AlphaScalar"), material.m_fAlphaScalar);
    ReadFloatAttribute(element, Name("Contrast"), material.m_fContrast);
    ReadFloatAttribute(element, Name("ViewDependence"), material.m_fViewDependence);
    ReadFloatAttribute(element, Name("ShadowLightness"), material.m_fShadowLightness);
    ReadIntAttribute(element, Name("Culling"), material.m_nCulling);
    ReadFloatAttribute(element, Name("BranchBlendWeight"), material.m_fBranchBlendWeight);
    ReadFloatAttribute(element, Name("BranchBlendContrast"), material.m_fBranchBlendContrast);

    // Each call changes only its own bit of m_uiFlags, and a missing attribute keeps the default
    // bit.
    ReadFlagAttribute(element, Name("Opaque"), RAW_MATERIAL_OPAQUE, material.m_uiFlags);
    ReadFlagAttribute(element, Name("UseSpecular"), RAW_MATERIAL_USE_SPECULAR, material.m_uiFlags);
    ReadFlagAttribute(element, Name("UseTransmission"), RAW_MATERIAL_USE_TRANSMISSION, material.m_uiFlags);
    ReadFlagAttribute(element, Name("UseBranchSeamBlending"), RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING,
                      material.m_uiFlags);
    ReadFlagAttribute(element, Name("WindLeafGroup2"), RAW_MATERIAL_WIND_LEAF_GROUP2, material.m_uiFlags);
    ReadFlagAttribute(element, Name("FlipNormalGreen"), RAW_MATERIAL_FLIP_NORMAL_GREEN, material.m_uiFlags);

    const QDomElement textures = element.firstChildElement(Name("Textures"));
    if (!textures.isNull())
        for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
            ReadStringAttribute(textures, Name(g_astrTextureAttributes[nLayer]), material.m_astrTextures[nLayer]);

    const QDomElement renderState = element.firstChildElement(Name("RenderState"));
    if (!renderState.isNull())
    {
        for (int nValue = 0; nValue < RAW_RENDER_STATE_VALUE_COUNT; ++nValue)
            ReadIntAttribute(renderState, Name(g_astrRenderStateAttributes[nValue]), material.m_anRenderStates[nValue]);
        ReadFlagAttribute(renderState, Name("FadeToBillboard"), RAW_MATERIAL_FADE_TO_BILLBOARD, material.m_uiFlags);
    }

    const QDomElement adjustment = element.firstChildElement(Name("ColorAdjustment"));
    if (!adjustment.isNull())
    {
        ReadUnsignedAttribute(adjustment, Name("DiffuseColor"), material.m_uiDiffuseColor);
        ReadFloatAttribute(adjustment, Name("DiffuseAmount"), material.m_fDiffuseAmount);
        ReadUnsignedAttribute(adjustment, Name("DetailColor"), material.m_uiDetailColor);
        ReadFloatAttribute(adjustment, Name("DetailAmount"), material.m_fDetailAmount);
    }
}
} // namespace

void ReadRawMaterials(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load)
{
    const QDomElement materials = root.firstChildElement(Name("Materials"));
    int nCount = 0;
    // Without the section or a usable count the function leaves before the blank material is
    // added, so ID 0 gets no entry either.
    if (materials.isNull() || !load.ReadCount(materials, nCount))
        return;
    // The extra slot is for the blank material appended at the end.
    tree.m_vMaterials.reserve(static_cast<size_t>(nCount) + 1);

    const QString strMaterial = Name("Material");
    for (QDomElement element = materials.firstChildElement(strMaterial); !element.isNull();
         element = element.nextSiblingElement(strMaterial))
    {
        SRawMaterial material;
        ReadMaterial(element, material);
        // The index is taken before push_back, so it is the slot the material is about to occupy.
        // When two materials share an ID, the later one wins the map entry, though both stay in
        // the list.
        load.m_mapMaterialIndices[material.m_nID] = static_cast<uint32_t>(tree.m_vMaterials.size());
        tree.m_vMaterials.push_back(std::move(material));
    }

    // ID 0 always names a blank material of the reader's own.
    SRawMaterial blank;
    blank.m_nID = 0;
    blank.m_strName = RAW_BLANK_MATERIAL_NAME;
    // Done after the loop so that it replaces an entry for ID 0 from the file. With file IDs 0, 5
    // and 7 at indices 0, 1 and 2, the blank lands at 3 and ID 0 then leads to 3.
    load.m_mapMaterialIndices[0] = static_cast<uint32_t>(tree.m_vMaterials.size());
    tree.m_vMaterials.push_back(std::move(blank));
}
