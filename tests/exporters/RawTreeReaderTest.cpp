/*
 * Tests what SRawTree::LoadRawTreeXml makes of a raw tree document: which values reach the record,
 * which defaults stay where the text is silent, and which documents are refused with which
 * message. Most tests build a document body as text, pass it through LoadBody or Load of the base
 * class, then read m_tree and m_strConsole, which hold the last such load only. Tables of cases
 * reuse the same m_tree, so a refused document has to leave the record as new, which
 * ExpectDefaults checks. Inline geometry comes from the fixture's MakeRawGeometry and RawLodXml,
 * so that expected and written values share one source.
 */
#include "RawTreeLoadTest.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using VerdaxionExporter::SGeometry;

// A material list so that geometry has something to refer to.
const std::string kMaterials = RawMaterialsXml({5});

using RawTreeReaderTest = RawTreeLoadTest;

// Samples fields from each part of the record instead of comparing all of them. A test that relies
// on it after a failed load should first load something that changes some of these fields;
// otherwise a record that was never cleared would pass too.
void ExpectDefaults(const SRawTree& tree)
{
    EXPECT_FALSE(tree.m_bLoaded);
    EXPECT_FALSE(tree.m_bUsedAsGrass);
    // The empty box is inside out, minimum at FLT_MAX and maximum at -FLT_MAX, so a component that
    // a document leaves out can be told from a real 0.
    EXPECT_EQ(tree.m_afBoundsMin[0], FLT_MAX);
    EXPECT_EQ(tree.m_afBoundsMax[2], -FLT_MAX);
    EXPECT_TRUE(tree.m_vMaterials.empty());
    EXPECT_FALSE(tree.m_bLodEnabled);
    EXPECT_EQ(tree.m_fNear, 0.0f);
    EXPECT_EQ(tree.m_fFar, 100.0f);
    // A new record holds 100 and 200, while a successful load sets the pair to Far + 100 and Far +
    // 200. After a load with Far 50 these would be 150 and 250, so the two lines also show that
    // the record was reset.
    EXPECT_EQ(tree.m_fBillboardStart, 100.0f);
    EXPECT_EQ(tree.m_fBillboardEnd, 200.0f);
    EXPECT_TRUE(tree.m_aLods.empty());
    EXPECT_TRUE(tree.m_sBillboards.m_vVertical.empty());
    EXPECT_EQ(tree.m_sBillboards.m_nMaterialID, -1);
    EXPECT_EQ(tree.m_sWind.m_fModelerStrength, 0.3f);
    EXPECT_TRUE(tree.m_vCollisionObjects.empty());
    EXPECT_TRUE(tree.m_astrUserData[0].empty());
}

