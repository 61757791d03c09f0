#pragma once

#include "BezierKnot.h"
#include "ZelBezierSpline.h"

#include <QString>

#include <cstdint>
#include <vector>

class CSplineProperty;
class ISplineEditorBar;

// Everything the curve editor widget knows and does apart from drawing: the
// knots of the edited curve, the view, selection, dragging, scale mode, the
// context-menu commands and keys. Mouse positions are in pixels with y counted
// from the bottom. Every edit is validated before it reaches the property, so
// the property always holds a curve that is a function of x.
class CBezierKnotModel
{
public:
    enum class EButton
    {
        Left,
        Middle,
        Right,
        Other
    };
    enum ECommand
    {
        SelectAll = 0,
        Copy,
        Paste,
        ZoomAll,
        ZoomSelected,
        CollapseExpand,
        MakeCyclical,
        FlipHorizontal,
        FlipVertical,
        ToggleScaleHandles,
        ToggleNegativeScaling,
        ScaleFromMin,
        ScaleFromMiddle,
        ScaleFromMax,
        ScaleFromCurveMin,
        ScaleFromCurveMiddle,
        ScaleFromCurveAverage,
        ScaleFromCurveMax,
        ScaleFromHere,
        DeleteSelected,
        InsertPulse,
        InsertStep,
        InsertPoint,
        InsertCollapsed,
        CommandCount
    };
    // One item of the context menu; command -1 is a separator, a non-empty
    // strSubmenu puts the item into that submenu.
    struct MenuEntry
    {
        int nCommand;
        QString strText;
        bool bEnabled;
        bool bCheckable;
        bool bChecked;
        QString strSubmenu;
    };
    struct View
    {
        float left = 0.0f;
        float right = 1.0f;
        float bottom = 0.0f;
        float top = 1.0f;
    };
    struct Band
    {
        float x0 = 0.0f;
        float x1 = 0.0f;
        float y0 = 0.0f;
        float y1 = 0.0f;
    };

    // Shared by every editor; toggled from the menu, not saved.
    static bool s_bApplyScaleToHandles;
    static bool s_bAllowNegativeScaling;

    static const char* const kInvalidCurve;
    static const char* const kNotCyclical;
    static const char* const kClamped;

    void SetBar(ISplineEditorBar* pBar) { m_pBar = pBar; }
    void SetSplineProperty(CSplineProperty* pProperty, bool bProfile);
    CSplineProperty* GetSplineProperty() const { return m_pProperty; }
    bool IsProfile() const { return m_bProfile; }
    // The edited curve, made at its default when absent; null without property.
    ZelBezierSpline* Curve() const;
    bool IsClamped() const;
    // Drawing colours of the edited curve, from the property's flags (RGB 0..1).
    void CurveColour(float afRgb[3]) const;

    void SetViewportSize(int nWidth, int nHeight);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // --- the dialog's operations ---------------------------------------------------
    bool CommitKnots();
    void RebuildKnots();
    void ReportSelection();
    void SetSelectionPosition(float fX, float fY);
    void FrameView(bool bSelectedOnly);
    void ClearSelection();

    // --- commands ----------------------------------------------------------------------
    void ToggleHandles();
    void CopyCurve();
    void PasteCurve();
    void SelectAllPoints();
    // Removes the selected interior points; bUndoPushed: one was pushed already.
    void DeleteSelectedPoints(bool bUndoPushed);
    void FlipHorizontally();
    void FlipVertically();

    // --- input -------------------------------------------------------------------------
    // True when a right press asks for the context menu.
    bool MousePress(EButton eButton, int nX, int nY, bool bAlt);
    void MouseRelease(EButton eButton);
    void MouseMove(int nX, int nY);
    void MouseDoubleClick(int nX, int nY);
    void Wheel(int nDelta);
    // Qt key code; false when the key was not one of the editor's.
    bool KeyPress(int nKey, bool bControl);

    // The menu for the right press at the given pixel; runs the selection part
    // of the press and builds the candidates the commands will use.
    std::vector<MenuEntry> PrepareMenu(int nX, int nY);
    // Runs a command of the last prepared menu (-1: the menu was cancelled).
    void RunMenuCommand(int nCommand);

