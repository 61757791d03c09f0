#pragma once

// The Modeler's real main window with the program's tree-window maker and
// the GL renderers installed, under the test display, with a copy of the
// broadleaf sample (and its textures) open in a tree window. Boxes go to a
// recording message service, the main window's dialogs to a runner that
// records and rejects them, and the process does not end on save-and-exit.
#include "../../../shell/ui/RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"

#include "document/TreeDocument.h"
#include "shell/HostedTreeWindow.h"
#include "shell/ui/CMainWindowHelp.h"
#include "shell/ui/MainWindow.h"
#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowMaker.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/ui/CDisplaySystemWidget.h"

#include "gl/ZelGlRenderers.h"
#include "shell/ui/CMainWindowSaving.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class SampleMainWindowFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureEditorUiApplication();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        // The saves of a test go to a copy, never to the shipped sample.
        const QDir samples(QString::fromStdString(TestDataPath("../../samples")));
        for (const QString& strFile : samples.entryList({QStringLiteral("broadleaf*")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(samples.filePath(strFile), m_folder.filePath(strFile)));
        m_pWindow = std::make_unique<MainWindow>(true, &m_maker);
        auto pMessages = std::make_unique<RecordingMessageService>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            m_vDialogs.push_back(dialog.windowTitle());
            return static_cast<int>(QDialog::Rejected);
        });
        m_pWindow->SetProcessExit([this](int nCode) { m_vExitCodes.push_back(nCode); });
        // No compiler runs after a save.
        m_pWindow->GetSaving().SetCompilerLauncher(m_folder.filePath(QStringLiteral("no_compiler")));
        m_pWindow->GetHelp().SetUrlOpener([this](const QUrl& url) { m_vUrls.push_back(url); });
        m_pWindow->resize(1280, 1000);
        m_pWindow->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        ASSERT_NE(OpenSample(), nullptr);
    }
    void TearDown() override { m_pWindow.reset(); }

    QString SamplePath() const { return m_folder.filePath(QStringLiteral("broadleaf.vpm")); }
    // Opens the copy; the window shows it in a new tree window.
    CTreeWindow* OpenSample()
    {
        if (!m_pWindow->OpenFile(SamplePath()))
            return nullptr;
        Settle();
        return Window();
    }
    CTreeWindow* Window() const { return dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow()); }
    HostedTreeWindow* Hosted() const { return m_pWindow->GetHostedTreeWindow(m_pWindow->GetActiveTreeWindow()); }
    CDisplaySystemWidget* View() const
    {
        CTreeWindow* pWindow = Window();
        return pWindow != nullptr ? static_cast<CDisplaySystemWidget*>(pWindow->GetHostWidget()) : nullptr;
    }
    int SubWindowCount() const { return m_pWindow->findChild<QMdiArea*>()->subWindowList().size(); }
    // The idle pass runs until nothing waits (compute, redraws).
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            m_pWindow->OnIdle();
            QCoreApplication::processEvents();
        }
    }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    CTreeWindowMaker m_maker;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pMessages = nullptr;
    std::vector<QString> m_vDialogs;
    std::vector<int> m_vExitCodes;
    std::vector<QUrl> m_vUrls;
};
