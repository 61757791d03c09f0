// The content of the atlas summary, computed without widgets.

#include "XmlTestHelpers.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "dialogs/SAtlasSummary.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Looks a row up by its label and returns the value of the first match. A missing label is
// recorded as a non-fatal failure, so the calling test runs on with an empty string. The failure
// is what tells a missing row from one whose value really is empty, such as "Vertices" of a tree
// without LODs.
std::string Value(const SSummaryGroup& group, const std::string& strLabel)
{
    for (const SSummaryGroup::SRow& row : group.m_vRows)
    {
        if (row.m_strLabel == strLabel)
            return row.m_strValue;
    }
    ADD_FAILURE() << "no row " << strLabel << " in " << group.m_strTitle;
    return std::string();
}

// Every row of the group as "label=value", separators as "|".
std::vector<std::string> Rows(const SSummaryGroup& group)
{
    // Flattening the rows lets a test check labels, values, order and separators in one
    // comparison, which Value cannot do when a label such as "Source" occurs more than once.
    std::vector<std::string> vRows;
    for (const SSummaryGroup::SRow& row : group.m_vRows)
        vRows.push_back(row.m_bSeparator ? "|" : row.m_strLabel + "=" + row.m_strValue);
    return vRows;
}

// Makes geometry of which just the sizes matter: the vertices are default-built and all indices
// are 0. The index count need not be a multiple of three.
SCompilerGeometry Geometry(size_t nVertices, size_t nIndices)
{
    SCompilerGeometry geometry;
    geometry.m_vVertices.resize(nVertices);
    geometry.m_vIndices.assign(nIndices, 0);
    return geometry;
}

// Holds one document and one atlas that each test fills before calling Build. Google Test makes a
// new fixture for each test, so neither trees nor the output folder carry over.
class AtlasSummaryTest : public ::testing::Test
{
protected:
    // The atlas name appears in the expected paths both as a folder and as the stem of the texture
    // files, as in /out/Grove/Grove.tga.
    AtlasSummaryTest() { m_atlas.SetName("Grove"); }

    void SetOutput(const std::string& strFolder)
    {
        m_document.GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(strFolder);
    }

    // A tree of the atlas whose model did not load (no file), named so.
    CSettingsTree& AddTree(const char* pName)
    {
        CSettingsTree* pTree = new CSettingsTree();
        pTree->SetName(pName);
        // The tree is named before it joins the atlas, and its properties are updated last. The
        // reference returned is to this same object, so changes a test makes to its record
        // afterwards show up in the next Build.
        m_atlas.AppendTree(pTree);
        pTree->UpdateProperties();
        return *pTree;
    }

    static SCompilerMaterial Material(const char* pName, uint32_t uiFlags)
    {
        SCompilerMaterial material;
        material.m_strName = pName;
        material.m_uiFlags = uiFlags;
        return material;
    }

    // The summary is computed from the current state at each call. One built earlier does not
    // follow later changes, so a test must call this again after changing the atlas or the
    // document.
    SAtlasSummary Build() { return SAtlasSummary::Build(m_atlas, m_document); }

    CSettingsDocument m_document;
    CSettingsAtlas m_atlas;
};

TEST_F(AtlasSummaryTest, DestinationsStartWithTheOutputFolderAndTheAtlasName)
{
    struct SCase
    {
        const char* m_pOutput;
        const char* m_pDestination;
    };
    // The folder is joined as plain text: output, "/", atlas name, "/", tree name. An empty folder
    // shows a placeholder instead of yielding "/Grove/Oak.vrt", which would read as a path from
    // the root.
    const SCase cases[] = {
        {"", "<not set>/Grove/Oak.vrt"},
        {"/out", "/out/Grove/Oak.vrt"},
        {"/out/", "/out//Grove/Oak.vrt"}, // the separator is doubled, as the compile does
    };
    AddTree("Oak");
    // The same tree serves all the cases; just the output folder changes between builds.
    for (const SCase& test : cases)
    {
        SetOutput(test.m_pOutput);
        const SAtlasSummary summary = Build();
        ASSERT_EQ(summary.m_vTrees.size(), 1u);
        EXPECT_EQ(Value(summary.m_vTrees[0], "Destination"), test.m_pDestination) << test.m_pOutput;
    }
    SetOutput("/out");
    const SAtlasSummary summary = Build();
    EXPECT_EQ(Value(summary.m_outputs, "Diffuse"), "/out/Grove/Grove.tga");
    EXPECT_EQ(Value(summary.m_outputs, "Normal"), "/out/Grove/Grove_Normal.tga");
}

