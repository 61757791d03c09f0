// The tree windows the program's factory makes: documents that show their
// view in their sub-window, the view's repaints, its share of a scene scale,
// the timeline's image sequences and the command line's store job through it.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowCommandLine.h"

#include "document/TreeDocument.h"
#include "generation_editor/gl/EditorFontLoad.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "imagetools/gl/ShotContext.h"
#include "shell/HostedTreeWindow.h"
#include "shell/SequenceRenderer.h"
#include "shell/TreeWindowFactory.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CMainWindowImageExports.h"
#include "shell/ui/CMainWindowTreeWindowShell.h"
#include "shell/ui/CTimelineDockWidget.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace
{
// The view the store job draws in; its shot has a size of its own.
const int kStoreViewWidth = 640;
const int kStoreViewHeight = 480;
// A view that draws no frame this long will not draw: the job ends.
const int kStoreFrameWaitSeconds = 60;

// The timeline dock renders through whichever tree window is active when
// it asks.
class ActiveSequenceRenderer : public SequenceRenderer
{
public:
    explicit ActiveSequenceRenderer(MainWindow& window) : m_window(window) {}

    bool AskSequence(unsigned int uiFrames, Options& options) override
    {
        SequenceRenderer* pRenderer = Active();
        return pRenderer != nullptr && pRenderer->AskSequence(uiFrames, options);
    }
    void RenderFrame(const std::string& strPath) override
    {
        if (SequenceRenderer* pRenderer = Active())
            pRenderer->RenderFrame(strPath);
    }

private:
    SequenceRenderer* Active()
    {
        HostedTreeWindow* pHosted = m_window.GetHostedTreeWindow(m_window.GetActiveTreeWindow());
        return pHosted != nullptr ? &pHosted->GetSequenceRenderer() : nullptr;
    }

    MainWindow& m_window;
};
} // namespace

void MainWindow::HostTreeWindows()
{
    if (m_pTreeWindowFactory == nullptr)
        return;
    m_pTreeWindowShell = std::make_unique<CMainWindowTreeWindowShell>(*this);
    m_pActiveSequenceRenderer = std::make_unique<ActiveSequenceRenderer>(*this);
    if (m_pTimelineWidget != nullptr)
        m_pTimelineWidget->SetSequenceRenderer(m_pActiveSequenceRenderer.get());
    m_pDialogs->SetViewScaler([this](CTreeDocument& document, float fFactor, const char* pUndoName) {
        if (HostedTreeWindow* pHosted = GetHostedTreeWindow(&document))
            pHosted->ScaleView(fFactor, pUndoName);
    });
    // The database job's pictures: the job's window renders off screen at
    // the job's size and background.
    SetDatabaseImageRenderer([this](CTreeDocument& document, const QString& strPath, int nSize, int nBackground) {
        HostedTreeWindow* pHosted = GetHostedTreeWindow(&document);
        return pHosted != nullptr && pHosted->ConfigureBatchScreenshot(nSize, nBackground) &&
               pHosted->RenderScreenshot(strPath.toLocal8Bit().toStdString(), false, 0);
    });
    connect(actionExport_image_sequence, &QAction::triggered, this, &MainWindow::SlotImageSequence);
    connect(actionSave_screenshot, &QAction::triggered, m_pImageExports.get(),
            &CMainWindowImageExports::SlotScreenshot);
    connect(actionExport_material, &QAction::triggered, m_pImageExports.get(),
            &CMainWindowImageExports::SlotExportMaterial);
    UpdateImageSequenceAction();
}

HostedTreeWindow* MainWindow::GetHostedTreeWindow(const CTreeDocument* pDocument) const
{
    if (pDocument == nullptr)
        return nullptr;
    for (const auto& pHosted : m_vHostedTreeWindows)
    {
        if (pHosted->GetDocument() == pDocument)
            return pHosted.get();
    }
    return nullptr;
}

CTreeDocument* MainWindow::AddTreeWindow()
{
    if (m_pTreeWindowFactory == nullptr || m_pTreeWindowShell == nullptr)
    {
        m_vTreeWindows.push_back(std::make_unique<CTreeDocument>());
        return m_vTreeWindows.back().get();
    }
    CGenerationEditor* pEditor = generationEditorDock != nullptr ? generationEditorDock->GetEditor() : nullptr;
    CTreeWindowFactory::SWindow made = m_pTreeWindowFactory->MakeTreeWindow(*m_pTreeWindowShell, pEditor);
    CTreeDocument* pDocument = made.pDocument.get();
    m_vTreeWindows.push_back(std::move(made.pDocument));
    if (made.pHosted != nullptr)
        m_vHostedTreeWindows.push_back(std::move(made.pHosted));
    return pDocument;
}

