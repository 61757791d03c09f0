#pragma once

#include "WindowFixture.h"

#include "CConsoleView.h"
#include "TestDataFiles.h"
#include "ZelProperty.h"
#include "atlas_view/CAtlasPane.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsGeneral.h"
#include "settings/CSettingsTree.h"
#include "settings_bar/CSettingsBar.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

// The real main window with every progress step it reports recorded; a test
// may act on a step as a user would while the dialog shows it.
class StepWatchingWindow : public MainWindow
{
public:
    StepWatchingWindow() : MainWindow(nullptr, true, false) {}

    // The step is recorded before the hook runs, so a hook that counts steps already sees its own.
    // A null message is kept as an empty string.
    bool StepProgress(int nStep, const char* pMessage) override
    {
        const std::string strMessage = pMessage != nullptr ? pMessage : "";
        m_vSteps.push_back(strMessage);
        // Calling an empty std::function throws, so the hook is tested first.
        if (m_onStep)
            m_onStep(strMessage);
        return MainWindow::StepProgress(nStep, pMessage);
    }
    // Counts exact matches of the whole text over the life of the window; a second compile adds to
    // the count of the first.
    size_t CountSteps(const std::string& strMessage) const
    {
        size_t nCount = 0;
        for (const std::string& strStep : m_vSteps)
            nCount += strStep == strMessage ? 1 : 0;
        return nCount;
    }

    std::vector<std::string> m_vSteps;
    std::function<void(const std::string&)> m_onStep;
};

// The window shown on a copy of samples/samples.vqs (with its models and
// textures) in a temporary folder, compiling into "out" there.
class SampleWindowTest : public CompilerWindowTest
{
protected:
    // Builds the window itself and does not call the base SetUp, because the window must be a
    // StepWatchingWindow.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        const QDir samples(QDir::cleanPath(QString::fromStdString(TestDataPath("../../samples"))));
        for (const QString& strName : samples.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(samples.filePath(strName), m_folder.filePath(strName))) << strName.toStdString();
        auto pWindow = std::make_unique<StepWatchingWindow>();
        // Taken before the move, which leaves pWindow null; the window is owned by m_pWindow
        // alone.
        m_pWatching = pWindow.get();
        m_pWindow = std::move(pWindow);
        auto pMessages = std::make_unique<RecordingCompilerMessages>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        auto pChooser = std::make_unique<RecordingChooser>(QString::fromStdString(m_pWindow->GetAppDirectory()));
        m_pChooser = pChooser.get();
        m_pWindow->SetFileChooser(std::move(pChooser));
        ShowWindow();
        ASSERT_TRUE(m_pWindow->OpenSettingsFile(SettingsPath().toStdString()));
        ASSERT_EQ(Trees().size(), 2u);
        // Set once the file is open, so the value lands in the document that will be compiled.
        General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(OutputFolder().toStdString());
        RunIdle();
    }

    QString SettingsPath() const { return m_folder.filePath(QStringLiteral("samples.vqs")); }
    QString OutputFolder() const { return m_folder.filePath(QStringLiteral("out")); }
    QString AtlasFolder() const { return OutputFolder() + QStringLiteral("/Samples"); }
    CSettingsAtlas* Atlas() { return m_pWindow->GetDocument().GetAtlases().front(); }
    std::vector<CSettingsTree*> Trees() { return m_pWindow->CollectTrees(false); }
    ZelProperty* General(uint32_t uiProperty)
    {
        return m_pWindow->GetDocument().GetGeneral().GetPropertyByNumber(uiProperty);
    }
    // Selects the row alone in the Settings dock, as a click does.
    void SelectRow(const QModelIndex& index)
    {
        QTreeView* pView = Form().dockSettings->GetView();
        pView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        RunIdle();
    }
    QModelIndex TreeRow(size_t nTree)
    {
        CSettingsDocument& document = m_pWindow->GetDocument();
        return document.index(static_cast<int>(nTree), 0, document.IndexOfAtlas(Atlas()));
    }
    // The files the output folder holds, with their paths below it.
    QStringList OutputFiles() const
    {
        // Looks exactly one folder deep, giving entries such as "Samples/Samples.tga"; files lying
        // directly in "out" are not listed.
        QStringList files;
        const QDir out(OutputFolder());
        for (const QString& strAtlas : out.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& strFile : QDir(out.filePath(strAtlas)).entryList(QDir::Files))
                files << strAtlas + QLatin1Char('/') + strFile;
        return files;
    }
    QString Console()
    {
        Form().m_pwOutputText->UpdateConsole();
        return Form().m_pwOutputText->toPlainText();
    }

    QTemporaryDir m_folder;
    StepWatchingWindow* m_pWatching = nullptr;
};
