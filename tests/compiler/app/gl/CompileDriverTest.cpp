/*
 * Compiles small generated tree models through a batch window and checks the files that end up in
 * each atlas's output folder. The fixture builds a window that records progress and console text,
 * points the output directory into a temporary folder and writes two textures. A test then adds
 * atlases and trees to the window's document, calls CompileAtlases and lists the results. The
 * textures have to exist before the compile, because the models refer to them by path.
 */
#include "../../../support/gl/GlTestContext.h"
#include "../../../support/TempSettingsStore.h"
#include "CompileTestModels.h"

#include "ZelProperty.h"
#include "app/MainWindow.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A batch main window that records what the compile reports, can cancel at
// one progress text, and keeps the console text.
class RecordingWindow : public MainWindow
{
public:
    RecordingWindow() : MainWindow(nullptr, false, false) {}

    bool BeginProgress(const char* pTitle, int nSteps, bool bCancellable) override
    {
        (void)pTitle;
        (void)bCancellable;
        m_nSteps = nSteps;
        // False says only that nothing is displayed; the compile goes on all the same.
        return false;
    }
    bool StepProgress(int nStep, const char* pMessage) override
    {
        (void)nStep;
        m_vTexts.emplace_back(pMessage);
        // False asks the compile to stop, and comes back only when the text equals the chosen one.
        // While no text is chosen, any message that is not empty lets the compile continue.
        return m_strCancelAt != pMessage;
    }
    void PrintConsole(const char* pText) override
    {
        m_strConsole += pText;
        // Passing the text on keeps the base class's own handling of console output at work.
        MainWindow::PrintConsole(pText);
    }

    int m_nSteps = -1;
    std::vector<std::string> m_vTexts;
    std::string m_strCancelAt;
    std::string m_strConsole;
};

class CompileDriverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureGlTestApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_pWindow = std::make_unique<RecordingWindow>();
        // The output goes below the scratch folder, so each test starts without files from another
        // one.
        Document().GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(Output());
        m_strBark = WriteTestTga(Path("bark.tga"), 16, 32, true);
        m_strShared = WriteTestTga(Path("shared.tga"), 8, 8, false);
    }

    CSettingsDocument& Document() { return m_pWindow->GetDocument(); }
    std::string Path(const std::string& strName) const { return m_folder.filePath(QString::fromStdString(strName)).toStdString(); }
    std::string Output() const { return Path("out"); }

    // A tree with an atlas material and a copied material whose texture
    // every such tree shares.
    void AddTexturedTree(int nAtlas, const std::string& strName, bool bLod)
    {
        const std::string strModel = Path(strName + ".vpm");
        ASSERT_TRUE(WriteTestCompileModel(strModel, {{1, m_strBark, true, false}, {2, m_strShared, false, true}}, bLod));
        // The new tree is the last in its atlas, which is how its properties are reached below.
        const QModelIndex tree = Document().InsertNewTree(nAtlas, strModel);
        ASSERT_TRUE(tree.isValid());
        // Two billboard views keep the renders short.
        Document().GetAtlases()[static_cast<size_t>(nAtlas)]->GetTrees().back()->GetPropertyByNumber(
            CSettingsTree::BILLBOARD_NUMBER)->SetInt(2);
    }
    void AddPlainTree(int nAtlas, const std::string& strName)
    {
        const std::string strModel = Path(strName + ".vpm");
        ASSERT_TRUE(WriteTestCompileModel(strModel, {{1, "", false, false}}, false));
        ASSERT_TRUE(Document().InsertNewTree(nAtlas, strModel).isValid());
    }
    void SetGeneral(CSettingsGeneral::EProperty eStep, bool bOn)
    {
        Document().GetGeneral().GetPropertyByNumber(eStep)->SetBool(bOn);
    }

    // The file names in the atlas's output folder, sorted.
    std::vector<std::string> FilesOf(const std::string& strAtlas) const
    {
        std::vector<std::string> vNames;
        for (const QString& strName : QDir(QString::fromStdString(Output() + "/" + strAtlas)).entryList(QDir::Files))
            vNames.push_back(strName.toStdString());
        // Sorting by byte value makes the order independent of the one the directory listing uses.
        std::sort(vNames.begin(), vNames.end());
        return vNames;
    }

    // Picks the atlas's own pages: the name must begin with the atlas name and end in ".tga".
    // "Atlas_Billboards.tga" passes, "shared.tga" and "oak.xml" do not. The length check comes
    // first because the subtraction would wrap around for a name shorter than four characters.
    static std::vector<std::string> PageFiles(const std::vector<std::string>& vFiles, const std::string& strAtlas)
    {
        std::vector<std::string> vPages;
        for (const std::string& strName : vFiles)
        {
            if (strName.rfind(strAtlas, 0) == 0 && strName.size() > 4 && strName.substr(strName.size() - 4) == ".tga")
                vPages.push_back(strName);
        }
        return vPages;
    }

    // Members are destroyed in reverse order, so the window goes before the folder and the
    // settings store it was built on.
    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<RecordingWindow> m_pWindow;
    std::string m_strBark;
    std::string m_strShared;
};

