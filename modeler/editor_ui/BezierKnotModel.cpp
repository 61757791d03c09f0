/*
 * Edits one of a property's two splines, parent or profile, through a list of knots changed by
 * mouse, keys and menu commands. Most edits change the knots first: CommitKnots builds a spline
 * from them and stores it only if it is valid, and RebuildKnots reads the knots back, which also
 * undoes a rejected edit. Pastes and insertions go the other way, spline first and knots after. A
 * drag runs from MousePress through MouseMove to MouseRelease and shares the hover, grab,
 * selection and view state. RunMenuCommand relies on candidates that PrepareMenu built beforehand.
 */
#include "BezierKnotModel.h"

#include "CSplineProperty.h"
#include "CurveClipboard.h"
#include "ISplineEditorBar.h"
#include "Zel3dCamera.h"
#include "ZelSysApp.h"

#include <Qt>

#include <algorithm>
#include <cmath>

// Both scaling options are static, so a menu toggle applies to every model in the program and
// outlives a change of property.
bool CBezierKnotModel::s_bApplyScaleToHandles = true;
bool CBezierKnotModel::s_bAllowNegativeScaling = true;

const char* const CBezierKnotModel::kInvalidCurve = "Invalid curve created";
const char* const CBezierKnotModel::kNotCyclical = "Could not make curve cyclical";
const char* const CBezierKnotModel::kClamped = "Curve is clamped";

namespace
{
// The reach is in curve units and is the length a handle gets when it is expanded or inserted.
constexpr float kHandleReach = 0.05f;
// The limit applies to the larger side of the view, in curve units; zooming in stops there.
constexpr float kMinimumView = 0.1f;
// Squared pixels, compared with a squared distance to save the root: a handle is hit within 10
// pixels.
constexpr int kHoverRadiusSquared = 100;

// Without a registered application the key counts as up; the Control and Alt queries below follow
// the same rule.
bool IsShiftDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsShiftDown();
}

bool IsControlDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsControlDown();
}

bool IsAltDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsAltDown();
}

void ReverseNavigation(bool& bPanning, bool& bZooming)
{
    // The query fills three flags; the editor has nothing to rotate, so this one is dropped.
    bool bRotating = false;
    ZelGetReverseNavigation(bPanning, bRotating, bZooming);
}

// Unit tangent and length of a knot's out-handle; (0, 0) and 0 on the point.
void KnotTangent(const BezierKnot& knot, float& fTx, float& fTy, float& fLength)
{
    // Only the out-handle is read, because the in-handle mirrors it. An out-handle 0.03 right of
    // and 0.04 above the point gives length 0.05 and tangent (0.6, 0.8).
    const float fDx = knot.out.x - knot.point.x;
    const float fDy = knot.out.y - knot.point.y;
    fLength = std::sqrt(fDx * fDx + fDy * fDy);
    // A handle on its point has length 0, and dividing by it would put NaN into the spline.
    fTx = fLength != 0.0f ? fDx / fLength : 0.0f;
    fTy = fLength != 0.0f ? fDy / fLength : 0.0f;
}
} // namespace

bool CBezierKnotModel::IsValidCurve(const ZelBezierSpline& curve)
{
    // The size test comes first, so a cleared spline is rejected without being sampled. The insert
    // candidates use this: an empty one means the insertion is not possible.
    return curve.GetControlPoints().size() >= 2 && curve.IsMonotonic(1000);
}

void CBezierKnotModel::SetSplineProperty(CSplineProperty* pProperty, bool bProfile)
{
    // Ends whatever gesture was under way, since its grab index and scale pivot belong to the
    // previous curve. The knots keep their old positions until RebuildKnots runs.
    m_pProperty = pProperty;
    m_bProfile = bProfile;
    m_iHover = -1;
    m_iGrab = -1;
    m_bMoved = false;
    m_bSnapshotShown = false;
    m_bCommitting = false;
    m_bBand = false;
    m_bScaleMode = false;
    m_bSkipNextMove = false;
    m_bLeftDown = false;
    m_bPanning = false;
    m_fScale = 1.0f;
    // Selection is stored per knot and would otherwise carry over by index to unrelated points of
    // the new curve.
    for (BezierKnot& knot : m_vKnots)
        knot.point.selected = knot.in.selected = knot.out.selected = false;
}

// Returns null without a property. The profile flag is read on each call, so it decides which of
// the two splines every later read and edit reaches.
ZelBezierSpline* CBezierKnotModel::Curve() const
{
    if (m_pProperty == nullptr)
        return nullptr;
    return m_bProfile ? m_pProperty->EnableProfileSpline() : m_pProperty->EnableParentSpline();
}

bool CBezierKnotModel::IsClamped() const
{
    // Parent and profile have separate clamp flags; the one for the curve being edited is tested.
    return m_pProperty != nullptr &&
           m_pProperty->HasFlagsA(m_bProfile ? CSplineProperty::kClampProfile : CSplineProperty::kClampParent);
}

void CBezierKnotModel::CurveColour(float afRgb[3]) const
{
    // Without a property both flag sets read as 0, which leads to the plain colour of the chosen
    // curve kind.
    const uint8_t uiFlagsB = m_pProperty != nullptr ? m_pProperty->GetFlagsB() : 0;
    const uint8_t uiFlagsA = m_pProperty != nullptr ? m_pProperty->GetFlagsA() : 0;
    auto set = [&](float r, float g, float b) {
        afRgb[0] = r;
        afRgb[1] = g;
        afRgb[2] = b;
    };
    if (m_bProfile)
    {
        // The distribution flag outranks the alternative colour when both are set.
        if ((uiFlagsA & CSplineProperty::kProfileIsDistribution) != 0)
            set(0.9f, 0.7f, 0.0f);
        else if ((uiFlagsB & CSplineProperty::kProfileAltColor) != 0)
            set(69.0f / 255.0f, 106.0f / 255.0f, 242.0f / 255.0f);
        else
            set(0.0f, 0.7f, 0.9f);
    }
    else if ((uiFlagsB & CSplineProperty::kParentAltColor) != 0)
        set(180.0f / 255.0f, 0.0f, 180.0f / 255.0f);
    else
        set(0.0f, 0.7f, 0.0f);
}

void CBezierKnotModel::SetViewportSize(int nWidth, int nHeight)
{
    // At least one pixel each way, because the pixel and curve conversions below divide by these
    // sizes.
    m_nWidth = std::max(nWidth, 1);
    m_nHeight = std::max(nHeight, 1);
}

float CBezierKnotModel::CurveX(int nX) const
{
    // Maps a pixel column linearly onto the view: with a view from -0.1 to 1.1 and 600 pixels,
    // column 300 gives 0.5.
    return m_rView.left + (m_rView.right - m_rView.left) * static_cast<float>(nX) / static_cast<float>(m_nWidth);
}

float CBezierKnotModel::CurveY(int nY) const
{
    // Row 0 is the bottom of the view, so callers must pass rows that count upwards.
    return m_rView.bottom + (m_rView.top - m_rView.bottom) * static_cast<float>(nY) / static_cast<float>(m_nHeight);
}

