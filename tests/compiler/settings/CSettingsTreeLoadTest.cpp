/*
 * Builds small model files, loads them into a tree and checks the record the load leaves behind.
 * The writers up to WriteMainModel each add one part of a file; tests combine them, save the
 * result to a temporary folder and set it as the tree's file name. Setting the name only marks the
 * tree, and the load runs at the next value read or at LoadChangedModel, once per change of the
 * name. Reload empties the record and keeps the user's LOD choices pending for the next load.
 * Messages, texture calls and the model folder are recorded by the fixture's hosts.
 */
#include "DecimalCommaLocale.h"
#include "ModelFileBuilder.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "TreeRecordDump.h"
#include "../app/RecordingCompilerHost.h"

#include "ZelBase64.h"
#include "ZelProperty.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"
#include "tree/WindComparison.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <omp.h>

#include <functional>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// IDs as they stand in the file. The record uses indices instead, so bark, leaf and moss become 0,
// 1 and 2, and the gaps between the IDs show a mix-up of the two.
const int kBark = 10;
const int kLeaf = 20;
const int kMoss = 30;

class LoadTestTree : public CSettingsTree
{
public:
    ZelProperty* Property(EProperty eNumber) const { return GetPropertyByNumber(eNumber); }
    // The value is thrown away. Reading it is what makes the tree carry out waiting updates,
    // including a model load.
    void BringUpToDate() const { (void)Property(FILENAME)->GetString(); }
    // Names the model and loads it.
    void Load(const std::string& strPath)
    {
        // Setting the same name again is no change and loads nothing, which is why tests that load
        // repeatedly use different names or Reload.
        Property(FILENAME)->SetString(strPath.c_str());
        BringUpToDate();
    }
};

// --- the model files -------------------------------------------------------------------------------

void WriteColorSet(ModelFileBuilder& model, int nId, uint32_t uiSpecular, float fShininess, bool bTransmission)
{
    ZelMasterXMLInterface& xml = model.Xml();
    xml.AddChild("ColorSet");
    xml.WriteAttributeInt("ID", nId);
    // The XML holds colours as signed integers. With full alpha the top bit is set and the number
    // is negative, but the bits are the same.
    xml.WriteInt("Ambient", static_cast<int>(0xff336699u));
    xml.WriteInt("Diffuse", static_cast<int>(0xffcccccc));
    xml.WriteInt("Specular", static_cast<int>(uiSpecular));
    xml.WriteInt("Transmission", static_cast<int>(0xff00ff00u));
    xml.WriteFloat("Shininess", fShininess);
    xml.WriteFloat("LightScalar", 1.25f);
    xml.WriteFloat("Contrast", 0.5f);
    xml.WriteFloat("TransmissionViewDependence", 0.5f);
    xml.WriteFloat("TransmissionShadowLightness", 0.25f);
    xml.WriteFloat("DiffuseAlphaScalar", 1.0f);
    xml.WriteInt("Culling", 1);
    // Written as true for each set. The reader still switches specular off where the colour is
    // black, as in sets 1 and 2.
    xml.WriteBool("UseSpecular", true);
    xml.WriteBool("UseTransmission", bTransmission);
    // Returns the cursor to the parent, so that the next asset becomes a sibling and not a child
    // of this colour set.
    xml.ToParent();
}

// One texture layer of a material: the element's name, its text and its "Enabled" attribute.
struct TestLayer
{
    const char* m_pName;
    const char* m_pFile;
    bool m_bEnabled;
};

void WriteMaterial(ModelFileBuilder& model, int nId, const char* pName, int nColorId,
                   const std::vector<std::pair<const char*, bool>>& textureFlags, const std::vector<TestLayer>& layers,
                   bool bBlendSeams = false)
{
    ZelMasterXMLInterface& xml = model.Xml();
    xml.AddChild("Material");
    xml.WriteAttributeInt("ID", nId);
    xml.WriteAttributeString("Name", pName);
    xml.WriteString("UserData", std::string(pName) + " data");
    xml.WriteBool("InvertGreenChannel", nId == kLeaf);
    xml.WriteBool("BlendBranchIntersections", bBlendSeams);
    xml.WriteFloat("BlendWeight", 3.0f);
    xml.WriteFloat("BlendContrast", 0.5f);
    xml.WriteInt("ColorID", nColorId);
    xml.AddChild("Textures");
    // Flags not named by the caller have no attribute at all, which differs from writing them as
    // false and tests the reader's defaults too.
    for (const auto& flag : textureFlags)
        xml.WriteAttributeBool(flag.first, flag.second);
    for (const TestLayer& layer : layers)
    {
        xml.WriteString(layer.m_pName, layer.m_pFile);
        // WriteString adds the element but leaves the cursor on the parent, so the attribute needs
        // a step into the new element and back.
        xml.ToChild(layer.m_pName);
        xml.WriteAttributeBool("Enabled", layer.m_bEnabled);
        xml.ToParent();
    }
    // Two steps up, out of "Textures" and then out of "Material".
    xml.ToParent();
    xml.ToParent();
}

// The three materials and three colour sets of the fixtures: colour sets 1
// and 2 differ only in values their switched-off specular hides; colour
// set 3 follows the "Leaf" material that names it.
void WriteAssets(ModelFileBuilder& model)
{
    model.BeginBlock("Assets");
    WriteColorSet(model, 1, 0xff000000u, 20.0f, true);
    WriteColorSet(model, 2, 0xff000000u, 40.0f, true);
    // Bark tries a backslash path and a detail layer that is off while its normal map is on; the
    // reader drops both detail files then.
    WriteMaterial(model, kBark, "Bark", 2, {{"Copy", true}, {"Atlas", true}},
                  {{"Diffuse", "textures/bark.tga", true},
                   {"Normal", "textures\\bark_n.tga", true},
                   {"Detail", "textures/detail.tga", false},
                   {"DetailNormal", "textures/detail_n.tga", true}},
                  true);
    // Leaf tries the remaining path forms: a "*" prefix, an absolute path, and one with ".." and
    // "." that has to shrink to textures/leaf_d.tga. It also sets both force flags, of which the
    // copy wins.
    WriteMaterial(model, kLeaf, "Leaf", 3, {{"Atlas", true}, {"ForceCopy", true}, {"ForceAtlas", true}},
                  {{"Diffuse", "*/abs/leaf.png", true},
                   {"Specular", "/opt/maps/leaf_s.tga", true},
                   {"Detail", "shared/../textures/./leaf_d.tga", true}});
    WriteColorSet(model, 3, 0xff808080u, 13.6f, false);
    // No skin names moss, so it stays in the record as an unused material.
    WriteMaterial(model, kMoss, "Moss", 3, {{"Copy", true}, {"ForceAtlas", true}},
                  {{"Diffuse", "C:\\maps\\moss.tga", true}});
    model.EndBlock();
}

void WriteCollisionObjects(ModelFileBuilder& model)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginBlock("CoreCollisionObjects");
    xml.AddChild("Sphere");
    xml.AddChild("Position");
    xml.WriteAttributeFloat("X", 1.0f);
    xml.WriteAttributeFloat("Y", 2.0f);
    xml.WriteAttributeFloat("Z", 3.0f);
    xml.ToParent();
    xml.WriteFloat("Radius", 0.5f);
    xml.WriteString("UserData", "stone");
    xml.ToParent();
    xml.AddChild("Capsule");
    xml.AddChild("Position");
    // X and Y are left out, so the reader has to fill them in itself.
    xml.WriteAttributeFloat("Z", 1.0f);
    xml.ToParent();
    xml.AddChild("Position2");
    xml.WriteAttributeFloat("Z", 4.0f);
    xml.ToParent();
    xml.WriteFloat("Radius", 0.25f);
    xml.ToParent();
    // Of the three elements the record takes two, the sphere and the capsule; the plane is not a
    // kind it keeps.
    xml.AddChild("Plane");
    xml.ToParent();
    model.EndBlock();
}

