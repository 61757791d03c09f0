#pragma once

// The Modeler's main window as the program builds it (tree windows made by
// the program's maker, GL renderers installed) with the broadleaf sample
// open, for tests that drive the real window as a user would.

#include "../../../shell/ui/RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"

#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/ui/MainWindow.h"
#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowMaker.h"
#include "view/gl/ModelerGlRenderers.h"

#include "gl/ZelGlRenderers.h"
#include "shell/ui/CMainWindowSaving.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class SampleWindowTest : public ::testing::Test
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
        ASSERT_TRUE(m_output.isValid());
        m_pWindow = std::make_unique<MainWindow>(true, &m_maker);
        auto pMessages = std::make_unique<RecordingMessageService>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        m_pWindow->SetDialogRunner([this](QDialog& dialog) { return m_fnDialog ? m_fnDialog(dialog) : 0; });
        // Saves compile nothing here.
        m_pWindow->GetSaving().SetCompilerLauncher(m_output.filePath("no-launcher"));
        m_pWindow->resize(1280, 1000);
        m_pWindow->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
        m_pTreeWindow = dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow());
        ASSERT_NE(m_pTreeWindow, nullptr);
        Settle();
    }
    void TearDown() override { m_pWindow.reset(); }

    // The idle pass runs until nothing waits (compute, bar, redraws).
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            m_pWindow->OnIdle();
            QCoreApplication::processEvents();
        }
    }
    CTreeModel& Model() { return m_pTreeWindow->GetTreeModel(); }
    // The next file dialog answers the path.
    void AnswerNextFileQuestion(const QString& strPath)
    {
        m_pMessages->m_vFileAnswers.resize(m_pMessages->m_vFileQuestions.size());
        m_pMessages->m_vFileAnswers.push_back({strPath});
    }

    TempSettingsStore m_store;
    QTemporaryDir m_output;
    CTreeWindowMaker m_maker;
    std::unique_ptr<MainWindow> m_pWindow;
    CTreeWindow* m_pTreeWindow = nullptr;
    RecordingMessageService* m_pMessages = nullptr;
    std::function<int(QDialog&)> m_fnDialog;
};