float CBezierKnotModel::PixelsPerUnitX() const
{
    // Follows the current view, so a pixel distance has to be converted before a pan or zoom
    // changes it.
    return static_cast<float>(m_nWidth) / (m_rView.right - m_rView.left);
}

float CBezierKnotModel::PixelsPerUnitY() const
{
    return static_cast<float>(m_nHeight) / (m_rView.top - m_rView.bottom);
}

// Writes the knots to the spline in order and slips the extra points in ahead of knot iBefore. The
// knots themselves stay unchanged, so a candidate can be tested before anything is edited.
void CBezierKnotModel::BuildCurve(ZelBezierSpline& curve, const std::vector<Extra>& extras, size_t iBefore) const
{
    curve.Clear();
    // Runs one step past the last knot so that extras can also be appended when iBefore equals the
    // knot count.
    for (size_t i = 0; i <= m_vKnots.size(); ++i)
    {
        // Extras get a horizontal tangent; a length of 0 makes them collapsed points.
        if (i == iBefore)
            for (const Extra& e : extras)
                curve.AddPoint(e.x, e.y, 1.0f, 0.0f, e.length);
        if (i == m_vKnots.size())
            break;
        const BezierKnot& knot = m_vKnots[i];
        float fTx = 0.0f, fTy = 0.0f, fLength = 0.0f;
        if (knot.hasTangents)
            KnotTangent(knot, fTx, fTy, fLength);
        // A knot without tangents is stored with length 0, which is how RebuildKnots recognises it
        // later.
        curve.AddPoint(knot.point.x, knot.point.y, fTx, fTy, fLength);
    }
}

void CBezierKnotModel::PushUndo()
{
    if (m_pBar != nullptr)
        m_pBar->PushCurveUndo();
}

// Stores the knots in the edited spline if they form a valid curve. On failure the spline keeps
// its last valid shape while the knots keep the rejected one, so the caller must either restore
// the knots or go on editing them. Undo is the caller's task and has to come before this call.
bool CBezierKnotModel::CommitKnots()
{
    // Without a property nothing can be rejected, so this counts as success and callers do not
    // start a restore.
    if (m_pProperty == nullptr)
        return true;
    ZelBezierSpline candidate;
    BuildCurve(candidate);
    if (!IsValidCurve(candidate))
    {
        m_strStatus = kInvalidCurve;
        return false;
    }
    // While this is set RebuildKnots returns at once, so a rebuild requested during the assignment
    // cannot overwrite the knots that are being stored.
    m_bCommitting = true;
    *Curve() = candidate;
    m_bCommitting = false;
    m_strStatus.clear();
    // The flag is false for an edit of the knots; PasteCurve passes true.
    if (m_pBar != nullptr)
        m_pBar->CurveEdited(false);
    return true;
}

// Reloads the knots from the stored spline. Selection and hover flags are not written, so they
// survive by index, which lets callers rebuild after each edit without losing the selection.
void CBezierKnotModel::RebuildKnots()
{
    if (m_pProperty == nullptr || m_bCommitting)
        return;
    const std::vector<ZelBezierControlPoint>& points = Curve()->GetControlPoints();
    m_vKnots.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        const ZelBezierControlPoint& p = points[i];
        BezierKnot& knot = m_vKnots[i];
        // A stored length of 0 means collapsed handles: both then land on the point and are
        // hidden.
        const bool bTangents = p.length > 0.0f;
        knot.hasTangents = bTangents;
        knot.point.x = p.x;
        knot.point.y = p.y;
        knot.point.isTangent = false;
        knot.point.visible = true;
        // The two handles lie at equal distances on either side of the point. With x 0.5, length
        // 0.05 and tangent (1, 0) they land at 0.45 and 0.55.
        knot.in.x = p.x - p.length * p.tangentX;
        knot.in.y = p.y - p.length * p.tangentY;
        knot.out.x = p.x + p.length * p.tangentX;
        knot.out.y = p.y + p.length * p.tangentY;
        knot.in.isTangent = knot.out.isTangent = true;
        knot.in.visible = knot.out.visible = bTangents;
    }
    // Indices count three handles per knot, so a curve with fewer points can leave them past the
    // end.
    if (m_iHover >= HandleCount())
        m_iHover = -1;
    if (m_iGrab >= HandleCount())
        m_iGrab = -1;
    ReportSelection();
}

void CBezierKnotModel::ReportSelection()
{
    if (m_pBar == nullptr)
        return;
    // With nothing selected the mouse position is shown and both fields stay disabled.
    float fX = m_afMouse[0];
    float fY = m_afMouse[1];
    bool bXEnabled = false;
    bool bYEnabled = false;
    bool bFound = false;
    for (int i = 0; i < HandleCount(); ++i)
    {
        const BezierHandle& h = Handle(i);
        if (!h.selected)
            continue;
        // A second selected handle disables x, since several points cannot share one, and leaves y
        // enabled with the first handle's value. There is no need to look further.
        if (bFound)
        {
            bXEnabled = false;
            break;
        }
        bFound = true;
        fX = h.x;
        fY = h.y;
        bYEnabled = true;
        // Points at x 0 or 1 are the ends of the curve and keep their x; a tangent handle may move
        // freely.
        bXEnabled = h.isTangent || (h.x != 0.0f && h.x != 1.0f);
    }
    const float fValue = m_pProperty != nullptr ? m_pProperty->GetCurveValue() : 0.0f;
    // The bar shows y scaled by the property's value: 0.5 on a property of value 20 appears as 10.
    // A value of 0 leaves y in curve units.
    if (fValue != 0.0f)
        fY *= fValue;
    m_pBar->ShowCoordinates(bXEnabled, fX, bYEnabled, fY);
}

// Applies coordinates typed into the bar. Selected points take precedence; only when there are
// none is the first selected tangent handle moved.
void CBezierKnotModel::SetSelectionPosition(float fX, float fY)
{
    if (m_pProperty == nullptr)
        return;
    const float fValue = m_pProperty->GetCurveValue();
    // Undoes the scaling of ReportSelection: 10 typed for a property of value 20 becomes 0.5.
    if (fValue != 0.0f)
        fY /= fValue;
    const size_t n = m_vKnots.size();
    size_t nSelectedPoints = 0;
    for (const BezierKnot& knot : m_vKnots)
        nSelectedPoints += knot.point.selected ? 1 : 0;
    if (nSelectedPoints > 0)
    {
        PushUndo();
        for (size_t k = 0; k < n; ++k)
        {
            BezierKnot& knot = m_vKnots[k];
            if (!knot.point.selected)
                continue;
            // A typed x applies to a single selected point only. With several, each keeps its own
            // x and all of them take the same y.
            float fNewX = nSelectedPoints == 1 ? fX : knot.point.x;
            // The first and last knot stay at exactly 0 and 1, so the curve keeps covering the
            // whole range.
            if (k == 0)
                fNewX = 0.0f;
            else if (k + 1 == n)
                fNewX = 1.0f;
            const float fDx = fNewX - knot.point.x;
            const float fDy = fY - knot.point.y;
            // All three parts shift by the same amount, so the handles keep their shape around the
            // moved point.
            for (int i = 0; i < 3; ++i)
            {
                knot.Part(i).x += fDx;
                knot.Part(i).y += fDy;
            }
            // Assigned again because adding the difference can miss the typed value by a rounding
            // error, and the ends need exact values.
            knot.point.x = fNewX;
            knot.point.y = fY;
        }
    }
    else
    {
        auto it = std::find_if(m_vKnots.begin(), m_vKnots.end(),
                               [](const BezierKnot& knot) { return knot.in.selected || knot.out.selected; });
        if (it == m_vKnots.end())
            return;
        PushUndo();
        BezierHandle& moved = it->in.selected ? it->in : it->out;
        BezierHandle& other = it->in.selected ? it->out : it->in;
        moved.x = fX;
        moved.y = fY;
        // Reflects the handle through the point: with the point at 0.5 and this handle at 0.6 the
        // other goes to 0.4.
        other.x = 2.0f * it->point.x - fX;
        other.y = 2.0f * it->point.y - fY;
    }
    // A rejected position is dropped by reading the last valid curve back.
    if (!CommitKnots())
        RebuildKnots();
}

