#pragma once

#include "ZelDisplaySystemHost.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

class CQtGuiLayer;
class QMimeData;

// The GL format of every 3D view: a compatibility profile (the drawing uses
// the fixed pipeline), depth, stencil and alpha, double-buffered.
QSurfaceFormat GetViewGLFormat();

// The Qt GL widget that hosts one view: it owns the view, hands Qt's GL
// callbacks and mouse events to the view's host (paint loop, y flip, button
// translation), keys and asset drags to the view, and feeds the process-wide
// input state that ZelSysApp answers key and modifier queries from.
class CDisplaySystemWidget : public QOpenGLWidget
{
public:
    // A tree window counts its first paints down from this.
    static const int kPaintsBeforeSwap = 3;

    explicit CDisplaySystemWidget(QWidget* pParent);
    ~CDisplaySystemWidget() override;

    CDisplaySystemWidget(const CDisplaySystemWidget&) = delete;
    CDisplaySystemWidget& operator=(const CDisplaySystemWidget&) = delete;

    // Takes ownership of the view; eRefresh says whom a mouse move that
    // changed the view asks for a refresh (a tree window: view updates).
    void SetDisplaySystem(CQtGuiLayer* pView, ZelDisplaySystemHost::RefreshKind eRefresh);
    CQtGuiLayer* GetDisplaySystem() const { return m_pView; }
    // Gives the view back without deleting it, for a view owned elsewhere:
    // its GL objects are released first and it forgets this widget.
    CQtGuiLayer* ReleaseDisplaySystem();

    // The paints left before the first paints stop presenting themselves:
    // counted down by a tree window's paints, 0 for other views, -1 once the
    // idle handler has seen 0.
    int GetPaintsBeforeSwap() const { return m_nPaintsBeforeSwap; }
    void SetPaintsBeforeSwap(int nPaints) { m_nPaintsBeforeSwap = nPaints; }

    // Whether a drag offers one of the asset types the views take.
    static bool HasAssetType(const QMimeData* pData);

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int nWidth, int nHeight) override;
    bool event(QEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    // Buttons of a Qt event as the host's bits; also stores them and the
    // modifiers in the input state.
    static unsigned ButtonBits(const QMouseEvent* pEvent);
    static void StoreModifiers(Qt::KeyboardModifiers modifiers);

    CQtGuiLayer* m_pView = nullptr; // owned
    ZelDisplaySystemHost* m_pHost = nullptr;
    ZelDisplaySystemHost::RefreshKind m_eRefresh = ZelDisplaySystemHost::RefreshKind::EditorRedraw;
    int m_nPaintsBeforeSwap = kPaintsBeforeSwap;
    bool m_bPainting = false;
    bool m_bGlReady = false;
};
