/*
 * Loads small XML bodies through the fixture and checks the material list they leave in m_tree.
 * Helpers build meshes that refer to chosen material IDs, then read back the list's IDs and the
 * index each mesh got, so the ID-to-index mapping is tested through the geometry using it. The
 * tests cover the blank entry and ID lookup, the defaults of an attribute-free material, and a
 * material with its attributes given. Each load replaces the tree of the one before, so references
 * into m_tree must not be kept across a LoadBody call.
 */
#include "RawTreeLoadTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RawMaterialTest = RawTreeLoadTest;

// Keeps list order and duplicates, since a material's position is what a mesh index refers to.
std::vector<int32_t> IDs(const SRawTree& tree)
{
    std::vector<int32_t> v;
    for (const SRawMaterial& material : tree.m_vMaterials)
        v.push_back(material.m_nID);
    return v;
}

// Geometry of every material ID given, so the map can be seen through it.
std::string GeometryOf(const std::vector<int32_t>& vIDs)
{
    // The meshes have no vertices: only the material ID matters here. They stay in the order of
    // vIDs, so result n of MeshIndices belongs to ID n.
    std::vector<VerdaxionExporter::SGeometry> vGeometries;
    for (const int32_t nID : vIDs)
        vGeometries.push_back(MakeRawGeometry(RAW_GEOMETRY_MESH, nID, 0));
    return "<Lods Count=\"1\">" + RawLodXml(0, vGeometries) + "</Lods>";
}

// Reads LOD 0, the one GeometryOf writes; at() throws if the load produced no LOD.
std::vector<uint32_t> MeshIndices(const SRawTree& tree)
{
    std::vector<uint32_t> v;
    for (const VerdaxionExporter::SGeometry& mesh : tree.m_aLods.at(0).m_vMeshes)
        v.push_back(mesh.m_uiMaterialIndex);
    return v;
}

// The blank material is appended after the file's own entries and takes over ID 0. An ID that no
// material has falls back to index 0.
TEST_F(RawMaterialTest, ListAndBlankMaterial)
{
    ASSERT_TRUE(LoadBody(""));
    EXPECT_TRUE(m_tree.m_vMaterials.empty()) << "no \"Materials\", not even the blank one";

    // An empty element still yields the blank entry, unlike a missing one.
    ASSERT_TRUE(LoadBody("<Materials/>"));
    ASSERT_EQ(m_tree.m_vMaterials.size(), 1u);
    EXPECT_EQ(m_tree.m_vMaterials[0].m_nID, 0);
    EXPECT_EQ(m_tree.m_vMaterials[0].m_strName, "__Blank__");

    // ID 0 names the blank material even when the file has one of its own;
    // a later duplicate ID replaces the earlier entry.
    ASSERT_TRUE(LoadBody(RawMaterialsXml({0, 5, 9, 9}) + GeometryOf({0, 5, 9, 42, -1})));
    // Both entries with ID 9 stay in the list; only the lookup prefers the later one.
    EXPECT_EQ(IDs(m_tree), (std::vector<int32_t>{0, 5, 9, 9, 0}));
    EXPECT_EQ(m_tree.m_vMaterials[4].m_strName, "__Blank__");
    // ID 0 goes to the appended blank at 4, 5 to 1, and 9 to the second of its entries at 3. The
    // unknown IDs 42 and -1 get 0, which here is the file's own first material and not the blank
    // one.
    EXPECT_EQ(MeshIndices(m_tree), (std::vector<uint32_t>{4, 1, 3, 0, 0}));

    // With a shorter list the blank sits at index 2, so ID 0 follows it there and is not tied to a
    // fixed position.
    ASSERT_TRUE(LoadBody(RawMaterialsXml({0, 5}) + GeometryOf({0, 5})));
    EXPECT_EQ(IDs(m_tree), (std::vector<int32_t>{0, 5, 0}));
    EXPECT_EQ(MeshIndices(m_tree), (std::vector<uint32_t>{2, 1}));
}

// A material without attributes or child elements must carry these values, because a file may
// leave out whatever equals its default.
TEST_F(RawMaterialTest, DefaultsOfEveryField)
{
    ASSERT_TRUE(LoadBody("<Materials><Material/></Materials>"));
    ASSERT_EQ(m_tree.m_vMaterials.size(), 2u);
    const SRawMaterial& material = m_tree.m_vMaterials[0];
    // A missing ID reads as -1, so it is not mistaken for ID 0 of the blank material.
    EXPECT_EQ(material.m_nID, -1);
    EXPECT_EQ(material.m_strName, "");
    EXPECT_EQ(material.m_strUserData, "");
    EXPECT_EQ(material.m_uiDiffuse, 0xFFFFFFFFu);
    EXPECT_EQ(material.m_uiAmbient, 0xFF808080u);
    EXPECT_EQ(material.m_uiSpecular, 0xFF191919u);
    EXPECT_EQ(material.m_uiTransmission, 0xFF545454u);
    EXPECT_EQ(material.m_fShininess, 0.1f);
    EXPECT_EQ(material.m_fLightScalar, 1.0f);
    EXPECT_EQ(material.m_fAlphaScalar, 1.5f);
    EXPECT_EQ(material.m_fContrast, 0.5f);
    EXPECT_EQ(material.m_fViewDependence, 0.75f);
    EXPECT_EQ(material.m_fShadowLightness, 0.5f);
    EXPECT_EQ(material.m_nCulling, 0);
    EXPECT_EQ(material.m_fBranchBlendWeight, 2.0f);
    EXPECT_EQ(material.m_fBranchBlendContrast, 0.0f);
    EXPECT_EQ(material.m_uiDiffuseColor, 0u);
    EXPECT_EQ(material.m_fDiffuseAmount, 0.0f);
    EXPECT_EQ(material.m_uiDetailColor, 0u);
    EXPECT_EQ(material.m_fDetailAmount, 0.0f);
    for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
    {
        EXPECT_EQ(material.m_astrTextures[nLayer], "");
        EXPECT_EQ(material.m_astrAlphaTextures[nLayer], "");
    }
    EXPECT_EQ(std::vector<int32_t>(material.m_anRenderStates, material.m_anRenderStates + RAW_RENDER_STATE_VALUE_COUNT),
              (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 0, 0}));
    // 0x6 is bits 0x2 and 0x4, specular and transmission: the next test clears the first and keeps
    // the second.
    EXPECT_EQ(material.m_uiFlags, 0x6u);
    // The blank material is a default one apart from its ID and name.
    EXPECT_EQ(m_tree.m_vMaterials[1].m_uiFlags, 0x6u);
    EXPECT_EQ(m_tree.m_vMaterials[1].m_uiAmbient, 0xFF808080u);
}

