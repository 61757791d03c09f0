#pragma once

#include "ZelMouseState.h"

#include <cstdint>

class ZelDisplaySystem;

// Drives a ZelDisplaySystem the way its hosting GL widget must: creation
// notice, GL initialisation, resizes, paints of up to five passes, and the
// translation of toolkit mouse events into ZelMouseState calls. The widget
// forwards its events here and keeps owning the view. GL calls go through the
// installed ZelViewRenderer; without one, paints only call the view.
class ZelDisplaySystemHost
{
public:
    // Whom a mouse move that changed the view asks for a refresh.
    enum class RefreshKind
    {
        ViewUpdate,  // a tree window: ZelSysApp::RequestViewUpdate
        EditorRedraw // any other view: ZelSysApp::RequestEditorRedraw(false)
    };

    // The toolkit button of a double-click.
    enum class Button
    {
        Left,
        Middle,
        Right,
        Other
    };

    // Button bits of the mouse events.
    static const unsigned kLeft = 0x1;
    static const unsigned kMiddle = 0x2;
    static const unsigned kRight = 0x4;

    static const int kMaxPasses = 5;

    ZelDisplaySystemHost(ZelDisplaySystem* pView, RefreshKind eRefresh);
    ~ZelDisplaySystemHost();

    ZelDisplaySystemHost(const ZelDisplaySystemHost&) = delete;
    ZelDisplaySystemHost& operator=(const ZelDisplaySystemHost&) = delete;

    ZelDisplaySystem* GetView() const { return m_pView; }
    const ZelMouseState& GetMouseState() const { return m_mouse; }

    // After the widget exists.
    void OnCreated();
    // Once per GL context, with it current: the extension loader (once per
    // process; a failure is printed and retried with the next context), the
    // view's InitializeGL, then its LoadDisplayResources.
    void InitializeGL();
    // Every size change of the widget.
    void Resize(int32_t nWidth, int32_t nHeight);
    // One paint: viewport, clear (unless the view skips it) and draw, repeated
    // while the view needs another pass, at most kMaxPasses times. Answers the
    // number of passes drawn.
    int Paint();

    // Toolkit coordinates: origin at the top-left, y downwards. uButtons holds
    // the kLeft, kMiddle and kRight bits of the buttons held after the event.
    void OnPressOrRelease(float fX, float fY, unsigned uButtons);
    void OnMove(float fX, float fY, unsigned uButtons);
    void OnDoubleClick(float fX, float fY, unsigned uButtons, Button eButton);
    void OnWheel(int32_t nDelta);

private:
    // Stores the flipped position and the buttons, then sends a press or a
    // release for every button that changed, in index order.
    void StoreAndSendButtons(float fX, float fY, unsigned uButtons);

    ZelDisplaySystem* m_pView;
    RefreshKind m_eRefresh;
    ZelMouseState m_mouse;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    // Cursor position (view coordinates) that motion is measured from.
    float m_fLastX = 0.0f;
    float m_fLastY = 0.0f;
    bool m_bHaveLast = false;
    bool m_bRebase = false;
};
