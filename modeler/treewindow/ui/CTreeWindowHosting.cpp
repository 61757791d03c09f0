/*
 * Adapts one tree window to the interface its host works through. Most calls are passed straight
 * on to the window or to one of its parts, such as the scene objects or the shots. The view widget
 * is the one thing created here: it is built on first request and watched through a guarded
 * pointer, so code that draws has to cope with having no view. Calls that render a picture first
 * make the view's GL context current and give up if that fails.
 */
#include "treewindow/ui/CTreeWindowHosting.h"

#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowViewWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

#include "ZelSysApp.h"

CTreeWindowHosting::CTreeWindowHosting(CTreeWindow& window, CGenerationEditor* pEditor)
    : m_window(window),
      m_templates(pEditor),
      m_sequence(window)
{
    // The window's menus hold a plain pointer to a member of this object, so the registration must
    // not outlast it; the destructor takes it back.
    m_window.GetViewMenus().SetTemplateMenuBuilder(&m_templates);
}

// The window is held by reference and is still used here, so it has to outlive this object. The
// guarded pointer reads null if Qt has already destroyed the view along with its parent, and
// deleting null does nothing.
CTreeWindowHosting::~CTreeWindowHosting()
{
    m_window.GetViewMenus().SetTemplateMenuBuilder(nullptr);
    // A view still shown lets go of the window before the window goes.
    delete m_pView.data();
}

CTreeDocument* CTreeWindowHosting::GetDocument()
{
    return &m_window;
}

void CTreeWindowHosting::AddForceOfKind(int nKind)
{
    m_window.AddForceOfKind(nKind);
}

void CTreeWindowHosting::AddCollisionSphere()
{
    m_window.GetSceneObjects().SlotAddCollisionSphere();
}

void CTreeWindowHosting::AddCollisionCapsule()
{
    m_window.GetSceneObjects().SlotAddCollisionCapsule();
}

void CTreeWindowHosting::GenerateCollisionPrimitives()
{
    m_window.GetSceneObjects().GenerateCollisionPrimitives();
}

void CTreeWindowHosting::DeleteSelectedSceneObjects()
{
    m_window.DeleteSelection();
}

QWidget* CTreeWindowHosting::GetViewWidget()
{
    // Creates the view on the first call and returns the same one afterwards. If the widget has
    // been destroyed in between, the pointer is null again and the next call builds a new one.
    if (m_pView == nullptr)
        m_pView = new CTreeWindowViewWidget(m_window);
    return m_pView;
}

bool CTreeWindowHosting::UpdateView(bool bNow)
{
    if (m_pView == nullptr)
        return false;
    CDisplaySystemWidget* pView = m_pView->GetGLWidget();
    // repaint() draws before it returns, while update() only queues a paint event, so several
    // requests in a row can end in one paint.
    if (bNow)
        pView->repaint();
    else
        pView->update();
    return true;
}

void CTreeWindowHosting::ScaleView(float fFactor, const char* pUndoName)
{
    m_window.ScaleViewForScene(fFactor, pUndoName);
}

bool CTreeWindowHosting::ShowImageExportDialog(std::string& strPath, bool bMaterial, unsigned nFrames, bool bQuiet)
{
    return m_window.GetShots().ShowExportDialog(strPath, bMaterial, nFrames, bQuiet);
}

bool CTreeWindowHosting::MakeViewCurrentForShot()
{
    CDisplaySystemWidget* pView = m_pView != nullptr ? m_pView->GetGLWidget() : nullptr;
    // Without the view's context the shot would draw without the programs
    // and textures the view loaded, and write a picture of nothing.
    if (pView == nullptr || !pView->isValid())
    {
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->PrintConsole("<error>The screenshot could not be rendered: the view has no OpenGL context.\n");
        return false;
    }
    // Whatever context drew last (a preview's) must not get the shot's
    // shadow target.
    pView->makeCurrent();
    return true;
}

bool CTreeWindowHosting::RenderScreenshot(const std::string& strPath, bool bMaterial, int nKind)
{
    // The order matters: the context must be current before any drawing, and && skips the shot
    // when it could not be made so. Callers get the same false for a missing context as for a
    // failed shot.
    return MakeViewCurrentForShot() && m_window.GetShots().RenderScreenshot(strPath, bMaterial, nKind, false);
}

bool CTreeWindowHosting::ExportMaterialImages(const std::string& strPath)
{
    return MakeViewCurrentForShot() && m_window.GetShots().ExportMaterialImages(strPath);
}

bool CTreeWindowHosting::ConfigureBatchScreenshot(int nSize, int nBackground)
{
    return m_window.GetShots().ConfigureBatchScreenshot(nSize, nBackground);
}

void CTreeWindowHosting::BeginStoreProcess(const std::string& strFolder)
{
    m_window.GetShots().BeginStoreProcess(strFolder);
}

int CTreeWindowHosting::GetStoreProcessStep() const
{
    return m_window.GetShots().GetStoreProcessStep();
}
