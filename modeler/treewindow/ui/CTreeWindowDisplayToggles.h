#pragma once

#include <QObject>

#include <cstdint>

class C3dDisplaySystem;
class CTreeModel;
class CTreeWindowShell;
class TreeWindowCommandHost;
class TreeWindowSettings;
class TreeWindowToolbarState;

// What the tree window shows: render mode, draw flags and the extras they
// remember, edges, highlighting, the window's show toggles (overlay, light,
// indicators, ground, grid) and the background slots.
class CTreeWindowDisplayToggles : public QObject
{
    Q_OBJECT

public:
    // pShell: what the window asks of the main window; may be null.
    CTreeWindowDisplayToggles(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                              const TreeWindowToolbarState& toolbar, TreeWindowCommandHost& host,
                              CTreeWindowShell* pShell);

    // The draw flags the extras toggle brings back; the window saves them.
    uint32_t GetSavedExtras() const { return m_uiSavedExtras; }
    void SetSavedExtras(uint32_t uiExtras) { m_uiSavedExtras = uiExtras; }

    bool IsLightShown() const;
    bool IsHeightIndicatorShown() const;
    bool IsAxisIndicatorShown() const;
    bool IsGridShown() const;
    bool IsGroundShadowShown() const;
    bool IsConservingGraphicsMemory() const;

public slots:
    void SlotSetRenderMode();
    void SlotRenderMode();
    void SlotToggleDrawFlag();
    void SlotScribed(bool bChecked);
    void SlotToggleExtras(bool bChecked);
    void SlotToggleExtras() { SlotToggleExtras(true); }
    void SlotToggleHighlighting(bool bChecked);
    void SlotToggleHighlighting() { SlotToggleHighlighting(true); }
    void SlotAllowNodeEditing();
    void ToggleOverlay();
    void ToggleLight();
    void ToggleAxisIndicator();
    void ToggleHeightIndicator();
    void ToggleGroundShadow();
    void ToggleGrid();
    void SlotSelectBackgroundImage();
    void SlotClearBackgroundImage();
    void SlotEditBackground();
    void SlotViewportDisableBackground();
    void SlotWindowProperties(bool bShow);
    void SlotWindowProperties() { SlotWindowProperties(true); }

private:
    void ToggleWindowBool(int nSlot);

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    const TreeWindowToolbarState& m_toolbar;
    TreeWindowCommandHost& m_host;
    CTreeWindowShell* m_pShell = nullptr;
    uint32_t m_uiSavedExtras = 32;
};