// A wind element whose two leaf groups differ (leaf tumble is on in group 1 only).
void WriteWind(ModelFileBuilder& model, bool bLeafGroupsAlike)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginBlock("Wind");
    xml.AddChild("EffectOptions");
    // Upper case on purpose, beside attributes written as booleans.
    xml.WriteAttributeString("GlobalWind", "TRUE");
    xml.WriteAttributeBool("LeafTumble1", true);
    xml.WriteAttributeBool("LeafTumble2", bLeafGroupsAlike);
    xml.ToParent();
    xml.AddChild("Settings");
    xml.WriteAttributeFloat("StrengthResponse", 2.5f);
    xml.ToParent();
    xml.AddChild("Oscillation");
    // Ten numbers fill a curve. The blank at the end must not count as an eleventh, and the next
    // curve has just two numbers, between a tab and a line break.
    xml.WriteString("Global", "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 ");
    xml.WriteString("FrondRipple", "\t5 6\r\n");
    xml.ToParent();
    xml.AddChild("Leaf");
    for (const char* pGroup : {"Group0", "Group1"})
    {
        xml.AddChild(pGroup);
        // The character at position 5 of the name is the group's digit. Unless the groups are to
        // be alike, the roll speed is written for "Group1" only, so "Group0" keeps the default.
        if (bLeafGroupsAlike || pGroup[5] == '1')
            xml.WriteAttributeFloat("RollSpeed", 1.5f);
        xml.ToParent();
    }
    xml.ToParent();
    xml.AddChild("Modeler");
    // Differs from the default strength of 0.3, so a test can tell whether this element was read.
    xml.WriteAttributeFloat("Strength", 0.75f);
    xml.WriteAttributeFloat("DirX", 0.0f);
    xml.WriteAttributeFloat("DirY", 1.0f);
    xml.ToParent();
    model.EndBlock();
}

void WriteTreeNode(ModelFileBuilder& model, bool bGeometryEmbedded = true)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginNode("Tree");
    xml.WriteFloat("m_fRadius", 0.0f);
    xml.WriteBool("LOD_enabled", true);
    xml.WriteFloat("LOD_near", 10.0f);
    xml.WriteFloat("LOD_far", 100.0f);
    xml.WriteFloat("LOD_BB_start", 80.0f);
    // The second of the five texts is empty, so a reader that skips empty texts and moves the
    // later ones up would be noticed.
    for (int i = 1; i <= 5; ++i)
        xml.WriteString(("UserData" + std::to_string(i)).c_str(), i == 2 ? "" : "user " + std::to_string(i));
    // Decides which advice follows when the model turns out to have no geometry: to add some, or
    // to save it with the file.
    xml.WriteBool("GeometryEmbedded", bGeometryEmbedded);
    model.EndNode();
}

void WriteAmbientOcclusion(ModelFileBuilder& model, float fOffset, float fContrast, float fMin, float fMax)
{
    ZelMasterXMLInterface& xml = model.Xml();
    xml.AddChild("AmbientOcclusion");
    xml.WriteFloat("Offset", fOffset);
    xml.WriteFloat("Contrast", fContrast);
    xml.WriteFloat("Min", fMin);
    xml.WriteFloat("Max", fMax);
    xml.ToParent();
}

// A spine node whose branch skin exists at the given LODs; LOD 0 also has a
// cap and two bones.
void WriteSpineNode(ModelFileBuilder& model, const std::vector<int>& levels, float fSeed)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginNode("Spine");
    WriteAmbientOcclusion(model, 0.1f, 2.0f, 0.2f, 0.9f);
    for (int nLevel : levels)
    {
        model.BeginLod(nLevel);
        xml.AddChild("Part");
        // Five vertices at LOD 0 and four at the others, so a skin that lands in the wrong LOD is
        // recognised by its size.
        WriteSkin(xml, "Branch", MakeSkin(kBark, nLevel == 0 ? 5 : 4, ZelVector3(1.0f, -2.0f, 0.5f), fSeed, true));
        if (nLevel == 0)
        {
            WriteSkin(xml, "Cap", MakeSkin(kBark, 3, ZelVector3(0.0f, 0.0f, 6.0f), fSeed + 1.0f));
            xml.AddChild("Bones");
            xml.WriteAttributeInt("Count", 2);
            // Bone IDs count from 1 and a parent ID of 0 means no parent. Bone 1 has one child and
            // carries its own mass of 2 and the child's, 4 together; bone 2 is the breakable end
            // with radius 0.25.
            for (int nId = 1; nId <= 2; ++nId)
            {
                xml.AddChild("Bone");
                xml.WriteAttributeInt("ID", nId);
                xml.WriteInt("ParentID", nId - 1);
                xml.WriteFloat("Radius", 0.5f / static_cast<float>(nId));
                xml.WriteFloat("Mass", 2.0f);
                xml.WriteFloat("MassWithChildren", nId == 1 ? 4.0f : 2.0f);
                xml.WriteInt("Depth", nId - 1);
                xml.WriteInt("NumChildren", 2 - nId);
                xml.WriteBool("Breakable", nId == 2);
                for (const char* pEnd : {"Start", "End"})
                {
                    xml.AddChild(pEnd);
                    xml.WriteFloat("X", 0.0f);
                    xml.WriteFloat("Y", 0.0f);
                    // Bone n reaches from height n to n + 1, so bone 2 starts at 2, where bone 1
                    // ends.
                    xml.WriteFloat("Z", static_cast<float>(nId) + (pEnd[0] == 'E' ? 1.0f : 0.0f));
                    xml.ToParent();
                }
                xml.ToParent();
            }
            xml.ToParent();
        }
        xml.ToParent();
        model.EndLod();
    }
    model.EndNode();
}

// A leaf-card node in wind group 2: cards at LOD 0 and 2; LOD 1's LodData
// holds three floats, which is no card.
void WriteLeafCardNode(ModelFileBuilder& model)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginNode("Leaf");
    // Group 2 matters because its geometry goes into maps of its own, unless the wind settings of
    // both groups are alike.
    xml.WriteInt("WindGroup", 2);
    xml.AddChild("LeafCardSharedData");
    xml.WriteInt("Material", kLeaf);
    const float afPosition[] = {2.0f, 3.0f, 4.0f}, afSize[] = {2.0f, 1.0f}, afPivot[] = {0.0f, -0.5f};
    const float afWind[] = {1.0f, 2.0f, 3.0f, 4.0f}, afOcclusion[] = {1.0f, 0.25f, 1.0f, 1.0f};
    const float afOffsets[] = {0.0f, 0.1f, 0.2f, 0.3f};
    float afNormals[12], afBinormals[12], afTangents[12], afTexCoords[8];
    // Corner data for k = 0 to 3. The texture coordinates run around the card: (0.25, 1), (0.75,
    // 1), (0.75, 0), (0.25, 0). The tangents have lengths 0.5 to 0.8, so swapped corners or an
    // added normalisation would show.
    for (int k = 0; k < 4; ++k)
    {
        for (int c = 0; c < 3; ++c)
        {
            afNormals[3 * k + c] = c == 2 ? 1.0f : 0.0f;
            afBinormals[3 * k + c] = c == 1 ? 1.0f : 0.0f;
            afTangents[3 * k + c] = c == 0 ? 0.5f + 0.1f * static_cast<float>(k) : 0.0f;
        }
        afTexCoords[2 * k] = k == 1 || k == 2 ? 0.75f : 0.25f;
        afTexCoords[2 * k + 1] = k < 2 ? 1.0f : 0.0f;
    }
    // The byte count is the sizeof of the array, so these have to stay arrays; with a pointer or a
    // vector it would be wrong.
    xml.WriteBinary("Position", afPosition, sizeof(afPosition));
    xml.WriteBinary("Size", afSize, sizeof(afSize));
    xml.WriteBinary("Pivot", afPivot, sizeof(afPivot));
    xml.WriteBinary("WindData", afWind, sizeof(afWind));
    xml.WriteBinary("AmbientOcclusion", afOcclusion, sizeof(afOcclusion));
    xml.WriteFloat("WindScalar", 0.5f);
    xml.WriteFloat("WindGrowDirection", 0.25f);
    xml.WriteFloat("WindPackedNormal", 0.125f);
    xml.WriteInt("BoneID", 2);
    xml.WriteBinary("Offsets", afOffsets, sizeof(afOffsets));
    xml.WriteBinary("Normals", afNormals, sizeof(afNormals));
    xml.WriteBinary("Binormals", afBinormals, sizeof(afBinormals));
    xml.WriteBinary("Tangents", afTangents, sizeof(afTangents));
    xml.WriteBinary("TexCoords", afTexCoords, sizeof(afTexCoords));
    xml.WriteBool("Flipped", true);
    xml.ToParent();
    // Two floats make a card. The list for LOD 1 has three, so the reader leaves an empty block
    // there.
    const std::vector<std::vector<float>> lodData = {{1.0f, 0.6f}, {0.6f, 0.3f, 0.1f}, {0.6f, 0.3f}};
    for (int nLevel = 0; nLevel < 3; ++nLevel)
    {
        model.BeginLod(nLevel);
        xml.AddChild("LeafCard");
        WriteBlock(xml, "LodData", lodData[static_cast<size_t>(nLevel)]);
        xml.ToParent();
        model.EndLod();
    }
    model.EndNode();
}

