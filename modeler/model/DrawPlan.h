#pragma once

// What one draw of the tree model does, worked out from the drawing state
// before any GL call: whether it draws at all, the frame state for the
// render mode, the shadow pass and the transparency style, and the order of
// the steps after the state is set. The GL side (SceneRenderer) applies the
// state; the tree model runs the steps.
class DrawPlan
{
public:
    enum Step
    {
        kBatches = 0,
        kBillboardPlane,
        kSelectionHighlight,
        kHoverOutline,
        kNodeGuides,
        kDegradedBrackets,
        kWindPlane,
        kStepCount
    };

    enum Transparency
    {
        // Mode 6, the bake's level-by-index drawing and the shadow pass
        // leave the transparency states to the frame state.
        kTransparencyUntouched = 0,
        kTransparencyApplied,
        // A style outside 0..4: reported, the states left as they are.
        kTransparencyInvalid
    };

    struct Inputs
    {
        int m_nRenderMode = 11;
        int m_nTransparencyStyle = 0;
        bool m_bShadowPass = false;
        bool m_bPicking = false;
        bool m_bSuppressDraw = false;
        bool m_bLodByIndex = false;
        bool m_bShadersInUse = false;
        bool m_bNavigationDegraded = false;
        // The fan's wind is on and not suspended: its indicator is drawn,
        // in the shadow pass too.
        bool m_bWindPlane = false;
    };

    static DrawPlan Build(const Inputs& inputs);

    // Nothing at all is drawn (a suppressed draw outside the shadow pass).
    bool m_bSkip = false;
    // A picking pass: constants and multisampling only, nothing drawn.
    bool m_bPickOnly = false;
    bool m_bUploadConstants = false;
    bool m_bMeasureFrameTime = false;
    // Render mode 6: depth test off, blending (source alpha, one minus source
    // alpha), alpha test, lighting, face culling and alpha-to-coverage off.
    bool m_bOverdrawState = false;
    // Render mode 0: polygons as lines on both faces, 2D texturing off.
    bool m_bWireframeState = false;
    // Alpha function GREATER 0.1, alpha test, multisampling,
    // alpha-to-coverage and blending off.
    bool m_bShadowState = false;
    Transparency m_eTransparency = kTransparencyUntouched;
    // The states of the transparency style when applied. Alpha-to-coverage
    // (style 0) needs multisampling, which the GL side switches on with it
    // where available.
    bool m_bAlphaToCoverage = false;
    bool m_bBlending = false;
    bool m_bAlphaTest = false;
    // The low-detail navigation view: node frames shown for this draw only,
    // brackets in place of the overlays.
    bool m_bDegradedDisplay = false;

    int m_nSteps = 0;
    Step m_aSteps[kStepCount] = {};

    bool Has(Step eStep) const;

private:
    void Add(Step eStep) { m_aSteps[m_nSteps++] = eStep; }
};