// These failures are silent: a file that is not a raw tree prints nothing, unlike a raw tree with
// damaged content, which prints an <error> line.
TEST_F(RawTreeReaderTest, UnreadableOrForeignFilesFailAndLeaveTheDefaults)
{
    // Changes bounds, levels, distances, materials and user data, so that leftovers in any of
    // these parts show up in ExpectDefaults. The refused documents carry the same body, which also
    // catches a reader that fills the record before it rejects the root.
    const std::string strTreeBody = "<Bounds><Min X=\"1\" Y=\"2\" Z=\"3\"/></Bounds><Lods Count=\"2\" Far=\"50\"/>" +
                                    kMaterials + "<UserData Data0=\"a\"/>";
    struct Case
    {
        const char* m_strName;
        std::string m_strXml;
    };
    // The first root differs from "VerdaxionRaw" in letter case alone, and the third document
    // lacks just its closing tag.
    const Case aCases[] = {
        {"root differs in letter case", "<verdaxionraw UsedAsGrass=\"true\">" + strTreeBody + "</verdaxionraw>"},
        {"another root", "<Tree>" + strTreeBody + "</Tree>"},
        {"not well-formed", "<VerdaxionRaw UsedAsGrass=\"true\">" + strTreeBody},
        {"empty file", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        // A good load first, so that a failed one must also clear the record.
        ASSERT_TRUE(Load(RawTreeXml(strTreeBody, "UsedAsGrass=\"true\"")));
        // Proves that the good load really changed the record; without it the check for defaults
        // below would mean little.
        ASSERT_TRUE(m_tree.m_bUsedAsGrass);
        EXPECT_FALSE(Load(c.m_strXml));
        ExpectDefaults(m_tree);
        EXPECT_EQ(m_strConsole, "");
    }

    // Calls the loader directly, because Load would first write the file that has to be missing
    // here. The console is therefore not captured for this call.
    EXPECT_FALSE(m_tree.LoadRawTreeXml(m_folder.Path("missing.xml")));
    ExpectDefaults(m_tree);
}

TEST_F(RawTreeReaderTest, RootValuesAndEmptyTree)
{
    // Max has no Y, and "4e1" is 40 in exponent form. The user data slots come out of order and
    // slot 2 is given as an empty text, so each value must go by the number in its attribute's
    // name and not by its position.
    ASSERT_TRUE(LoadBody("<Bounds><Min X=\"-1.5\" Y=\"-2\" Z=\"0\"/><Max X=\"1\" Z=\"4e1\"/></Bounds>"
                         "<UserData Data0=\"zero\" Data4=\"four\" Data2=\"\"/>"));
    EXPECT_TRUE(m_tree.m_bLoaded);
    // Copying the three floats into a vector lets one check compare them all and print them all
    // when it fails.
    EXPECT_EQ(std::vector<float>(m_tree.m_afBoundsMin, m_tree.m_afBoundsMin + 3), (std::vector<float>{-1.5f, -2, 0}));
    EXPECT_EQ(std::vector<float>(m_tree.m_afBoundsMax, m_tree.m_afBoundsMax + 3),
              (std::vector<float>{1, -FLT_MAX, 40}));
    EXPECT_EQ(m_tree.m_astrUserData[0], "zero");
    EXPECT_EQ(m_tree.m_astrUserData[2], "");
    EXPECT_EQ(m_tree.m_astrUserData[4], "four");
    EXPECT_TRUE(m_tree.m_aLods.empty());
    EXPECT_TRUE(m_tree.m_vMaterials.empty());
    // Without "Billboards" the distances still follow Far.
    EXPECT_EQ(m_tree.m_fBillboardStart, 200.0f);
    // The document has no "Lods" either, so Far is its default 100, which gives 100 + 100 = 200
    // for the start and 100 + 200 = 300 for the end.
    EXPECT_EQ(m_tree.m_fBillboardEnd, 300.0f);
    EXPECT_EQ(m_strConsole, "");
}

// Only the word "true" counts, in any letter case. Other texts that might pass for a yes, such as
// "1", read as false without failing the load.
TEST_F(RawTreeReaderTest, UsedAsGrassIsTrueOnlyForTrueInAnyCase)
{
    // The last case has no attribute at all, unlike the one before it, whose attribute is empty.
    const std::pair<const char*, bool> aCases[] = {{"UsedAsGrass=\"TRUE\"", true}, {"UsedAsGrass=\"True\"", true},
                                                   {"UsedAsGrass=\"true\"", true}, {"UsedAsGrass=\"yes\"", false},
                                                   {"UsedAsGrass=\"1\"", false},   {"UsedAsGrass=\"\"", false},
                                                   {"", false}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(Load(RawTreeXml("", c.first)));
        EXPECT_EQ(m_tree.m_bUsedAsGrass, c.second);
    }
}

// The number of levels is the larger of Count and the highest Level + 1: Count 2 with a Level of 3
// gives four levels, of which 0 to 2 stay empty.
TEST_F(RawTreeReaderTest, LevelsFollowCountAndLevel)
{
    struct Case
    {
        const char* m_strName;
        std::string m_strLods;
        size_t m_nLevels;
        // Compared up to its own length, so an empty list checks the number of levels alone.
        std::vector<size_t> m_vBranchesPerLevel;
    };
    const std::string strBranch = RawGeometryXml(MakeRawGeometry(RAW_GEOMETRY_BRANCH, 5, 3));
    const std::string strGeometries = "<Geometries>" + strBranch + "</Geometries>";
    // In the negative level's case the second "Lod" has no Level and lands in level 0, hence {1,
    // 0}. The last case has no Count: level 1024 alone makes 1025 entries, while 1025 given as a
    // Level or a Count is refused in CountsBeyondTheFileFailTheLoad.
    const Case aCases[] = {
        {"level beyond the count grows the list",
         "<Lods Count=\"2\"><Lod Level=\"3\">" + strGeometries + "</Lod></Lods>",
         4, {0, 0, 0, 1}},
        {"no count and no levels", "<Lods/>", 0, {}},
        {"negative level is skipped",
         "<Lods Count=\"2\"><Lod Level=\"-1\">" + strGeometries + "</Lod><Lod>" + strGeometries + "</Lod></Lods>", 2,
         {1, 0}},
        {"same level twice adds up",
         "<Lods Count=\"1\"><Lod Level=\"0\">" + strGeometries + "</Lod><Lod Level=\"0\">" + strGeometries +
             "</Lod></Lods>",
         1, {2}},
        {"the highest level allowed", "<Lods><Lod Level=\"1024\"/></Lods>", 1025, {}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        ASSERT_TRUE(LoadBody(kMaterials + c.m_strLods));
        // Has to stop the test on a mismatch, since the loop below indexes the levels without a
        // check.
        ASSERT_EQ(m_tree.m_aLods.size(), c.m_nLevels);
        for (size_t nLevel = 0; nLevel < c.m_vBranchesPerLevel.size(); ++nLevel)
            EXPECT_EQ(m_tree.m_aLods[nLevel].m_vBranches.size(), c.m_vBranchesPerLevel[nLevel]) << nLevel;
    }

    // Far 80 moves the billboard distances to 180 and 280, although the document has no
    // "Billboards".
    ASSERT_TRUE(LoadBody("<Lods LodEnabled=\"True\" Near=\"12.5\" Far=\"80\" Count=\"1\"/>"));
    EXPECT_TRUE(m_tree.m_bLodEnabled);
    EXPECT_EQ(m_tree.m_fNear, 12.5f);
    EXPECT_EQ(m_tree.m_fFar, 80.0f);
    EXPECT_EQ(m_tree.m_fBillboardStart, 180.0f);
    EXPECT_EQ(m_tree.m_fBillboardEnd, 280.0f);
}

TEST_F(RawTreeReaderTest, GeometryKindsAreMatchedExactly)
{
    // The first six are the known kinds, in the order of the kind numbers 1 to 6 expected below.
    // The last three must be dropped without failing the load: "branch" differs in letter case,
    // "Trunk" is no kind, and the last type is empty.
    const char* const astrTypes[] = {"Branch", "Frond", "Cap", "FacingLeaf", "Leaf", "Mesh", "branch", "Trunk", ""};
    std::string strGeometries;
    for (const char* strType : astrTypes)
        strGeometries += std::string("<Geometry Type=\"") + strType + "\" MaterialID=\"5\"/>";
    ASSERT_TRUE(LoadBody(kMaterials + "<Lods Count=\"1\"><Lod><Geometries>" + strGeometries +
                         "</Geometries></Lod></Lods>"));
    ASSERT_EQ(m_tree.m_aLods.size(), 1u);
    const SRawLod& lod = m_tree.m_aLods[0];
    // Pairs each list with the m_nKind its single item must carry, so an item put into the wrong
    // list is noticed even when the sizes agree.
    const std::pair<const std::vector<SGeometry>*, int32_t> aLists[] = {
        {&lod.m_vBranches, 1}, {&lod.m_vFronds, 2}, {&lod.m_vCaps, 3},
        {&lod.m_vFacingLeaves, 4}, {&lod.m_vLeaves, 5}, {&lod.m_vMeshes, 6}};
    for (const auto& list : aLists)
    {
        SCOPED_TRACE(list.second);
        ASSERT_EQ(list.first->size(), 1u) << "\"branch\", \"Trunk\" and no type are passed over";
        EXPECT_EQ(list.first->front().m_nKind, list.second);
        EXPECT_EQ(list.first->front().m_uiMaterialIndex, 0u);
    }
}

// Writes a leaf through the fixture and reads it back field by field. The branch beside it carries
// a material ID that is not in the list, and that must not fail the load.
TEST_F(RawTreeReaderTest, InlineGeometryReadsBackWhole)
{
    SGeometry leaf = MakeRawGeometry(RAW_GEOMETRY_LEAF, 7, 5);
    // Eight indices make two quads, and each stays below the 5 vertices, as the reader's index
    // check requires.
    leaf.m_vQuadIndices = {0, 1, 2, 3, 4, 3, 2, 1};
    // These two values break the fixture's pattern of non-negative numbers, so a sign and a small
    // fraction are covered as well.
    leaf.m_vVertices[2].m_afOffset[1] = -1.25e-3f;
    leaf.m_vVertices[3].m_nBoneID = -4;
    const SGeometry branch = MakeRawGeometry(RAW_GEOMETRY_BRANCH, 99, 3);
    // The materials are {3, 7}, so the leaf's ID 7 becomes index 1, its position in the list. The
    // branch's ID 99 matches neither.
    ASSERT_TRUE(LoadBody(RawMaterialsXml({3, 7}) + "<Lods Count=\"1\">" + RawLodXml(0, {leaf, branch}) + "</Lods>"));

    ASSERT_EQ(m_tree.m_aLods.size(), 1u);
    ASSERT_EQ(m_tree.m_aLods[0].m_vLeaves.size(), 1u);
    const SGeometry& read = m_tree.m_aLods[0].m_vLeaves[0];
    EXPECT_EQ(read.m_nKind, RAW_GEOMETRY_LEAF);
    EXPECT_EQ(read.m_strGenerator, "Generator");
    EXPECT_EQ(read.m_strNode, "Node");
    EXPECT_EQ(read.m_strParentNode, "Parent");
    EXPECT_EQ(read.m_nMaterialID, 7);
    EXPECT_EQ(read.m_uiMaterialIndex, 1u);
    EXPECT_EQ(read.m_vIndices, leaf.m_vIndices);
    EXPECT_EQ(read.m_vQuadIndices, leaf.m_vQuadIndices);
    ASSERT_EQ(read.m_vVertices.size(), 5u);
    for (size_t nVertex = 0; nVertex < 5; ++nVertex)
    {
        SCOPED_TRACE(nVertex);
        SRawVertex expected = leaf.m_vVertices[nVertex];
        // The XML form carries no wind flag and no extra values.
        expected.m_fWindFlag = 0.0f;
        std::fill(expected.m_afExtra, expected.m_afExtra + 3, 0.0f);
        // The reader's single-precision parser may be a few units off in
        // the last place.
        const float* pRead = reinterpret_cast<const float*>(&read.m_vVertices[nVertex]);
        // Both vertices are walked as a row of 4-byte fields, which holds as long as SRawVertex
        // has nothing but such fields without gaps. A field of another size would shift the rest
        // of the comparison.
        const float* pExpected = reinterpret_cast<const float*>(&expected);
        for (size_t nField = 0; nField < RAW_VERTEX_FIELD_COUNT; ++nField)
        {
            // The byte offset divided by 4 is the field's position in the row. m_nBoneID is an
            // integer, whose bits mean nothing as a float, so it is left out here and compared
            // exactly after the loop.
            if (nField != offsetof(SRawVertex, m_nBoneID) / 4)
            {
                EXPECT_FLOAT_EQ(pRead[nField], pExpected[nField]) << nField;
            }
        }
        EXPECT_EQ(read.m_vVertices[nVertex].m_nBoneID, expected.m_nBoneID);
    }
    ASSERT_EQ(m_tree.m_aLods[0].m_vBranches.size(), 1u);
    EXPECT_EQ(m_tree.m_aLods[0].m_vBranches[0].m_uiMaterialIndex, 0u) << "an unknown ID gives index 0";
    EXPECT_EQ(m_strConsole, "");
}

// Each vertex has its own number as BoneID, so the first vertex that differs tells where the text
// was lost or shifted.
TEST_F(RawTreeReaderTest, FileOfManyMegabytesReadsBackToItsLastValue)
{
    // Large files are read into room of their own that the parse works in;
    // the integers show any value lost or shifted up to the file's end.
    const SGeometry mesh = MakeRawGeometry(RAW_GEOMETRY_MESH, 5, 40000);
    const std::string strBody = kMaterials + "<Lods Count=\"1\">" + RawLodXml(0, {mesh}) + "</Lods>";
    // Makes sure that the document is really large, over 12 MiB (12 << 20 is 12,582,912 bytes). If
    // the fixture's text became shorter, the vertex count above would have to grow.
    ASSERT_GT(strBody.size(), size_t(12) << 20);
    ASSERT_TRUE(LoadBody(strBody));
    // at(0) throws when there is no level, which fails the test instead of reading past an empty
    // list.
    const std::vector<SGeometry>& vMeshes = m_tree.m_aLods.at(0).m_vMeshes;
    ASSERT_EQ(vMeshes.size(), 1u);
    ASSERT_EQ(vMeshes[0].m_vVertices.size(), mesh.m_vVertices.size());
    // ASSERT ends the test at the first difference; with EXPECT one shifted value could report up
    // to 40,000 lines.
    for (size_t nVertex = 0; nVertex < mesh.m_vVertices.size(); ++nVertex)
        ASSERT_EQ(vMeshes[0].m_vVertices[nVertex].m_nBoneID, mesh.m_vVertices[nVertex].m_nBoneID) << nVertex;
    EXPECT_EQ(vMeshes[0].m_vIndices, mesh.m_vIndices);
    EXPECT_EQ(m_strConsole, "");
}

// Count alone decides how many vertices there are. Component texts fill them from the front, and
// the vertices that a text does not reach keep that field's default.
TEST_F(RawTreeReaderTest, VertexComponentsKeepTheirDefaultsWhereTextRunsShort)
{
    // With three vertices, AnchorX reaches all of them, BoneID and AmbientOcclusion only vertex 0,
    // and BranchBlendTexCoordW vertices 0 and 1.
    const std::string strComponents = "<AnchorX>1 2 3 </AnchorX><BoneID>4 </BoneID>"
                                      "<AmbientOcclusion>0.5 </AmbientOcclusion>"
                                      "<BranchBlendTexCoordW>0.25 0.75 </BranchBlendTexCoordW>";
    ASSERT_TRUE(LoadBody(kMaterials + "<Lods Count=\"1\"><Lod><Geometries>"
                         "<Geometry Type=\"Mesh\" MaterialID=\"5\"><Vertices Count=\"0\">" + strComponents +
                         "</Vertices></Geometry>"
                         "<Geometry Type=\"Mesh\" MaterialID=\"5\"><Vertices Count=\"3\">" + strComponents +
                         "</Vertices><Indices Count=\"3\">0 1 2 </Indices></Geometry>"
                         "</Geometries></Lod></Lods>"));
    const std::vector<SGeometry>& vMeshes = m_tree.m_aLods.at(0).m_vMeshes;
    ASSERT_EQ(vMeshes.size(), 2u);
    EXPECT_TRUE(vMeshes[0].m_vVertices.empty()) << "Count 0 ignores the component text";
    ASSERT_EQ(vMeshes[1].m_vVertices.size(), 3u);
    // Vertex 2 takes its anchor from the text, but its BoneID stays -1, its ambient occlusion 1
    // and its blend W 1. Its offset, which has no element at all, stays 0.
    const SRawVertex& last = vMeshes[1].m_vVertices[2];
    EXPECT_EQ(last.m_afAnchor[0], 3.0f);
    EXPECT_EQ(vMeshes[1].m_vVertices[0].m_nBoneID, 4);
    EXPECT_EQ(last.m_nBoneID, -1);
    EXPECT_EQ(vMeshes[1].m_vVertices[0].m_fAmbientOcclusion, 0.5f);
    EXPECT_EQ(last.m_fAmbientOcclusion, 1.0f);
    EXPECT_EQ(vMeshes[1].m_vVertices[1].m_afBranchBlendTexCoord[2], 0.75f);
    EXPECT_EQ(last.m_afBranchBlendTexCoord[2], 1.0f);
    EXPECT_EQ(last.m_afOffset[0], 0.0f);
}

// Bone 0 has every attribute and bone 1 just its IDs, so given and default values are seen side by
// side. The spine's ParentID 3 names no bone or spine of the document, and the load still
// succeeds.
TEST_F(RawTreeReaderTest, BonesAndSpines)
{
    ASSERT_TRUE(LoadBody(RawMaterialsXml({2, 8}) +
                         "<Lods Count=\"1\"><Lod>"
                         "<Bones Count=\"2\"><Bone ID=\"0\" ParentID=\"-1\" Generator=\"Trunk\" Node=\"n\""
                         " Radius=\"0.5\""
                         " Mass=\"2\" MassWithChildren=\"3\" Breakable=\"TRUE\"><Start X=\"1\" Y=\"2\" Z=\"3\"/>"
                         "<End Z=\"9\"/></Bone><Bone ID=\"1\" ParentID=\"0\"/></Bones>"
                         "<Spines Count=\"1\">"
                         "<Spine ID=\"4\" ParentID=\"3\" Generator=\"g\" Node=\"s\" MaterialID=\"8\">"
                         "<Vertices Count=\"2\"><PositionX>1 2 </PositionX><OutZ>5 </OutZ><Radius>0.5 0.25 </Radius>"
                         "</Vertices></Spine></Spines>"
                         "</Lod></Lods>"));
    const SRawLod& lod = m_tree.m_aLods.at(0);
    ASSERT_EQ(lod.m_vBones.size(), 2u);
    const SRawBone& bone = lod.m_vBones[0];
    EXPECT_EQ(bone.m_nID, 0);
    EXPECT_EQ(bone.m_nParentID, -1);
    EXPECT_EQ(bone.m_strGenerator, "Trunk");
    EXPECT_EQ(bone.m_strNode, "n");
    EXPECT_EQ(bone.m_fRadius, 0.5f);
    EXPECT_EQ(bone.m_fMass, 2.0f);
    EXPECT_EQ(bone.m_fMassWithChildren, 3.0f);
    EXPECT_TRUE(bone.m_bBreakable);
    EXPECT_EQ(std::vector<float>(bone.m_afStart, bone.m_afStart + 3), (std::vector<float>{1, 2, 3}));
    // "End" gives Z alone, so X and Y stay 0, unlike the bounds, whose missing components stay at
    // their FLT_MAX values.
    EXPECT_EQ(std::vector<float>(bone.m_afEnd, bone.m_afEnd + 3), (std::vector<float>{0, 0, 9}));
    EXPECT_EQ(lod.m_vBones[1].m_nParentID, 0);
    EXPECT_FALSE(lod.m_vBones[1].m_bBreakable);

    ASSERT_EQ(lod.m_vSpines.size(), 1u);
    const SRawSpine& spine = lod.m_vSpines[0];
    EXPECT_EQ(spine.m_nID, 4);
    EXPECT_EQ(spine.m_nParentID, 3);
    EXPECT_EQ(spine.m_strGenerator, "g");
    EXPECT_EQ(spine.m_strNode, "s");
    EXPECT_EQ(spine.m_nMaterialID, 8);
    // ID 8 is the second of the materials {2, 8}. Spines find their material index the same way as
    // geometry does.
    EXPECT_EQ(spine.m_uiMaterialIndex, 1u);
    ASSERT_EQ(spine.m_vVertices.size(), 2u);
    EXPECT_EQ(spine.m_vVertices[1].m_afPosition[0], 2.0f);
    EXPECT_EQ(spine.m_vVertices[0].m_afOut[2], 5.0f);
    // OutZ has one entry for two vertices, so the second keeps 0, the same rule as for geometry
    // vertices.
    EXPECT_EQ(spine.m_vVertices[1].m_afOut[2], 0.0f);
    EXPECT_EQ(spine.m_vVertices[1].m_fRadius, 0.25f);
}

// A declared count is checked against the file's size, so a short document cannot ask for a huge
// list. Levels have a fixed limit of 1024 instead, for Count and for Level alike.
TEST_F(RawTreeReaderTest, CountsBeyondTheFileFailTheLoad)
{
    // The document is far smaller than 100,000 bytes.
    const std::string strLod = "<Lods Count=\"1\"><Lod><Geometries><Geometry Type=\"Branch\" MaterialID=\"5\">%s"
                               "</Geometry></Geometries>%s</Lod></Lods>";
    struct Case
    {
        const char* m_strName;
        std::string m_strBody;
    };
    // Fills the two places of the template in turn. Replacing the first "%s" removes it, so the
    // second search finds the next one; this works as long as strGeometry contains no "%s" itself.
    auto Lod = [&](const char* strGeometry, const char* strLists) {
        std::string strText = strLod;
        strText.replace(strText.find("%s"), 2, strGeometry);
        strText.replace(strText.find("%s"), 2, strLists);
        return kMaterials + strText;
    };
    // The counts for lists are far above the document's size, while the two for levels are just
    // one above their limit. Some lists are empty elements and one holds a single entry, so it is
    // the declared count that is refused.
    const Case aCases[] = {
        {"vertices", Lod("<Vertices Count=\"100000\"/>", "")},
        {"indices", Lod("<Indices Count=\"2000000000\">0 </Indices>", "")},
        {"quad indices", Lod("<QuadIndices Count=\"100000\"/>", "")},
        {"bones", Lod("", "<Bones Count=\"100000\"/>")},
        {"spine vertices", Lod("", "<Spines><Spine><Vertices Count=\"100000\"/></Spine></Spines>")},
        {"materials", "<Materials Count=\"100000\"/>"},
        {"collision objects", "<CollisionObjects Count=\"100000\"/>"},
        {"cutout", "<Billboards><Cutout><Vertices Count=\"100000\"/></Cutout></Billboards>"},
        {"levels", "<Lods Count=\"1025\"/>"},
        {"level", "<Lods><Lod Level=\"1025\"/></Lods>"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        EXPECT_FALSE(LoadBody(c.m_strBody));
        ExpectDefaults(m_tree);
        // rfind with position 0 matches only at the start, so this checks how the message begins.
        // What follows differs from case to case and is not compared here.
        EXPECT_EQ(m_strConsole.rfind("<error> Raw tree file [" + m_folder.Path("tree.xml") + "] is damaged: ", 0), 0u)
            << m_strConsole;
    }
}

// Two rules together: a list shorter than its count is filled up with defaults, and the counts of
// separate lists draw on the same room, so lists that would each fit can still be refused as a
// whole.
TEST_F(RawTreeReaderTest, ShortListsKeepDefaultsAndCountsTogetherStayWithinTheFile)
{
    const std::string strBranch = "<Geometry Type=\"Branch\" MaterialID=\"5\">";
    auto Lod = [](const std::string& strContent) { return "<Lods Count=\"1\"><Lod>" + strContent + "</Lod></Lods>"; };
    // Repeats the same branch nTimes in one level, so that several lists can add up their counts.
    auto Branches = [&](const std::string& strGeometry, int nTimes) {
        std::string strGeometries;
        for (int i = 0; i < nTimes; ++i)
            strGeometries += strBranch + strGeometry + "</Geometry>";
        return Lod("<Geometries>" + strGeometries + "</Geometries>");
    };
    // Room for 20,000 entries, which two lists of 9,000 fit and three do not.
    const std::string strRoom = "<!--" + std::string(20000, ' ') + "-->";
    // A case that must fail sets its numbers to 0; they are not looked at, since the loop goes on
    // to the next case before it compares them.
    struct Case
    {
        const char* m_strName;
        std::string m_strBody;
        bool m_bLoaded;
        size_t m_nVertices;       // of the branches together
        size_t m_nIndices;        // of the first branch
        size_t m_nSpineVertices;
        size_t m_nCutoutVertices;
        float m_fFirstAnchorX;
    };
    // The last two cases differ only in the number of branches: 2 x 9,000 = 18,000 entries fit a
    // file of a little over 20,000 bytes, and 3 x 9,000 = 27,000 do not.
    const Case aCases[] = {
        {"a triangle of anchors only",
         Branches("<Vertices Count=\"3\"><AnchorX>2 1 0 </AnchorX><AnchorY>0 0 1 </AnchorY><AnchorZ>0 0 0 </AnchorZ>"
                  "</Vertices><Indices Count=\"3\">0 1 2 </Indices>", 1),
         true, 3, 3, 0, 0, 2.0f},
        {"vertices without components", Branches("<Vertices Count=\"3\"/><Indices Count=\"3\">0 1 2</Indices>", 1),
         true, 3, 3, 0, 0, 0.0f},
        {"indices short of their count",
         Branches("<Vertices Count=\"3\"><AnchorX>1</AnchorX></Vertices><Indices Count=\"6\">2 1 0</Indices>", 1),
         true, 3, 6, 0, 0, 1.0f},
        {"spine vertices short of their count",
         Lod("<Spines><Spine><Vertices Count=\"3\"><PositionX>1</PositionX></Vertices></Spine></Spines>"),
         true, 0, 0, 3, 0, 0.0f},
        {"cutout vertices short of their count",
         "<Billboards><Cutout><Vertices Count=\"4\"><InterpolateX>0 1</InterpolateX></Vertices>"
         "<Indices Count=\"3\">0 1 2</Indices></Cutout></Billboards>",
         true, 0, 0, 0, 4, 0.0f},
        {"huge counts within the file together", strRoom + Branches("<Vertices Count=\"9000\"/>", 2),
         true, 18000, 0, 0, 0, 0.0f},
        {"huge counts past the file together", strRoom + Branches("<Vertices Count=\"9000\"/>", 3),
         false, 0, 0, 0, 0, 0.0f},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        EXPECT_EQ(LoadBody(kMaterials + c.m_strBody), c.m_bLoaded) << m_strConsole;
        if (!c.m_bLoaded)
        {
            ExpectDefaults(m_tree);
            // The message gives the count of the list that no longer fits, 9000, and not the sum
            // of 27,000.
            EXPECT_NE(m_strConsole.find("\"Vertices\" declares 9000 entries, more than the file has room for"),
                      std::string::npos)
                << m_strConsole;
            continue;
        }
        EXPECT_EQ(m_strConsole, "");
        // The cutout case has no levels, so an empty level stands in and the comparisons below see
        // lists of size 0.
        const SRawLod lod = m_tree.m_aLods.empty() ? SRawLod() : m_tree.m_aLods[0];
        size_t nVertices = 0;
        for (const SGeometry& branch : lod.m_vBranches)
            nVertices += branch.m_vVertices.size();
        EXPECT_EQ(nVertices, c.m_nVertices);
        EXPECT_EQ(lod.m_vBranches.empty() ? 0u : lod.m_vBranches[0].m_vIndices.size(), c.m_nIndices);
        EXPECT_EQ(lod.m_vSpines.empty() ? 0u : lod.m_vSpines[0].m_vVertices.size(), c.m_nSpineVertices);
        EXPECT_EQ(m_tree.m_sBillboards.m_vCutoutVertices.size(), c.m_nCutoutVertices);
        // Whatever the text leaves out keeps its default.
        if (c.m_nVertices > 0)
        {
            EXPECT_EQ(lod.m_vBranches[0].m_vVertices[0].m_afAnchor[0], c.m_fFirstAnchorX);
            // AnchorX of the last vertex is 0 in every case, either written as such ("2 1 0") or
            // left at its default.
            const SRawVertex& last = lod.m_vBranches[0].m_vVertices.back();
            EXPECT_EQ(last.m_afAnchor[0], 0.0f);
            EXPECT_EQ(last.m_nBoneID, -1);
            EXPECT_EQ(last.m_fAmbientOcclusion, 1.0f);
            EXPECT_EQ(last.m_afBranchBlendTexCoord[2], 1.0f);
        }
        // Holds for the case with six indices alone: the text "2 1 0" fills the first three and
        // the rest stay 0. The result still passes the index check, as 0 names a vertex.
        if (c.m_nIndices > 3)
        {
            EXPECT_EQ(lod.m_vBranches[0].m_vIndices[0], 2u);
            EXPECT_EQ(lod.m_vBranches[0].m_vIndices.back(), 0u);
        }
        if (c.m_nSpineVertices > 0)
        {
            EXPECT_EQ(lod.m_vSpines[0].m_vVertices[0].m_afPosition[0], 1.0f);
            EXPECT_EQ(lod.m_vSpines[0].m_vVertices.back().m_afPosition[0], 0.0f);
        }
        if (c.m_nCutoutVertices > 0)
        {
            // InterpolateX is "0 1" for four vertices, so vertex 1 has the last given value and
            // vertex 3 the default.
            EXPECT_EQ(m_tree.m_sBillboards.m_vCutoutVertices[1].m_fX, 1.0f);
            EXPECT_EQ(m_tree.m_sBillboards.m_vCutoutVertices.back().m_fX, 0.0f);
        }
    }
}

// Numbers are not repaired or skipped: one bad entry refuses the whole document, and the message
// tells where it is. List faults name parent and element with an entry counted from 0; attribute
// faults name the attribute and the element's path.
TEST_F(RawTreeReaderTest, BadNumbersFailTheLoadNamingElementAndText)
{
    const std::string strGeometry = kMaterials + "<Lods Count=\"1\"><Lod><Geometries>"
                                                 "<Geometry Type=\"Mesh\" MaterialID=\"5\"><Vertices Count=\"3\">";
    const std::string strIndices = "</Vertices><Indices Count=\"3\">";
    const std::string strEnd = "</Indices></Geometry></Geometries></Lod></Lods>";
    const std::string strAnchors = "<AnchorX>0 1 2 </AnchorX>";
    // Puts the components inside "Vertices" with a count of 3, followed by the indices. The
    // default indices are valid, so a case that changes one text has just that one fault.
    auto Mesh = [&](const std::string& strComponents, const char* strIndexText = "0 1 2 ") {
        return strGeometry + strComponents + strIndices + strIndexText + strEnd;
    };
    struct Case
    {
        const char* m_strName;
        std::string m_strBody;
        // The message after "is damaged: ", without the line's end.
        std::string m_strFault;
    };
    // "nan" and "inf" count as no number, while digits too large for the type are out of range.
    // 1e4294967297 has the exponent 2^32 + 1, which would wrap to 1 in 32 bits and read as 10. The
    // 40 nines show that a long text is cut to 32 characters and "...". Integers take neither
    // fractions nor the "0x" form.
    const Case aCases[] = {
        {"nan in a vertex list", Mesh("<AnchorX>1 nan 3 </AnchorX>"),
         "\"Vertices/AnchorX\" entry 1 is \"nan\", not a number"},
        {"float beyond range", Mesh("<OffsetY>1e39 0 0 </OffsetY>"),
         "\"Vertices/OffsetY\" entry 0 is \"1e39\", out of range"},
        {"digits beyond range", Mesh("<NormalZ>0 0 " + std::string(40, '9') + " </NormalZ>"),
         "\"Vertices/NormalZ\" entry 2 is \"" + std::string(32, '9') + "...\", out of range"},
        {"exponent that would wrap", Mesh("<TexcoordU>0 1e4294967297 0 </TexcoordU>"),
         "\"Vertices/TexcoordU\" entry 1 is \"1e4294967297\", out of range"},
        {"word in an integer list", Mesh("<BoneID>0 x 2 </BoneID>"),
         "\"Vertices/BoneID\" entry 1 is \"x\", not a number"},
        {"index beyond 32 bits", Mesh(strAnchors, "0 1 4294967296 "),
         "\"Geometry/Indices\" entry 2 is \"4294967296\", out of range"},
        {"fraction as an index", Mesh(strAnchors, "0 1.5 2 "), "\"Geometry/Indices\" entry 1 is \"1.5\", not a number"},
        {"attribute beyond range", "<Lods Count=\"1\" Far=\"1e39\"/>",
         "attribute \"Far\" of \"VerdaxionRaw/Lods\" is \"1e39\", out of range"},
        {"attribute with a unit", "<Lods Near=\"10m\"/>",
         "attribute \"Near\" of \"VerdaxionRaw/Lods\" is \"10m\", not a number"},
        {"infinite bounds", "<Bounds><Min X=\"-inf\"/></Bounds>",
         "attribute \"X\" of \"Bounds/Min\" is \"-inf\", not a number"},
        {"colour beyond 32 bits", "<Materials><Material ID=\"5\" Diffuse=\"4294967296\"/></Materials>",
         "attribute \"Diffuse\" of \"Materials/Material\" is \"4294967296\", out of range"},
        {"bone radius", kMaterials + "<Lods><Lod><Bones><Bone Radius=\"nan\"/></Bones></Lod></Lods>",
         "attribute \"Radius\" of \"Bones/Bone\" is \"nan\", not a number"},
        {"spine list", kMaterials + "<Lods><Lod><Spines><Spine><Vertices Count=\"2\"><Radius>1 1e40 </Radius>"
                                    "</Vertices></Spine></Spines></Lod></Lods>",
         "\"Vertices/Radius\" entry 1 is \"1e40\", out of range"},
        {"wind curve", "<Wind><Oscillation><Global>0 0.5 nan</Global></Oscillation></Wind>",
         "\"Oscillation/Global\" entry 2 is \"nan\", not a number"},
        {"wind value", "<Wind><Gusting Frequency=\"inf\"/></Wind>",
         "attribute \"Frequency\" of \"Wind/Gusting\" is \"inf\", not a number"},
        {"billboard corner", "<Billboards><Vertical><Billboard><TexcoordU>0 1 -1e39 0</TexcoordU></Billboard>"
                             "</Vertical></Billboards>",
         "\"Billboard/TexcoordU\" entry 2 is \"-1e39\", out of range"},
        {"cutout index", "<Billboards><Cutout><Vertices Count=\"1\"><InterpolateX>0</InterpolateX></Vertices>"
                         "<Indices Count=\"3\">0 0 -0x1</Indices></Cutout></Billboards>",
         "\"Cutout/Indices\" entry 2 is \"-0x1\", not a number"},
        {"count", "<Materials Count=\"two\"/>",
         "attribute \"Count\" of \"VerdaxionRaw/Materials\" is \"two\", not a number"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        ASSERT_TRUE(LoadBody(Mesh(strAnchors))); // a good load first, so that a failed one must clear it
        EXPECT_FALSE(LoadBody(c.m_strBody));
        ExpectDefaults(m_tree);
        // Compares the whole output, so exactly one line may be printed for each refused document.
        EXPECT_EQ(m_strConsole,
                  "<error> Raw tree file [" + m_folder.Path("tree.xml") + "] is damaged: " + c.m_strFault + "\n");
    }
}

// The counterpart of the bad numbers: unusual forms that must still be accepted. When the number
// parser changes, both tests have to hold together.
TEST_F(RawTreeReaderTest, NumbersAtTheEdgesOfTheirRangeStillRead)
{
    // "-3.4e38" lies just inside the range of float, and "0e99" is 0 however large its exponent.
    // Spaces around an attribute's number, a plus sign, a missing leading digit and tabs or
    // newlines between entries are allowed. A list's last entry needs no space after it.
    ASSERT_TRUE(LoadBody("<Bounds><Min X=\"-3.4e38\" Y=\"0e99\" Z=\"1e-50\"/><Max X=\" 2.5E+1 \"/></Bounds>"
                         "<Materials><Material ID=\"-2147483648\" Diffuse=\"4294967295\" Ambient=\"-1\"/></Materials>"
                         "<Lods Count=\"1\"><Lod><Geometries><Geometry Type=\"Mesh\" MaterialID=\"-2147483648\">"
                         "<Vertices Count=\"2\"><AnchorX>\n+.5\t-0 </AnchorX><BoneID>2147483647 -5</BoneID></Vertices>"
                         "</Geometry></Geometries></Lod></Lods>"));
    EXPECT_EQ(m_strConsole, "");
    EXPECT_EQ(m_tree.m_afBoundsMin[0], -3.4e38f);
    EXPECT_EQ(m_tree.m_afBoundsMin[1], 0.0f);
    // 1e-50 is too small for a float and becomes 0; only values that are too large are out of
    // range.
    EXPECT_EQ(m_tree.m_afBoundsMin[2], 0.0f);
    EXPECT_EQ(m_tree.m_afBoundsMax[0], 25.0f);
    EXPECT_EQ(m_tree.m_vMaterials.at(0).m_nID, INT32_MIN);
    EXPECT_EQ(m_tree.m_vMaterials.at(0).m_uiDiffuse, 0xFFFFFFFFu);
    // "-1" in an unsigned colour wraps to 4294967295, so it gives the same bits as the Diffuse
    // text.
    EXPECT_EQ(m_tree.m_vMaterials.at(0).m_uiAmbient, 0xFFFFFFFFu);
    const SGeometry& mesh = m_tree.m_aLods.at(0).m_vMeshes.at(0);
    EXPECT_EQ(mesh.m_uiMaterialIndex, 0u);
    EXPECT_EQ(mesh.m_vVertices.at(0).m_afAnchor[0], 0.5f);
    EXPECT_EQ(mesh.m_vVertices.at(1).m_afAnchor[0], 0.0f);
    EXPECT_EQ(mesh.m_vVertices.at(0).m_nBoneID, INT32_MAX);
    EXPECT_EQ(mesh.m_vVertices.at(1).m_nBoneID, -5);
}

// Indices must come in whole triangles or quads, and each must be below the item's vertex count.
// Here the numbers themselves read well; it is the finished geometry that is refused.
TEST_F(RawTreeReaderTest, GeometryWithBadIndicesFailsTheLoad)
{
    SGeometry good = MakeRawGeometry(RAW_GEOMETRY_FROND, 5, 4);
    good.m_vQuadIndices = {3, 2, 1, 0};
    SGeometry notTriangles = good;
    // A fan over 4 vertices has 2 triangles, so 6 indices; one more makes the 7 of the message.
    notTriangles.m_vIndices.push_back(0);
    SGeometry outside = good;
    // With 4 vertices the valid indices are 0 to 3, so 4 is the first one outside.
    outside.m_vIndices[4] = 4;
    SGeometry notQuads = good;
    notQuads.m_vQuadIndices = {0, 1, 2};
    SGeometry quadOutside = good;
    quadOutside.m_vQuadIndices = {0, 1, 2, 7};
    const SGeometry emptyCap = MakeRawGeometry(RAW_GEOMETRY_CAP, 5, 0);
    struct Case
    {
        const char* m_strName;
        SGeometry m_geometry;
        std::string m_strFault;
    };
    const Case aCases[] = {
        {"not triangles", notTriangles, "7 indices do not make whole triangles"},
        {"index outside", outside, "index 4 names no vertex (it has 4)"},
        {"not quads", notQuads, "3 indices do not make whole quads"},
        {"quad index outside", quadOutside, "index 7 names no vertex (it has 4)"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        // The damaged item stands between two good ones in level 1, so the message has to find the
        // right item and level, and one bad item among good ones is enough to refuse the tree.
        EXPECT_FALSE(LoadBody(kMaterials + "<Lods Count=\"2\">" + RawLodXml(1, {good, c.m_geometry, emptyCap}) +
                              "</Lods>"));
        ExpectDefaults(m_tree);
        // These messages name kind, level and material ID after "]: ", so they do not begin like
        // those for bad counts and numbers, which go on with "] is damaged: ".
        EXPECT_EQ(m_strConsole, "<error> Raw tree file [" + m_folder.Path("tree.xml") +
                                    "]: Frond geometry of LOD 1 (material ID 5) is damaged: " + c.m_strFault + "\n");
    }

    // The two neighbours alone load, which shows that the failures above came from the changed
    // item.
    ASSERT_TRUE(LoadBody(kMaterials + "<Lods Count=\"2\">" + RawLodXml(1, {good, emptyCap}) + "</Lods>"));
    EXPECT_EQ(m_tree.m_aLods.at(1).m_vFronds.at(0).m_vQuadIndices, good.m_vQuadIndices);
    EXPECT_EQ(m_tree.m_aLods.at(1).m_vCaps.size(), 1u) << "an item without vertices or indices is kept";
    EXPECT_EQ(m_strConsole, "");
}

// Geometry refers to materials by index, and an unknown ID gives index 0, so a tree with geometry
// needs a material list. A tree without geometry does not.
TEST_F(RawTreeReaderTest, GeometryNeedsAMaterialList)
{
    const std::string strLods = "<Lods Count=\"1\">" + RawLodXml(0, {MakeRawGeometry(RAW_GEOMETRY_MESH, 0, 3)}) +
                                "</Lods>";
    EXPECT_FALSE(LoadBody(strLods));
    ExpectDefaults(m_tree);
    EXPECT_EQ(m_strConsole,
              "<error> Raw tree file [" + m_folder.Path("tree.xml") + "] has geometry but no materials\n");

    // The blank material is enough.
    ASSERT_TRUE(LoadBody("<Materials/>" + strLods));
    EXPECT_EQ(m_tree.m_aLods.at(0).m_vMeshes.at(0).m_uiMaterialIndex, 0u);
    // Neither geometry nor materials is a tree too.
    EXPECT_TRUE(LoadBody("<Lods Count=\"3\"/>"));
}

TEST_F(RawTreeReaderTest, TreesLoadInParallelAsTheyDoAlone)
{
    // Each tree has its own XML and LOD geometry file; loads share nothing.
    const int nTrees = 8;
    // All files are written before the parallel part, so that only the loads run side by side.
    std::vector<std::string> vPaths;
    for (int nTree = 0; nTree < nTrees; ++nTree)
    {
        const std::string strName = "tree" + std::to_string(nTree);
        // From 3 to 10 vertices, different for each tree, so data that ends up in a neighbour's
        // record shows in the sizes.
        const uint32_t nVertices = 3 + static_cast<uint32_t>(nTree);
        vPaths.push_back(m_folder.WriteXml(strName + ".xml",
                                           RawTreeXml(kMaterials + "<Lods Count=\"2\">" +
                                                      RawLodXml(1, {MakeRawGeometry(RAW_GEOMETRY_CAP, 5, nVertices)}) +
                                                      "</Lods>")));
        // Shares its base name with the XML file, as in tree0.xml and tree0_LOD0.bin. The XML
        // describes level 1 alone, so level 0 can come only from this file.
        ASSERT_TRUE(m_folder.WriteLod(strName, 0,
                                      CRawLodFileBuilder().Block(MakeRawGeometry(RAW_GEOMETRY_MESH, 5, nVertices))));
    }

    std::vector<SRawTree> vTrees(nTrees);
    // Integers and not bool: the elements of std::vector<bool> share bytes, so writing neighbours
    // from different threads would be a data race.
    std::vector<int> vLoaded(nTrees, 0);
#pragma omp parallel for num_threads(4) schedule(static, 1)
    // Each pass touches only the elements of its own number, and the checks wait until the loop is
    // over. schedule(static, 1) deals the trees out in turn, so with four threads the first takes
    // trees 0 and 4.
    for (int nTree = 0; nTree < nTrees; ++nTree)
        vLoaded[nTree] = vTrees[nTree].LoadRawTreeXml(vPaths[nTree]) ? 1 : 0;

    for (int nTree = 0; nTree < nTrees; ++nTree)
    {
        SCOPED_TRACE(nTree);
        ASSERT_EQ(vLoaded[nTree], 1);
        SRawTree alone;
        // Loads the same files again on one thread, as the result to compare with.
        ASSERT_TRUE(alone.LoadRawTreeXml(vPaths[nTree]));
        for (size_t nLevel = 0; nLevel < 2; ++nLevel)
            for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            {
                const std::vector<SGeometry>& vParallel = *vTrees[nTree].m_aLods.at(nLevel).GeometryList(eKind);
                const std::vector<SGeometry>& vAlone = *alone.m_aLods.at(nLevel).GeometryList(eKind);
                ASSERT_EQ(vParallel.size(), vAlone.size());
                for (size_t nItem = 0; nItem < vAlone.size(); ++nItem)
                {
                    // Both lists must have this many vertices before memcmp reads them; the tree's
                    // number gives the length independently of either load.
                    ASSERT_EQ(vParallel[nItem].m_vVertices.size(), 3u + static_cast<size_t>(nTree));
                    // Compares bytes and not rounded values: the same text must give the same bits
                    // on whichever thread it is parsed.
                    EXPECT_EQ(std::memcmp(vParallel[nItem].m_vVertices.data(), vAlone[nItem].m_vVertices.data(),
                                          vAlone[nItem].m_vVertices.size() * sizeof(SRawVertex)),
                              0);
                    EXPECT_EQ(vParallel[nItem].m_vIndices, vAlone[nItem].m_vIndices);
                }
            }
        // One mesh from the binary file and one cap from the XML, which shows that both sources
        // were read; two loads that both missed a file would otherwise agree.
        EXPECT_EQ(vTrees[nTree].m_aLods[0].m_vMeshes.size(), 1u);
        EXPECT_EQ(vTrees[nTree].m_aLods[1].m_vCaps.size(), 1u);
    }
}

// A parser that follows the C locale would stop at the point under such a locale, so that "1.5"
// would read as 1 or be refused.
TEST_F(RawTreeReaderTest, NumbersReadWithAPointUnderADecimalCommaLocale)
{
    // Has to be set before the load. The test is skipped where the system has no such locale.
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    ASSERT_TRUE(LoadBody(kMaterials + "<Lods Near=\"1.5\" Far=\"2.25\" Count=\"1\"><Lod><Geometries>"
                         "<Geometry Type=\"Cap\" MaterialID=\"5\"><Vertices Count=\"2\">"
                         "<OffsetY>0.5 -1.75e-1 </OffsetY>"
                         "</Vertices></Geometry></Geometries></Lod></Lods>"));
    // Done right after the load, so that the checks and their messages no longer depend on the
    // locale.
    locale.Restore();
    EXPECT_EQ(m_tree.m_fNear, 1.5f);
    EXPECT_EQ(m_tree.m_fFar, 2.25f);
    const SGeometry& cap = m_tree.m_aLods.at(0).m_vCaps.at(0);
    EXPECT_EQ(cap.m_vVertices.at(0).m_afOffset[1], 0.5f);
    // The other values are exact in binary and compared with EXPECT_EQ; -0.175 is not, so a few
    // units in the last place are allowed.
    EXPECT_FLOAT_EQ(cap.m_vVertices.at(1).m_afOffset[1], -0.175f);
}
} // namespace
