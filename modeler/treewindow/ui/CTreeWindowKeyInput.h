#pragma once

class C3dDisplaySystem;
class CTreeDocument;
class CTreeWindowRibbon;
class CTreeWindowSlotRouter;
class QKeyEvent;
class TreeWindowCommandHost;
class TreeWindowFocusMode;
class TreeWindowSettings;

// The 3D view's keys: the view's widget hands every press to the window, the
// key table says what it asks for and this does it, through the window's
// slots where a menu entry does the same.
class CTreeWindowKeyInput
{
public:
    CTreeWindowKeyInput(CTreeDocument& document, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                        const CTreeWindowSlotRouter& router, const CTreeWindowRibbon& ribbon, TreeWindowFocusMode& focus,
                        TreeWindowCommandHost& host);

    void KeyPress(QKeyEvent* pEvent);

private:
    CTreeDocument& m_document;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    const CTreeWindowSlotRouter& m_router;
    const CTreeWindowRibbon& m_ribbon;
    TreeWindowFocusMode& m_focus;
    TreeWindowCommandHost& m_host;
};
