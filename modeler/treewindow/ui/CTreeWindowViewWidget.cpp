#include "treewindow/ui/CTreeWindowViewWidget.h"

#include "treewindow/ui/CTreeWindow.h"
#include "view/ui/CDisplaySystemWidget.h"

CTreeWindowViewWidget::CTreeWindowViewWidget(CTreeWindow& window, QWidget* pParent)
    : CDisplaySystemGroupWidget(&window, ZelDisplaySystemHost::RefreshKind::ViewUpdate, pParent)
{
    window.GetRibbon().Build(this);
    window.RefreshToolbarState();
}

CTreeWindowViewWidget::~CTreeWindowViewWidget()
{
    // Before the GL widget goes, which would delete the window it shows.
    GetGLWidget()->ReleaseDisplaySystem();
}