// Fits the view to the handles. The full view covers at least 0 to 1 on both axes; the selected
// view covers the selected handles only and leaves the view alone when there are none.
void CBezierKnotModel::FrameView(bool bSelectedOnly)
{
    // The extremes start crossed so that the first handle replaces them. With no knots at all they
    // stay crossed, and the full view falls back to 0 to 1.
    float fX0 = 100.0f, fX1 = -100.0f, fY0 = 100.0f, fY1 = -100.0f;
    bool bAny = false;
    for (int i = 0; i < HandleCount(); ++i)
    {
        const BezierHandle& h = Handle(i);
        if (!h.visible || (bSelectedOnly && !h.selected))
            continue;
        // Handles that reach outside the curve's x range would only widen the view over empty
        // space.
        if (h.isTangent && (h.x < 0.0f || h.x > 1.0f))
            continue;
        bAny = true;
        fX0 = std::min(fX0, h.x);
        fX1 = std::max(fX1, h.x);
        fY0 = std::min(fY0, h.y);
        fY1 = std::max(fY1, h.y);
    }
    if (bSelectedOnly && !bAny)
        return;
    if (!bSelectedOnly)
    {
        fX0 = 0.0f;
        fX1 = 1.0f;
    }
    // The padding gives a single point an area to show: at x 0.3 the range becomes 0.29 to 0.31,
    // and the margin below widens it to 0.288 to 0.312.
    fX0 -= 0.01f;
    fX1 += 0.01f;
    fY0 -= 0.01f;
    fY1 += 0.01f;
    View view = m_rView;
    if (bSelectedOnly)
    {
        if (fX1 > fX0 && fY1 > fY0)
            view = {fX0, fX1, fY0, fY1};
    }
    else
        view = {std::min(0.0f, fX0), std::max(1.0f, fX1), std::min(0.0f, fY0), std::max(1.0f, fY1)};
    const float fMarginX = 0.1f * (view.right - view.left);
    const float fMarginY = 0.1f * (view.top - view.bottom);
    m_rView = {view.left - fMarginX, view.right + fMarginX, view.bottom - fMarginY, view.top + fMarginY};
}

void CBezierKnotModel::ClearSelection()
{
    for (BezierKnot& knot : m_vKnots)
        for (int i = 0; i < 3; ++i)
            knot.Part(i).selected = knot.Part(i).hovered = false;
    // The grab goes too, so a later double-click is treated as one beside the handles.
    m_iHover = -1;
    m_iGrab = -1;
    m_bBandAllowed = false;
}

void CBezierKnotModel::SelectAllPoints()
{
    for (BezierKnot& knot : m_vKnots)
    {
        knot.point.selected = true;
        knot.in.selected = knot.out.selected = false;
    }
}

bool CBezierKnotModel::AnyPointSelected() const
{
    return std::any_of(m_vKnots.begin(), m_vKnots.end(), [](const BezierKnot& k) { return k.point.selected; });
}

bool CBezierKnotModel::InteriorSelection() const
{
    // At least three knots are needed for an inner one to exist; the test also keeps the shortened
    // iterator range valid. The two end points do not count, as they cannot be deleted.
    return m_vKnots.size() >= 3 &&
           std::any_of(m_vKnots.begin() + 1, m_vKnots.end() - 1, [](const BezierKnot& k) { return k.point.selected; });
}

// Builds the curve as it would look with the handles of the selected points switched, without
// touching the knots. It serves both the direct toggle and the menu's test of whether one is
// possible.
void CBezierKnotModel::BuildToggleCandidate(ZelBezierSpline& curve) const
{
    curve.Clear();
    for (const BezierKnot& knot : m_vKnots)
    {
        float fTx = 0.0f, fTy = 0.0f, fLength = 0.0f;
        if (knot.point.selected)
        {
            // Collapsed handles open horizontally with the standard reach, and open ones collapse
            // to length 0.
            fTx = 1.0f;
            fLength = knot.hasTangents ? 0.0f : kHandleReach;
        }
        else if (knot.hasTangents)
            KnotTangent(knot, fTx, fTy, fLength);
        curve.AddPoint(knot.point.x, knot.point.y, fTx, fTy, fLength);
    }
}

void CBezierKnotModel::ToggleHandles()
{
    if (m_pProperty == nullptr)
        return;
    ZelBezierSpline candidate;
    BuildToggleCandidate(candidate);
    // Tested before the undo step and the knots are touched, so a toggle that would break the
    // curve leaves no trace.
    if (!IsValidCurve(candidate))
        return;
    PushUndo();
    for (BezierKnot& knot : m_vKnots)
    {
        if (!knot.point.selected)
            continue;
        knot.hasTangents = !knot.hasTangents;
        knot.in.visible = knot.out.visible = knot.hasTangents;
        if (knot.hasTangents)
        {
            // These are the same horizontal handles that the tested candidate used, so the commit
            // below stores the shape already found valid.
            knot.in.x = knot.point.x - kHandleReach;
            knot.out.x = knot.point.x + kHandleReach;
            knot.in.y = knot.out.y = knot.point.y;
        }
    }
    CommitKnots();
    RebuildKnots();
}

void CBezierKnotModel::CopyCurve()
{
    if (m_pProperty == nullptr)
        return;
    SCurveClipboard& clipboard = CurveClipboard();
    clipboard.m_curve = *Curve();
    // Level and cascade belong to the parent curve only. Copying a profile leaves the clipboard's
    // earlier values in place.
    if (!m_bProfile)
    {
        clipboard.m_nParentLevel = static_cast<int32_t>(m_pProperty->GetParentLevel());
        clipboard.m_fParentCascade = m_pProperty->GetParentCascade();
    }
}

