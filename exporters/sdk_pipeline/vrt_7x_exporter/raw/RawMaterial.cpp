/*
 * Turns the material elements of the raw tree XML into SRawMaterial entries and records in the
 * load's map which list position each material ID has. The file's own materials come first, in
 * document order, and the blank one follows. List and map have to grow together, because an index
 * is the size of the list just before its material is added.
 */
#include "ExporterUtilities.h"
#include "raw/RawTree.h"
#include "raw/RawTreeReader.h"
#include "raw/RawXmlValues.h"


namespace
{
void ReadMaterial(const pugi::xml_node& element, SRawMaterial& material)
{
    ReadIntAttribute(element, "ID", material.m_nID);
    ReadStringAttribute(element, "Name", material.m_strName);
    ReadStringAttribute(element, "UserData", material.m_strUserData);
    ReadUnsignedAttribute(element, "Ambient", material.m_uiAmbient);
    ReadUnsignedAttribute(element, "Diffuse", material.m_uiDiffuse);
    ReadUnsignedAttribute(element, "Specular", material.m_uiSpecular);
    ReadUnsignedAttribute(element, "Transmission", material.m_uiTransmission);
    ReadFloatAttribute(element, "Shininess", material.m_fShininess);
    ReadFloatAttribute(element, "LightScalar", material.m_fLightScalar);
    ReadFloatAttribute(element, "AlphaScalar", material.m_fAlphaScalar);
    ReadFloatAttribute(element, "Contrast", material.m_fContrast);
    ReadFloatAttribute(element, "ViewDependence", material.m_fViewDependence);
    ReadFloatAttribute(element, "ShadowLightness", material.m_fShadowLightness);
    ReadIntAttribute(element, "Culling", material.m_nCulling);
    ReadFloatAttribute(element, "BranchBlendWeight", material.m_fBranchBlendWeight);
    ReadFloatAttribute(element, "BranchBlendContrast", material.m_fBranchBlendContrast);

    // The flags share one word that starts as 6, UseSpecular (2) plus UseTransmission (4), so each
    // call must leave the bits of the others alone.
    ReadFlagAttribute(element, "Opaque", RAW_MATERIAL_OPAQUE, material.m_uiFlags);
    ReadFlagAttribute(element, "UseSpecular", RAW_MATERIAL_USE_SPECULAR, material.m_uiFlags);
    ReadFlagAttribute(element, "UseTransmission", RAW_MATERIAL_USE_TRANSMISSION, material.m_uiFlags);
    ReadFlagAttribute(element, "UseBranchSeamBlending", RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING,
                      material.m_uiFlags);
    ReadFlagAttribute(element, "WindLeafGroup2", RAW_MATERIAL_WIND_LEAF_GROUP2, material.m_uiFlags);
    ReadFlagAttribute(element, "FlipNormalGreen", RAW_MATERIAL_FLIP_NORMAL_GREEN, material.m_uiFlags);

    const pugi::xml_node textures = element.child(RawTreeElement::kTextures);
    // The layer number picks both the attribute name and the array slot, so the two must keep the
    // same order. Without a Textures element the names stay empty.
    if (textures)
        for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
            ReadStringAttribute(textures, RawTextureLayerName(nLayer), material.m_astrTextures[nLayer]);

    const pugi::xml_node renderState = element.child(RawTreeElement::kRenderState);
    // Without this element the render states keep the defaults of SRawMaterial and the
    // FadeToBillboard bit stays clear. That flag is read here because it sits on the render state
    // element, not on the material.
    if (renderState)
    {
        for (int nValue = 0; nValue < RAW_RENDER_STATE_VALUE_COUNT; ++nValue)
            ReadIntAttribute(renderState, RawRenderStateName(nValue), material.m_anRenderStates[nValue]);
        ReadFlagAttribute(renderState, "FadeToBillboard", RAW_MATERIAL_FADE_TO_BILLBOARD, material.m_uiFlags);
    }

    const pugi::xml_node adjustment = element.child(RawTreeElement::kColorAdjustment);
    // Without this element both colors and both amounts stay zero.
    if (adjustment)
    {
        ReadUnsignedAttribute(adjustment, "DiffuseColor", material.m_uiDiffuseColor);
        ReadFloatAttribute(adjustment, "DiffuseAmount", material.m_fDiffuseAmount);
        ReadUnsignedAttribute(adjustment, "DetailColor", material.m_uiDetailColor);
        ReadFloatAttribute(adjustment, "DetailAmount", material.m_fDetailAmount);
    }
}
} // namespace

void ReadRawMaterials(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load)
{
    const pugi::xml_node materials = root.child(RawTreeElement::kMaterials);
    int nCount = 0;
    // Leaving here also skips the blank material, so the list gets no entry at all;
    // CheckRawGeometry then refuses the tree if it has geometry.
    if (!materials || !load.ReadCount(materials, nCount))
        return;
    // The extra place is for the blank material.
    tree.m_vMaterials.reserve(load.EntriesToReserve(nCount, RawTreeElement::kMaterial) + 1);

    const char* const strMaterial = RawTreeElement::kMaterial;
    for (pugi::xml_node element = materials.child(strMaterial); element;
         element = element.next_sibling(strMaterial))
    {
        SRawMaterial material;
        ReadMaterial(element, material);
        // The size before the push is the position the material is about to get. When an ID occurs
        // twice, the later one wins: with ID 5 at positions 2 and 4, the map gives 4, while the
        // earlier material stays in the list.
        load.m_mapMaterialIndices[material.m_nID] = static_cast<uint32_t>(tree.m_vMaterials.size());
        tree.m_vMaterials.push_back(std::move(material));
    }

    // ID 0 always names a blank material of the reader's own.
    SRawMaterial blank;
    blank.m_nID = 0;
    blank.m_strName = RAW_BLANK_MATERIAL_NAME;
    // Replaces the entry of a file material that also has ID 0: after three file materials, 0
    // leads to position 3. LoadRawLodGeometry fills its own map in list order, so the blank has to
    // come last to win there too.
    load.m_mapMaterialIndices[0] = static_cast<uint32_t>(tree.m_vMaterials.size());
    tree.m_vMaterials.push_back(std::move(blank));
}