// A leaf-mesh node (not facing, wind group 1) with a skin directly in LOD 0,
// and a facing one with a frond-leaf part in LOD 2.
void WriteLeafMeshNodes(ModelFileBuilder& model)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginNode("Leaf");
    xml.WriteInt("WindGroup", 1);
    model.BeginLod(0);
    // The skin stands directly in the LOD here, while the facing node below wraps it in a "Part"
    // element; the reader accepts both.
    WriteSkin(xml, "LeafMesh", MakeSkin(kLeaf, 4, ZelVector3(0.0f, 1.0f, 5.0f), 0.5f, false, true));
    model.EndLod();
    model.EndNode();

    model.BeginNode("Leaf");
    xml.WriteBool("Facing", true);
    model.BeginLod(2);
    xml.AddChild("Part");
    WriteSkin(xml, "LeafFrond", MakeSkin(kLeaf, 3, ZelVector3(-1.0f, 0.0f, 7.0f), -0.5f));
    xml.ToParent();
    model.EndLod();
    model.EndNode();
}

// A mesh node (one skin, no LODs), as the first geometry of a model.
void WriteMeshNode(ModelFileBuilder& model, const char* pPrefix, float fSeed)
{
    // A mesh skin goes into the LODs known at the time it is read. As the first geometry it finds
    // none, creates LOD 0 and stays there.
    model.BeginNode("Mesh");
    WriteSkin(model.Xml(), pPrefix, MakeSkin(kBark, 3, ZelVector3(0.0f, 0.0f, 0.0f), fSeed));
    model.EndNode();
}

// Nodes that add nothing: hidden, typeless, unskinned, deleted, badly placed.
void WriteIgnoredNodes(ModelFileBuilder& model)
{
    // Placed at 50, 50, 50, far from the other geometry, so a node read by mistake would stretch
    // the bounds as well as add vertices.
    const TestSkin skin = MakeSkin(kBark, 3, ZelVector3(50.0f, 50.0f, 50.0f), 9.0f);
    struct Ignored
    {
        const char* m_pType;
        bool m_bHidden;
        TestNodeFlags m_flags;
    };
    const Ignored ignored[] = {{"Mesh", true, {}},
                               {"", false, {}},
                               {"Mesh", false, {false, true, false}},
                               {"Mesh", false, {true, false, false}},
                               {"Mesh", false, {true, true, true}}};
    for (const Ignored& node : ignored)
    {
        model.BeginNode(node.m_pType, node.m_bHidden, node.m_flags);
        WriteSkin(model.Xml(), "MeshForce", skin);
        model.EndNode();
    }
    // A culled node.
    model.BeginNode("Mesh");
    // Here the reason to skip stands in a child element, not in the node's own flags.
    model.Xml().AddChild("Collision");
    model.Xml().WriteBool("Culled", true);
    model.Xml().ToParent();
    WriteSkin(model.Xml(), "MeshForce", skin);
    model.EndNode();
}

// Two skins naming materials the model does not define.
void WriteNodesWithoutMaterial(ModelFileBuilder& model)
{
    // Two such skins, so that a test can see one warning for the load instead of one per skin.
    for (int nMaterial : {99, 98})
    {
        model.BeginNode("Mesh");
        WriteSkin(model.Xml(), "ZoneMesh", MakeSkin(nMaterial, 3, ZelVector3(), 0.0f));
        model.EndNode();
    }
}

// A force without type or skin flag: a zone skin for LOD 0 and, through its
// LODs, for LOD 2.
void WriteForce(ModelFileBuilder& model)
{
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginNode("", false, TestNodeFlags(), true);
    // This skin goes into LOD 0 alone. It is not copied into the LODs that exist by now, as the
    // skin of a mesh node would be.
    WriteSkin(xml, "ZoneMesh", MakeSkin(kBark, 3, ZelVector3(0.0f, 0.0f, -1.0f), 3.0f));
    model.BeginLod(2);
    WriteSkin(xml, "ZoneMesh", MakeSkin(kBark, 3, ZelVector3(0.0f, 0.0f, -1.0f), 4.0f));
    model.EndLod();
    model.EndNode();
}

// The model of the stored dump.
void WriteMainModel(ModelFileBuilder& model, bool bLeafGroupsAlike = false)
{
    // The order of the nodes is part of the result: the mesh node comes before the spine, when LOD
    // 0 is the only one. A change of content or order here changes the record, and the stored dump
    // no longer matches.
    WriteCollisionObjects(model);
    WriteWind(model, bLeafGroupsAlike);
    WriteAssets(model);
    WriteTreeNode(model);
    WriteMeshNode(model, "MeshForce", 7.0f);
    WriteSpineNode(model, {0, 2}, 0.0f);
    WriteLeafCardNode(model);
    WriteLeafMeshNodes(model);
    WriteIgnoredNodes(model);
    WriteNodesWithoutMaterial(model);
    WriteForce(model);
}

// --- the fixture -----------------------------------------------------------------------------------

class SettingsTreeLoadTest : public ::testing::Test
{
protected:
    SettingsTreeLoadTest() { m_tree.SetOwningAtlas(&m_atlas); }

    std::string ModelPath(const std::string& strName) const { return m_folder.filePath(strName.c_str()).toStdString(); }
    // Ends with a slash, both to put relative texture paths behind it and because the host is
    // given the folder in this form.
    std::string ModelFolder() const { return m_folder.path().toStdString() + "/"; }

    // Saves the model under the name and loads it into the tree.
    void SaveAndLoad(ModelFileBuilder& model, const std::string& strName = "tree.vpm", bool bCompress = true)
    {
        // A failed ASSERT leaves this helper but not the test that called it. The test is marked
        // as failed and goes on with the record as it was.
        ASSERT_TRUE(model.Save(ModelPath(strName), bCompress));
        m_tree.Load(ModelPath(strName));
    }

    // The temporary folder has another name in each run, so the dump is told about it; otherwise
    // its paths could not match a stored text.
    std::string Dump() const { return DumpTreeRecord(m_tree.GetRecord(), ModelFolder()); }
    const SCompilerTreeRecord& Record() const { return m_tree.GetRecord(); }

    // The hosts precede the atlas and the tree, so both find them from construction to
    // destruction, and the tree goes before the atlas it points to.
    QTemporaryDir m_folder;
    RecordingSysApp m_app;
    RecordingCompilerHost m_host;
    CSettingsAtlas m_atlas;
    LoadTestTree m_tree;
};

std::string StoredDump()
{
    std::ifstream file(TestDataPath("compiler/loaded_tree_record.txt"));
    std::stringstream text;
    // If the file cannot be opened, nothing is copied and the text stays empty. The comparison
    // then fails and the current dump is written out.
    text << file.rdbuf();
    return text.str();
}

TEST_F(SettingsTreeLoadTest, PlainAndGzipModelsLoadTheStoredRecord)
{
    const std::string strStored = StoredDump();
    // Both forms are compared with the same stored text, so compression may not influence the
    // record.
    for (bool bCompress : {false, true})
    {
        ModelFileBuilder model;
        WriteMainModel(model);
        const std::string strPath = ModelPath(bCompress ? "tree_gz.vpm" : "tree_plain.vpm");
        ASSERT_TRUE(model.Save(strPath, bCompress));
        // A tree of its own each time: a second load would take over the
        // first one's choices.
        LoadTestTree tree;
        tree.Load(strPath);
        const std::string strDump = DumpTreeRecord(tree.GetRecord(), ModelFolder());
        if (strDump == strStored)
            continue;
        // The record as loaded now, to compare with the stored one.
        const std::string strActual = ::testing::TempDir() + "loaded_tree_record.actual.txt";
        // The unnamed stream is closed at the end of the statement, so the file is complete when
        // the failure names it. Both rounds use the same file name, and a second difference
        // replaces the first.
        std::ofstream(strActual) << strDump;
        ADD_FAILURE() << (bCompress ? "gzip" : "plain") << ": the loaded record differs from "
                      << "tests/data/compiler/loaded_tree_record.txt; it is written to " << strActual;
    }
}

