/*
 * Checks the rules behind simplifying a generator: naming of folders and shots, browsing
 * positions, shot sizes, the summary text, the mesh taken from a shot, the settings copied to the
 * new generator and the template files. The rule tests call free functions with plain values and
 * compare exact results. The generator test needs the model of the editing fixture, and the
 * template test writes files to a temporary folder and loads each into a fresh document. Tests
 * that touch the disk work inside a TempFolder, which is removed when they end.
 */
#include "../model/EditingTestFixture.h"

#include "ZelSysApp.h"
#include "assets/SMeshAsset.h"
#include "document/TreeDocument.h"
#include "imagetools/SimplifiedGenerator.h"
#include "imagetools/SimplifiedTemplateWriter.h"
#include "imagetools/SimplifyRules.h"
#include "imagetools/SimplifySummary.h"

#include "ZelMultiProperty.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// A folder of its own for each test: the process id and the test name are part of the path, so
// test programs running side by side do not meet. It can only be made inside a running test, as
// current_test_info() is null elsewhere.
struct TempFolder
{
    TempFolder()
    {
        m_path = fs::temp_directory_path() / ("simplify_rules_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, since leftover
        // folders would change the numbering the tests expect.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    fs::path m_path;
};

TEST(SimplifyRules, UniqueFolderCountsUpToNinetyNineThenGivesUp)
{
    TempFolder temp;
    const std::string strBase = (temp.m_path / "T").string();
    // The call also makes the folder it names, so repeating it with the same base finds the name
    // taken and moves on to the next suffix.
    EXPECT_EQ(MakeUniqueFolder(strBase), strBase);
    EXPECT_EQ(MakeUniqueFolder(strBase), strBase + "_01");
    for (int i = 2; i <= 99; ++i)
    {
        char acSuffix[8];
        std::snprintf(acSuffix, sizeof(acSuffix), "_%02d", i);
        ASSERT_EQ(MakeUniqueFolder(strBase), strBase + acSuffix);
    }
    // The plain name and the suffixes _01 to _99 now exist, 100 folders in all; an empty string
    // reports that no name is left.
    EXPECT_EQ(MakeUniqueFolder(strBase), "");
    // Missing parents are made; a file in the way counts as taken.
    EXPECT_EQ(MakeUniqueFolder((temp.m_path / "a/b/c").string()), (temp.m_path / "a/b/c").string());
    // The unnamed stream is closed at the end of the statement, so the file is on disk before the
    // next call looks for it.
    std::ofstream((temp.m_path / "F").string()) << "x";
    EXPECT_EQ(MakeUniqueFolder((temp.m_path / "F").string()), (temp.m_path / "F_01").string());
}

TEST(SimplifyRules, ShotNamesThatLeaveTheOutputFolderAreRefused)
{
    // Only the exact names "." and ".." are refused, so "..a" passes. Both kinds of slash are
    // refused on every platform.
    const std::pair<const char*, bool> kCases[] = {{"shot_1", true}, {"my shot", true}, {"..a", true},
                                                   {"", false},      {".", false},      {"..", false},
                                                   {"a/b", false},   {"a\\b", false},   {"/", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(IsUsableShotName(c.first), c.second) << c.first;
}

TEST(SimplifyRules, FolderNameBrowsingAndResolution)
{
    // tm counts months from 0 and years from 1900, so month 0 appears as 01 and year 126 as 26.
    // Day, month and year have two digits; hour, minute and second are not padded.
    std::tm time{};
    time.tm_mday = 5;
    time.tm_mon = 0;
    time.tm_year = 126;
    time.tm_hour = 9;
    time.tm_min = 3;
    time.tm_sec = 7;
    EXPECT_EQ(MakeSimplifiedFolderName(time), "Simplified_05_01_26_9_3_7");

    // Previous from 0 shows the last; one node is always 0; no nodes, nothing.
    EXPECT_EQ(WrapBrowsePosition(-1, 5), 4);
    // The C++ remainder of -6 by 5 is -1, so a plain % is not enough: the result must be brought
    // back into 0 to 4.
    EXPECT_EQ(WrapBrowsePosition(-6, 5), 4);
    EXPECT_EQ(WrapBrowsePosition(7, 5), 2);
    EXPECT_EQ(WrapBrowsePosition(-3, 1), 0);
    EXPECT_EQ(WrapBrowsePosition(3, 0), -1);
    // Random: trunc(10 x count x r), shown modulo the count.
    EXPECT_EQ(RandomBrowsePosition(0.37f, 4), 14);
    // 10 x 4 x 0.37 = 14.8 is cut to 14, and 14 modulo 4 shows node 2.
    EXPECT_EQ(WrapBrowsePosition(RandomBrowsePosition(0.37f, 4), 4), 2);
    EXPECT_EQ(RandomBrowsePosition(0.99f, 1) % 1, 0);

    // Each step halves the size: index i stands for 2^(13 - i) pixels, and an index outside 0 to 7
    // gives 0.
    const int kSizes[] = {8192, 4096, 2048, 1024, 512, 256, 128, 64};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ShotResolutionForIndex(i), kSizes[i]);
    EXPECT_EQ(ShotResolutionForIndex(-1), 0);
    EXPECT_EQ(ShotResolutionForIndex(8), 0);
}

TEST(SimplifyRules, SummaryCountsTheListedKindsWithSeparators)
{
    SimplifySummaryInput input;
    // Kinds 1 and 3 (subdivision) are left out.
    const int kCounted[] = {0, 2, 4, 5, 6, 7, 8, 13, 15};
    for (int nKind : kCounted)
        input.m_before.m_aCategories[nKind].m_uiTriangles = 1000;
    // Large enough to spoil the total of 9000 at once if either kind were counted.
    input.m_before.m_aCategories[1].m_uiTriangles = 500000;
    input.m_before.m_aCategories[3].m_uiTriangles = 500000;
    input.m_now.m_aCategories[0].m_uiTriangles = 1234;
    input.m_now.m_aCategories[4].m_uiTriangles = 1;
    // The current five include two new generators, the simplified one and the cross one, so 6 - (5
    // - 2) = 3 were replaced.
    input.m_nGeneratorsBefore = 6;
    input.m_nGeneratorsNow = 5;
    input.m_bCrossPieces = true;
    // Nine counted kinds of 1000 make 9000 before; now there are 1234 + 1 = 1235, so 7765 are
    // gone.
    EXPECT_EQ(CountSummaryTriangles(input.m_before), 9000);
    EXPECT_EQ(MakeSimplifySummary(input), "<b>RESULTS:</b><br />1,235 triangles remaining in the current model.<br />"
                                          "7,765 triangles removed.<br />3 generators replaced.<br />");
    input.m_vUnaffected = {"Trunk", "Leaves"};
    const std::string strText = MakeSimplifySummary(input);
    EXPECT_NE(strText.find("3 generators replaced.<br /><br /><br /><b>UNAFFECTED GENERATORS:</b><br />Trunk<br />"
                           "Leaves<br /><p>Edit the polygonal resolution"),
              std::string::npos)
        << strText;
}

TEST(SimplifyRules, ShotMeshIsEmbeddedWithLargestExtentOne)
{
    SMeshAsset cutout;
    SMeshVertex vertex;
    // The triangle is 1 wide and 2 high, so the height is the largest extent and the divisor is 2.
    const float kPoints[][3] = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    for (const auto& p : kPoints)
    {
        vertex.Position = ZelVector3(p[0], p[1], p[2]);
        cutout.Lods[0].Vertices.push_back(vertex);
    }
    cutout.Lods[0].Indices = {0, 1, 2};
    SMeshAsset mesh;
    // Set to values that differ from the expected ones, to show that FillMeshFromShot overwrites
    // them.
    mesh.FixWinding = true;
    mesh.Weight = 3.0f;
    FillMeshFromShot(mesh, cutout);
    EXPECT_TRUE(mesh.Embedded);
    EXPECT_FALSE(mesh.FixWinding);
    EXPECT_EQ(mesh.Weight, 1.0f);
    ASSERT_EQ(mesh.Lods[0].Vertices.size(), 3u);
    EXPECT_EQ(mesh.Lods[0].Indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(mesh.Lods[0].OrigScale, 2.0f);
    EXPECT_FLOAT_EQ(mesh.Lods[0].Vertices[2].Position.y, 1.0f);
    // Entries 1 and 4 are the lowest and highest y. Extents describes the scaled mesh, while
    // OrigExtents keeps the shot's own size.
    EXPECT_FLOAT_EQ(mesh.Lods[0].Extents[4] - mesh.Lods[0].Extents[1], 1.0f);
    EXPECT_FLOAT_EQ(mesh.Lods[0].OrigExtents[4], 2.0f);

    // A shot without a fitted mesh gives an empty level, not a division by zero.
    SMeshAsset empty;
    FillMeshFromShot(empty, SMeshAsset());
    EXPECT_TRUE(empty.Lods[0].Vertices.empty());
    EXPECT_EQ(empty.Lods[0].OrigScale, 1.0f);
}

class SimplifiedGeneratorTest : public EditingTest
{
};

TEST_F(SimplifiedGeneratorTest, ConfigureCopiesGenerationAndSpineAndFillsFrondRows)
{
    CGenerator* pSource = MakeGenerator("Twigs", m_model.GetTreeGenerator());
    CGenerator* pNew = MakeGenerator("New", m_model.GetTreeGenerator());
    ASSERT_TRUE(pSource->FindProperty("Spine:Length") != nullptr);
    ASSERT_TRUE(SetGeneratorCurveValue(*pSource, "Spine:Length", 7.5f));
    ZelProperty* pMode = pSource->FindProperty("Generation:Mode");
    ASSERT_NE(pMode, nullptr);
    pMode->SetInt(2);
    // The material list sets the number of rows. The mesh list is shorter on purpose: both its -1
    // and the absent third entry must end up as 0.
    ConfigureSimplifiedGenerator(*pSource, *pNew, {11, 12, 13}, {21, -1});
    EXPECT_STREQ(pNew->GetName(), "Twigs (Simplified)");
    EXPECT_EQ(pNew->FindProperty("Generation:Mode")->GetInt(), 2);
    EXPECT_FLOAT_EQ(dynamic_cast<CSplineProperty*>(pNew->FindProperty("Spine:Length"))->GetCurveValue(), 7.5f);
    auto* pGroup = static_cast<ZelMultiProperty*>(pNew->FindProperty("Materials:Frond"));
    ASSERT_EQ(pGroup->GetRowCount(), 3);
    const int kMaterials[] = {11, 12, 13};
    const int kMeshes[] = {21, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        // In a row, child 0 holds the mesh and child 1 the material.
        EXPECT_EQ(pGroup->GetChild(i, 1)->GetInt(), kMaterials[i]) << i;
        EXPECT_EQ(pGroup->GetChild(i, 0)->GetInt(), kMeshes[i]) << i;
    }
}

TEST(SimplifiedTemplates, ThreeFrondTemplatesLoadOneGeneratorEach)
{
    ModelTestApp app;
    TempFolder temp;
    std::string strError;
    ASSERT_TRUE(SimplifiedTemplateWriter::WriteAll(temp.m_path.string(), strError)) << strError;
    const std::pair<const char*, float> kFiles[] = {{SimplifiedTemplateWriter::kFronds, 0.0f},
                                                    {SimplifiedTemplateWriter::kFrondMeshes, 0.0f},
                                                    {SimplifiedTemplateWriter::kFrondMeshesFolded, 0.25f}};
    for (const auto& file : kFiles)
    {
        SCOPED_TRACE(file.first);
        CTreeDocument document;
        CTreeModel& model = document.GetTreeModel();
        CGenerator* pTree = model.GetTreeGenerator();
        ASSERT_NE(pTree, nullptr);
        // Only the Tree is selected when the template is loaded, and the new generator is then
        // expected directly below it.
        model.GetEditTools().SelectAll(false);
        pTree->SetSelected(true);
        ASSERT_TRUE(
            document.LoadTemplate((temp.m_path / file.first).string(), false, false).Report(ZelSysApp::Instance()));
        std::vector<CGenerator*> children;
        model.GetGraph().GetChildGenerators(pTree, children);
        ASSERT_EQ(children.size(), 1u);
        CGenerator& frond = *children[0];
        EXPECT_TRUE(frond.FindProperty("Geometry Types:Frond")->GetBool());
        EXPECT_FALSE(frond.FindProperty("Geometry Types:Branch")->GetBool());
        ASSERT_NE(frond.FindProperty("Materials:Frond"), nullptr);
        ASSERT_NE(frond.FindProperty("Frond:Roll"), nullptr);
        ASSERT_NE(frond.FindProperty("Frond:Mesh:Normal bias"), nullptr);
        // Only the folded one raises its centre line.
        EXPECT_FLOAT_EQ(dynamic_cast<CSplineProperty*>(frond.FindProperty("Frond:Shape:Height"))->GetCurveValue(),
                        file.second);
    }
    // WriteAll does not make the folder; a path that does not exist is reported as a failure.
    EXPECT_FALSE(SimplifiedTemplateWriter::WriteAll((temp.m_path / "missing").string(), strError));
}
} // namespace