TEST_F(RawMaterialTest, EveryAttributeIsRead)
{
    // Names such as Contrast and Specular occur on several elements with different values, so a
    // value taken from the wrong element shows up. The flags also try several spellings of true,
    // and one empty string.
    ASSERT_TRUE(LoadBody(
        "<Materials Count=\"1\"><Material ID=\"3\" Name=\"Bark\" UserData=\"u\" Diffuse=\"4286611584\""
        " Ambient=\"-8355712\" Specular=\"1\" Transmission=\"2\" Shininess=\"0.25\" LightScalar=\"2\""
        " AlphaScalar=\"3\" Contrast=\"4\" ViewDependence=\"5\" ShadowLightness=\"6\" Culling=\"2\""
        " BranchBlendWeight=\"7\" BranchBlendContrast=\"8\" Opaque=\"true\" UseSpecular=\"false\""
        " UseTransmission=\"\" UseBranchSeamBlending=\"True\" WindLeafGroup2=\"TRUE\" FlipNormalGreen=\"true\">"
        "<Textures Diffuse=\"bark.png\" Normal=\"n.png\" Specular=\"s.png\" Detail=\"d.png\" DetailNormal=\"dn.png\"/>"
        "<RenderState LightingModel=\"2\" Contrast=\"0\" Specular=\"0\" Transmission=\"0\" Detail=\"0\" Lod=\"0\""
        " WindEffect=\"1\" ShadowCast=\"0\" ShadowReceive=\"0\" ShadowSmooth=\"0\" BranchSeamBlending=\"0\""
        " HueVariation=\"1\" ImageAmbient=\"1\" FadeToBillboard=\"true\"/>"
        "<ColorAdjustment DiffuseColor=\"4278190335\" DiffuseAmount=\"0.5\" DetailColor=\"16711680\""
        " DetailAmount=\"0.75\"/></Material></Materials>"));
    const SRawMaterial& material = m_tree.m_vMaterials.at(0);
    EXPECT_EQ(material.m_nID, 3);
    EXPECT_EQ(material.m_strName, "Bark");
    EXPECT_EQ(material.m_strUserData, "u");
    // The unsigned and the signed decimal of one bit pattern.
    EXPECT_EQ(material.m_uiDiffuse, 0xFF808080u);
    // -8355712 + 4294967296 = 4286611584, which is 0xFF808080.
    EXPECT_EQ(material.m_uiAmbient, 0xFF808080u);
    EXPECT_EQ(material.m_uiSpecular, 1u);
    EXPECT_EQ(material.m_uiTransmission, 2u);
    EXPECT_EQ(material.m_fShininess, 0.25f);
    EXPECT_EQ(material.m_fLightScalar, 2.0f);
    EXPECT_EQ(material.m_fAlphaScalar, 3.0f);
    EXPECT_EQ(material.m_fContrast, 4.0f);
    EXPECT_EQ(material.m_fViewDependence, 5.0f);
    EXPECT_EQ(material.m_fShadowLightness, 6.0f);
    EXPECT_EQ(material.m_nCulling, 2);
    EXPECT_EQ(material.m_fBranchBlendWeight, 7.0f);
    EXPECT_EQ(material.m_fBranchBlendContrast, 8.0f);
    // Opaque, seam blending, fade, leaf group 2 and green flip set; specular
    // cleared; transmission keeps its default bit (empty attribute).
    EXPECT_EQ(material.m_uiFlags, 0x7Du);
    EXPECT_EQ(material.m_astrTextures[RAW_TEXTURE_DIFFUSE], "bark.png");
    EXPECT_EQ(material.m_astrTextures[RAW_TEXTURE_NORMAL], "n.png");
    EXPECT_EQ(material.m_astrTextures[RAW_TEXTURE_SPECULAR], "s.png");
    EXPECT_EQ(material.m_astrTextures[RAW_TEXTURE_DETAIL], "d.png");
    EXPECT_EQ(material.m_astrTextures[RAW_TEXTURE_DETAIL_NORMAL], "dn.png");
    // Each of the 13 values differs from its default, so an attribute that was not read is
    // noticed. FadeToBillboard has no slot here and ends up in m_uiFlags.
    EXPECT_EQ(std::vector<int32_t>(material.m_anRenderStates, material.m_anRenderStates + RAW_RENDER_STATE_VALUE_COUNT),
              (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(material.m_uiDiffuseColor, 0xFF0000FFu);
    EXPECT_EQ(material.m_fDiffuseAmount, 0.5f);
    EXPECT_EQ(material.m_uiDetailColor, 0x00FF0000u);
    EXPECT_EQ(material.m_fDetailAmount, 0.75f);
}
} // namespace
