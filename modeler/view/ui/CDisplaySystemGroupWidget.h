#pragma once

#include "ZelDisplaySystemHost.h"

#include <QWidget>

class CDisplaySystemWidget;
class CQtGuiLayer;
class QFrame;
class QToolBar;

// What a sub-window or dock shows of one view: a tool bar, the "Ribbon"
// strip of tool buttons and the view's GL widget in a sunken frame.
class CDisplaySystemGroupWidget : public QWidget
{
public:
    // Takes ownership of the view (through its GL widget).
    CDisplaySystemGroupWidget(CQtGuiLayer* pView, ZelDisplaySystemHost::RefreshKind eRefresh, QWidget* pParent);

    QToolBar* GetToolBar() const { return m_pToolBar; }
    QWidget* GetRibbon() const { return m_pRibbon; }
    CDisplaySystemWidget* GetGLWidget() const { return m_pGLWidget; }

    QSize sizeHint() const override;

private:
    QToolBar* m_pToolBar = nullptr;
    QWidget* m_pRibbon = nullptr;
    QFrame* m_pFrame = nullptr;
    CDisplaySystemWidget* m_pGLWidget = nullptr;
};