TEST_F(SettingsTreeLoadTest, ThreeLodsWhereLodOneHasNoGeometryAndEndlessHeight)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    SaveAndLoad(model);

    ASSERT_EQ(Record().m_vLods.size(), 3u);
    EXPECT_EQ(m_tree.Property(CSettingsTree::LOD_COUNT)->GetInt(), 3);
    const SCompilerLod& lod1 = Record().m_vLods[1];
    EXPECT_FALSE(lod1.m_bHasGeometry);
    // No vertex ever narrowed these bounds. The minimum of z lies above its maximum, an empty
    // range, while x still has FLT_MAX, so code that uses the bounds has to look at m_bHasGeometry
    // first.
    EXPECT_TRUE(std::isinf(lod1.m_vBoundsMin.z) && lod1.m_vBoundsMin.z > 0.0f);
    EXPECT_TRUE(std::isinf(lod1.m_vBoundsMax.z) && lod1.m_vBoundsMax.z < 0.0f);
    EXPECT_EQ(lod1.m_vBoundsMin.x, FLT_MAX);
    // The card without two floats leaves an empty block.
    const auto& cards = lod1.m_amapGeometry[SCompilerLod::FACING_LEAF_GROUP2];
    // The block for the leaf material is there, but without vertices. A block in the map is
    // therefore no sign of geometry.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards.begin()->second.m_vVertices.empty());
    EXPECT_TRUE(Record().m_vLods[0].m_bHasGeometry);
    EXPECT_TRUE(Record().m_vLods[2].m_bHasGeometry);

    // The mesh node came first: its skin stays in LOD 0; the force's zone
    // skin is in LOD 0 and 2.
    EXPECT_TRUE(Record().m_vLods[1].m_amapGeometry[SCompilerLod::MESH].empty());
    // Three vertices from the mesh node and three from the force, joined in one block because both
    // use bark, index 0.
    EXPECT_EQ(Record().m_vLods[0].m_amapGeometry[SCompilerLod::MESH].at(0).m_vVertices.size(), 6u);
    EXPECT_EQ(Record().m_vLods[2].m_amapGeometry[SCompilerLod::MESH].at(0).m_vVertices.size(), 3u);

    // The atlas, the billboards and the property bar learn of the load.
    EXPECT_TRUE(m_atlas.AreTexturesDirty());
    EXPECT_TRUE(m_atlas.AreBillboardsDirty());
    EXPECT_TRUE(m_tree.AreBillboardsDirty());
    EXPECT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_GT(m_app.ViewUpdateRequests(), 0);
}

TEST_F(SettingsTreeLoadTest, MaterialsColorSetsAndTexturesFollowTheFileRules)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    SaveAndLoad(model);

    // Sets 1 and 2 are equal once the unused specular is normalised.
    ASSERT_EQ(Record().m_vColorSets.size(), 2u);
    // The file says true, but the specular colour is black. The unused shininess of 20 and 40
    // becomes 13.6 in both sets, so they no longer differ and one of them is dropped.
    EXPECT_FALSE(Record().m_vColorSets[0].m_bUseSpecular);
    EXPECT_EQ(Record().m_vColorSets[0].m_uiSpecular, 0xff000000u);
    EXPECT_EQ(Record().m_vColorSets[0].m_fShininess, 13.6f);
    // Set 3 does not use transmission, so the colour from the file gives way to a fixed one. This
    // too makes sets comparable that differ only in unused values.
    EXPECT_EQ(Record().m_vColorSets[1].m_uiTransmission, 0xff545454u);

    ASSERT_EQ(Record().m_vMaterials.size(), 3u);
    const SCompilerMaterial& bark = Record().m_vMaterials[0];
    const SCompilerMaterial& leaf = Record().m_vMaterials[1];
    const SCompilerMaterial& moss = Record().m_vMaterials[2];
    // Bark names set 2, which was merged into set 1 and is found at index 0.
    EXPECT_EQ(bark.m_nColorSetIndex, 0);
    // The ID is looked up while the material is read. Set 3 is not known yet, so leaf falls back
    // to index 0, whereas moss, which stands after the set and names it too, gets index 1.
    EXPECT_EQ(leaf.m_nColorSetIndex, 0) << "its colour set follows it";
    EXPECT_EQ(moss.m_nColorSetIndex, 1);

    // Copy beats Atlas; ForceCopy beats ForceAtlas; ForceAtlas beats Copy.
    EXPECT_TRUE(bark.HasFlag(SCompilerMaterial::kFlagCopy));
    EXPECT_FALSE(bark.HasFlag(SCompilerMaterial::kFlagAtlas));
    EXPECT_TRUE(leaf.HasFlag(SCompilerMaterial::kFlagCopy));
    EXPECT_FALSE(leaf.HasFlag(SCompilerMaterial::kFlagAtlas));
    EXPECT_TRUE(moss.HasFlag(SCompilerMaterial::kFlagAtlas));
    EXPECT_FALSE(moss.HasFlag(SCompilerMaterial::kFlagCopy));

    EXPECT_TRUE(bark.HasFlag(SCompilerMaterial::kFlagUsed));
    EXPECT_TRUE(leaf.HasFlag(SCompilerMaterial::kFlagUsed));
    // Being used comes from skins, not from the file's material list, and no skin names moss.
    EXPECT_FALSE(moss.HasFlag(SCompilerMaterial::kFlagUsed));
    EXPECT_EQ(moss.m_vEffectLods.size(), 3u) << "an unused material has a record per LOD too";

    // Paths: relative to the model's folder, "*" verbatim, absolute kept,
    // backslashes turned; no Detail takes DetailNormal with it.
    const std::string strFolder = ModelFolder();
    EXPECT_EQ(bark.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE], strFolder + "textures/bark.tga");
    EXPECT_EQ(bark.m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL], strFolder + "textures/bark_n.tga");
    EXPECT_EQ(bark.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL], "");
    // Its own layer is enabled in the file; it is empty because the detail layer it belongs to is
    // off.
    EXPECT_EQ(bark.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL_NORMAL], "");
    EXPECT_EQ(leaf.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE], "/abs/leaf.png");
    EXPECT_EQ(leaf.m_astrLayerFiles[SCompilerMaterial::LAYER_SPECULAR], "/opt/maps/leaf_s.tga");
    EXPECT_EQ(leaf.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL], strFolder + "textures/leaf_d.tga");
    EXPECT_EQ(moss.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE], "C:/maps/moss.tga");
}

TEST_F(SettingsTreeLoadTest, EveryMessageComesOncePerLoad)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    SaveAndLoad(model);
    const std::string strPath = ModelPath("tree.vpm");
    // Two skins name unknown materials, 99 and 98, and the text still appears once.
    EXPECT_EQ(m_app.CountConsole("<warning>Tree [" + strPath + "] has geometry with no material assigned.\n"), 1u);
    // One call in total, so the hidden, deleted and otherwise ignored nodes are skipped without a
    // message.
    EXPECT_EQ(m_app.ConsoleCallCount(), 1u) << m_app.ConsoleText();
    EXPECT_TRUE(Record().m_bMissingMaterial);
}

// A model that defines no material (a tree made from the templates alone):
// its geometry is read under one untextured material, with the warning; in
// a model that defines materials, geometry naming another is still left out.
TEST_F(SettingsTreeLoadTest, AModelWithoutAnyMaterialIsReadUntextured)
{
    ModelFileBuilder model;
    // No "Assets" block is written, so the IDs 99 and 98 of the two skins have nothing to match.
    // Both are read under a material the loader makes itself.
    WriteTreeNode(model);
    WriteNodesWithoutMaterial(model);
    SaveAndLoad(model, "bare.vpm");
    const std::string strPath = ModelPath("bare.vpm");
    EXPECT_EQ(m_app.CountConsole("<warning>Tree [" + strPath + "] has geometry with no material assigned.\n"), 1u);
    // Without that material both skins would be left out, and the load would end with the message
    // about a model without geometry.
    EXPECT_EQ(m_app.CountConsole("does not contain any geometry"), 0u) << m_app.ConsoleText();
    ASSERT_EQ(Record().m_vMaterials.size(), 1u);
    const SCompilerMaterial& material = Record().m_vMaterials[0];
    EXPECT_TRUE(material.HasFlag(SCompilerMaterial::kFlagUsed));
    for (const std::string& strFile : material.m_astrLayerFiles)
        EXPECT_TRUE(strFile.empty()) << strFile;
    ASSERT_FALSE(Record().m_vLods.empty());
    const auto& mesh = Record().m_vLods[0].m_amapGeometry[SCompilerLod::MESH];
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_EQ(mesh.begin()->first, 0) << "both skins in the one material";
    EXPECT_FALSE(mesh.begin()->second.m_vIndices.empty());
}

// A model holding only a tree node, wind and collision objects.
void WriteModelWithoutGeometry(ModelFileBuilder& model, bool bGeometryEmbedded = true)
{
    // Collision objects, wind and assets are written in full, so a test can see which of them
    // survive a load that ends without geometry.
    WriteCollisionObjects(model);
    WriteWind(model, false);
    WriteAssets(model);
    WriteTreeNode(model, bGeometryEmbedded);
}