void CBezierKnotModel::PasteCurve()
{
    const SCurveClipboard& clipboard = CurveClipboard();
    if (m_pProperty == nullptr || clipboard.IsEmpty())
        return;
    PushUndo();
    *Curve() = clipboard.m_curve;
    if (!m_bProfile)
    {
        // The clipboard level is signed, so a negative one is raised to 0 before it becomes
        // unsigned.
        m_pProperty->SetParentLevel(static_cast<uint32_t>(std::max(clipboard.m_nParentLevel, 0)));
        m_pProperty->Changed();
        m_pProperty->SetParentCascade(clipboard.m_fParentCascade);
        m_pProperty->Changed();
    }
    // The spline was replaced directly, so the knots have to be read back before anything commits
    // them again.
    RebuildKnots();
    if (m_pBar != nullptr)
        m_pBar->CurveEdited(true);
}

// Removes the selected inner points. Pass true when the caller has already pushed an undo step, so
// that one deletion does not create two.
void CBezierKnotModel::DeleteSelectedPoints(bool bUndoPushed)
{
    if (m_pProperty == nullptr || m_vKnots.size() < 3)
        return;
    // One pass keeps the first and last knot and every unselected one, as
    // removing and rescanning would, without the rescans.
    const size_t n = m_vKnots.size();
    // Writing starts behind the first knot, which always stays. With five knots and numbers 1 and
    // 3 selected, knot 2 moves to place 1, knot 4 to place 2, and the list shrinks to three.
    size_t iWrite = 1;
    bool bRemoved = false;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        if (m_vKnots[i].point.selected)
        {
            // Pushed at the first actual removal, so a call without a selected inner point adds no
            // undo step.
            if (!bRemoved && !bUndoPushed)
                PushUndo();
            bRemoved = true;
            continue;
        }
        if (iWrite != i)
            m_vKnots[iWrite] = m_vKnots[i];
        ++iWrite;
    }
    m_vKnots[iWrite++] = m_vKnots[n - 1];
    m_vKnots.resize(iWrite);
    if (m_iHover >= HandleCount())
        m_iHover = -1;
    if (m_iGrab >= HandleCount())
        m_iGrab = -1;
    // If the remaining points do not form a valid curve the commit is refused, and the rebuild
    // brings the deleted points back.
    CommitKnots();
    RebuildKnots();
}

void CBezierKnotModel::FlipHorizontally()
{
    if (m_pProperty == nullptr || m_vKnots.empty())
        return;
    PushUndo();
    // Mirroring x turns the order round, and the knots must stay sorted from left to right.
    std::reverse(m_vKnots.begin(), m_vKnots.end());
    const size_t n = m_vKnots.size();
    for (size_t i = 0; i < n; ++i)
    {
        BezierKnot& knot = m_vKnots[i];
        // The handle that pointed back now points forward, mirrored in x.
        const float fDx = knot.point.x - knot.in.x;
        const float fDy = knot.in.y - knot.point.y;
        // The ends are set outright, as 1 - x could miss 0 or 1 by a rounding error. An inner
        // point at 0.25 with its in-handle at 0.2 goes to 0.75 with its out-handle at 0.8.
        knot.point.x = i == 0 ? 0.0f : (i + 1 == n ? 1.0f : 1.0f - knot.point.x);
        knot.out.x = knot.point.x + fDx;
        knot.out.y = knot.point.y + fDy;
        knot.in.x = knot.point.x - fDx;
        knot.in.y = knot.point.y - fDy;
    }
    CommitKnots();
    RebuildKnots();
}

void CBezierKnotModel::FlipVertically()
{
    if (m_pProperty == nullptr)
        return;
    PushUndo();
    // Mirrors points and handles alike about 0.5, so 0.2 becomes 0.8. The x order is untouched and
    // no handle has to change sides.
    for (BezierKnot& knot : m_vKnots)
        for (int i = 0; i < 3; ++i)
            knot.Part(i).y = 1.0f - knot.Part(i).y;
    CommitKnots();
    RebuildKnots();
}

// Updates the selection for the handle under the mouse and makes it the grabbed one. It runs at
// the start of a drag, or at the release when the mouse did not move.
void CBezierKnotModel::SelectionRule(bool bAtRelease)
{
    const bool bControl = IsControlDown();
    const bool bHoverSelected = m_iHover >= 0 && Handle(m_iHover).selected;
    const bool bTangent = (m_iHover >= 0 && Handle(m_iHover).isTangent) || (m_iGrab >= 0 && m_iGrab < HandleCount() &&
                                                                           Handle(m_iGrab).isTangent);
    // Pressing an already selected point keeps the whole group, so it can be dragged together. A
    // tangent handle always clears the rest, because it is edited alone.
    if ((!bControl && !bHoverSelected) || bTangent)
        for (BezierKnot& knot : m_vKnots)
            knot.point.selected = knot.in.selected = knot.out.selected = false;
    if (m_iHover >= 0)
    {
        BezierHandle& h = Handle(m_iHover);
        // Control toggles only on a click. At the start of a drag the handle is always selected,
        // or the drag could drop the point it is meant to move.
        h.selected = (bAtRelease && bControl) ? !h.selected : true;
    }
    m_iGrab = m_iHover;
    ReportSelection();
}

void CBezierKnotModel::UpdateHover()
{
    // Finds the nearest visible handle within the hit radius, or none. Distances are taken in
    // pixels because the two axes usually have different scales.
    int iBest = -1;
    float fBest = static_cast<float>(kHoverRadiusSquared);
    const float fPx = PixelsPerUnitX();
    const float fPy = PixelsPerUnitY();
    const float fMouseX = (m_afMouse[0] - m_rView.left) * fPx;
    const float fMouseY = (m_afMouse[1] - m_rView.bottom) * fPy;
    for (int i = 0; i < HandleCount(); ++i)
    {
        BezierHandle& h = Handle(i);
        // Collapsed handles sit on their point and would compete with it for the hit.
        if (!h.visible)
            continue;
        h.hovered = false;
        const float fDx = (h.x - m_rView.left) * fPx - fMouseX;
        const float fDy = (h.y - m_rView.bottom) * fPy - fMouseY;
        const float fDistance = fDx * fDx + fDy * fDy;
        // The strict comparison lets the earlier handle win a tie, and within a knot the point
        // comes first.
        if (fDistance < fBest)
        {
            fBest = fDistance;
            iBest = i;
        }
    }
    m_iHover = iBest;
    if (iBest >= 0)
        Handle(iBest).hovered = true;
}

// Starts a gesture: the plain left button selects or drags, while the middle button and Alt with
// the left one pan. Returns true for the right button only.
bool CBezierKnotModel::MousePress(EButton eButton, int nX, int nY, bool bAlt)
{
    if (m_bDisabled || m_pProperty == nullptr)
        return false;
    // While scaling, the left, middle or right button just ends the mode. The press is used up and
    // the curve stays as last committed.
    if (m_bScaleMode && eButton != EButton::Other)
    {
        m_bScaleMode = false;
        return false;
    }
    m_aiLast[0] = nX;
    m_aiLast[1] = nY;
    m_afMouse[0] = CurveX(nX);
    m_afMouse[1] = CurveY(nY);
    if (eButton == EButton::Left && !bAlt)
    {
        m_aiPress[0] = nX;
        m_aiPress[1] = nY;
        // A new drag starts without movement left over from an axis lock in the previous one.
        m_afLockOffset[0] = m_afLockOffset[1] = 0.0f;
        m_bLeftDown = true;
        m_bBandAllowed = true;
        // Tells a click from a drag: MouseMove sets it, and MouseRelease applies the click rule
        // only while it is still false.
        m_bMoved = false;
    }
    else if (eButton == EButton::Middle || eButton == EButton::Left)
        m_bPanning = true;
    return eButton == EButton::Right;
}

