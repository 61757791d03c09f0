// The predefined templates the Add Geometry menus offer: the shipped files
// are what their writer makes, and each adds what its name says.
#include "../../support/ProgramRun.h"
#include "RecordingSysApp.h"

#include "CSplineProperty.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/DrawCategory.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"
#include "node/CNode.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped templates are what the writer makes now, byte for byte, and
// the folder holds no template the writer does not make (the hand-drawn
// ones live in their own folder, written by their own tool).
TEST(PredefinedTemplates, RegenerateToTheShippedBytes)
{
    const fs::path shipped(VERDAXION_TEMPLATES_DIR);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path written = folder.path().toStdString() + "/templates";
    const SProgramRun run = RunProgram(MAKE_TEMPLATES_PATH, {written.string()}, folder.path().toStdString());
    ASSERT_EQ(0, run.m_nExitCode) << run.m_strOut << run.m_strError;
    EXPECT_EQ(std::string::npos, run.m_strError.find("<error>")) << run.m_strError;
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(written))
    {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        names.insert(name);
        ASSERT_TRUE(fs::exists(shipped / name)) << "not shipped";
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(shipped / name)) << "differs from the shipped file";
    }
    EXPECT_EQ(13u, names.size());
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    {
        if (entry.is_regular_file())
        {
            EXPECT_EQ(1u, names.count(entry.path().filename().string()))
                << entry.path().filename().string() << " is shipped but not written";
        }
    }
}

class PredefinedTemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.m_fnCreateCurveProperty = [](ZelPropertyContainer* pContainer, const char* pName, bool) {
            return AddSplineProperty(pContainer, pName);
        };
        m_app.m_bBatchMode = true;
    }

    // Adds the template as the generation editor does: under the selection,
    // or under the Tree generator when nothing is selected. The generators
    // the template added, in model order.
    std::vector<CGenerator*> Add(CTreeDocument& document, const char* pFile)
    {
        CTreeModel& model = document.GetTreeModel();
        const size_t nBefore = model.GetGenerators().size();
        bool bSelected = false;
        for (CGenerator* pGenerator : model.GetGenerators())
            bSelected = bSelected || pGenerator->IsSelected();
        if (!bSelected)
            model.GetTreeGenerator()->SetSelected(true);
        const std::string strPath = std::string(VERDAXION_TEMPLATES_DIR) + "/" + pFile;
        EXPECT_TRUE(document.LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance())) << pFile;
        const std::vector<CGenerator*>& generators = model.GetGenerators();
        return std::vector<CGenerator*>(generators.begin() + static_cast<std::ptrdiff_t>(nBefore), generators.end());
    }

    // The triangles of each draw category after a compute of the first
    // level of detail, as the view counts them.
    static std::vector<unsigned> Triangles(CTreeModel& model)
    {
        model.GetCompute().InvalidateTree();
        EXPECT_TRUE(model.GetCompute().Compute());
        model.GetBatches().RebuildDrawBatches();
        model.GetBatches().RebuildRenderBatches(model.GetLevelOfDetail().GetCurrentLod(), false);
        const TreeStatistics& tree = model.GetSceneDrawing().GetDrawStatistics().m_tree;
        std::vector<unsigned> counts;
        for (const TreeStatistics::Count& count : tree.m_aCategories)
            counts.push_back(count.m_uiTriangles);
        return counts;
    }

    RecordingSysApp m_app;
};

// Each template adds generators of its node kind, one level below where it
// was added, linked there, and selected so the next template goes below.
TEST_F(PredefinedTemplatesTest, EachTemplateAddsItsKindBelowTheSelection)
{
    struct Case
    {
        const char* m_pFile;
        std::vector<const char*> m_vKinds;
    };
    const Case kCases[] = {
        {"Trunk.vtp", {"Spine"}},
        {"Branches.vtp", {"Spine"}},
        {"Twigs.vtp", {"Spine"}},
        {"Fronds.vtp", {"Spine"}},
        {"Leaf Cards.vtp", {"Leaf"}},
        {"Leaf Meshes.vtp", {"Leaf"}},
        {"Zone.vtp", {"Zone"}},
        {"Proxy.vtp", {"Proxy"}},
        {"SubD Trunk.vtp", {"SubDiv"}},
        {"SubD Branch.vtp", {"SubDiv"}},
        {"Cage.vtp", {"Cage"}},
        {"Broadleaf Tree.vtp", {"Spine", "Spine", "Spine", "Leaf"}},
        {"Conifer Tree.vtp", {"Spine", "Spine", "Spine"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_pFile);
        CTreeDocument document;
        CTreeModel& model = document.GetTreeModel();
        const std::vector<CGenerator*> added = Add(document, c.m_pFile);
        ASSERT_EQ(c.m_vKinds.size(), added.size());
        for (size_t i = 0; i < added.size(); ++i)
        {
            EXPECT_STREQ(c.m_vKinds[i], added[i]->GetTemplate()->GetTypeName());
            EXPECT_TRUE(added[i]->IsSelected());
            EXPECT_TRUE(model.HasIncomingLink(added[i]));
        }
        EXPECT_EQ(1, added.front()->GetLevel());
    }
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
    EXPECT_EQ(0u, m_app.CountConsole("<warning>")) << m_app.ConsoleText();
}

// A tree started from nothing: trunk, then branches, then leaves, each
// added under what the last one added, computes to bark, caps and leaves;
// fronds and leaf meshes make their own geometry; the two whole trees
// compute to theirs.
TEST_F(PredefinedTemplatesTest, StackedTemplatesComputeToTheGeometryTheyName)
{
    // Categories by what they hold; the leaf categories 5 to 8 count together
    // (cards and meshes, in either form).
    const int kBranches = 0, kCaps = 2, kFronds = 4, kLeaves = -1;
    struct Case
    {
        std::vector<const char*> m_vFiles;
        std::vector<int> m_vCategories; // each must hold triangles
    };
    const Case kCases[] = {
        {{"Trunk.vtp", "Branches.vtp", "Leaf Cards.vtp"}, {kBranches, kCaps, kLeaves}},
        {{"Trunk.vtp", "Branches.vtp", "Twigs.vtp", "Leaf Meshes.vtp"}, {kBranches, kLeaves}},
        {{"Trunk.vtp", "Fronds.vtp"}, {kBranches, kFronds}},
        {{"Broadleaf Tree.vtp"}, {kBranches, kCaps, kLeaves}},
        {{"Conifer Tree.vtp"}, {kBranches, kFronds}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_vFiles.back());
        CTreeDocument document;
        for (const char* pFile : c.m_vFiles)
            ASSERT_FALSE(Add(document, pFile).empty()) << pFile;
        const std::vector<unsigned> counts = Triangles(document.GetTreeModel());
        ASSERT_EQ(static_cast<size_t>(DrawCategory::kCount), counts.size());
        const unsigned uiLeaves = counts[5] + counts[6] + counts[7] + counts[8];
        for (int nCategory : c.m_vCategories)
            EXPECT_GT(nCategory == kLeaves ? uiLeaves : counts[static_cast<size_t>(nCategory)], 0u)
                << "category " << nCategory;
    }
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}
} // namespace