TEST_F(SettingsTreeLoadTest, FilesThatCannotBeUsedAreReportedAndLeaveTheRecordEmpty)
{
    const std::string strMissing = ModelPath("missing.vpm");
    const std::string strOther = ModelPath("settings.vqs");
    const std::string strEmpty = ModelPath("empty.vpm");
    const std::string strNotEmbedded = ModelPath("not_embedded.vpm");
    {
        ZelMasterXMLInterface other;
        // A readable XML file whose root belongs to a settings file, not to a model.
        other.New("VerdaxionCompiler");
        ASSERT_TRUE(other.SaveFile(strOther.c_str(), false));
        ModelFileBuilder model;
        WriteModelWithoutGeometry(model);
        ASSERT_TRUE(model.Save(strEmpty, true));
        ModelFileBuilder notEmbedded;
        WriteModelWithoutGeometry(notEmbedded, false);
        ASSERT_TRUE(notEmbedded.Save(strNotEmbedded, true));
    }
    struct Case
    {
        std::string m_strPath;
        std::string m_strMessage;
    };
    // The first text contains strerror's wording, which depends on the platform, so it is asked
    // for instead of spelled out.
    const Case cases[] = {
        {strMissing, "<error>Could not load tree file [" + strMissing + "]: " + std::strerror(ENOENT) + "\n"},
        {strOther, "<error>The file [" + strOther +
                       "] is not a valid Verdaxion Procedural Model (vpm) file: its root element is "
                       "[VerdaxionCompiler]\n"},
        // Saved with its geometry, the tree has none: the advice is to add some.
        {strEmpty, "<error>The file [" + strEmpty +
                       "] does not contain any geometry: none of its generators makes geometry that is shown. In "
                       "the Modeler, add geometry to the tree (the Add Geometry menu) or show its hidden generators, "
                       "then save again.\n"},
        {strNotEmbedded, "<error>The file [" + strNotEmbedded +
                             "] does not contain any geometry. Make sure the \"File:Embed geometry\" property is "
                             "enabled on the Tree generator in the Modeler before saving.\n"},
    };
    for (const Case& testCase : cases)
    {
        // A loaded model first, so the failure has something to empty.
        ModelFileBuilder model;
        WriteMainModel(model);
        // Going back to this model between the failing files also changes the file name in each
        // round, without which the failing load would not run.
        SaveAndLoad(model);
        ASSERT_EQ(Record().m_vLods.size(), 3u);
        m_app.ClearRecords();

        m_tree.Load(testCase.m_strPath);
        // Compares the whole console output, so a second message after the first would fail as
        // well.
        EXPECT_EQ(m_app.ConsoleLines(), std::vector<std::string>{testCase.m_strMessage});
        EXPECT_TRUE(Record().m_vLods.empty());
        EXPECT_TRUE(Record().m_vMaterials.empty());
        EXPECT_TRUE(Record().m_vColorSets.empty());
        // The index by ID has to go together with the materials, or it would point at entries that
        // no longer exist.
        EXPECT_TRUE(Record().m_mapMaterialIndexById.empty());
        EXPECT_EQ(m_tree.Property(CSettingsTree::LOD_COUNT)->GetInt(), 0);
        // Only a model without geometry leaves its wind and collision objects.
        const bool bRead = testCase.m_strPath == strEmpty || testCase.m_strPath == strNotEmbedded;
        // The sphere and the capsule. They and the wind are read before the loader finds out that
        // geometry is missing; the other two files fail before that.
        EXPECT_EQ(Record().m_vCollisionObjects.size(), bRead ? 2u : 0u);
        EXPECT_EQ(Record().m_sWind.m_fModelerStrength, bRead ? 0.75f : 0.3f);
        EXPECT_EQ(Record().m_bLodEnabled, bRead);
        // The choices of the model loaded before wait for a later load.
        EXPECT_EQ(m_tree.GetPendingWindLods().size(), 3u);
        EXPECT_EQ(m_tree.GetPendingEffectLods().size(), 3u);
    }
}

TEST_F(SettingsTreeLoadTest, TheHostResolvesAgainstTheModelsFolderOnlyWhileItLoads)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    ASSERT_TRUE(model.Save(ModelPath("tree.vpm"), true));
    struct Case
    {
        const char* m_pFile;
        std::vector<std::string> m_expected;
    };
    // The host is told the folder at the start and an empty text at the end. The empty text has to
    // come after a failed open too, otherwise later paths would be resolved against an old folder.
    const Case cases[] = {
        {"tree.vpm", {ModelFolder(), ""}},
        // A file that does not open never names its folder, but the load still ends.
        {"missing.vpm", {""}},
    };
    for (const Case& testCase : cases)
    {
        // The list grows over the whole life of the host, so it is emptied to hold the calls of
        // this load alone.
        m_host.m_vModelFolders.clear();
        m_tree.Load(ModelPath(testCase.m_pFile));
        EXPECT_EQ(m_host.m_vModelFolders, testCase.m_expected) << testCase.m_pFile;
    }
}

// The compile loads each tree's model on purpose before it reads the tree:
// once per change of the file name, and no later read loads it again.
TEST_F(SettingsTreeLoadTest, AChangedModelIsLoadedOncePerChange)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    ASSERT_TRUE(model.Save(ModelPath("tree.vpm"), true));
    const std::vector<std::string> oneLoad = {ModelFolder(), ""};

    m_tree.Property(CSettingsTree::FILENAME)->SetString(ModelPath("tree.vpm"));
    // Setting the name has not loaded anything yet, so what the host records from here on belongs
    // to the calls below.
    m_host.m_vModelFolders.clear();
    m_tree.LoadChangedModel();
    EXPECT_EQ(m_host.m_vModelFolders, oneLoad);
    EXPECT_FALSE(Record().m_vLods.empty());

    // Three more chances to load: the explicit call, a read of another property and a read of the
    // name. The host's list must stay at one pair of entries.
    m_tree.LoadChangedModel();
    (void)m_tree.Property(CSettingsTree::SIZE_SCALAR)->GetFloat();
    m_tree.BringUpToDate();
    EXPECT_EQ(m_host.m_vModelFolders, oneLoad);

    // A reload sets the name anew: one more load.
    m_tree.Reload();
    // Reload empties the record at once, while the model itself is read by the next call.
    EXPECT_TRUE(Record().m_vLods.empty());
    m_tree.LoadChangedModel();
    m_tree.LoadChangedModel();
    EXPECT_EQ(m_host.m_vModelFolders, std::vector<std::string>({ModelFolder(), "", ModelFolder(), ""}));
    EXPECT_FALSE(Record().m_vLods.empty());
}

TEST_F(SettingsTreeLoadTest, DamagedSkinsAndLodsBeyondTheLimitAreLeftOutWithAWarning)
{
    // Encodes the raw bytes of the indices, four per value, in the byte order of the machine.
    auto encoded = [](const std::vector<uint32_t>& values) {
        std::string strText;
        Base64Encode(values.data(), static_cast<int>(values.size() * 4), strText);
        return strText;
    };
    struct Case
    {
        const char* m_pFault;
        TestSkin m_skin;
    };
    std::vector<Case> cases;
    TestSkin tooManyVertices = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    // The count claims a million vertices, while the skin holds data for four. Trusting the count
    // would read far beyond the positions.
    tooManyVertices.m_nVertices = 1000000;
    cases.push_back({"vertex count beyond the positions", tooManyVertices});
    TestSkin farIndex = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    // Four vertices have the indices 0 to 3, so 4 is the first one out of range.
    farIndex.m_strIndexText = encoded({0, 1, 4, 1, 2, 3});
    cases.push_back({"index beyond the vertices", farIndex});
    TestSkin shortIndices = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    shortIndices.m_nIndexCount = 9;
    cases.push_back({"index count beyond the list", shortIndices});
    TestSkin partialTriangle = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    // Five is not a multiple of three, so the last triangle would be incomplete.
    partialTriangle.m_nIndexCount = 5;
    cases.push_back({"index count not whole triangles", partialTriangle});
    TestSkin badText = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    // 32 base64 characters stand for 24 bytes, the size of six indices. The length fits the count,
    // so the skin can be refused for its characters alone.
    badText.m_strIndexText = std::string(32, '!');
    badText.m_nIndexCount = 6;
    cases.push_back({"index list not base64", badText});

    for (const Case& testCase : cases)
    {
        ModelFileBuilder model;
        WriteAssets(model);
        // A sound skin comes first, so the load succeeds and the damaged one can be seen to be
        // left out without harm to the rest.
        WriteMeshNode(model, "MeshForce", 0.0f);
        model.BeginNode("Mesh");
        WriteSkin(model.Xml(), "ZoneMesh", testCase.m_skin);
        model.EndNode();
        // A LOD level no tree can have.
        model.BeginNode("Spine");
        // Levels count from 0, so the limit itself, 64, is the first level that is refused.
        model.BeginLod(CSettingsTree::kMaxFileLodCount);
        model.Xml().AddChild("Part");
        WriteSkin(model.Xml(), "Branch", MakeSkin(kBark, 3, ZelVector3(), 0.0f));
        model.Xml().ToParent();
        model.EndLod();
        model.EndNode();
        m_app.ClearRecords();
        const std::string strName = std::string(testCase.m_pFault) + ".vpm";
        SaveAndLoad(model, strName);

        const std::string strPath = ModelPath(strName);
        EXPECT_EQ(m_app.CountConsole("<warning>Tree [" + strPath + "] has 1 damaged skin(s)"), 1u)
            << testCase.m_pFault << "\n" << m_app.ConsoleText();
        EXPECT_EQ(m_app.CountConsole("<warning>Tree [" + strPath + "] has geometry for LOD 64;"), 1u);
        // The refused level must not lengthen the list of LODs, so the sound skin's LOD 0 is the
        // only one.
        ASSERT_EQ(Record().m_vLods.size(), 1u) << testCase.m_pFault;
        const auto& mesh = Record().m_vLods[0].m_amapGeometry[SCompilerLod::MESH];
        ASSERT_EQ(mesh.size(), 1u);
        // The three vertices of the sound skin, and none from the damaged one, which goes into the
        // same material.
        EXPECT_EQ(mesh.begin()->second.m_vVertices.size(), 3u) << testCase.m_pFault;
    }
}