// Finishes a rubber band, if there is one, and resets the state that belongs to a single gesture.
void CBezierKnotModel::LeaveGesture()
{
    if (m_bDisabled || m_pProperty == nullptr)
        return;
    if (m_bBand)
    {
        if (IsAltDown())
        {
            // With Alt held at the release the band becomes the new view. One narrower than 0.001
            // is ignored, since the pixel conversions divide by the view's width.
            if (std::fabs(m_rBand.x1 - m_rBand.x0) > 0.001f)
                m_rView = {std::min(m_rBand.x0, m_rBand.x1), std::max(m_rBand.x0, m_rBand.x1),
                           std::min(m_rBand.y0, m_rBand.y1), std::max(m_rBand.y0, m_rBand.y1)};
        }
        else
        {
            const bool bControl = IsControlDown();
            // The band may have been drawn in any direction, so its corners are sorted first.
            const float fX0 = std::min(m_rBand.x0, m_rBand.x1), fX1 = std::max(m_rBand.x0, m_rBand.x1);
            const float fY0 = std::min(m_rBand.y0, m_rBand.y1), fY1 = std::max(m_rBand.y0, m_rBand.y1);
            for (BezierKnot& knot : m_vKnots)
            {
                // A band selects points only, never tangent handles.
                knot.in.selected = knot.out.selected = false;
                const bool bInside =
                    knot.point.x >= fX0 && knot.point.x <= fX1 && knot.point.y >= fY0 && knot.point.y <= fY1;
                // Control toggles the points inside and leaves those outside as they were; without
                // it the band replaces the selection.
                if (bInside)
                    knot.point.selected = bControl ? !knot.point.selected : true;
                else if (!bControl)
                    knot.point.selected = false;
            }
            ReportSelection();
        }
    }
    m_bBand = false;
    m_strStatus.clear();
    m_bSnapshotShown = false;
    m_bBandAllowed = false;
    m_bLockVertical = m_bLockHorizontal = false;
}

void CBezierKnotModel::MouseRelease(EButton eButton)
{
    if (m_bDisabled || m_pProperty == nullptr)
        return;
    if (eButton == EButton::Left)
    {
        if (m_bPanning)
        {
            m_bPanning = false;
            LeaveGesture();
        }
        const bool bWasDown = m_bLeftDown;
        m_bLeftDown = false;
        if (bWasDown)
        {
            // No movement since the press means a click. Otherwise a drag of handles is committed
            // one last time, and if its end position is invalid the knots return to the last valid
            // curve. Bands and drag zooms changed no knots.
            if (!m_bMoved)
                SelectionRule(true);
            else if (!m_bBand && !m_bDragZoomed && !CommitKnots())
                RebuildKnots();
        }
        m_bDragZoomed = false;
        // Must follow the test above, because it resets the band flag that the test reads.
        LeaveGesture();
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->RefreshPropertyBar(false, false);
        return;
    }
    if (eButton == EButton::Middle)
        m_bPanning = false;
    LeaveGesture();
}

void CBezierKnotModel::ZoomAboutCentre(float fFactor)
{
    const float fLargest = std::max(m_rView.right - m_rView.left, m_rView.top - m_rView.bottom);
    // Never past the smallest view, whatever the size of the step.
    fFactor = std::max(fFactor, kMinimumView / fLargest);
    const float fCx = 0.5f * (m_rView.left + m_rView.right);
    const float fCy = 0.5f * (m_rView.bottom + m_rView.top);
    // Both axes use the same factor, so the view keeps its proportions.
    const float fHalfW = 0.5f * (m_rView.right - m_rView.left) * fFactor;
    const float fHalfH = 0.5f * (m_rView.top - m_rView.bottom) * fFactor;
    m_rView = {fCx - fHalfW, fCx + fHalfW, fCy - fHalfH, fCy + fHalfH};
}

// Turns the mouse movement into a step in curve units, applies the Shift axis lock, and passes the
// step on to scaling, dragging, panning or hovering, in that order of precedence.
void CBezierKnotModel::MouseMove(int nX, int nY)
{
    if (m_bDisabled || m_pProperty == nullptr)
        return;
    const int nPixelDY = nY - m_aiLast[1];
    float fDX = static_cast<float>(nX - m_aiLast[0]) / PixelsPerUnitX();
    float fDY = static_cast<float>(nPixelDY) / PixelsPerUnitY();
    // Updated before any early return, so a skipped move is not added to the next one.
    m_aiLast[0] = nX;
    m_aiLast[1] = nY;
    m_afMouse[0] = CurveX(nX);
    m_afMouse[1] = CurveY(nY);

    if (IsShiftDown())
    {
        if (!m_bLockVertical && !m_bLockHorizontal)
        {
            const int nTotalX = nX - m_aiPress[0];
            const int nTotalY = nY - m_aiPress[1];
            // The first move with Shift locks the axis that has moved less since the press.
            if (std::abs(nTotalX) > std::abs(nTotalY))
            {
                m_bLockVertical = true;
                // Takes back the movement already made on the locked axis. After 3 pixels and 1
                // more in this move the total is 4, so the step becomes 1 - 4 = -3 and the handle
                // returns to its starting height.
                m_afLockOffset[1] = static_cast<float>(nTotalY) / PixelsPerUnitY();
                fDY -= m_afLockOffset[1];
            }
            else
            {
                m_bLockHorizontal = true;
                m_afLockOffset[0] = static_cast<float>(nTotalX) / PixelsPerUnitX();
                fDX -= m_afLockOffset[0];
            }
        }
        else
        {
            if (m_bLockVertical)
            {
                // Locked movement is collected rather than lost, so that it can be made up later.
                m_afLockOffset[1] += fDY;
                fDY = 0.0f;
            }
            if (m_bLockHorizontal)
            {
                m_afLockOffset[0] += fDX;
                fDX = 0.0f;
            }
        }
    }
    else
    {
        m_bLockVertical = m_bLockHorizontal = false;
        // When Shift is let go the collected movement is applied at once, and the handle catches
        // up with the mouse.
        fDX += m_afLockOffset[0];
        fDY += m_afLockOffset[1];
        m_afLockOffset[0] = m_afLockOffset[1] = 0.0f;
    }

    // Drops the move that follows a scale step. Its distance is lost on purpose, as the last
    // position has already been updated.
    if (m_bSkipNextMove)
    {
        m_bSkipNextMove = false;
        return;
    }
    if (m_bScaleMode)
        ScaleStep(nPixelDY);
    else if (m_bLeftDown && !m_bAfterMenu)
        LeftDragStep(fDX, fDY, nPixelDY);
    else if (m_bPanning)
    {
        bool bReversePan = false, bReverseZoom = false;
        ReverseNavigation(bReversePan, bReverseZoom);
        // Normally the view shifts against the mouse, which makes the curve follow it.
        const float fSign = bReversePan ? 1.0f : -1.0f;
        m_rView.left += fSign * fDX;
        m_rView.right += fSign * fDX;
        m_rView.bottom += fSign * fDY;
        m_rView.top += fSign * fDY;
    }
    else
        UpdateHover();
    // Set after the step, since LeftDragStep recognises the first move of a drag by this still
    // being false.
    m_bMoved = true;
    m_bAfterMenu = false;
}