// Atlas 0 holds two textured trees, one with billboards; atlas 1 a tree without
// textures or billboards, whose pages draw nothing.
TEST_F(CompileDriverTest, PagesLayersAndCopiedTexturesOfMergedAndSeparateAtlases)
{
    // The document already has one atlas, so this adds the one with index 1, whose output folder
    // is "Atlas 2".
    Document().InsertNewAtlas();
    AddTexturedTree(0, "oak", true);
    AddTexturedTree(0, "elm", false);
    AddPlainTree(1, "plain");
    for (bool bMerged : {false, true})
    {
        SCOPED_TRACE(bMerged ? "merged" : "separate pages");
        // Removing the output of the previous round makes sure that the counts below describe this
        // mode alone.
        QDir(QString::fromStdString(Output())).removeRecursively();
        m_pWindow->m_strConsole.clear();
        Document().GetAtlases()[0]->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->SetBool(bMerged);
        ASSERT_TRUE(m_pWindow->CompileAtlases(false)) << m_pWindow->m_strConsole;
        EXPECT_EQ(m_pWindow->m_strConsole.find("<error>"), std::string::npos) << m_pWindow->m_strConsole;

        const std::vector<std::string> vFiles = FilesOf("Atlas");
        const std::vector<std::string> vPages = PageFiles(vFiles, "Atlas");
        size_t nBillboardPages = 0;
        for (const std::string& strPage : vPages)
            nBillboardPages += strPage.find("_Billboards") != std::string::npos ? 1 : 0;
        // Separate pages give five files, two of them for billboards. Merging drops those two and
        // leaves the three ordinary pages.
        EXPECT_EQ(vPages.size(), bMerged ? 3u : 5u) << ::testing::PrintToString(vFiles);
        EXPECT_EQ(nBillboardPages, bMerged ? 0u : 2u);
        // The shared texture is copied once, under its own name.
        EXPECT_EQ(std::count(vFiles.begin(), vFiles.end(), "shared.tga"), 1);
        EXPECT_EQ(std::count(vFiles.begin(), vFiles.end(), "oak.xml"), 1);
        EXPECT_EQ(std::count(vFiles.begin(), vFiles.end(), "elm.xml"), 1);
        // Nothing drawn on any layer: no page at all.
        EXPECT_EQ(FilesOf("Atlas 2"), (std::vector<std::string>{"plain.xml"}));
    }
}

TEST_F(CompileDriverTest, WithoutAtlasImagesOrTreeExportOnlyCopiesAreWrittenAndEachAtlasAndTreeIsOneStep)
{
    Document().InsertNewAtlas();
    AddTexturedTree(0, "oak", true);
    AddTexturedTree(1, "elm", false);
    SetGeneral(CSettingsGeneral::MAKE_ATLASES, false);
    SetGeneral(CSettingsGeneral::EXPORT_TREES, false);
    ASSERT_TRUE(m_pWindow->CompileAtlases(false)) << m_pWindow->m_strConsole;
    // Two atlases and two trees make four steps, even with both kinds of output switched off.
    EXPECT_EQ(m_pWindow->m_nSteps, 4);
    // The bark belongs to the atlas pages, which are not made here, so only the copied texture
    // appears.
    EXPECT_EQ(FilesOf("Atlas"), (std::vector<std::string>{"shared.tga"}));
    EXPECT_EQ(FilesOf("Atlas 2"), (std::vector<std::string>{"shared.tga"}));
}

TEST_F(CompileDriverTest, CancelAtTheSecondAtlasLeavesItUncompiledAndEndsTheCompile)
{
    Document().InsertNewAtlas();
    Document().InsertNewAtlas();
    AddTexturedTree(0, "oak", false);
    AddTexturedTree(1, "elm", false);
    AddTexturedTree(2, "ash", false);
    // This has to match the progress text exactly, quotes included; otherwise nothing is
    // cancelled.
    m_pWindow->m_strCancelAt = "Creating atlas \"Atlas 2\"";
    EXPECT_FALSE(m_pWindow->CompileAtlases(false));

    EXPECT_EQ(std::count(m_pWindow->m_vTexts.begin(), m_pWindow->m_vTexts.end(), "Creating atlas \"Atlas 3\""), 0);
    // Only the first atlas got as far as writing its trees.
    EXPECT_EQ(std::count(m_pWindow->m_vTexts.begin(), m_pWindow->m_vTexts.end(), "Writing trees"), 1);
    // The cancel does not take back what was finished before it: the first atlas keeps its three
    // pages.
    EXPECT_EQ(PageFiles(FilesOf("Atlas"), "Atlas").size(), 3u);
    for (const char* pAtlas : {"Atlas 2", "Atlas 3"})
        EXPECT_TRUE(FilesOf(pAtlas).empty()) << pAtlas;
    const CSettingsAtlas* pSecond = Document().GetAtlases()[1];
    // The second atlas stays in its state from before the compile: still marked dirty, without a
    // texture map and with its tree geometry loaded.
    EXPECT_TRUE(pSecond->AreTexturesDirty()) << "not compiled";
    EXPECT_TRUE(pSecond->GetTextureMap().empty());
    EXPECT_FALSE(pSecond->GetTrees()[0]->GetRecord().m_vLods.empty()) << "not unloaded";
}
} // namespace
