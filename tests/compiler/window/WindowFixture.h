#pragma once

#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "app/CCompilerMessageService.h"
#include "app/CFileChooser.h"
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QElapsedTimer>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records every box instead of showing it, answering with a fixed button;
// pages and the About box are recorded, an exit is recorded, not done.
class RecordingCompilerMessages : public CCompilerMessageService
{
public:
    QMessageBox::StandardButton Show(QWidget* pParent, const SMessage& message) override
    {
        (void)pParent;
        m_vMessages.push_back(message);
        if (m_onShow)
            m_onShow();
        return m_eAnswer;
    }
    void Exit(int nCode) override { m_vExitCodes.push_back(nCode); }
    bool OpenUrl(const QUrl& url) override
    {
        m_vUrls.push_back(url.toString());
        return m_bBrowserStarts;
    }
    void ShowAbout(QWidget* pParent) override
    {
        (void)pParent;
        ++m_nAbouts;
    }

    // Dialogs, menus and folder choosers: the prepared answer instead.
    int RunDialog(QDialog& dialog) override
    {
        ++m_nDialogs;
        if (m_onDialog)
            m_onDialog(dialog);
        return m_nDialogResult;
    }
    QAction* RunMenu(QMenu& menu, const QPoint& ptGlobal) override
    {
        m_vMenus.push_back(MenuTexts(menu));
        if (m_onShow)
            m_onShow();
        m_ptMenu = ptGlobal;
        const QList<QAction*> actions = menu.actions();
        return m_nMenuChoice >= 0 && m_nMenuChoice < actions.size() ? actions[m_nMenuChoice] : nullptr;
    }
    QString ChooseFolder(QWidget* pParent, const QString& strTitle) override
    {
        (void)pParent;
        m_vFolderTitles.push_back(strTitle);
        return m_strFolder;
    }
    static QStringList MenuTexts(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* pAction : menu.actions())
            texts << pAction->text();
        return texts;
    }

    QMessageBox::StandardButton m_eAnswer = QMessageBox::Ok;
    std::function<void(QDialog&)> m_onDialog;
    int m_nDialogResult = 0;
    int m_nDialogs = 0;
    // The entry chosen; -1 dismisses the menu.
    int m_nMenuChoice = -1;
    std::vector<QStringList> m_vMenus;
    QPoint m_ptMenu;
    QString m_strFolder;
    std::vector<QString> m_vFolderTitles;
    // Runs while a box is "open", as the events a real box runs would.
    std::function<void()> m_onShow;
    std::vector<SMessage> m_vMessages;
    std::vector<int> m_vExitCodes;
    std::vector<QString> m_vUrls;
    // Whether a browser starts for the pages.
    bool m_bBrowserStarts = true;
    int m_nAbouts = 0;
};

// Answers every file dialog with the next prepared answer and records the
// folder or file each one would have started at.
class RecordingChooser : public CFileChooser
{
public:
    explicit RecordingChooser(const QString& strAppFolder) : CFileChooser(strAppFolder) {}

    std::vector<QString> m_vAnswers;
    std::vector<QString> m_vStarts;

protected:
    QString RunSaveDialog(QWidget*, const QString&, const QString& strStart, const QString&) override
    {
        return Answer(strStart);
    }
    QString RunOpenDialog(QWidget*, const QString&, const QString& strStart, const QString&) override
    {
        return Answer(strStart);
    }
    QStringList RunOpenFilesDialog(QWidget*, const QString&, const QString& strStart, const QString&) override
    {
        const QString strAnswer = Answer(strStart);
        return strAnswer.isEmpty() ? QStringList() : strAnswer.split(QLatin1Char('|'));
    }

private:
    QString Answer(const QString& strStart)
    {
        m_vStarts.push_back(strStart);
        if (m_vAnswers.empty())
            return QString();
        const QString strAnswer = m_vAnswers.front();
        m_vAnswers.erase(m_vAnswers.begin());
        return strAnswer;
    }
};

// The Compiler's settings store.
inline QSettings CompilerStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SCompilerPreferences::kOrganization,
                     SCompilerPreferences::kApplication);
}

// Runs events until the condition holds or two seconds passed.
inline bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 2000)
        QTest::qWait(5);
    return condition();
}

// An interactive main window on an empty settings store, with recording
// boxes and file dialogs; not shown unless a test shows it.
class CompilerWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        MakeWindow();
    }
    void TearDown() override { m_pWindow.reset(); }

    void MakeWindow()
    {
        m_pWindow.reset();
        m_pWindow = std::make_unique<MainWindow>(nullptr, true, false);
        auto pMessages = std::make_unique<RecordingCompilerMessages>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        auto pChooser = std::make_unique<RecordingChooser>(QString::fromStdString(m_pWindow->GetAppDirectory()));
        m_pChooser = pChooser.get();
        m_pWindow->SetFileChooser(std::move(pChooser));
    }
    void ShowWindow()
    {
        m_pWindow->ShowRestored();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    // Runs the idle pass the requests asked for.
    void RunIdle()
    {
        WaitFor([this]() { return (m_pWindow->GetStateFlags() & kRequestBits) == 0; });
    }
    const MainWindowForm& Form() const { return m_pWindow->GetForm(); }

    static constexpr uint32_t kRequestBits =
        MainWindow::STATE_COMPUTE_REQUESTED | MainWindow::STATE_REDRAW_REQUESTED |
        MainWindow::STATE_VIEW_UPDATE_REQUESTED | MainWindow::STATE_PROPERTY_BAR_REFRESH;

    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingCompilerMessages* m_pMessages = nullptr;
    RecordingChooser* m_pChooser = nullptr;
};