// A number no model may hold fails the whole load, named with the file, the
// element and the value; the record stays empty.
TEST_F(SettingsTreeLoadTest, NumbersNoModelMayHoldFailTheLoadNamingTheElementAndTheValue)
{
    struct Case
    {
        // Names the case and, with an extension, its model file as well.
        const char* m_pFault;
        std::function<void(TestSkin&)> m_fnBreak;
        std::string m_strElementAndValue;
        const char* m_pReason;
    };
    const char* const pNotFinite = "not a finite number";
    const char* const pBeyond = "a coordinate beyond the largest a model may hold (1e+09)";
    // 3e38 is still a finite float, below FLT_MAX, so a test for finite numbers would let it pass;
    // the limit of 1e+09 catches it. The cases use different elements, because the message has to
    // name the one at fault.
    const Case cases[] = {
        {"NaN position", [](TestSkin& skin) { skin.m_vPositions[1] = NAN; }, "[nan] in the element [ZoneMeshSkin/Positions]",
         pNotFinite},
        {"infinite position", [](TestSkin& skin) { skin.m_vPositions[5] = -INFINITY; },
         "[-inf] in the element [ZoneMeshSkin/Positions]", pNotFinite},
        {"position of 3e38", [](TestSkin& skin) { skin.m_vPositions[0] = 3.0e38f; },
         "[3e+38] in the element [ZoneMeshSkin/Positions]", pBeyond},
        {"LOD position beyond the limit", [](TestSkin& skin) { skin.m_vLodPositions[2] = 2.0e9f; },
         "[2e+09] in the element [ZoneMeshSkin/LodPositions]", pBeyond},
        {"infinite normal", [](TestSkin& skin) { skin.m_vNormals[0] = INFINITY; },
         "[inf] in the element [ZoneMeshSkin/Normals]", pNotFinite},
        {"infinite anchor", [](TestSkin& skin) { skin.m_vAnchor.y = INFINITY; }, "in the element [ZoneMeshSkin/AnchorY]",
         pNotFinite},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pFault);
        ModelFileBuilder model;
        WriteAssets(model);
        TestSkin skin = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
        testCase.m_fnBreak(skin);
        model.BeginNode("Mesh");
        WriteSkin(model.Xml(), "ZoneMesh", skin);
        model.EndNode();
        m_app.ClearRecords();
        // A name of its own: the tree loads once per change of its file name.
        const std::string strName = std::string(testCase.m_pFault) + ".vpm";
        SaveAndLoad(model, strName);

        const std::vector<std::string> lines = m_app.ConsoleLines();
        ASSERT_EQ(lines.size(), 1u) << m_app.ConsoleText();
        // rfind with position 0 looks at the start of the line only, so a result of 0 means that
        // the line begins with this text.
        EXPECT_EQ(lines[0].rfind("<error>The file [" + ModelPath(strName) + "] holds the number ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(testCase.m_strElementAndValue + ": " + testCase.m_pReason + "; the tree is not compiled.\n"),
                  std::string::npos)
            << lines[0];
        EXPECT_TRUE(Record().m_vLods.empty());
        // The assets stand before the broken skin and were fine, but a failed load leaves nothing
        // of them.
        EXPECT_TRUE(Record().m_vMaterials.empty());
    }

    // Every skin damaged: the reason, not the advice about embedded geometry.
    TestSkin damaged = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    // The one skin of this model has an incomplete triangle. Nothing is left to load, so what was
    // a warning beside sound geometry becomes an error.
    damaged.m_nIndexCount = 5;
    ModelFileBuilder model;
    WriteAssets(model);
    model.BeginNode("Mesh");
    WriteSkin(model.Xml(), "ZoneMesh", damaged);
    model.EndNode();
    m_app.ClearRecords();
    SaveAndLoad(model, "damaged.vpm");
    EXPECT_EQ(m_app.ConsoleLines(),
              std::vector<std::string>{"<error>The file [" + ModelPath("damaged.vpm") +
                                       "] holds no usable geometry: its 1 skin(s) are damaged (their counts or "
                                       "indices do not match their data).\n"});
}

TEST_F(SettingsTreeLoadTest, BoneIdsAtTheEndsOfTheIntegerRangeReadAsBoneIndices)
{
    // IDs count from 1 (0: no bone); the smallest integer has no index below it.
    TestSkin skin = MakeSkin(kBark, 4, ZelVector3(), 0.0f);
    // Index = ID - 1, and IDs below 1 give -1. Subtracting from the smallest integer would
    // overflow, so it has to be caught beforehand; the largest one gives INT32_MAX - 1.
    skin.m_vBoneIds = {INT32_MIN, 0, 1, INT32_MAX};
    ModelFileBuilder model;
    WriteAssets(model);
    model.BeginNode("Mesh");
    WriteSkin(model.Xml(), "MeshForce", skin);
    model.EndNode();
    SaveAndLoad(model, "bones.vpm");

    ASSERT_EQ(Record().m_vLods.size(), 1u) << m_app.ConsoleText();
    const auto& mesh = Record().m_vLods[0].m_amapGeometry[SCompilerLod::MESH];
    ASSERT_EQ(mesh.size(), 1u);
    const auto& vertices = mesh.begin()->second.m_vVertices;
    const int32_t aExpected[] = {-1, -1, 0, INT32_MAX - 1};
    ASSERT_EQ(vertices.size(), 4u);
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(vertices[i].m_nBoneIndex, aExpected[i]) << "vertex " << i;
}

// --- LOD choices ------------------------------------------------------------------------------------

// The main model's tree, with the spine at the given levels.
void WriteModelWithSpineLods(ModelFileBuilder& model, const std::vector<int>& levels)
{
    // No wind and no mesh node, so the given levels alone decide the number of LODs: {0, 2} makes
    // three, because the gap at 1 counts too.
    WriteAssets(model);
    WriteTreeNode(model);
    WriteSpineNode(model, levels, 0.0f);
}

