#pragma once

// A loaded tree made by hand for the raw tree writer's tests, its benchmark
// and the pipeline tests: a settings document, an atlas with one placed
// material texture, and a tree on it whose record, billboard images and
// cutout are set directly (no model file is read).

#include "../app/RecordingCompilerHost.h"
#include "../settings/SettingsTestHelpers.h"

#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"
#include "raw/RawTreeFile.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsGeneral.h"
#include "settings/CSettingsTextures.h"
#include "settings/CSettingsTree.h"

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

// A tree whose billboard images and cutout a test can set.
class CRawFixtureTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;
    using CSettingsTree::SetCutout;

    ZelProperty* Property(EProperty eNumber) const { return GetPropertyByNumber(eNumber); }
};

// nVertices vertices whose components are exact in "%f": component k of
// vertex i is (i + k / 64) / 8 (k < 32), the bone ID i % 5 - 1, the texture
// coordinate (i / nVertices, 1 - i / nVertices).
inline std::vector<SCompilerVertex> MakeRawFixtureVertices(size_t nVertices, float fOffset = 0.0f)
{
    std::vector<SCompilerVertex> vVertices(nVertices);
    for (size_t i = 0; i < nVertices; ++i)
    {
        float* pComponents = reinterpret_cast<float*>(&vVertices[i]);
        for (size_t k = 0; k < SCompilerVertex::kComponentCount; ++k)
            pComponents[k] = (static_cast<float>(i) + fOffset + static_cast<float>(k) / 64.0f) / 8.0f;
        vVertices[i].m_nBoneIndex = static_cast<int32_t>(i % 5) - 1;
        const float fShare = nVertices > 1 ? static_cast<float>(i) / static_cast<float>(nVertices - 1) : 0.0f;
        vVertices[i].m_vTexCoord = ZelVector2(fShare, 1.0f - fShare);
    }
    return vVertices;
}

// A fan of triangles over nVertices vertices.
inline std::vector<uint32_t> MakeRawFixtureFan(size_t nVertices)
{
    std::vector<uint32_t> vIndices;
    for (uint32_t i = 1; i + 1 < nVertices; ++i)
        vIndices.insert(vIndices.end(), {0u, i, i + 1});
    return vIndices;
}

inline SCompilerGeometry MakeRawFixtureGeometry(size_t nVertices, float fOffset = 0.0f)
{
    SCompilerGeometry geometry;
    geometry.m_vVertices = MakeRawFixtureVertices(nVertices, fOffset);
    geometry.m_vIndices = MakeRawFixtureFan(nVertices);
    return geometry;
}

inline SCompilerLod MakeRawFixtureLod(float fMinZ, float fMaxZ, float fRadius)
{
    SCompilerLod lod;
    lod.m_bHasGeometry = true;
    lod.m_vBoundsMin = ZelVector3(-fRadius, -fRadius, fMinZ);
    lod.m_vBoundsMax = ZelVector3(fRadius, fRadius, fMaxZ);
    lod.m_fRadius = fRadius;
    return lod;
}

// The document, the atlas "Forest" and the tree "Oak" on it, in a scratch
// folder. Values are set so that every kind of scale shows: S = 2 x 1.5 = 3,
// D = 1 x 2 = 2.
class CRawTreeWriteFixture
{
public:
    CRawTreeWriteFixture()
    {
        m_document.New();
        General(CSettingsGeneral::SIZE_SCALAR)->SetFloat(1.5);
        General(CSettingsGeneral::LOD_DISTANCE_SCALAR)->SetFloat(2.0);
        Textures(CSettingsTextures::ATLAS_SUFFIX_DIFFUSE)->SetString("_d");
        Textures(CSettingsTextures::ATLAS_SUFFIX_NORMAL)->SetString("_n");
        Textures(CSettingsTextures::ATLAS_SUFFIX_SPECULAR)->SetString("_s");

        m_atlas.SetName("Forest");
        m_atlas.SetTexturePageSize(ZelVector2(256.0f, 128.0f));
        m_atlas.SetBillboardPageSize(ZelVector2(512.0f, 256.0f));
        m_tree.SetName("Oak");
        m_tree.SetOwningAtlas(&m_atlas);
        m_tree.Property(CSettingsTree::SIZE_SCALAR)->SetFloat(2.0);
        m_tree.Property(CSettingsTree::HORIZONTAL_HEIGHT)->SetFloat(0.25);
        // The first read loads nothing (there is no file) and settles the tree.
        (void)m_tree.Property(CSettingsTree::SIZE_SCALAR)->GetFloat();
        (void)General(CSettingsGeneral::SIZE_SCALAR)->GetFloat();
        (void)Textures(CSettingsTextures::ATLAS_SUFFIX_DIFFUSE)->GetString();
    }

