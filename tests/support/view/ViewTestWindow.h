#pragma once

#include "RecordingSysApp.h"

#include "view/ui/CDisplaySystemGroupWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

#include <QImage>
#include <QTest>
#include <QWidget>

// A top-level window holding one view's group widget at a fixed size, as the
// view tests drive it: shown and exposed on construction, repainted when the
// view asked the host for an update, read back from the GL framebuffer.
class ViewTestWindow
{
public:
    ViewTestWindow(CQtGuiLayer* pView, ZelDisplaySystemHost::RefreshKind eRefresh, int nWidth, int nHeight)
        : m_group(pView, eRefresh, nullptr)
    {
        m_group.show();
        // The GL widget gets exactly the asked size; the frame and bars grow around it.
        const QSize extra = m_group.size() - GetGLWidget()->size();
        m_group.resize(QSize(nWidth, nHeight) + extra);
        (void)QTest::qWaitForWindowExposed(&m_group);
        const QSize fix = QSize(nWidth, nHeight) - GetGLWidget()->size();
        if (!fix.isNull())
            m_group.resize(m_group.size() + fix);
        QCoreApplication::processEvents();
    }

    CDisplaySystemGroupWidget& GetGroup() { return m_group; }
    CDisplaySystemWidget* GetGLWidget() const { return m_group.GetGLWidget(); }

    // Repaints when the view has asked for an update since the last call.
    bool RepaintIfRequested(const RecordingSysApp& app)
    {
        const int nRequests = app.ViewUpdateRequests();
        if (nRequests == m_nSeenRequests)
            return false;
        m_nSeenRequests = nRequests;
        GetGLWidget()->update();
        return true;
    }

    // Paints now and answers the framebuffer.
    QImage Grab() { return GetGLWidget()->grabFramebuffer(); }

private:
    CDisplaySystemGroupWidget m_group;
    int m_nSeenRequests = 0;
};