TEST_F(AtlasSummaryTest, TreeRowsCountPerLodWithoutTheBlendedBranchCopy)
{
    SetOutput("/out");
    CSettingsTree& tree = AddTree("Oak");
    SCompilerTreeRecord& record = tree.GetRecord();
    // "spare" lacks the used flag, so the expected material count is 2 although the record holds
    // 3.
    record.m_vMaterials = {Material("bark", SCompilerMaterial::kFlagUsed), Material("spare", 0),
                           Material("leaf", SCompilerMaterial::kFlagUsed)};
    record.m_vCollisionObjects.resize(2);
    record.m_vLods.resize(3);
    for (size_t k = 0; k < 3; ++k)
    {
        SCompilerLod& lod = record.m_vLods[k];
        // The scale runs 3, 2, 1, which gives each LOD its own figures and so also checks their
        // order in the comma-separated rows.
        const size_t nScale = 3 - k;
        lod.m_amapGeometry[SCompilerLod::BRANCH][0] = Geometry(10 * nScale, 12 * nScale);
        // This has the same size as the BRANCH geometry. If it were counted too, LOD 0 would show
        // 65 vertices instead of 35.
        lod.m_amapGeometry[SCompilerLod::BRANCH_BLENDED][0] = Geometry(10 * nScale, 12 * nScale);
        // 7 indices: two whole triangles.
        lod.m_amapGeometry[SCompilerLod::LEAF][2] = Geometry(4, 7);
        lod.m_amapGeometry[SCompilerLod::MESH][2] = Geometry(1, 3);
        lod.m_vBones.resize(k + 1);
    }

    const SAtlasSummary summary = Build();
    ASSERT_EQ(summary.m_vTrees.size(), 1u);
    const SSummaryGroup& group = summary.m_vTrees[0];
    EXPECT_EQ(group.m_strTitle, "Oak");
    EXPECT_EQ(Value(group, "Materials"), "2");
    EXPECT_EQ(Value(group, "Lods"), "3");
    // LOD 0 has 30 branch, 4 leaf and 1 mesh vertices, 35 in all. The branch part shrinks by 10
    // per LOD while the other 5 stay, giving 25 and 15.
    EXPECT_EQ(Value(group, "Vertices"), "35, 25, 15");
    // LOD 0 has 36 branch indices for 12 triangles, 7 leaf indices for 2 and 3 mesh indices for 1,
    // so 15. The next LODs have 8 + 3 and 4 + 3.
    EXPECT_EQ(Value(group, "Triangles"), "15, 11, 7");
    EXPECT_EQ(Value(group, "Bones"), "1, 2, 3");
    EXPECT_EQ(Value(group, "Collision objects"), "2");
}

TEST_F(AtlasSummaryTest, ATreeThatFailedToLoadIsListedWithoutLodFigures)
{
    CSettingsTree& tree = AddTree("Broken");
    // The file name is set after AddTree has already updated the properties, hence the second
    // update before building.
    tree.GetPropertyByNumber(CSettingsTree::FILENAME)->SetString("*/nowhere/broken.vpm");
    tree.UpdateProperties();

    const SAtlasSummary summary = Build();
    ASSERT_EQ(summary.m_vTrees.size(), 1u);
    // The source is compared with the property as read back after the update, not with the text
    // set above. Plain counts show 0 without LODs, but the per-LOD rows stay empty because they
    // have no entries to join.
    EXPECT_EQ(Rows(summary.m_vTrees[0]),
              (std::vector<std::string>{"Source=" + tree.GetPropertyByNumber(CSettingsTree::FILENAME)->GetString(),
                                        "Destination=<not set>/Grove/Broken.vrt", "Materials=0", "Lods=0",
                                        "Vertices=", "Triangles=", "Bones=", "Collision objects=0"}));
    // A tree keeps its group here even when nothing is copied, so the group exists with no rows.
    ASSERT_EQ(summary.m_vCopied.size(), 1u);
    EXPECT_TRUE(summary.m_vCopied[0].m_vRows.empty());
}