    ~CRawTreeWriteFixture() { m_atlas.DeleteTextures(); }

    CRawTreeWriteFixture(const CRawTreeWriteFixture&) = delete;
    CRawTreeWriteFixture& operator=(const CRawTreeWriteFixture&) = delete;

    ZelProperty* General(size_t nNumber) { return m_document.GetGeneral().GetPropertyByNumber(nNumber); }
    ZelProperty* Textures(size_t nNumber) { return m_document.GetTextures().GetPropertyByNumber(nNumber); }

    // Places a material texture of the three layer files in the atlas at
    // the pixel position, rotated or not; its image counts as 1 x 1 pixel
    // (no layer is loaded), scaled by the uniform scale.
    CSettingsAtlasTexture* Place(const std::string& strDiffuse, const std::string& strNormal,
                                 const std::string& strSpecular, const ZelVector2& position, bool bRotated)
    {
        ZelMasterXMLInterface xml;
        std::string strElement = std::string("<Atlas Name=\"") + m_atlas.GetName() + "\"><Atlas_Textures><Atlas_Texture>";
        strElement += "<Property Name=\"Texture Maps:Diffuse\" Value=\"*" + strDiffuse + "\" />";
        if (!strNormal.empty())
            strElement += "<Property Name=\"Texture Maps:Normal\" Value=\"*" + strNormal + "\" />";
        strElement += "<Property Name=\"Texture Maps:Specular/Transmission\" Value=\"" +
                      (strSpecular == kDisabledLayerName ? std::string("&lt;DISABLED&gt;") : "*" + strSpecular) +
                      "\" />";
        strElement += "</Atlas_Texture></Atlas_Textures></Atlas>";
        if (!LoadXmlText(xml, strElement))
            return nullptr;
        // Reading replaces the atlas's textures and trees: the tree is kept
        // apart and given back.
        m_atlas.TakeTrees(0, m_atlas.GetTrees().size());
        m_atlas.ReadXml(xml);
        m_atlas.SetTexturePageSize(ZelVector2(256.0f, 128.0f));
        m_atlas.SetBillboardPageSize(ZelVector2(512.0f, 256.0f));
        if (m_atlas.GetTextureMap().empty())
            return nullptr;
        CSettingsAtlasTexture* pTexture = m_atlas.GetTextureMap().begin()->second;
        pTexture->GetPropertyByNumber(CSettingsAtlasTexture::SCALE_UNIFORM)->SetFloat(1.0);
        pTexture->SetPosition(position);
        pTexture->SetRotated(bRotated);
        (void)pTexture->GetPropertyByNumber(CSettingsAtlasTexture::SCALE_X)->GetFloat();
        return pTexture;
    }

    // A billboard image of the tree placed at the pixel position with the
    // packed size (no margin).
    CSettingsAtlasTexture* AddBillboard(const ZelVector2& position, const ZelVector2& size, bool bRotated,
                                        bool bHorizontal)
    {
        CSettingsAtlasTexture* pImage = new CSettingsAtlasTexture();
        pImage->SetBillboard(true);
        pImage->SetHorizontal(bHorizontal);
        pImage->SetAtlas(&m_atlas);
        if (bHorizontal)
            m_tree.AdoptHorizontalBillboardImage(pImage);
        else
            m_tree.AdoptBillboardImage(pImage);
        pImage->GetPropertyByNumber(CSettingsAtlasTexture::OUTER_MARGIN)->SetInt(0);
        pImage->SetPosition(position);
        pImage->SetPlacedSize(size);
        pImage->SetRotated(bRotated);
        (void)pImage->GetPropertyByNumber(CSettingsAtlasTexture::SCALE_X)->GetFloat();
        return pImage;
    }