// Handles one move with the left button down: a zoom while panning is also active, otherwise a
// drag of the grabbed handle, or a rubber band when nothing is grabbed.
void CBezierKnotModel::LeftDragStep(float fDX, float fDY, int nPixelDY)
{
    if (m_bPanning)
    {
        bool bReversePan = false, bReverseZoom = false;
        ReverseNavigation(bReversePan, bReverseZoom);
        // Each pixel changes the view by one percent: 10 pixels up give a factor of 1.1 and widen
        // it, unless zooming is reversed.
        const float fFactor = 1.0f + 0.01f * static_cast<float>(bReverseZoom ? -nPixelDY : nPixelDY);
        const float fLargest = std::max(m_rView.right - m_rView.left, m_rView.top - m_rView.bottom);
        // A view already below the minimum, as a band zoom can leave it, would be enlarged by the
        // limit in ZoomAboutCentre even when zooming in.
        if (!(fFactor <= 1.0f && fLargest <= kMinimumView))
            ZoomAboutCentre(fFactor);
        m_bDragZoomed = true;
        return;
    }
    const bool bFirst = !m_bMoved;
    if (bFirst)
    {
        // Sets the grabbed handle from the hovered one, so it has to run before the grab is
        // tested. The single undo step here covers the whole drag.
        SelectionRule(false);
        if (m_iGrab >= 0)
            PushUndo();
    }
    if (m_iGrab >= 0)
    {
        // Three handles per knot: index 7 is knot 2, part 1, its in-handle.
        BezierKnot& knot = m_vKnots[m_iGrab / 3];
        if (Handle(m_iGrab).isTangent)
        {
            BezierHandle& moved = Handle(m_iGrab);
            BezierHandle& other = m_iGrab % 3 == 1 ? knot.out : knot.in;
            moved.x += fDX;
            moved.y += fDY;
            // The opposite handle moves the other way, which keeps the two mirrored through the
            // point.
            other.x -= fDX;
            other.y -= fDY;
            // An invalid step is taken back at once, so the handle stops at the last position that
            // gives a valid curve.
            if (!CommitKnots())
            {
                moved.x -= fDX;
                moved.y -= fDY;
                other.x += fDX;
                other.y += fDY;
            }
        }
        else
        {
            const size_t n = m_vKnots.size();
            for (size_t k = 0; k < n; ++k)
            {
                BezierKnot& each = m_vKnots[k];
                if (!each.point.selected)
                    continue;
                // The end points move up and down only.
                const float fStepX = (k == 0 || k + 1 == n) ? 0.0f : fDX;
                for (int i = 0; i < 3; ++i)
                {
                    each.Part(i).x += fStepX;
                    each.Part(i).y += fDY;
                }
            }
            // Unlike a tangent step, a refused one stays in the knots. The drag can pass through
            // an invalid position and become valid again, and MouseRelease settles the final
            // state.
            CommitKnots();
        }
        if (!m_bSnapshotShown)
        {
            m_cSnapshot = *Curve();
            m_bSnapshotShown = true;
        }
        return;
    }
    if (m_bBandAllowed)
    {
        // The band starts where the button went down, not a step later.
        if (bFirst)
        {
            m_rBand.x0 = CurveX(m_aiPress[0]);
            m_rBand.y0 = CurveY(m_aiPress[1]);
        }
        // The moving corner is held inside the view when the mouse leaves it.
        m_rBand.x1 = std::clamp(m_afMouse[0], m_rView.left, m_rView.right);
        m_rBand.y1 = std::clamp(m_afMouse[1], m_rView.bottom, m_rView.top);
        m_bBand = true;
    }
}

// Scales the curve vertically about the pivot. Each step starts from the snapshot and the total
// scale, so rounding does not build up and a refused step does not spoil later ones.
void CBezierKnotModel::ScaleStep(int nPixelDY)
{
    if (m_bScaleFirstMove)
    {
        // The first move only brings the mouse back from the menu, so it must not change the
        // scale.
        m_bScaleFirstMove = false;
        m_bSkipNextMove = true;
        return;
    }
    // Each pixel counts 0.02, so 25 pixels up from 1.0 give 1.5. Below 0 the curve is mirrored
    // about the pivot, which the option checked next can prevent.
    m_fScale += 0.02f * static_cast<float>(nPixelDY);
    if (!s_bAllowNegativeScaling)
        m_fScale = std::max(m_fScale, 0.0f);
    const std::vector<ZelBezierControlPoint>& reference = m_cSnapshot.GetControlPoints();
    // The smaller count guards against the number of knots having changed since the snapshot.
    const size_t n = std::min(reference.size(), m_vKnots.size());
    const float fPivot = m_fScalePivot;
    for (size_t k = 0; k < n; ++k)
    {
        const ZelBezierControlPoint& r = reference[k];
        BezierKnot& knot = m_vKnots[k];
        // With a pivot of 0.5 and a scale of 2, a point at 0.75 moves to 1.0, and one on the pivot
        // stays.
        const float fNewY = fPivot + (r.y - fPivot) * m_fScale;
        if (s_bApplyScaleToHandles)
        {
            knot.in.y = fPivot + (r.y - r.length * r.tangentY - fPivot) * m_fScale;
            knot.out.y = fPivot + (r.y + r.length * r.tangentY - fPivot) * m_fScale;
        }
        else
        {
            // The handles only follow their point and keep their slope. This needs the old height,
            // so the point is updated last.
            knot.in.y += fNewY - knot.point.y;
            knot.out.y += fNewY - knot.point.y;
        }
        knot.point.y = fNewY;
    }
    // The rebuild shows the last valid curve when a scale is refused; the total scale is kept, so
    // moving back recovers.
    CommitKnots();
    RebuildKnots();
    m_bSkipNextMove = true;
}

void CBezierKnotModel::EnterScaleMode(float fPivot)
{
    m_fScalePivot = fPivot;
    m_bScaleMode = true;
    // One undo step covers the whole scaling, as the steps push none of their own. A property must
    // be set here, which RunMenuCommand checks.
    PushUndo();
    m_fScale = 1.0f;
    m_cSnapshot = *Curve();
    m_bScaleFirstMove = true;
}