TEST_F(SettingsTreeLoadTest, AReloadKeepsTheChoicesAndZeroesEffectsTheMaterialCannotShow)
{
    ModelFileBuilder model;
    WriteModelWithSpineLods(model, {0, 2});
    SaveAndLoad(model);
    ASSERT_EQ(Record().m_vLods.size(), 3u);

    // Everything switched on, wind LODs 2, 1, 0.
    SCompilerTreeRecord& record = m_tree.GetRecord();
    for (SCompilerMaterial& material : record.m_vMaterials)
    {
        for (size_t nLod = 0; nLod < 3; ++nLod)
        {
            material.m_vEffectLods[nLod] = SEffectLod::Default();
            // The values 5, 6 and 7 and the wind LODs 2, 1 and 0 differ per LOD, so choices that
            // end up at another LOD are noticed.
            material.m_vEffectLods[nLod].m_anEffects[SEffectLod::LOD] = static_cast<int32_t>(nLod) + 5;
            material.m_vEffectLods[nLod].m_nWindLod = 2 - static_cast<int32_t>(nLod);
        }
    }
    m_tree.Reload();
    // The choices move out of the record before it is emptied, one entry per LOD.
    EXPECT_EQ(m_tree.GetPendingEffectLods().size(), 3u);
    EXPECT_TRUE(Record().m_vLods.empty());
    m_tree.BringUpToDate();

    ASSERT_EQ(Record().m_vLods.size(), 3u);
    // The load has taken the choices over. Left in place they would be applied to some later
    // model.
    EXPECT_TRUE(m_tree.GetPendingWindLods().empty());
    EXPECT_TRUE(m_tree.GetPendingEffectLods().empty());
    // The number of LODs is the same as before, so there is nothing to warn about.
    EXPECT_TRUE(m_host.m_vLodWarnings.empty());
    for (const SCompilerMaterial& material : Record().m_vMaterials)
    {
        for (size_t nLod = 0; nLod < 3; ++nLod)
        {
            const SEffectLod& effectLod = material.m_vEffectLods[nLod];
            EXPECT_EQ(effectLod.m_nWindLod, 2 - static_cast<int32_t>(nLod));
            EXPECT_EQ(effectLod.m_anEffects[SEffectLod::LOD], static_cast<int32_t>(nLod) + 5);
        }
    }
    // Bark: no specular in its colour set, no detail file, blends seams.
    const SEffectLod& bark = Record().m_vMaterials[0].m_vEffectLods[0];
    // Switched on before the reload, but bark's colour set has a black specular and cannot show
    // it. Transmission is in use there and stays on.
    EXPECT_EQ(bark.m_anEffects[SEffectLod::SPECULAR], 0);
    EXPECT_EQ(bark.m_anEffects[SEffectLod::TRANSMISSION], 1);
    EXPECT_EQ(bark.m_anEffects[SEffectLod::DETAIL], 0);
    EXPECT_EQ(bark.m_anEffects[SEffectLod::BRANCH_SEAM_SMOOTHING], 1);
    // Moss: colour set 3 without transmission; no seam blending.
    const SEffectLod& moss = Record().m_vMaterials[2].m_vEffectLods[1];
    EXPECT_EQ(moss.m_anEffects[SEffectLod::TRANSMISSION], 0);
    // Moss has the opposite colour set, with specular but without transmission, so a rule applied
    // to the wrong set would fail in one of the two.
    EXPECT_EQ(moss.m_anEffects[SEffectLod::SPECULAR], 1);
    EXPECT_EQ(moss.m_anEffects[SEffectLod::BRANCH_SEAM_SMOOTHING], 0);
    // Leaf has its detail layer.
    EXPECT_EQ(Record().m_vMaterials[1].m_vEffectLods[0].m_anEffects[SEffectLod::DETAIL], 1);
    // The old textures were unloaded.
    EXPECT_FALSE(m_host.m_vInvalidatedTextures.empty());
}

TEST_F(SettingsTreeLoadTest, ReloadingWithAnotherLodCountWarnsOnceAndKeepsTheDefaults)
{
    for (bool bBatch : {false, true})
    {
        // Two names, so the first load of the second round is a change of name and runs.
        const std::string strName = bBatch ? "batch.vpm" : "window.vpm";
        ModelFileBuilder threeLods;
        WriteModelWithSpineLods(threeLods, {0, 2});
        SaveAndLoad(threeLods, strName);
        for (SCompilerMaterial& material : m_tree.GetRecord().m_vMaterials)
        {
            for (SEffectLod& effectLod : material.m_vEffectLods)
            {
                // Both values differ from the defaults, so a choice carried over by mistake would
                // show in the comparison at the end.
                effectLod.m_anEffects[SEffectLod::LIGHTING] = 0;
                effectLod.m_nWindLod = 1;
            }
        }
        m_host.m_vLodWarnings.clear();
        // Batch mode covers just the reload. It is switched back before the checks, since an
        // ASSERT below may leave the test early.
        m_app.m_bBatchMode = bBatch;

        ModelFileBuilder twoLods;
        // Two LODs instead of three under the same name. The old choices no longer fit any LOD for
        // certain, so they are dropped as a whole.
        WriteModelWithSpineLods(twoLods, {0, 1});
        ASSERT_TRUE(twoLods.Save(ModelPath(strName), true));
        m_tree.Reload();
        m_tree.BringUpToDate();
        m_app.m_bBatchMode = false;

        ASSERT_EQ(Record().m_vLods.size(), 2u);
        // With a window the host is told the tree's name once; in batch mode nobody could answer,
        // so it is not asked.
        EXPECT_EQ(m_host.m_vLodWarnings, bBatch ? std::vector<std::string>{} : std::vector<std::string>{"Tree"});
        for (const SCompilerMaterial& material : Record().m_vMaterials)
        {
            ASSERT_EQ(material.m_vEffectLods.size(), 2u);
            for (const SEffectLod& effectLod : material.m_vEffectLods)
                EXPECT_EQ(effectLod, SEffectLod::Default());
        }
        EXPECT_TRUE(m_tree.GetPendingWindLods().empty());
        EXPECT_TRUE(m_tree.GetPendingEffectLods().empty());
    }
}

TEST_F(SettingsTreeLoadTest, WithoutColorSetsTheDefaultSetDecidesWhichEffectsStay)
{
    ModelFileBuilder model;
    model.BeginBlock("Assets");
    // The material names colour set 1, but the file has none. It does have a detail layer and
    // leaves the seam blending off.
    WriteMaterial(model, kBark, "Bark", 1, {}, {{"Diffuse", "bark.tga", true}, {"Detail", "detail.tga", true}});
    model.EndBlock();
    WriteSpineNode(model, {0}, 0.0f);
    SaveAndLoad(model);
    ASSERT_TRUE(Record().m_vColorSets.empty());
    ASSERT_EQ(Record().m_vMaterials.size(), 1u);

    // The reload takes over the choices of the first load, and with them comes the step that
    // zeroes effects a material cannot show.
    m_tree.Reload();
    m_tree.BringUpToDate();
    // The default set uses specular and transmission.
    const SEffectLod& effectLod = Record().m_vMaterials[0].m_vEffectLods.at(0);
    EXPECT_EQ(effectLod.m_anEffects[SEffectLod::SPECULAR], 1);
    EXPECT_EQ(effectLod.m_anEffects[SEffectLod::TRANSMISSION], 1);
    EXPECT_EQ(effectLod.m_anEffects[SEffectLod::DETAIL], 1);
    EXPECT_EQ(effectLod.m_anEffects[SEffectLod::BRANCH_SEAM_SMOOTHING], 0);
}

// --- wind ------------------------------------------------------------------------------------------