    // The folder the compile would write the atlas into, with its separator.
    std::string AtlasFolder() const { return m_folder.path().toStdString() + "/"; }
    std::string FilePath() const { return AtlasFolder() + m_tree.GetName() + ".xml"; }

    // Writes the raw tree file and loads it; false when no file was written.
    bool WriteAndLoad(ZelMasterXMLInterface& xml)
    {
        WriteRawTree(m_tree, AtlasFolder(), m_document);
        return xml.LoadFile(FilePath().c_str());
    }

    // Fills the record with the fixture tree: two LODs, three materials
    // (an atlas bark with its own detail map, a copied leaf, and a leaf
    // equal to it but for its name), every geometry map kind, bones,
    // collision objects, wind, two vertical billboard images, a horizontal
    // one and a cutout.
    void BuildFixtureTree()
    {
        SCompilerTreeRecord& record = m_tree.GetRecord();
        record = SCompilerTreeRecord();
        record.m_bLodEnabled = true;
        record.m_fLodNear = 10.0f;
        record.m_fLodFar = 60.0f;
        record.m_fBillboardStart = 70.0f;
        record.m_fBillboardEnd = 90.0f;
        record.m_astrUserData[0] = "oak";
        record.m_astrUserData[3] = "a<b & \"c\"";

        SCompilerColorSet bark;
        bark.m_bUseSpecular = false;
        bark.m_bUseTransmission = false;
        bark.m_nCulling = 1;
        SCompilerColorSet leaf;
        leaf.m_fShininess = 64.0f;
        leaf.m_uiDiffuse = 0xff30a040u;
        record.m_vColorSets = {bark, leaf};

        SCompilerMaterial barkMaterial;
        barkMaterial.m_strName = "Bark";
        barkMaterial.m_nId = 1;
        barkMaterial.m_nColorSetIndex = 0;
        barkMaterial.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = "/maps/bark.png";
        barkMaterial.m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL] = "/maps/bark_n.png";
        barkMaterial.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL] = "/maps/moss.detail.tif";
        barkMaterial.m_fBlendWeight = 3.0f;
        barkMaterial.m_vEffectLods.assign(2, SEffectLod());
        barkMaterial.m_vEffectLods[1].m_nWindLod = 1;
        SCompilerMaterial leafMaterial;
        leafMaterial.m_strName = "Leaf";
        leafMaterial.m_nId = 2;
        leafMaterial.m_nColorSetIndex = 1;
        leafMaterial.m_strUserData = "leafy";
        leafMaterial.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = "C:\\art\\leaf.tga";
        leafMaterial.m_astrLayerFiles[SCompilerMaterial::LAYER_SPECULAR] = "/maps/leaf_s.png";
        SCompilerMaterial twinMaterial = leafMaterial;
        twinMaterial.m_strName = "LeafTwin";
        twinMaterial.m_nId = 3;
        record.m_vMaterials = {barkMaterial, leafMaterial, twinMaterial};
        for (size_t i = 0; i < record.m_vMaterials.size(); ++i)
            record.m_mapMaterialIndexById[record.m_vMaterials[i].m_nId] = static_cast<int32_t>(i);

        SCompilerLod lod0 = MakeRawFixtureLod(0.0f, 12.0f, 4.0f);
        lod0.m_amapGeometry[SCompilerLod::BRANCH][0] = MakeRawFixtureGeometry(4);
        lod0.m_amapGeometry[SCompilerLod::BRANCH_BLENDED][0] = MakeRawFixtureGeometry(3, 0.5f);
        lod0.m_amapGeometry[SCompilerLod::CAP][0] = MakeRawFixtureGeometry(3, 1.0f);
        lod0.m_amapGeometry[SCompilerLod::FROND][1] = MakeRawFixtureGeometry(3, 2.0f);
        lod0.m_amapGeometry[SCompilerLod::LEAF][1] = MakeRawFixtureGeometry(4, 3.0f);
        lod0.m_amapGeometry[SCompilerLod::LEAF_GROUP2][2] = MakeRawFixtureGeometry(3, 4.0f);
        lod0.m_amapGeometry[SCompilerLod::MESH][2] = MakeRawFixtureGeometry(3, 5.0f);
        SCompilerBone root;
        root.m_nId = 0;
        root.m_vEnd = ZelVector3(0.0f, 0.0f, 6.0f);
        root.m_fRadius = 0.5f;
        root.m_fMass = 2.0f;
        root.m_fMassWithChildren = 3.0f;
        SCompilerBone limb = root;
        limb.m_nId = 1;
        limb.m_nParentId = 0;
        limb.m_vStart = root.m_vEnd;
        limb.m_vEnd = ZelVector3(1.0f, 0.0f, 8.0f);
        limb.m_bBreakable = true;
        lod0.m_vBones = {root, limb};
        SCompilerLod lod1 = MakeRawFixtureLod(0.5f, 11.0f, 3.5f);
        lod1.m_amapGeometry[SCompilerLod::BRANCH][0] = MakeRawFixtureGeometry(3, 6.0f);
        lod1.m_amapGeometry[SCompilerLod::FACING_LEAF][1] = MakeRawFixtureGeometry(4, 7.0f);
        lod1.m_amapGeometry[SCompilerLod::FACING_LEAF_GROUP2][1] = MakeRawFixtureGeometry(3, 8.0f);
        record.m_vLods = {lod0, lod1};

        SCompilerCollisionObject sphere;
        sphere.m_vPosition = ZelVector3(0.0f, 0.0f, 2.0f);
        sphere.m_vPosition2 = sphere.m_vPosition;
        sphere.m_fRadius = 1.0f;
        sphere.m_strUserData = "trunk";
        SCompilerCollisionObject capsule;
        capsule.m_bCapsule = true;
        capsule.m_vPosition = ZelVector3(0.0f, 0.0f, 4.0f);
        capsule.m_vPosition2 = ZelVector3(1.0f, 0.0f, 7.0f);
        capsule.m_fRadius = 0.25f;
        record.m_vCollisionObjects = {sphere, capsule};

        SCompilerWind& wind = record.m_sWind;
        wind.m_abOptions[0] = true;
        wind.m_abOptions[31] = true;
        wind.m_fStrengthResponse = 5.0f;
        for (int i = 0; i < SCompilerWind::kCurvePoints; ++i)
        {
            wind.m_aafOscillation[WindBlock::OSCILLATION_FROND_RIPPLE][i] = 0.05f * static_cast<float>(i);
            wind.m_afGlobalDistance[i] = 0.1f * static_cast<float>(i);
            wind.m_asBranchLevels[1].m_afWhip[i] = 1.0f;
            wind.m_asLeafGroups[0].m_afRippleDistance[i] = 0.25f;
        }
        wind.m_fGlobalHeight = 10.0f;
        wind.m_fBranchRollingRipple = 0.3f;
        wind.m_afBranchWindAnchor[2] = 1.0f;
        wind.m_asLeafGroups[1].m_fRollSeparation = 0.6f;
        wind.m_asLeafGroups[1].m_fRollSpeed = 0.6f;
        wind.m_fGustFrequency = 2.5f;

        Place("/maps/bark.png", "/maps/bark_n.png", kDisabledLayerName, ZelVector2(64.0f, 32.0f), true);
        AddBillboard(ZelVector2(0.0f, 0.0f), ZelVector2(64.0f, 128.0f), false, false);
        AddBillboard(ZelVector2(64.0f, 0.0f), ZelVector2(64.0f, 128.0f), true, false);
        AddBillboard(ZelVector2(256.0f, 0.0f), ZelVector2(128.0f, 128.0f), false, true);
        m_tree.SetCutout({ZelVector2(0.0f, 0.0f), ZelVector2(1.0f, 0.0f), ZelVector2(1.0f, 1.0f),
                          ZelVector2(0.05f, 1.0f)},
                         {0, 1, 2, 0, 2, 3});
    }

    QTemporaryDir m_folder;
    SettingsFileHost m_host{"/work/settings"};
    RecordingCompilerHost m_compilerHost;
    CSettingsDocument m_document;
    CSettingsAtlas m_atlas;
    CRawFixtureTree m_tree;
};
