/*
 * Builds the stack that surrounds one view: tool bar on top, button strip below it, framed GL
 * widget at the bottom. The view passes straight through to the GL widget, which owns it from then
 * on. Everything is parented to this widget, so Qt deletes it all together.
 */
#include "view/ui/CDisplaySystemGroupWidget.h"

#include "view/ui/CDisplaySystemWidget.h"

#include "CFlowLayout.h"

#include <QFrame>
#include <QToolBar>
#include <QVBoxLayout>

CDisplaySystemGroupWidget::CDisplaySystemGroupWidget(CQtGuiLayer* pView, ZelDisplaySystemHost::RefreshKind eRefresh,
                                                     QWidget* pParent)
    : QWidget(pParent)
{
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(1);
    pLayout->setContentsMargins(0, 4, 0, 4);

    m_pToolBar = new QToolBar(this);
    m_pToolBar->setIconSize(QSize(19, 19));
    m_pToolBar->layout()->setSpacing(1);
    m_pToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pLayout->addWidget(m_pToolBar);

    m_pRibbon = new QWidget(this);
    m_pRibbon->setObjectName("Ribbon");
    CFlowLayout* pRibbonLayout = new CFlowLayout(m_pRibbon);
    pRibbonLayout->setContentsMargins(4, 4, 4, 4);
    m_pRibbon->setContentsMargins(4, 0, 4, 0);
    // Fixed in height like the tool bar, so that spare height goes to the GL widget.
    m_pRibbon->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pLayout->addWidget(m_pRibbon);

    m_pFrame = new QFrame(this);
    m_pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    QVBoxLayout* pFrameLayout = new QVBoxLayout(m_pFrame);
    pFrameLayout->setContentsMargins(4, 4, 4, 4);
    m_pGLWidget = new CDisplaySystemWidget(m_pFrame);
    m_pGLWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pFrameLayout->addWidget(m_pGLWidget);
    pLayout->addWidget(m_pFrame);

    // The widget has normally no GL context yet at this point; the view's GL set-up then follows
    // from initializeGL.
    m_pGLWidget->SetDisplaySystem(pView, eRefresh);
    m_pGLWidget->setAcceptDrops(true);
}

QSize CDisplaySystemGroupWidget::sizeHint() const
{
    return QSize(300, 400);
}