void CBezierKnotModel::MouseDoubleClick(int nX, int nY)
{
    if (m_bDisabled || m_pProperty == nullptr)
        return;
    const float fX = CurveX(nX);
    const float fY = CurveY(nY);
    // The clicks before this call have set the grab. Beside the handles a point is inserted on the
    // curve or everything is framed; on a handle the selected points' handles are toggled.
    if (m_iGrab == -1)
    {
        bool bInserted = false;
        if (fX > 0.0f && fX < 1.0f)
        {
            const float fCurveY = Curve()->Evaluate(fX);
            // The click must be within 0.05 of the curve's height. The new point then takes the
            // exact curve height, not that of the mouse.
            if (std::fabs(fY - fCurveY) < 0.05f)
            {
                size_t iBefore = 0;
                // Finds the first knot to the right of the click, which keeps the points in x
                // order.
                while (iBefore < m_vKnots.size() && !(m_vKnots[iBefore].point.x > fX))
                    ++iBefore;
                ZelBezierSpline candidate;
                BuildCurve(candidate, {{fX, fCurveY, 0.0f}}, iBefore);
                if (candidate.IsMonotonic(1000))
                {
                    PushUndo();
                    *Curve() = candidate;
                    // The knots must be reloaded before the commit, which would otherwise write
                    // the old knots over the inserted point.
                    RebuildKnots();
                    CommitKnots();
                    bInserted = true;
                }
            }
        }
        if (!bInserted)
            FrameView(false);
    }
    else
        ToggleHandles();
    m_bMoved = false;
}

void CBezierKnotModel::Wheel(int nDelta)
{
    if (m_bDisabled || m_pProperty == nullptr)
        return;
    bool bReversePan = false, bReverseZoom = false;
    ReverseNavigation(bReversePan, bReverseZoom);
    if (bReverseZoom)
        nDelta = -nDelta;
    const float fLargest = std::max(m_rView.right - m_rView.left, m_rView.top - m_rView.bottom);
    // Nothing to do at the smallest view; a still smaller one would even grow through the limit in
    // ZoomAboutCentre.
    if (nDelta <= 0 && fLargest <= kMinimumView)
        return;
    // A delta of 120 widens the view by 12 percent, and -120 narrows it by as much.
    ZoomAboutCentre(1.0f + 0.001f * static_cast<float>(nDelta));
}

// Returns whether the key belongs to the editor. C and V count as used even without Control, when
// they do nothing.
bool CBezierKnotModel::KeyPress(int nKey, bool bControl)
{
    if (m_pProperty == nullptr)
        return false;
    switch (nKey)
    {
    case Qt::Key_A:
        if (bControl)
            SelectAllPoints();
        else
            FrameView(false);
        return true;
    case Qt::Key_C:
        if (bControl)
            CopyCurve();
        return true;
    case Qt::Key_V:
        if (bControl)
            PasteCurve();
        return true;
    case Qt::Key_H:
        ToggleHandles();
        return true;
    case Qt::Key_Z:
        FrameView(true);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelectedPoints(false);
        return true;
    default:
        return false;
    }
}

// Prepares the four insertions at the mouse position. Their order must match the insert commands,
// because RunMenuCommand picks one by its distance from InsertPulse.
void CBezierKnotModel::BuildInsertCandidates()
{
    // Emptied first, so that an early return leaves curves that the validity test rejects.
    for (ZelBezierSpline& candidate : m_aInsertCandidates)
        candidate.Clear();
    const float fMx = m_afMouse[0];
    const float fMy = m_afMouse[1];
    if (!(fMx > 0.0f && fMx < 1.0f))
        return;
    size_t k = 0;
    while (k < m_vKnots.size() && !(m_vKnots[k].point.x > fMx))
        ++k;
    // An insertion needs a knot on each side; the step also takes its two heights from them.
    if (k == 0 || k == m_vKnots.size())
        return;
    const float fC = Curve()->Evaluate(fMx - 0.005f);
    const float fLeftY = m_vKnots[k - 1].point.y;
    const float fRightY = m_vKnots[k].point.y;
    // The pulse leaves the curve and returns to it within 0.02: at x 0.5 its feet are at 0.49 and
    // 0.51 and its top runs from 0.4925 to 0.5075 at the mouse's height.
    BuildCurve(m_aInsertCandidates[0],
               {{fMx - 0.01f, fC, 0.0f}, {fMx - 0.0075f, fMy, 0.0f}, {fMx + 0.0075f, fMy, 0.0f},
                {fMx + 0.01f, fC, 0.0f}},
               k);
    // The step holds the left neighbour's height up to the mouse and the right one's from there
    // on, with the jump spread over 0.005 so that x still increases.
    BuildCurve(m_aInsertCandidates[1], {{fMx - 0.0025f, fLeftY, 0.0f}, {fMx + 0.0025f, fRightY, 0.0f}}, k);
    BuildCurve(m_aInsertCandidates[2], {{fMx, fMy, kHandleReach}}, k);
    BuildCurve(m_aInsertCandidates[3], {{fMx, fMy, 0.0f}}, k);
}

// Selects what is under the mouse, builds the candidate curves and lists the menu entries with
// their availability. The candidates stay stored for RunMenuCommand, so the knots must not change
// in between.
std::vector<CBezierKnotModel::MenuEntry> CBezierKnotModel::PrepareMenu(int nX, int nY)
{
    m_afMouse[0] = CurveX(nX);
    m_afMouse[1] = CurveY(nY);
    m_fMenuPivotY = m_afMouse[1];
    // A point under the mouse joins the selection. A tangent handle is deselected again right
    // after, since the commands work on points.
    if (m_iHover >= 0 && m_iHover < HandleCount())
        Handle(m_iHover).selected = true;
    for (BezierKnot& knot : m_vKnots)
        knot.in.selected = knot.out.selected = false;
    BuildInsertCandidates();
    BuildToggleCandidate(m_cToggleCandidate);
    m_bToggleOffered = AnyPointSelected() && IsValidCurve(m_cToggleCandidate);
    const bool bInterior = InteriorSelection();
    // Keeps the first mouse move after the menu from being taken for a left drag.
    m_bAfterMenu = true;

    const QString strScale = "Scale curve";
    auto item = [](int nCommand, const char* pText, bool bEnabled = true) {
        return MenuEntry{nCommand, pText, bEnabled, false, false, QString()};
    };
    // An entry that is not possible changes its text, is disabled and carries -2 instead of its
    // command, so it cannot start the command.
    auto choice = [](int nCommand, const char* pOn, const char* pOff, bool bOn) {
        return MenuEntry{bOn ? nCommand : -2, bOn ? pOn : pOff, bOn, false, false, QString()};
    };
    auto scale = [&](int nCommand, const char* pText) {
        return MenuEntry{nCommand, pText, true, false, false, strScale};
    };
    const MenuEntry separator{-1, QString(), true, false, false, QString()};
    std::vector<MenuEntry> entries = {
        item(SelectAll, "Select all control points\tCtrl-A"),
        item(Copy, "Copy curve\tCtrl-C"),
        item(Paste, "Paste curve\tCtrl-V", IsValidCurve(CurveClipboard().m_curve)),
        separator,
        item(ZoomAll, "Zoom all\tA"),
        item(ZoomSelected, "Zoom selected\tZ"),
        separator,
        choice(CollapseExpand, "Collapse/expand handles\tH", "Cannot collapse/expand handles\tH", m_bToggleOffered),
        item(MakeCyclical, "Make cyclical"),
        item(FlipHorizontal, "Flip curve horizontally"),
        item(FlipVertical, "Flip curve vertically"),
        MenuEntry{ToggleScaleHandles, "Apply scale to handles", true, true, s_bApplyScaleToHandles, strScale},
        MenuEntry{ToggleNegativeScaling, "Allow negative scaling", true, true, s_bAllowNegativeScaling, strScale},
        MenuEntry{-1, QString(), true, false, false, strScale},
        scale(ScaleFromMin, "From min"),
        scale(ScaleFromMiddle, "From middle"),
        scale(ScaleFromMax, "From max"),
        scale(ScaleFromCurveMin, "From curve min"),
        scale(ScaleFromCurveMiddle, "From curve middle"),
        scale(ScaleFromCurveAverage, "From curve average"),
        scale(ScaleFromCurveMax, "From curve max"),
        scale(ScaleFromHere, "From here"),
        separator,
        item(DeleteSelected, "Delete selected control points\tDEL", bInterior),
        separator,
        choice(InsertPulse, "Insert pulse to here", "Cannot insert pulse to here",
               IsValidCurve(m_aInsertCandidates[0])),
        choice(InsertStep, "Insert step here", "Cannot insert step point here", IsValidCurve(m_aInsertCandidates[1])),
        choice(InsertPoint, "Insert point here", "Cannot insert point here", IsValidCurve(m_aInsertCandidates[2])),
        choice(InsertCollapsed, "Insert collapsed point here", "Cannot insert collapsed point here",
               IsValidCurve(m_aInsertCandidates[3])),
    };
    return entries;
}

