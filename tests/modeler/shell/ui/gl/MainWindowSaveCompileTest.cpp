// The compile that follows a save, through the Modeler's real window and the
// real Compiler (its console launcher, the Compiler and the exporter built
// beside the tests): what it writes, what it leaves alone, and what it says
// when it fails.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"

#include "Core/Core.h"
#include "Core/ErrorHandler.h"
#include "Core/Geometry.h"
#include "Core/RenderState.h"
#include "assets/gl/LoadModelDisplayList.h"
#include "document/TreeDocument.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowSaving.h"
#include "shell/ui/MainWindow.h"
#include "treewindow/ui/CTreeWindowMaker.h"
#include "view/gl/ModelerGlRenderers.h"

#include "gl/ZelGlRenderers.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#ifndef LAUNCHER_PATH
// Built without the Compiler: the tests skip.
#define LAUNCHER_PATH ""
#endif

namespace
{
// Every file below the folder (relative path) with a digest of its bytes.
QMap<QString, QByteArray> Fingerprints(const QString& strFolder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(strFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString strPath = it.next();
        QFile file(strPath);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(strFolder).relativeFilePath(strPath),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

// Loads the run-time file with the core reader; the texture names of its
// render states that are not files beside it land in missing.
bool LoadRunTimeFile(const QString& strPath, QStringList& missing, int& nTriangles)
{
    Verdaxion::CCore tree;
    if (!tree.LoadTree(strPath.toLocal8Bit().constData()))
    {
        const char* pReason = Verdaxion::GetCoreError();
        ADD_FAILURE() << strPath.toStdString() << " does not load: " << (pReason != nullptr ? pReason : "no reason");
        return false;
    }
    const Verdaxion::STreeGeometry& geometry = tree.GetGeometry();
    nTriangles = 0;
    const QDir folder = QFileInfo(strPath).dir();
    for (int32_t nLod = 0; nLod < geometry.m_nNumLods; ++nLod)
    {
        const Verdaxion::SLodRecord& lod = geometry.m_pLods[nLod];
        for (int32_t nCall = 0; nCall < lod.m_nNumDrawCalls; ++nCall)
        {
            const Verdaxion::SDrawCallRecord& call = lod.GetDrawCalls()[nCall];
            if (nLod == 0)
                nTriangles += call.m_nNumIndices / 3;
            const Verdaxion::SRenderState* pState = call.GetRenderState();
            if (pState == nullptr)
                continue;
            for (int nTexture = 0; nTexture < Verdaxion::RENDER_STATE_TEXTURE_COUNT; ++nTexture)
            {
                const char* pName = pState->GetTexture(nTexture);
                if (pName != nullptr && pName[0] != '\0' && !folder.exists(QString::fromLocal8Bit(pName)))
                    missing << QString::fromLocal8Bit(pName);
            }
        }
    }
    return true;
}

class MainWindowSaveCompileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureEditorUiApplication();
        InstallZelGlRenderers(LoadModelDisplayList);
        InstallModelerGlRenderers();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        if (QStringLiteral(LAUNCHER_PATH).isEmpty())
            GTEST_SKIP() << "built without the Compiler";
        m_pWindow = std::make_unique<MainWindow>(true, &m_maker);
        auto pMessages = std::make_unique<RecordingMessageService>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        // The Compiler built with the tests, not one beside the test program.
        m_pWindow->GetSaving().SetCompilerLauncher(QStringLiteral(LAUNCHER_PATH));
        m_pWindow->resize(1280, 1000);
        m_pWindow->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    void TearDown() override { m_pWindow.reset(); }

    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            m_pWindow->OnIdle();
            QCoreApplication::processEvents();
        }
    }
    QString Output() const
    {
        m_pWindow->textOutput->UpdateConsole();
        return m_pWindow->textOutput->toPlainText();
    }
    // The next file dialog answers this path.
    void Answer(const QString& strPath)
    {
        m_pMessages->m_vFileAnswers.resize(m_pMessages->m_vFileQuestions.size());
        m_pMessages->m_vFileAnswers.push_back({strPath});
    }
    QAction* GeometryEntry(const QString& strText) const
    {
        for (QAction* pAction : m_pWindow->menuGeometry->actions())
            if (pAction->text() == strText)
                return pAction;
        return nullptr;
    }
    // The run-time file of the model compiled into its run-time folder
    // loads, names only textures that lie beside it, and has triangles.
    void ExpectRunTimeFile(const QString& strFolder, const QString& strModelName)
    {
        const QString strRunTime = strFolder + "/" + strModelName + "_Atlas/" + strModelName + ".vrt";
        ASSERT_TRUE(QFileInfo::exists(strRunTime)) << strRunTime.toStdString() << "\n" << Output().toStdString();
        QStringList missing;
        int nTriangles = 0;
        ASSERT_TRUE(LoadRunTimeFile(strRunTime, missing, nTriangles));
        EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
        EXPECT_GT(nTriangles, 0);
    }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    CTreeWindowMaker m_maker;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pMessages = nullptr;
};