TEST_F(AtlasSummaryTest, TextureSetsListTheirNamesLeavingOutEmptyAndDisabledOnes)
{
    ZelMasterXMLInterface xml;
    // The first set has a disabled normal map and the second has no specular entry, which covers
    // both ways a name can be left out.
    ASSERT_TRUE(LoadXmlText(xml, R"(<Atlas Name="Grove"><Atlas_Textures>
        <Atlas_Texture>
        <Property Name="Texture Maps:Diffuse" Value="/t/bark.png" />
        <Property Name="Texture Maps:Normal" Value="&lt;DISABLED&gt;" />
        <Property Name="Texture Maps:Specular/Transmission" Value="/t/bark_s.png" />
        </Atlas_Texture>
        <Atlas_Texture>
        <Property Name="Texture Maps:Diffuse" Value="/t/leaf.png" />
        <Property Name="Texture Maps:Normal" Value="/t/leaf_n.png" />
        </Atlas_Texture></Atlas_Textures></Atlas>)"));
    m_atlas.ReadXml(xml);
    ASSERT_EQ(m_atlas.GetTextureMap().size(), 2u);

    const SAtlasSummary summary = Build();
    // Each list closes up over the names left out, so an index in it is not a texture set number:
    // entry 0 of the normal list comes from the second set.
    EXPECT_EQ(summary.m_avInputs[SAtlasSummary::INPUT_DIFFUSE],
              (std::vector<std::string>{"/t/bark.png", "/t/leaf.png"}));
    EXPECT_EQ(summary.m_avInputs[SAtlasSummary::INPUT_NORMAL], (std::vector<std::string>{"/t/leaf_n.png"}));
    EXPECT_EQ(summary.m_avInputs[SAtlasSummary::INPUT_SPECULAR], (std::vector<std::string>{"/t/bark_s.png"}));
    EXPECT_TRUE(summary.m_vTrees.empty());
    EXPECT_TRUE(summary.m_vCopied.empty());
}

TEST_F(AtlasSummaryTest, CopiedTexturesAreTheCopiedMaterialsLayersAndEveryDetailLayer)
{
    SetOutput("/out");
    CSettingsTree& tree = AddTree("Oak");
    tree.GetRecord().m_vLods.resize(1);
    // This material is flagged for the atlas rather than for copying, so its diffuse layer must
    // not be listed, while its detail layer still must.
    SCompilerMaterial packed = Material("packed", SCompilerMaterial::kFlagUsed | SCompilerMaterial::kFlagAtlas);
    packed.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = "/t/packed.png";
    packed.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL] = "/t/moss.v2.png";
    SCompilerMaterial copied = Material("copied", SCompilerMaterial::kFlagUsed | SCompilerMaterial::kFlagCopy);
    // The three sources exercise the naming of the destination: a Windows path loses its folder,
    // "bark_n" gains the extension it lacks, and "moss.v2.png" has just its last extension
    // replaced, giving moss.v2.tga.
    copied.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = "C:\\t\\bark.tga";
    copied.m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL] = "bark_n";
    // The copy flag alone is not enough: without the used flag the texture is left out.
    SCompilerMaterial unused = Material("unused", SCompilerMaterial::kFlagCopy);
    unused.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = "/t/unused.png";
    tree.GetRecord().m_vMaterials = {packed, copied, unused};

    const SAtlasSummary summary = Build();
    ASSERT_EQ(summary.m_vCopied.size(), 1u);
    EXPECT_EQ(summary.m_vCopied[0].m_strTitle, "Oak");
    // The detail layer comes after the copied layers although its material is first in the record.
    // Separators stand between the pairs, with none after the last.
    EXPECT_EQ(Rows(summary.m_vCopied[0]),
              (std::vector<std::string>{"Source=C:\\t\\bark.tga", "Destination=/out/Grove/bark.tga", "|",
                                        "Source=bark_n", "Destination=/out/Grove/bark_n.tga", "|",
                                        "Source=/t/moss.v2.png", "Destination=/out/Grove/moss.v2.tga"}));
}

} // namespace