    // --- reading for drawing and tests ---------------------------------------------------
    const std::vector<BezierKnot>& Knots() const { return m_vKnots; }
    std::vector<BezierKnot>& Knots() { return m_vKnots; }
    int HandleCount() const { return static_cast<int>(m_vKnots.size()) * 3; }
    const BezierHandle& Handle(int i) const { return m_vKnots[i / 3].Part(i % 3); }
    BezierHandle& Handle(int i) { return m_vKnots[i / 3].Part(i % 3); }
    int Hover() const { return m_iHover; }
    int Grab() const { return m_iGrab; }
    const View& GetView() const { return m_rView; }
    void SetView(const View& rView) { m_rView = rView; }
    const Band& GetBand() const { return m_rBand; }
    bool IsBandActive() const { return m_bBand; }
    bool IsSnapshotShown() const { return m_bSnapshotShown; }
    const ZelBezierSpline& Snapshot() const { return m_cSnapshot; }
    bool IsScaleMode() const { return m_bScaleMode; }
    float ScalePivot() const { return m_fScalePivot; }
    float Scale() const { return m_fScale; }
    const QString& Status() const { return m_strStatus; }
    bool IsDisabled() const { return m_bDisabled; }
    void SetDisabled(bool bDisabled) { m_bDisabled = bDisabled; }
    bool IsPanning() const { return m_bPanning; }
    // Variance band half-width of the parent curve, 0 when none is drawn.
    float VarianceHalfWidth() const;
    // The curve's value at every pixel column x = i / nColumns (i = 0..nColumns),
    // limited to [0, 1] when bClamp; returns whether any value was limited.
    static bool SampleColumns(ZelBezierSpline& curve, int nColumns, bool bClamp, std::vector<float>& vValues);
    // Samples the edited curve for display; sets "Curve is clamped" when limited.
    void SampleEditedCurve(int nColumns, std::vector<float>& vValues);

    // Strictly growing x over 1001 parameter samples; never with fewer than two points.
    static bool IsValidCurve(const ZelBezierSpline& curve);

private:
    struct Extra
    {
        float x;
        float y;
        float length;
    };

    float CurveX(int nX) const;
    float CurveY(int nY) const;
    float PixelsPerUnitX() const;
    float PixelsPerUnitY() const;
    // The curve the knots describe, with the extra points (tangent (1, 0))
    // inserted before knot iBefore.
    void BuildCurve(ZelBezierSpline& curve, const std::vector<Extra>& extras = {}, size_t iBefore = 0) const;
    void BuildToggleCandidate(ZelBezierSpline& curve) const;
    void BuildInsertCandidates();
    void PushUndo();
    void SelectionRule(bool bAtRelease);
    void UpdateHover();
    void LeftDragStep(float fDX, float fDY, int nPixelDY);
    void ScaleStep(int nPixelDY);
    void EnterScaleMode(float fPivot);
    void LeaveGesture();
    void ZoomAboutCentre(float fFactor);
    void ApplyCandidate(const ZelBezierSpline& candidate);
    bool AnyPointSelected() const;
    bool InteriorSelection() const;

    CSplineProperty* m_pProperty = nullptr;
    bool m_bProfile = true;
    ISplineEditorBar* m_pBar = nullptr;
    std::vector<BezierKnot> m_vKnots;
    int32_t m_iHover = -1;
    int32_t m_iGrab = -1;
    bool m_bMoved = false;
    bool m_bSnapshotShown = false;
    bool m_bCommitting = false;
    bool m_bBandAllowed = false;
    View m_rView;
    bool m_bBand = false;
    Band m_rBand;
    float m_afMouse[2] = {0.0f, 0.0f};
    ZelBezierSpline m_cSnapshot;
    QString m_strStatus;
    int32_t m_aiLast[2] = {0, 0};
    int32_t m_aiPress[2] = {0, 0};
    float m_afLockOffset[2] = {0.0f, 0.0f};
    bool m_bLeftDown = false;
    bool m_bAfterMenu = false;
    bool m_bPanning = false;
    bool m_bDragZoomed = false;
    bool m_bScaleMode = false;
    bool m_bScaleFirstMove = false;
    float m_fScale = 1.0f;
    float m_fScalePivot = 0.0f;
    bool m_bSkipNextMove = false;
    bool m_bLockVertical = false;
    bool m_bLockHorizontal = false;
    bool m_bDisabled = true;
    int m_nWidth = 300;
    int m_nHeight = 200;

    // Built with the last context menu.
    ZelBezierSpline m_aInsertCandidates[4];
    ZelBezierSpline m_cToggleCandidate;
    bool m_bToggleOffered = false;
    float m_fMenuPivotY = 0.0f;
};
