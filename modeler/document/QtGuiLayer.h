#pragma once

#include "ZelDisplaySystem.h"

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QWidget;

// The display system as the GUI side sees it: a view hosted in a Qt widget.
// The hosting widget hands keys, drops and drag moves to the four input
// operations below; they are empty here and the tree window and the
// generation editor override what they handle.
class CQtGuiLayer : public ZelDisplaySystem
{
public:
    CQtGuiLayer();
    ~CQtGuiLayer() override;

    virtual void KeyPress(QKeyEvent* pEvent) { (void)pEvent; }
    virtual void KeyRelease(QKeyEvent* pEvent) { (void)pEvent; }
    virtual void Drop(QDropEvent* pEvent) { (void)pEvent; }
    virtual void DragMove(QDragMoveEvent* pEvent) { (void)pEvent; }

    // The widget that hosts the view; null until one is attached.
    QWidget* GetHostWidget() const { return m_pHostWidget; }
    void SetHostWidget(QWidget* pWidget) { m_pHostWidget = pWidget; }

private:
    QWidget* m_pHostWidget = nullptr; // not owned
};
