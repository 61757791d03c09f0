/*
 * Connects one view to Qt. Mouse, wheel, paint and resize events go to the host object, while keys
 * and asset drags go directly to the view; buttons, keys and modifiers are also recorded in the
 * input state shared by the process. The view and the GL context may arrive in either order, and
 * m_bGlReady makes sure that the later one triggers the GL set-up. Whatever frees or creates GL
 * objects outside Qt's own GL callbacks must make the context current first.
 */
#include "view/ui/CDisplaySystemWidget.h"

#include "model/AssetDropRecord.h"
#include "document/QtGuiLayer.h"
#include "view/gl/ViewFrameGl.h"

#include "ZelSysApp.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdint>

QSurfaceFormat GetViewGLFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // Buffer sizes are requests; the platform may choose a format that differs from them.
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    return format;
}

CDisplaySystemWidget::CDisplaySystemWidget(QWidget* pParent)
    : QOpenGLWidget(pParent)
{
    // The format has to be set before the widget is first shown, because the context is created
    // from it.
    setFormat(GetViewGLFormat());
    // Without tracking, Qt reports moves only while a button is down, and the view could not
    // follow a hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    setAcceptDrops(true);
}

CDisplaySystemWidget::~CDisplaySystemWidget()
{
    // The view's GL objects belong to this widget's context.
    if (m_pView != nullptr && m_bGlReady)
    {
        makeCurrent();
        m_pView->ReleaseGLResources();
        doneCurrent();
    }
    // The host was built on the view's pointer, so it goes first.
    delete m_pHost;
    delete m_pView;
}

void CDisplaySystemWidget::SetDisplaySystem(CQtGuiLayer* pView, ZelDisplaySystemHost::RefreshKind eRefresh)
{
    delete m_pHost;
    m_pHost = nullptr;
    // Passing the current view again keeps it and rebuilds just the host; a different view
    // replaces and deletes the old one. The old view's GL objects are not released here.
    if (m_pView != pView)
        delete m_pView;
    m_pView = pView;
    m_eRefresh = eRefresh;
    // Null is allowed and leaves the widget empty: painting and input handlers test for a missing
    // host or view.
    if (m_pView == nullptr)
        return;
    m_pView->SetHostWidget(this);
    m_pHost = new ZelDisplaySystemHost(m_pView, eRefresh);
    // Setting a view causes no resizeGL by itself, so the host is told the present size here.
    m_pHost->Resize(width(), height());
    m_pHost->OnCreated();
    if (m_bGlReady)
    {
        // The context came first: the view still needs its GL set-up.
        makeCurrent();
        m_pHost->InitializeGL();
        doneCurrent();
    }
}

// The counterpart of SetDisplaySystem for a view that must survive. Clearing m_pView keeps the
// destructor from deleting it, and the caller becomes responsible for it. Returns null when no
// view was set.
CQtGuiLayer* CDisplaySystemWidget::ReleaseDisplaySystem()
{
    CQtGuiLayer* pView = m_pView;
    if (pView != nullptr && m_bGlReady)
    {
        makeCurrent();
        pView->ReleaseGLResources();
        doneCurrent();
    }
    delete m_pHost;
    m_pHost = nullptr;
    m_pView = nullptr;
    if (pView != nullptr)
        pView->SetHostWidget(nullptr);
    return pView;
}

bool CDisplaySystemWidget::HasAssetType(const QMimeData* pData)
{
    if (pData == nullptr)
        return false;
    // Relies on the asset kinds being numbered without gaps from kColorSet to kMask; a kind
    // outside that range would not be recognised by any of the drag handlers.
    for (int32_t nKind = AssetDropRecord::kColorSet; nKind <= AssetDropRecord::kMask; ++nKind)
    {
        if (pData->hasFormat(QString::fromLatin1(AssetDropRecord::GetMimeType(nKind))))
            return true;
    }
    return false;
}

void CDisplaySystemWidget::initializeGL()
{
    // Set even without a host, so that a view arriving later gets its GL set-up from
    // SetDisplaySystem.
    m_bGlReady = true;
    if (m_pHost != nullptr)
        m_pHost->InitializeGL();
}

void CDisplaySystemWidget::paintGL()
{
    // Stops a nested paint, should drawing the view lead back into this function.
    if (m_bPainting || m_pHost == nullptr)
        return;
    if (ViewFrameGl::FramebufferIncomplete())
    {
        // The surface is not ready yet (a resize in flight): try again later.
        update();
        return;
    }
    m_bPainting = true;
    m_pHost->Paint();
    ViewFrameGl::MakeFrameOpaque();
    // Three paints of a tree window take the counter from 3 to 2, 1 and 0. It then stays, and a -1
    // set from outside stays as well, since values above 0 alone are lowered.
    if (m_eRefresh == ZelDisplaySystemHost::RefreshKind::ViewUpdate)
    {
        if (m_nPaintsBeforeSwap > 0)
            --m_nPaintsBeforeSwap;
    }
    else
        m_nPaintsBeforeSwap = 0;
    m_bPainting = false;
}

void CDisplaySystemWidget::resizeGL(int nWidth, int nHeight)
{
    if (m_pHost != nullptr)
        m_pHost->Resize(nWidth, nHeight);
}

void CDisplaySystemWidget::StoreModifiers(Qt::KeyboardModifiers modifiers)
{
    ZelSysApp::GetInputState().SetModifiers((modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::AltModifier) != 0,
                                            (modifiers & Qt::ControlModifier) != 0);
}