void CBezierKnotModel::ApplyCandidate(const ZelBezierSpline& candidate)
{
    PushUndo();
    *Curve() = candidate;
    // Rebuild before commit: the knots still describe the old curve and would otherwise be stored
    // over the candidate.
    RebuildKnots();
    CommitKnots();
}

void CBezierKnotModel::RunMenuCommand(int nCommand)
{
    if (m_pProperty == nullptr)
        return;
    // Heights for the scale pivots, taken from the points without their handles. Heights of 0, 0.2
    // and 1 give a middle of 0.5 but an average of 0.4.
    float fLowest = 100000.0f, fHighest = -100000.0f, fSum = 0.0f;
    for (const BezierKnot& knot : m_vKnots)
    {
        fLowest = std::min(fLowest, knot.point.y);
        fHighest = std::max(fHighest, knot.point.y);
        fSum += knot.point.y;
    }
    switch (nCommand)
    {
    case SelectAll:
        SelectAllPoints();
        break;
    case Copy:
        CopyCurve();
        break;
    case Paste:
        PasteCurve();
        break;
    case ZoomAll:
        FrameView(false);
        break;
    case ZoomSelected:
        FrameView(true);
        break;
    case CollapseExpand:
        // The stored candidate was checked when the menu opened and is applied as it is.
        if (m_bToggleOffered)
            ApplyCandidate(m_cToggleCandidate);
        break;
    case MakeCyclical:
        // Pushed first because MakeCyclic works on the stored spline itself.
        PushUndo();
        if (Curve()->MakeCyclic())
        {
            RebuildKnots();
            CommitKnots();
        }
        else
            m_strStatus = kNotCyclical;
        break;
    case FlipHorizontal:
        FlipHorizontally();
        break;
    case FlipVertical:
        FlipVertically();
        break;
    case ToggleScaleHandles:
        s_bApplyScaleToHandles = !s_bApplyScaleToHandles;
        break;
    case ToggleNegativeScaling:
        s_bAllowNegativeScaling = !s_bAllowNegativeScaling;
        break;
    case ScaleFromMin:
        EnterScaleMode(0.0f);
        break;
    case ScaleFromMiddle:
        EnterScaleMode(0.5f);
        break;
    case ScaleFromMax:
        EnterScaleMode(1.0f);
        break;
    case ScaleFromCurveMin:
        EnterScaleMode(fLowest);
        break;
    case ScaleFromCurveMiddle:
        EnterScaleMode(0.5f * (fLowest + fHighest));
        break;
    case ScaleFromCurveAverage:
        // An empty curve has no average, and the test avoids a division by zero.
        EnterScaleMode(m_vKnots.empty() ? 0.0f : fSum / static_cast<float>(m_vKnots.size()));
        break;
    case ScaleFromCurveMax:
        EnterScaleMode(m_vKnots.empty() ? -10000.0f : fHighest);
        break;
    case ScaleFromHere:
        EnterScaleMode(m_fMenuPivotY);
        break;
    case DeleteSelected:
        if (InteriorSelection())
        {
            PushUndo();
            // True, because the undo step has just been pushed here.
            DeleteSelectedPoints(true);
        }
        break;
    case InsertPulse:
    case InsertStep:
    case InsertPoint:
    case InsertCollapsed:
    {
        const ZelBezierSpline& candidate = m_aInsertCandidates[nCommand - InsertPulse];
        // Tested again, as a candidate that could not be built is empty.
        if (IsValidCurve(candidate))
            ApplyCandidate(candidate);
        break;
    }
    default:
        break;
    }
}

float CBezierKnotModel::VarianceHalfWidth() const
{
    if (m_pProperty == nullptr || m_bProfile || !m_pProperty->HasFlagsA(CSplineProperty::kHasVariance))
        return 0.0f;
    const float fValue = m_pProperty->GetCurveValue();
    const float fVariance = m_pProperty->GetVariance();
    // Converts the variance to curve units: 5 on a value of 20 gives 0.25. With a value of 0 the
    // variance is used as it stands.
    return fValue != 0.0f ? std::fabs(fVariance / fValue) : std::fabs(fVariance);
}

bool CBezierKnotModel::SampleColumns(ZelBezierSpline& curve, int nColumns, bool bClamp, std::vector<float>& vValues)
{
    // One more value than columns, as both edges are sampled: 4 columns give x 0, 0.25, 0.5, 0.75
    // and 1. The column count must be at least 1.
    vValues.resize(static_cast<size_t>(nColumns) + 1);
    bool bLimited = false;
    for (int i = 0; i <= nColumns; ++i)
    {
        float fValue = curve.Evaluate(static_cast<float>(i) / static_cast<float>(nColumns));
        if (bClamp && (fValue < 0.0f || fValue > 1.0f))
        {
            // Only the sampled value is limited; the spline keeps its own shape.
            fValue = std::clamp(fValue, 0.0f, 1.0f);
            bLimited = true;
        }
        vValues[static_cast<size_t>(i)] = fValue;
    }
    return bLimited;
}

void CBezierKnotModel::SampleEditedCurve(int nColumns, std::vector<float>& vValues)
{
    ZelBezierSpline* pCurve = Curve();
    if (pCurve == nullptr)
    {
        vValues.clear();
        return;
    }
    // The status changes only when a value was actually limited, so another message stays in place
    // otherwise.
    if (SampleColumns(*pCurve, nColumns, IsClamped(), vValues))
        m_strStatus = kClamped;
}