void MainWindow::RemoveTreeWindow(const CTreeDocument* pDocument)
{
    // The view refers to the document: it goes first.
    m_vHostedTreeWindows.erase(std::remove_if(m_vHostedTreeWindows.begin(), m_vHostedTreeWindows.end(),
                                              [pDocument](const std::unique_ptr<HostedTreeWindow>& pHosted)
                                              { return pHosted->GetDocument() == pDocument; }),
                               m_vHostedTreeWindows.end());
    m_vTreeWindows.erase(std::remove_if(m_vTreeWindows.begin(), m_vTreeWindows.end(),
                                        [pDocument](const std::unique_ptr<CTreeDocument>& pOwned)
                                        { return pOwned.get() == pDocument; }),
                         m_vTreeWindows.end());
}

void MainWindow::ReleaseHostedTreeWindows()
{
    if (m_pTimelineWidget != nullptr)
        m_pTimelineWidget->SetSequenceRenderer(nullptr);
    m_vHostedTreeWindows.clear();
}

bool MainWindow::UpdateActiveView(bool bNow)
{
    HostedTreeWindow* pHosted = m_pApp->IsBatchMode() ? nullptr : GetHostedTreeWindow(GetActiveTreeWindow());
    return pHosted != nullptr && pHosted->UpdateView(bNow);
}

void MainWindow::SlotImageSequence()
{
    if (m_pTimelineWidget != nullptr)
        m_pTimelineWidget->SlotRender();
}

void MainWindow::UpdateImageSequenceAction()
{
    if (m_pTreeWindowFactory == nullptr || actionExport_image_sequence == nullptr)
        return;
    const bool bHosted = GetHostedTreeWindow(GetActiveTreeWindow()) != nullptr;
    actionExport_image_sequence->setVisible(bHosted);
    actionExport_image_sequence->setEnabled(bHosted);
}

int MainWindow::StoreProcess(const QString& strFolder)
{
    HostedTreeWindow* pHosted = GetHostedTreeWindow(GetActiveTreeWindow());
    if (pHosted == nullptr)
    {
        ZelPrintf(m_pApp.get(), "<error>The store process needs a tree window that draws; none was opened.\n");
        return 1;
    }
    // The shot and the count are of the whole tree.
    if (!m_pCommandLine->ComputeCommandLineTree())
    {
        ZelPrintf(m_pApp.get(), "<error>The store process could not compute the tree.\n");
        return 1;
    }
    // The shown window's font comes with its generation editor, which this
    // window has not: load it before the view's first frame draws its texts.
    {
        ShotContext fontContext;
        if (fontContext.MakeCurrent(nullptr))
        {
            LoadEditorFont(m_pApp->GetAppDirectory());
            fontContext.Release();
        }
    }
    QWidget* pView = pHosted->GetViewWidget();
    pView->resize(kStoreViewWidth, kStoreViewHeight);
    pView->show();
    pHosted->BeginStoreProcess(strFolder.toLocal8Bit().toStdString());

    // The window steps the job at the start of each frame and ends it
    // through EndStoreProcess; a frame is asked for on every turn until then.
    QEventLoop loop;
    m_pStoreProcessLoop = &loop;
    int nLastStep = pHosted->GetStoreProcessStep();
    QElapsedTimer sinceStep;
    sinceStep.start();
    QTimer frames;
    connect(&frames, &QTimer::timeout, &loop,
            [&]()
            {
                if (m_pStoreProcessLoop == nullptr)
                    return;
                const int nStep = pHosted->GetStoreProcessStep();
                if (nStep == 0)
                {
                    ZelPrintf(m_pApp.get(), "<error>The store process stopped before it stored the model.\n");
                    EndStoreProcess(1);
                    return;
                }
                if (nStep != nLastStep)
                {
                    nLastStep = nStep;
                    sinceStep.restart();
                }
                else if (sinceStep.elapsed() > kStoreFrameWaitSeconds * 1000LL)
                {
                    ZelPrintf(m_pApp.get(),
                              "<error>The store process stopped: the tree window's view drew no frame in %d "
                              "seconds.\n",
                              kStoreFrameWaitSeconds);
                    EndStoreProcess(1);
                    return;
                }
                pHosted->UpdateView(false);
            });
    frames.start(10);
    const int nCode = loop.exec();
    frames.stop();
    m_pStoreProcessLoop = nullptr;
    pView->hide();
    return nCode;
}

void MainWindow::EndStoreProcess(int nCode)
{
    if (m_pStoreProcessLoop == nullptr)
        return;
    m_pStoreProcessLoop->exit(nCode);
    m_pStoreProcessLoop = nullptr;
}