// Uses the buttons held after the event, not the one that caused it: releasing the right button
// while the left is down yields kLeft alone. Every mouse handler calls this before testing for a
// host, so the input state stays current even without a view.
unsigned CDisplaySystemWidget::ButtonBits(const QMouseEvent* pEvent)
{
    const Qt::MouseButtons buttons = pEvent->buttons();
    CInputState& input = ZelSysApp::GetInputState();
    input.SetButton(CInputState::MOUSE_LEFT, (buttons & Qt::LeftButton) != 0);
    input.SetButton(CInputState::MOUSE_MIDDLE, (buttons & Qt::MiddleButton) != 0);
    input.SetButton(CInputState::MOUSE_RIGHT, (buttons & Qt::RightButton) != 0);
    StoreModifiers(pEvent->modifiers());
    unsigned uBits = 0;
    if ((buttons & Qt::LeftButton) != 0)
        uBits |= ZelDisplaySystemHost::kLeft;
    if ((buttons & Qt::MiddleButton) != 0)
        uBits |= ZelDisplaySystemHost::kMiddle;
    if ((buttons & Qt::RightButton) != 0)
        uBits |= ZelDisplaySystemHost::kRight;
    return uBits;
}

// Moves, presses, releases and most key presses are finished here and never reach the base class.
// Everything else, such as double clicks, wheel, key releases and drags, is dispatched by
// QOpenGLWidget to the handlers below.
bool CDisplaySystemWidget::event(QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(pEvent));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    {
        const QMouseEvent* pMouse = static_cast<QMouseEvent*>(pEvent);
        const unsigned uButtons = ButtonBits(pMouse);
        if (m_pHost != nullptr)
        {
            const QPointF pos = pMouse->position();
            m_pHost->OnPressOrRelease(static_cast<float>(pos.x()), static_cast<float>(pos.y()), uButtons);
        }
        // A click takes the keyboard focus, so that the keys that follow reach this view.
        if (pEvent->type() == QEvent::MouseButtonPress && focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::KeyPress:
    {
        if (!isEnabled())
            break;
        QKeyEvent* pKey = static_cast<QKeyEvent*>(pEvent);
        // Alt+Return belongs to the window around the view.
        if ((pKey->modifiers() & Qt::AltModifier) != 0 &&
            (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter))
        {
            // Ignored and returned as unhandled, the key press travels on to the parent widget.
            pEvent->ignore();
            return false;
        }
        // Calling the handler directly bypasses QWidget's focus change on Tab, so Tab arrives at
        // the view like other keys.
        keyPressEvent(pKey);
        return true;
    }
    default:
        break;
    }
    return QOpenGLWidget::event(pEvent);
}

void CDisplaySystemWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    const unsigned uButtons = ButtonBits(pEvent);
    if (m_pHost == nullptr)
        return;
    const QPointF pos = pEvent->position();
    // The view may draw or read back while it follows the pointer.
    makeCurrent();
    m_pHost->OnMove(static_cast<float>(pos.x()), static_cast<float>(pos.y()), uButtons);
}

// Qt sends a double click in place of the second press: press, release, double click, release. The
// host therefore sees no OnPressOrRelease for that second press.
void CDisplaySystemWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const unsigned uButtons = ButtonBits(pEvent);
    if (m_pHost == nullptr)
        return;
    ZelDisplaySystemHost::Button eButton = ZelDisplaySystemHost::Button::Other;
    if (pEvent->button() == Qt::LeftButton)
        eButton = ZelDisplaySystemHost::Button::Left;
    else if (pEvent->button() == Qt::RightButton)
        eButton = ZelDisplaySystemHost::Button::Right;
    else if (pEvent->button() == Qt::MiddleButton)
        eButton = ZelDisplaySystemHost::Button::Middle;
    const QPointF pos = pEvent->position();
    m_pHost->OnDoubleClick(static_cast<float>(pos.x()), static_cast<float>(pos.y()), uButtons, eButton);
}

void CDisplaySystemWidget::wheelEvent(QWheelEvent* pEvent)
{
    if (m_pHost == nullptr)
        return;
    // The view takes the delta as a 16-bit value, 120 per notch.
    m_pHost->OnWheel(static_cast<int16_t>(pEvent->angleDelta().y()));
}

void CDisplaySystemWidget::keyPressEvent(QKeyEvent* pEvent)
{
    // The input state is updated first, so that the view's handler already finds the key and
    // modifiers in it.
    ZelSysApp::GetInputState().SetKey(pEvent->key(), true);
    StoreModifiers(pEvent->modifiers());
    if (m_pView != nullptr)
        m_pView->KeyPress(pEvent);
}

void CDisplaySystemWidget::keyReleaseEvent(QKeyEvent* pEvent)
{
    // An auto-repeated release is followed by another press: the key stays held.
    if (!pEvent->isAutoRepeat())
        ZelSysApp::GetInputState().SetKey(pEvent->key(), false);
    StoreModifiers(pEvent->modifiers());
    if (m_pView != nullptr)
        m_pView->KeyRelease(pEvent);
}

void CDisplaySystemWidget::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (HasAssetType(pEvent->mimeData()))
        pEvent->acceptProposedAction();
    else
        pEvent->ignore();
}

// For a known asset type the view gets the event itself and can accept or refuse the position
// under the pointer.
void CDisplaySystemWidget::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (!HasAssetType(pEvent->mimeData()))
    {
        pEvent->ignore();
        return;
    }
    if (m_pView != nullptr)
        m_pView->DragMove(pEvent);
}

void CDisplaySystemWidget::dropEvent(QDropEvent* pEvent)
{
    if (!HasAssetType(pEvent->mimeData()))
    {
        pEvent->ignore();
        return;
    }
    if (m_pView != nullptr)
        m_pView->Drop(pEvent);
    pEvent->acceptProposedAction();
}