TEST_F(SettingsTreeLoadTest, WindCurvesOptionsAndScalarsFollowTheElement)
{
    ModelFileBuilder model;
    WriteModelWithSpineLods(model, {0});
    ZelMasterXMLInterface& xml = model.Xml();
    // The wind block stands after the geometry here and before it in the main model; the reader
    // finds it in both places.
    model.BeginBlock("Wind");
    xml.AddChild("EffectOptions");
    xml.WriteAttributeBool("GlobalWind", true);
    xml.ToParent();
    xml.AddChild("Settings");
    xml.WriteAttributeFloat("StrengthResponse", 4.0f);
    xml.ToParent();
    xml.AddChild("Global");
    // Twelve numbers for a curve of ten. The last two have to be ignored and must not run into the
    // field behind the curve.
    xml.WriteString("Distance", "1 2 3 4 5 6 7 8 9 10 11 12");
    xml.ToParent();
    xml.AddChild("Branch");
    xml.WriteAttributeFloat("WindAnchorZ", 2.0f);
    xml.AddChild("Level1");
    // Three numbers between blanks, one with an exponent and one without a leading zero. They read
    // as -1.5, 25 and 0.5, and the other seven entries become 0.
    xml.WriteString("Whip", "  -1.5 2.5E+1 .5 ");
    xml.ToParent();
    xml.ToParent();
    model.EndBlock();
    SaveAndLoad(model);

    const SCompilerWind& wind = Record().m_sWind;
    for (int i = 0; i < SCompilerWind::kEffectOptionCount; ++i)
        EXPECT_EQ(wind.m_abOptions[i], i == 0) << i;
    EXPECT_EQ(wind.m_fStrengthResponse, 4.0f);
    EXPECT_EQ(wind.m_fAnchorOffset, 0.0f) << "a missing scalar keeps its default";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(wind.m_afGlobalDistance[i], static_cast<float>(i + 1));
    // The entries not listed are 0 by the rules of the language, which is what the short curve has
    // to give.
    const float afWhip[10] = {-1.5f, 25.0f, 0.5f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(wind.m_asBranchLevels[1].m_afWhip[i], afWhip[i]) << i;
    EXPECT_EQ(wind.m_afBranchWindAnchor[2], 2.0f);
    // This wind element has no "Modeler" part, so strength and direction keep their defaults.
    EXPECT_EQ(wind.m_fModelerStrength, 0.3f);
    EXPECT_EQ(wind.m_afModelerDirection[0], 1.0f);
}

TEST_F(SettingsTreeLoadTest, AModelWithoutWindHasTheDefaultWind)
{
    ModelFileBuilder model;
    WriteModelWithSpineLods(model, {0});
    SaveAndLoad(model);
    const SCompilerWind defaults;
    // A comparison of the raw bytes covers the whole structure, so a field added later is included
    // without a change here.
    EXPECT_EQ(std::memcmp(&Record().m_sWind, &defaults, sizeof(defaults)), 0);
    EXPECT_EQ(Record().m_sWind.m_fModelerStrength, 0.3f);
}

TEST_F(SettingsTreeLoadTest, AlikeLeafGroupsLeaveBothGroupTwoMapsEmpty)
{
    ModelFileBuilder model;
    WriteMainModel(model, true);
    SaveAndLoad(model);
    // A precondition of the rest: the maps of group 2 are emptied because the settings of the two
    // groups match.
    ASSERT_TRUE(WindParamsPairsEqual(Record().m_sWind));
    for (const SCompilerLod& lod : Record().m_vLods)
    {
        EXPECT_TRUE(lod.m_amapGeometry[SCompilerLod::LEAF_GROUP2].empty());
        EXPECT_TRUE(lod.m_amapGeometry[SCompilerLod::FACING_LEAF_GROUP2].empty());
    }
    // The cards moved to group 1, beside the facing frond leaves at LOD 2.
    const SCompilerGeometry& facing = Record().m_vLods[2].m_amapGeometry[SCompilerLod::FACING_LEAF].at(1);
    // Three vertices from the frond leaf and four from the card, in the block of material index 1,
    // the leaf. The card's last index is 3 and gets the three vertices before it added, which
    // gives 6.
    EXPECT_EQ(facing.m_vVertices.size(), 3u + 4u);
    EXPECT_EQ(facing.m_vIndices.size(), 3u + 6u);
    EXPECT_EQ(facing.m_vIndices.back(), 3u + 3u) << "appended indices point at the appended vertices";
}

// --- nodes -----------------------------------------------------------------------------------------

TEST_F(SettingsTreeLoadTest, AMeshNodeIsCopiedIntoTheLodsThatExistWhenItIsRead)
{
    ModelFileBuilder model;
    WriteAssets(model);
    // Three LODs exist when the mesh node is read, so it goes into these three. The spine after it
    // adds LOD 3, which stays without the mesh.
    WriteSpineNode(model, {0, 1, 2}, 0.0f);
    WriteMeshNode(model, "ZoneMesh", 1.0f);
    WriteSpineNode(model, {3}, 0.0f);
    SaveAndLoad(model);

    ASSERT_EQ(Record().m_vLods.size(), 4u);
    for (size_t nLod = 0; nLod < 4; ++nLod)
    {
        const auto& mesh = Record().m_vLods[nLod].m_amapGeometry[SCompilerLod::MESH];
        EXPECT_EQ(mesh.size(), nLod < 3 ? 1u : 0u) << nLod;
        // Mesh vertices take their position as their LOD position.
        for (const auto& entry : mesh)
            for (const SCompilerVertex& vertex : entry.second.m_vVertices)
                EXPECT_EQ(std::memcmp(&vertex.m_vLodPosition, &vertex.m_vPosition, sizeof(ZelVector3)), 0);
    }
}

TEST_F(SettingsTreeLoadTest, OneAndEightThreadsLoadTheSameRecord)
{
    // Skins large enough for a thread team.
    ModelFileBuilder model;
    WriteAssets(model);
    model.BeginNode("Spine");
    for (int nLevel = 0; nLevel < 2; ++nLevel)
    {
        model.BeginLod(nLevel);
        model.Xml().AddChild("Part");
        WriteSkin(model.Xml(), "Branch",
                  MakeSkin(kBark, 20000 - 3000 * nLevel, ZelVector3(1.0f, 2.0f, 3.0f), 0.5f, true, true));
        model.Xml().ToParent();
        model.EndLod();
    }
    model.EndNode();
    ASSERT_TRUE(model.Save(ModelPath("big.vpm"), false));

    // The thread count holds for the whole process. It is put back right after the loop, which has
    // no ASSERT that could leave the test before that.
    const int nThreads = omp_get_max_threads();
    // Both trees have to live until the comparison, and pointers let the list grow without moving
    // a tree.
    std::vector<std::unique_ptr<LoadTestTree>> trees;
    for (int n : {1, 8})
    {
        omp_set_num_threads(n);
        trees.push_back(std::make_unique<LoadTestTree>());
        trees.back()->Load(ModelPath("big.vpm"));
    }
    omp_set_num_threads(nThreads);

    // Byte for byte: the geometry directly (a text dump of it would be slow),
    // everything else through the dump.
    const SCompilerTreeRecord& one = trees[0]->GetRecord();
    const SCompilerTreeRecord& eight = trees[1]->GetRecord();
    ASSERT_EQ(one.m_vLods.size(), 2u);
    ASSERT_EQ(eight.m_vLods.size(), 2u);
    for (size_t nLod = 0; nLod < 2; ++nLod)
    {
        for (int nMap = 0; nMap < SCompilerLod::GEOMETRY_MAP_COUNT; ++nMap)
        {
            const CompilerGeometryMap& a = one.m_vLods[nLod].m_amapGeometry[nMap];
            const CompilerGeometryMap& b = eight.m_vLods[nLod].m_amapGeometry[nMap];
            ASSERT_EQ(a.size(), b.size());
            // The maps were just checked to have the same size, so one end condition serves both
            // iterators.
            for (auto itA = a.begin(), itB = b.begin(); itA != a.end(); ++itA, ++itB)
            {
                EXPECT_EQ(itA->first, itB->first);
                EXPECT_EQ(itA->second.m_vIndices, itB->second.m_vIndices);
                ASSERT_EQ(itA->second.m_vVertices.size(), itB->second.m_vVertices.size());
                EXPECT_EQ(std::memcmp(itA->second.m_vVertices.data(), itB->second.m_vVertices.data(),
                                      itA->second.m_vVertices.size() * sizeof(SCompilerVertex)),
                          0);
            }
        }
    }
    // Emptied after the comparison above, so that the dump holds the rest of the record. "one" and
    // "eight" refer to these same records and see the change.
    for (const auto& pTree : trees)
    {
        for (SCompilerLod& lod : pTree->GetRecord().m_vLods)
        {
            for (CompilerGeometryMap& map : lod.m_amapGeometry)
                map.clear();
        }
    }
    EXPECT_EQ(DumpTreeRecord(one, ModelFolder()), DumpTreeRecord(eight, ModelFolder()));
}

TEST_F(SettingsTreeLoadTest, ACommaLocaleLoadsTheSameRecord)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    SaveAndLoad(model);
    // Loaded and dumped under the usual locale, as the text to compare with.
    const std::string strDump = Dump();

    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // A new tree, because m_tree has this file name already and would not load it again.
    LoadTestTree tree;
    tree.Load(ModelPath("tree.vpm"));
    // Restored before the dump is written, so a difference can come only from the loading and not
    // from how the dump formats its numbers.
    locale.Restore();
    EXPECT_EQ(DumpTreeRecord(tree.GetRecord(), ModelFolder()), strDump);
}

// --- compaction ------------------------------------------------------------------------------------

TEST_F(SettingsTreeLoadTest, CompactionRunsOncePerLoad)
{
    ModelFileBuilder model;
    WriteMainModel(model);
    SaveAndLoad(model);
    // An unused vertex in the spine's branch block.
    SCompilerGeometry& branch = m_tree.GetRecord().m_vLods[0].m_amapGeometry[SCompilerLod::BRANCH].at(0);
    // Inserting at the front moves each vertex up by one, so the indices are raised to match.
    // Nothing then uses vertex 0, and removing it means renumbering all the others.
    branch.m_vVertices.insert(branch.m_vVertices.begin(), SCompilerVertex());
    for (uint32_t& k : branch.m_vIndices)
        ++k;
    // Counted with the inserted vertex, so two fewer than this means one fewer than the file had.
    const size_t nVertices = branch.m_vVertices.size();

    // "branch" refers to the block inside the record and is read again afterwards, so compaction
    // has to work on the blocks in place.
    m_tree.CompactGeometries();
    EXPECT_TRUE(Record().m_bCompacted);
    // Gone: the inserted vertex and the one that only the blended set uses.
    EXPECT_EQ(branch.m_vVertices.size(), nVertices - 2);
    const std::string strOnce = Dump();
    m_tree.CompactGeometries();
    EXPECT_EQ(Dump(), strOnce) << "a second write compacts nothing";

    m_tree.Reload();
    m_tree.BringUpToDate();
    // The reload brings back vertices that are not compacted, so the mark has to go too, or the
    // next write would skip them.
    EXPECT_FALSE(Record().m_bCompacted);
}

} // namespace