// A copy of each sample with its textures, saved under a new name and then
// saved again: each save compiles, no file that was there before changes
// (the textures the model uses least of all), and the run-time file with
// its textures lies in a folder of its own.
TEST_F(MainWindowSaveCompileTest, SavingACopyOfASampleTwiceChangesNoFileBesideIt)
{
    for (const char* pSample : {"broadleaf", "conifer"})
    {
        SCOPED_TRACE(pSample);
        const QString strFolder = m_folder.filePath(QString::fromLatin1(pSample));
        ASSERT_TRUE(QDir().mkpath(strFolder));
        const QDir samples(QString::fromStdString(TestDataPath("../../samples")));
        for (const QString& strFile : samples.entryList({QString::fromLatin1(pSample) + "*"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(samples.filePath(strFile), strFolder + "/" + strFile));
        const QMap<QString, QByteArray> before = Fingerprints(strFolder);
        ASSERT_GE(before.size(), 4);

        ASSERT_TRUE(m_pWindow->OpenFile(strFolder + "/" + pSample + ".vpm"));
        Settle();
        const QString strCopy = QString::fromLatin1(pSample) + "_copy";
        Answer(strFolder + "/" + strCopy + ".vpm");
        m_pWindow->actionSaveAs->trigger();
        for (int nSave = 1; nSave <= 2; ++nSave)
        {
            SCOPED_TRACE(nSave);
            if (nSave == 2)
                m_pWindow->actionSave->trigger();
            const QMap<QString, QByteArray> after = Fingerprints(strFolder);
            for (auto it = before.begin(); it != before.end(); ++it)
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " changed";
            ExpectRunTimeFile(strFolder, strCopy);
            EXPECT_FALSE(Output().contains("problem with the Verdaxion Compiler")) << Output().toStdString();
        }
        // Nothing else came beside the model than the model and its folder.
        QStringList added;
        for (const QString& strName : QDir(strFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (!before.contains(strName))
                added << strName;
        added.sort();
        EXPECT_EQ(added, QStringList({strCopy + ".vpm", strCopy + "_Atlas"}));
    }
}

// A tree made from the templates alone (File › New, Add Geometry › Trunk,
// Branches and Leaf Cards) has no material: its first Save compiles it all
// the same.
TEST_F(MainWindowSaveCompileTest, ATreeFromTheTemplatesAloneCompilesOnSave)
{
    m_pWindow->actionNew->trigger();
    Settle();
    for (const char* pText : {"Trunk", "Branches", "Leaf Cards"})
    {
        QAction* pEntry = GeometryEntry(QString::fromLatin1(pText));
        ASSERT_NE(pEntry, nullptr) << pText;
        pEntry->trigger();
        Settle();
    }
    Answer(m_folder.filePath("first.vpm"));
    m_pWindow->actionSave->trigger();
    ASSERT_TRUE(QFileInfo::exists(m_folder.filePath("first.vpm")));
    ExpectRunTimeFile(m_folder.path(), "first");
    EXPECT_FALSE(Output().contains("problem with the Verdaxion Compiler")) << Output().toStdString();
}

// A compile that fails says why in the Output: the Compiler's own reason,
// not only that there may have been a problem.
TEST_F(MainWindowSaveCompileTest, AFailedCompileShowsTheCompilersReason)
{
    // A new model without any geometry.
    m_pWindow->actionNew->trigger();
    Settle();
    Answer(m_folder.filePath("empty.vpm"));
    m_pWindow->actionSave->trigger();
    ASSERT_TRUE(QFileInfo::exists(m_folder.filePath("empty.vpm")));
    const QString strOutput = Output();
    EXPECT_TRUE(strOutput.contains("problem with the Verdaxion Compiler")) << strOutput.toStdString();
    EXPECT_TRUE(strOutput.contains("does not contain any geometry")) << strOutput.toStdString();
    // It was saved with its geometry: the advice is to add some.
    EXPECT_TRUE(strOutput.contains("Add Geometry")) << strOutput.toStdString();
    EXPECT_FALSE(strOutput.contains("File:Embed geometry")) << strOutput.toStdString();
    EXPECT_TRUE(strOutput.contains(m_folder.filePath("empty.vpm") + "] was not compiled")) << strOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath("empty_Atlas")));
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        m_pWindow->grab().save(QString(pFolder) + QStringLiteral("/failed_compile_output.png"));
}
// File › Save incremental writes the next numbered copy and compiles
// nothing, unlike Save and Save As.
TEST_F(MainWindowSaveCompileTest, SaveIncrementalWritesTheNumberedCopyWithoutACompile)
{
    const QDir samples(QString::fromStdString(TestDataPath("../../samples")));
    for (const QString& strFile : samples.entryList({QStringLiteral("broadleaf*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(samples.filePath(strFile), m_folder.filePath(strFile)));
    ASSERT_TRUE(m_pWindow->OpenFile(m_folder.filePath("broadleaf.vpm")));
    Settle();
    ASSERT_TRUE(m_pWindow->actionSaveIncremental->isEnabled());
    m_pWindow->actionSaveIncremental->trigger();
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath("broadleaf_001.vpm")));
    EXPECT_EQ(MainWindow::GetDocumentPath(*m_pWindow->GetActiveTreeWindow()),
              m_folder.filePath("broadleaf_001.vpm").toStdString());
    EXPECT_TRUE(QDir(m_folder.path()).entryList({QStringLiteral("*_Atlas"), QStringLiteral("*.vrt")}).isEmpty());
    EXPECT_FALSE(Output().contains("Compiled [")) << Output().toStdString();
}
} // namespace
