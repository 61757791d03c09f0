/*
 * Works out a draw as plain data, without touching GL. Build first settles the two early exits, a
 * suppressed draw and then a picking pass, next fills in the frame state and the transparency
 * style, and last lists the steps in running order. A shadow pass overrides both exits and ends
 * with a shorter list.
 */
#include "model/DrawPlan.h"

namespace
{
const int kWireframeMode = 0;
const int kOverdrawMode = 6;

struct StyleStates
{
    bool m_bAlphaToCoverage;
    bool m_bBlending;
    bool m_bAlphaTest;
};

// Styles 0 "Best available (A2C if possible)", 1 "Alpha test only",
// 2 "Blending only", 3 "Alpha test and blending", 4 "None".
const StyleStates kStyles[] = {
    {true, false, true}, {false, false, true}, {false, true, false}, {false, true, true}, {false, false, false},
};
const int kStyleCount = static_cast<int>(sizeof(kStyles) / sizeof(kStyles[0]));
} // namespace

DrawPlan DrawPlan::Build(const Inputs& in)
{
    DrawPlan plan;
    if (in.m_bSuppressDraw && !in.m_bShadowPass)
    {
        plan.m_bSkip = true;
        return plan;
    }
    // Tested after suppression, so a draw that is both suppressed and picking is skipped and
    // uploads no constants.
    if (in.m_bPicking && !in.m_bShadowPass)
    {
        plan.m_bPickOnly = true;
        plan.m_bUploadConstants = in.m_bShadersInUse;
        return plan;
    }
    plan.m_bMeasureFrameTime = !in.m_bShadowPass;
    // The flags for the mode and the degraded display are set in a shadow pass too, next to the
    // shadow state.
    plan.m_bOverdrawState = in.m_nRenderMode == kOverdrawMode;
    plan.m_bWireframeState = in.m_nRenderMode == kWireframeMode;
    plan.m_bDegradedDisplay = in.m_bNavigationDegraded;
    plan.m_bUploadConstants = in.m_bShadersInUse;
    if (in.m_bShadowPass)
    {
        plan.m_bShadowState = true;
    }
    else if (in.m_nRenderMode != kOverdrawMode && !in.m_bLodByIndex)
    {
        // The style is a table index, so it is range-checked first: 3 gives blending with alpha
        // test, while 5 is marked invalid and leaves the three flags false.
        if (in.m_nTransparencyStyle >= 0 && in.m_nTransparencyStyle < kStyleCount)
        {
            const StyleStates& style = kStyles[in.m_nTransparencyStyle];
            plan.m_eTransparency = kTransparencyApplied;
            plan.m_bAlphaToCoverage = style.m_bAlphaToCoverage;
            plan.m_bBlending = style.m_bBlending;
            plan.m_bAlphaTest = style.m_bAlphaTest;
        }
        else
        {
            plan.m_eTransparency = kTransparencyInvalid;
        }
    }

    // Add does not check the array's end. Each path adds a step at most once, and the longest
    // takes six of the seven places: batches, billboard plane, three overlays and wind plane.
    plan.Add(kBatches);
    // Nothing but the batches and the wind plane shows in the shadow map.
    if (in.m_bShadowPass)
    {
        if (in.m_bWindPlane)
            plan.Add(kWindPlane);
        return plan;
    }
    plan.Add(kBillboardPlane);
    if (plan.m_bDegradedDisplay)
    {
        plan.Add(kDegradedBrackets);
    }
    else
    {
        plan.Add(kSelectionHighlight);
        plan.Add(kHoverOutline);
        plan.Add(kNodeGuides);
    }
    if (in.m_bWindPlane)
        plan.Add(kWindPlane);
    return plan;
}

bool DrawPlan::Has(Step eStep) const
{
    for (int i = 0; i < m_nSteps; ++i)
    {
        if (m_aSteps[i] == eStep)
            return true;
    }
    return false;
}
