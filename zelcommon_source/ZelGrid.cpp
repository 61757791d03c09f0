/*
 * Holds a rectangular world view shown on a map of a given pixel size, and pans, zooms, snaps and
 * draws a grid over it. Pixels become world positions through the ratio of view to map, so most
 * operations need SetMapSize first. Pans and zooms build a candidate rectangle and pass it to
 * AssignViewLimited, which decides whether it becomes the view. Zoom steps that can be undone save
 * the old view on a stack for PopZoom. A rubber-band drag runs BeginDrag, SetDragPosition,
 * EndDrag. The draw methods only fill line and point lists and hand them to the installed
 * ZelGridRenderer.
 */
#include "ZelGrid.h"

#include "ZelGridRenderer.h"
#include "ZelMasterXMLInterface.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace
{
// Beyond these counts a grid would be a solid fill and take unbounded time and
// memory to build, so none is drawn.
constexpr double MAX_LINES_PER_AXIS = 4096.0;
// The per-axis limit alone would still allow 4096 x 4096, about 16.8 million crossings; this one
// stops at 524288, roughly 724 lines each way.
constexpr size_t MAX_CROSSINGS = size_t(1) << 19;
// A zoom box narrower than this many pixels counts as a click.
constexpr int MIN_ZOOM_BOX_PIXELS = 10;
// World size of this many pixels frames a zoomed box.
constexpr float FRAME_MARGIN_PIXELS = 10.0f;

// Positions of the grid lines across [fLower, fUpper] at spacing fSpacing:
// the first after the lower edge (a non-negative edge on a line starts one
// spacing on), then every spacing up to the upper edge. False when the lines
// cannot or should not be drawn (non-finite input, too many lines).
bool LinePositions(float fLower, float fUpper, float fSpacing, std::vector<float>& vOut)
{
    vOut.clear();
    const double dLower = fLower;
    const double dUpper = fUpper;
    const double dSpacing = fSpacing;
    if (!(dSpacing > 0.0) || !std::isfinite(dSpacing) || !std::isfinite(dLower) || !std::isfinite(dUpper))
        return false;
    // Worked in double from the distance of the edge to zero. Lower edge -2.5 at spacing 1 leaves
    // a fraction of 0.5 and starts at -2; edge 2.5 starts at 3. A negative edge lying on a line,
    // such as -2, keeps that line, while 2 starts at 3 and 0 starts at 1.
    const double dSteps = std::fabs(dLower) / dSpacing;
    const double dFrac = (dSteps - std::trunc(dSteps)) * dSpacing;
    const double dFirst = dLower < 0.0 ? dLower + dFrac : dLower - dFrac + dSpacing;
    if (dFirst > dUpper)
        return true;
    const double dCount = std::floor((dUpper - dFirst) / dSpacing) + 1.0;
    // Tested on the double before the cast to int, since a huge count would not fit an int. The
    // negated form also turns away NaN.
    if (!(dCount <= MAX_LINES_PER_AXIS))
        return false;
    const int nCount = static_cast<int>(dCount);
    vOut.reserve(static_cast<size_t>(nCount));
    // Each position is computed from the first one, not by repeated addition, so rounding errors
    // do not build up along the axis.
    for (int i = 0; i < nCount; ++i)
        vOut.push_back(static_cast<float>(dFirst + i * dSpacing));
    return true;
}

void AddLine(std::vector<float>& v, float fX0, float fY0, float fX1, float fY1)
{
    v.push_back(fX0);
    v.push_back(fY0);
    v.push_back(fX1);
    v.push_back(fY1);
}

// Truncation of a pixel coordinate held as a float, safe for any value.
int TruncatePixel(float fValue)
{
    // Casting NaN or an out-of-range float to int is undefined in C++, hence the three tests
    // before the cast. As a float, 2147483647 rounds up to 2147483648, so >= catches exactly the
    // values that no longer fit.
    if (std::isnan(fValue))
        return 0;
    if (fValue >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (fValue <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(fValue);
}

bool WriteRect(ZelMasterXMLInterface& xml, const char* pName, const ZelRect& view, float fTargetLeft)
{
    if (!xml.AddChild(pName))
        return false;
    bool bOk = xml.WriteFloat("min_x", view.left);
    // The write stands to the left of && so that it still runs after an earlier failure; one bad
    // value does not keep the others from being written.
    bOk = xml.WriteFloat("min_y", view.bottom) && bOk;
    bOk = xml.WriteFloat("min_z", view.right) && bOk;
    bOk = xml.WriteFloat("max_x", view.right) && bOk;
    bOk = xml.WriteFloat("max_y", view.top) && bOk;
    bOk = xml.WriteFloat("max_z", fTargetLeft) && bOk;
    xml.ToParent();
    return bOk;
}

// Writes up to three values as children x, y and z of a new element. nCount must not exceed 3, the
// length of the name table. ToParent brings the cursor back, so the caller's next write lands
// beside the element and not inside it.
bool WriteVector(ZelMasterXMLInterface& xml, const char* pName, const float* pValues, int nCount)
{
    static const char* const s_apNames[3] = {"x", "y", "z"};
    if (!xml.AddChild(pName))
        return false;
    bool bOk = true;
    for (int i = 0; i < nCount; ++i)
        bOk = xml.WriteFloat(s_apNames[i], pValues[i]) && bOk;
    xml.ToParent();
    return bOk;
}

// A present element fills every value (missing children read 0); a missing
// one leaves them alone.
void ReadVector(ZelMasterXMLInterface& xml, const char* pName, float* pValues, int nCount)
{
    static const char* const s_apNames[3] = {"x", "y", "z"};
    if (!xml.ToChild(pName))
        return;
    for (int i = 0; i < nCount; ++i)
        pValues[i] = xml.ReadFloat(s_apNames[i], 0.0f);
    xml.ToParent();
}
}

struct ZelGrid::Def
{
    // Both sizes must be positive before anything divides by them; callers treat a map without
    // them as having no pixel mapping.
    bool HasMap() const { return m_nMapWidth > 0 && m_nMapHeight > 0; }
    // Must follow every setter that changes density or spacing, because drawing reads only the
    // stored product. Density 2, units 1 and spacing 5 give a line every 10 world units.
    void UpdateGridDensity() { m_fGridDensity = m_fDensity * m_fUnits * static_cast<float>(m_nSpacing); }

    // The rectangle grown to the map's aspect about its centre: first the
    // height, and when that would make it lower, the width instead. Unchanged
    // while the map has no size.
    ZelRect FitRectToAspect(const ZelRect& rect) const
    {
        if (!HasMap())
            return rect;
        // Height over width. On a 200 x 100 map the ratio is 0.5: a 40 x 10 rectangle becomes 40 x
        // 20, while a 10 x 10 one would drop to height 5 and so becomes 20 x 10 instead.
        const float fRatio = static_cast<float>(m_nMapHeight) / static_cast<float>(m_nMapWidth);
        ZelRect result = rect;
        const float fOldHeight = rect.Height();
        const float fCentreY = (rect.top + rect.bottom) * 0.5f;
        const float fNewHeight = rect.Width() * fRatio;
        result.bottom = fCentreY - fNewHeight * 0.5f;
        result.top = fCentreY + fNewHeight * 0.5f;
        if (result.Height() < fOldHeight)
        {
            result.bottom = rect.bottom;
            result.top = rect.top;
            const float fCentreX = (rect.left + rect.right) * 0.5f;
            const float fNewWidth = fOldHeight / fRatio;
            result.left = fCentreX - fNewWidth * 0.5f;
            result.right = fCentreX + fNewWidth * 0.5f;
        }
        return result;
    }

    // Fits the saved views as well as the current one, so that PopZoom returns to a view that
    // suits the map's present shape. A fit that yields an invalid rectangle is dropped and the old
    // one kept.
    void FitToAspect()
    {
        for (ZelRect& stacked : m_vZoomStack)
        {
            const ZelRect fitted = FitRectToAspect(stacked);
            if (fitted.IsValid())
                stacked = fitted;
        }
        const ZelRect fitted = FitRectToAspect(m_cView);
        if (fitted.IsValid())
            m_cView = fitted;
    }

    // The gate for pans and zooms. An invalid rectangle is refused and the view stays as it was;
    // one smaller than the zoom threshold is grown about its centre. The caller's rectangle is
    // grown in place, so callers that need the original pass a copy. After growing, the view is
    // fitted to the map's aspect and can then differ from what rect holds.
    bool AssignViewLimited(ZelRect& rect)
    {
        if (!rect.IsValid())
            return false;
        bool bWidened = false;
        const float fThreshold = m_fZoomThreshhold;
        if (rect.Width() < fThreshold)
        {
            // Half the shortfall goes on each side, plus a thousandth of the threshold so the
            // result ends above the limit and not on it. Threshold 1 and width 0.4 give 0.301 per
            // side, a new width of 1.002.
            const float fGrow = (fThreshold - rect.Width()) * 0.5f + fThreshold * 0.001f;
            rect.left -= fGrow;
            rect.right += fGrow;
            bWidened = true;
        }
        if (rect.Height() < fThreshold)
        {
            const float fGrow = (fThreshold - rect.Height()) * 0.5f + fThreshold * 0.001f;
            rect.bottom -= fGrow;
            rect.top += fGrow;
            bWidened = true;
        }
        if (!rect.IsValid())
            return false;
        m_cView = rect;
        if (bWidened)
            FitToAspect();
        return true;
    }

    // Framing shared by ZoomToBox and PushZoom (fPad is the vertical padding).
    void Frame(const ZelRect& box, float fPad)
    {
        // Width of one pixel in world units, times ten: a box 100 wide on a 500 pixel map gets a
        // margin of 2 on each side.
        const float fMargin = m_nMapWidth > 0 ? box.Width() / static_cast<float>(m_nMapWidth) * FRAME_MARGIN_PIXELS
                                              : 0.0f;
        // The limit and aspect steps work on m_cView itself, so it is borrowed as a scratch place
        // and put back below. The caller still has to make m_cTarget the view. If the candidate is
        // refused, the target is simply the present view fitted to the map.
        const ZelRect before = m_cView;
        ZelRect candidate(box.left - fMargin, box.bottom - fMargin - fPad, box.right + fMargin,
                          box.top + fMargin + fPad);
        AssignViewLimited(candidate);
        // This refits the zoom stack too, including a view that PushZoom has just saved.
        FitToAspect();
        m_cTarget = m_cView;
        m_cView = before;
        m_cOriginal = before;
    }

    ZelRect m_cView{-50.0f, -50.0f, 50.0f, 50.0f};
    // Where the last zoom aimed. AssignViewLimited may still widen the view it is given, so
    // m_cView can end up different.
    ZelRect m_cTarget;
    // The view as it stood just before the last framed or dragged zoom.
    ZelRect m_cOriginal;
    ZelRect m_cZoom; // anchor pixel in left/bottom, current pixel in right/top
    float m_fDensity = 1.0f;
    // Has no setter; it stays 1 unless Read loads another value.
    float m_fUnits = 1.0f;
    // Distance between grid lines: density times units times spacing, cached by UpdateGridDensity.
    // Read loads it directly from its own element.
    float m_fGridDensity = 1.0f;
    float m_afMouse[2] = {0.0f, 0.0f};
    float m_afAnchor[2] = {0.0f, 0.0f};
    int m_nSpacing = 1;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    int m_nDragMode = DRAG_NONE;
    int m_eGridType = GRID_LINES;
    ZelRgba m_vecGridColor{0.4f, 0.4f, 0.4f, 1.0f};
    bool m_bTransSnap = false;
    bool m_bRotSnap = false;
    bool m_bScaleSnap = false;
    float m_fRotUnits = 15.0f;
    float m_fScaleUnits = 0.5f;
    float m_fNearClip = -100.0f;
    float m_fFarClip = 100.0f;
    float m_fUnitsScale = 1.0f;
    // Smallest width and height a view may have, in world units.
    float m_fZoomThreshhold = 1.0f;
    std::vector<ZelRect> m_vZoomStack; // most recent last
    bool m_bEnableRendering = true;
    bool m_bCrossingStipple = true;
};

// The field initialisers of Def supply the starting state, so a new grid has no map size and
// PixelToWorld answers with the view's lower left corner until SetMapSize is called.
ZelGrid::ZelGrid() : m_pDef(new Def)
{
}

ZelGrid::~ZelGrid() = default;

// --- XML state ----------------------------------------------------------------------

bool ZelGrid::Write(ZelMasterXMLInterface& xml)
{
    if (!xml.IsOpen())
        return false;
    // The values go straight into the current element, so the caller must already stand in the
    // element meant for this grid. The zoom stack, drag mode, crossing stipple and fourth colour
    // component are not stored.
    const Def& d = *m_pDef;
    // Every rectangle element carries the view; the zoom target's left rides
    // along in "max_z".
    bool bOk = WriteRect(xml, "m_cView", d.m_cView, d.m_cTarget.left);
    bOk = WriteRect(xml, "m_cTarget", d.m_cView, d.m_cTarget.left) && bOk;
    bOk = WriteRect(xml, "m_cOriginal", d.m_cView, d.m_cTarget.left) && bOk;
    bOk = WriteRect(xml, "m_cZoom", d.m_cView, d.m_cTarget.left) && bOk;
    bOk = xml.WriteFloat("m_fDensity", d.m_fDensity) && bOk;
    bOk = xml.WriteFloat("m_fUnits", d.m_fUnits) && bOk;
    bOk = xml.WriteFloat("m_fGridDensity", d.m_fGridDensity) && bOk;
    bOk = WriteVector(xml, "m_vecMouse", d.m_afMouse, 2) && bOk;
    bOk = WriteVector(xml, "m_vecAnchor", d.m_afAnchor, 2) && bOk;
    bOk = xml.WriteInt("m_nSpacing", d.m_nSpacing) && bOk;
    bOk = xml.WriteInt("m_nMapWidth", d.m_nMapWidth) && bOk;
    bOk = xml.WriteInt("m_nMapHeight", d.m_nMapHeight) && bOk;
    bOk = xml.WriteInt("m_eGridType", d.m_eGridType) && bOk;
    const float afColor[3] = {d.m_vecGridColor.r, d.m_vecGridColor.g, d.m_vecGridColor.b};
    bOk = WriteVector(xml, "m_vecGridColor", afColor, 3) && bOk;
    bOk = xml.WriteBool("m_bTransSnap", d.m_bTransSnap) && bOk;
    bOk = xml.WriteBool("m_bRotSnap", d.m_bRotSnap) && bOk;
    bOk = xml.WriteBool("m_bScaleSnap", d.m_bScaleSnap) && bOk;
    bOk = xml.WriteFloat("m_fRotUnits", d.m_fRotUnits) && bOk;
    bOk = xml.WriteFloat("m_fScaleUnits", d.m_fScaleUnits) && bOk;
    bOk = xml.WriteFloat("m_fNearClip", d.m_fNearClip) && bOk;
    bOk = xml.WriteFloat("m_fFarClip", d.m_fFarClip) && bOk;
    bOk = xml.WriteFloat("m_fUnitsScale", d.m_fUnitsScale) && bOk;
    bOk = xml.WriteFloat("m_fZoomThreshhold", d.m_fZoomThreshhold) && bOk;
    bOk = xml.WriteBool("m_bEnableRendering", d.m_bEnableRendering) && bOk;
    return bOk;
}

bool ZelGrid::Read(ZelMasterXMLInterface& xml)
{
    // With the document closed nothing is changed. Otherwise the result is true even if elements
    // are absent: plain values then fall back to the defaults given here, while rectangles and
    // vectors keep what they held.
    if (!xml.IsOpen())
        return false;
    Def& d = *m_pDef;
    // Each rectangle element goes to the view in turn, so the last present one
    // decides.
    for (const char* pName : {"m_cView", "m_cTarget", "m_cOriginal", "m_cZoom"})
    {
        // ToParent is skipped along with the rest when the element is absent, since the cursor is
        // only moved back after a successful ToChild.
        if (!xml.ToChild(pName))
            continue;
        d.m_cView.left = xml.ReadFloat("min_x", 0.0f);
        d.m_cView.bottom = xml.ReadFloat("min_y", 0.0f);
        d.m_cView.right = xml.ReadFloat("min_z", 0.0f);
        d.m_cView.right = xml.ReadFloat("max_x", 0.0f);
        d.m_cView.top = xml.ReadFloat("max_y", 0.0f);
        d.m_cTarget.left = xml.ReadFloat("max_z", 0.0f);
        xml.ToParent();
    }
    d.m_fDensity = xml.ReadFloat("m_fDensity", 1.0f);
    d.m_fUnits = xml.ReadFloat("m_fUnits", 1.0f);
    d.m_fGridDensity = xml.ReadFloat("m_fGridDensity", 1.0f);
    ReadVector(xml, "m_vecMouse", d.m_afMouse, 2);
    ReadVector(xml, "m_vecAnchor", d.m_afAnchor, 2);
    d.m_nSpacing = xml.ReadInt("m_nSpacing", 1);
    d.m_nMapWidth = xml.ReadInt("m_nMapWidth", 0);
    d.m_nMapHeight = xml.ReadInt("m_nMapHeight", 0);
    d.m_eGridType = xml.ReadInt("m_eGridType", GRID_LINES);
    // Starts from the present colour so that a missing element leaves it unchanged.
    float afColor[3] = {d.m_vecGridColor.r, d.m_vecGridColor.g, d.m_vecGridColor.b};
    ReadVector(xml, "m_vecGridColor", afColor, 3);
    d.m_vecGridColor.r = afColor[0];
    d.m_vecGridColor.g = afColor[1];
    d.m_vecGridColor.b = afColor[2];
    d.m_bTransSnap = xml.ReadBool("m_bTransSnap", false);
    d.m_bRotSnap = xml.ReadBool("m_bRotSnap", false);
    d.m_bScaleSnap = xml.ReadBool("m_bScaleSnap", false);
    d.m_fRotUnits = xml.ReadFloat("m_fRotUnits", 15.0f);
    d.m_fScaleUnits = xml.ReadFloat("m_fScaleUnits", 0.5f);
    d.m_fNearClip = xml.ReadFloat("m_fNearClip", -100.0f);
    d.m_fFarClip = xml.ReadFloat("m_fFarClip", 100.0f);
    d.m_fUnitsScale = xml.ReadFloat("m_fUnitsScale", 1.0f);
    d.m_fZoomThreshhold = xml.ReadFloat("m_fZoomThreshhold", 1.0f);
    d.m_bEnableRendering = xml.ReadBool("m_bEnableRendering", true);
    return true;
}

// --- settings -----------------------------------------------------------------------

void ZelGrid::SetGridType(int nType)
{
    // The value is not checked here; a type that AddGrid does not know draws no grid, only axes.
    m_pDef->m_eGridType = nType;
}

int ZelGrid::GetGridType() const
{
    return m_pDef->m_eGridType;
}

void ZelGrid::SetGridColor(const ZelRgba& color)
{
    m_pDef->m_vecGridColor = color;
}

const ZelRgba& ZelGrid::GetGridColor() const
{
    return m_pDef->m_vecGridColor;
}

void ZelGrid::SetDensity(float fDensity)
{
    m_pDef->m_fDensity = fDensity;
    m_pDef->UpdateGridDensity();
}

float ZelGrid::GetDensity() const
{
    return m_pDef->m_fDensity;
}

void ZelGrid::SetSpacing(int nSpacing)
{
    m_pDef->m_nSpacing = nSpacing;
    m_pDef->UpdateGridDensity();
}

int ZelGrid::GetSpacing() const
{
    return m_pDef->m_nSpacing;
}

void ZelGrid::SetUnitsScale(float fScale)
{
    m_pDef->m_fUnitsScale = fScale;
    // The scale multiplies whatever density is current, so its effect builds up: two calls with 2
    // take density 1 to 4.
    m_pDef->m_fDensity *= fScale;
    m_pDef->UpdateGridDensity();
}

float ZelGrid::GetUnitsScale() const
{
    return m_pDef->m_fUnitsScale;
}

float ZelGrid::GetUnits() const
{
    return m_pDef->m_fUnits;
}

float ZelGrid::GetGridDensity() const
{
    return m_pDef->m_fGridDensity;
}

void ZelGrid::SetTransSnap(bool bOn, float fStep)
{
    m_pDef->m_bTransSnap = bOn;
    // The snap step is the density itself, so this also moves the drawn grid lines, even when bOn
    // is false.
    m_pDef->m_fDensity = fStep;
    m_pDef->UpdateGridDensity();
}

void ZelGrid::GetTransSnap(bool& bOn, float& fStep) const
{
    bOn = m_pDef->m_bTransSnap;
    fStep = m_pDef->m_fDensity;
}

void ZelGrid::SetRotSnap(bool bOn, float fUnits)
{
    m_pDef->m_bRotSnap = bOn;
    m_pDef->m_fRotUnits = fUnits;
}

void ZelGrid::GetRotSnap(bool& bOn, float& fUnits) const
{
    bOn = m_pDef->m_bRotSnap;
    fUnits = m_pDef->m_fRotUnits;
}

void ZelGrid::SetScaleSnap(bool bOn, float fUnits)
{
    m_pDef->m_bScaleSnap = bOn;
    m_pDef->m_fScaleUnits = fUnits;
}

void ZelGrid::GetScaleSnap(bool& bOn, float& fUnits) const
{
    bOn = m_pDef->m_bScaleSnap;
    fUnits = m_pDef->m_fScaleUnits;
}

void ZelGrid::SetClipPlanes(float fNear, float fFar)
{
    m_pDef->m_fNearClip = fNear;
    m_pDef->m_fFarClip = fFar;
}

void ZelGrid::GetClipPlanes(float& fNear, float& fFar) const
{
    fNear = m_pDef->m_fNearClip;
    fFar = m_pDef->m_fFarClip;
}

void ZelGrid::SetZoomThreshold(float fThreshold)
{
    m_pDef->m_fZoomThreshhold = fThreshold;
}

float ZelGrid::GetZoomThreshold() const
{
    return m_pDef->m_fZoomThreshhold;
}

void ZelGrid::SetRenderingEnabled(bool bEnabled)
{
    m_pDef->m_bEnableRendering = bEnabled;
}

bool ZelGrid::IsRenderingEnabled() const
{
    return m_pDef->m_bEnableRendering;
}

void ZelGrid::SetCrossingStipple(bool bOn)
{
    m_pDef->m_bCrossingStipple = bOn;
}

bool ZelGrid::GetCrossingStipple() const
{
    return m_pDef->m_bCrossingStipple;
}

void ZelGrid::SetMapSize(int nWidth, int nHeight)
{
    // Changes only the sizes. The view keeps its shape until FitToAspect or FitWidthToAspect is
    // called, or a zoom fits it.
    m_pDef->m_nMapWidth = nWidth;
    m_pDef->m_nMapHeight = nHeight;
}

void ZelGrid::GetMapSize(int& nWidth, int& nHeight) const
{
    nWidth = m_pDef->m_nMapWidth;
    nHeight = m_pDef->m_nMapHeight;
}

// --- view ---------------------------------------------------------------------------

const ZelRect& ZelGrid::GetView() const
{
    return m_pDef->m_cView;
}

void ZelGrid::SetView(const ZelRect& view)
{
    // Taken as given, without the validity check, the minimum size or the aspect fit that
    // AssignViewLimited applies.
    m_pDef->m_cView = view;
}

void ZelGrid::ResetView()
{
    // Gives a 20 x 20 view, smaller than the 100 x 100 one a new grid starts with. The zoom stack
    // is left alone.
    m_pDef->m_cView = ZelRect(-10.0f, -10.0f, 10.0f, 10.0f);
}

const ZelRect& ZelGrid::GetZoomTarget() const
{
    return m_pDef->m_cTarget;
}

const ZelRect& ZelGrid::GetViewBeforeZoom() const
{
    return m_pDef->m_cOriginal;
}

size_t ZelGrid::GetZoomStackSize() const
{
    return m_pDef->m_vZoomStack.size();
}

float ZelGrid::GetWorldPerPixel() const
{
    if (m_pDef->m_nMapWidth <= 0)
        return 0.0f;
    // Measured along the width only: a view 100 wide on a 500 pixel map gives 0.2.
    return m_pDef->m_cView.Width() / static_cast<float>(m_pDef->m_nMapWidth);
}

// --- mapping and snapping -----------------------------------------------------------

void ZelGrid::PixelToWorld(int nPixelX, int nPixelY)
{
    Def& d = *m_pDef;
    float fU = 0.0f;
    float fV = 0.0f;
    if (d.HasMap())
    {
        // Pixel row 0 is the bottom of the view. With a view from -50 to 50 on a map 200 wide,
        // column 150 is 0.75 of the way and lands at 25. Positions outside the map are not
        // clamped. The result is stored for GetMousePosition and GetSnappedMouse, so it must be
        // refreshed before either is read.
        fU = static_cast<float>(nPixelX) / static_cast<float>(d.m_nMapWidth);
        fV = static_cast<float>(nPixelY) / static_cast<float>(d.m_nMapHeight);
    }
    d.m_afMouse[0] = d.m_cView.left + d.m_cView.Width() * fU;
    d.m_afMouse[1] = d.m_cView.bottom + d.m_cView.Height() * fV;
}

void ZelGrid::GetMousePosition(float& fX, float& fY) const
{
    fX = m_pDef->m_afMouse[0];
    fY = m_pDef->m_afMouse[1];
}

void ZelGrid::GetSnappedMouse(float afOut[2], bool bRaw) const
{
    const Def& d = *m_pDef;
    afOut[0] = d.m_afMouse[0];
    afOut[1] = d.m_afMouse[1];
    if (!d.m_bTransSnap || bRaw)
        return;
    // The grid line distance includes the spacing; the snap step does not.
    const float fStep = d.m_fDensity * d.m_fUnits;
    // A zero, negative or non-finite step would make the division below meaningless, so the raw
    // position is returned.
    if (!(fStep > 0.0f) || !std::isfinite(fStep))
        return;
    for (int i = 0; i < 2; ++i)
    {
        // With a step of 0.5, 1.3 is 2.6 steps, rounds to 3 and becomes 1.5. A quotient that
        // overflows to infinity leaves that coordinate unsnapped.
        const float fSteps = std::round(afOut[i] / fStep); // halves away from zero
        if (std::isfinite(fSteps))
            afOut[i] = fSteps * fStep;
    }
}

// --- view operations ------------------------------------------------------------------

bool ZelGrid::AssignViewLimited(ZelRect& rect)
{
    return m_pDef->AssignViewLimited(rect);
}

void ZelGrid::PanByPixels(int nDx, int nDy)
{
    Def& d = *m_pDef;
    if (!d.HasMap())
        return;
    // The sign is reversed so that the content follows the pointer: moving 20 pixels right on a
    // map 200 wide shifts a view 100 wide by 10 to the left.
    const float fShiftX = -static_cast<float>(nDx) / static_cast<float>(d.m_nMapWidth) * d.m_cView.Width();
    const float fShiftY = -static_cast<float>(nDy) / static_cast<float>(d.m_nMapHeight) * d.m_cView.Height();
    ZelRect rect(d.m_cView.left + fShiftX, d.m_cView.bottom + fShiftY, d.m_cView.right + fShiftX,
                 d.m_cView.top + fShiftY);
    // The size is unchanged, yet the limit still applies: panning a view below the zoom threshold
    // also widens it.
    d.AssignViewLimited(rect);
}

void ZelGrid::ZoomByPixels(int nDx, int nDy)
{
    Def& d = *m_pDef;
    if (!d.HasMap())
        return;
    const float fWidth = static_cast<float>(d.m_nMapWidth);
    const float fHeight = static_cast<float>(d.m_nMapHeight);
    // Positive nDy zooms out, positive nDx zooms in, each as a fraction of the map. For nDy 10 on
    // a 200 x 100 map and a 100 x 50 view the step is 5 and the side 10, so the view becomes 120 x
    // 60 and keeps its proportions.
    const float fStep = (static_cast<float>(nDy) / fHeight - static_cast<float>(nDx) / fWidth) * d.m_cView.Height();
    const float fSide = fStep / (fHeight / fWidth);
    ZelRect rect(d.m_cView.left - fSide, d.m_cView.bottom - fStep, d.m_cView.right + fSide, d.m_cView.top + fStep);
    d.AssignViewLimited(rect);
}

void ZelGrid::ZoomToBox(const ZelRect& box)
{
    Def& d = *m_pDef;
    d.Frame(box, 0.0f);
    // The earlier views are discarded, so PopZoom has nothing to go back to after this call.
    d.m_vZoomStack.clear();
    // A copy, because AssignViewLimited may grow its argument and m_cTarget should keep the framed
    // rectangle.
    ZelRect target = d.m_cTarget;
    d.AssignViewLimited(target);
}

void ZelGrid::PushZoom(const ZelRect& box, float fA, float fB)
{
    Def& d = *m_pDef;
    // Saved before the view changes, for PopZoom to bring back.
    d.m_vZoomStack.push_back(d.m_cView);
    // Raises a low box to the height of the map scaled by fA / fB. Map height 400 with fA 1 and fB
    // 10 asks for 40, so a box 30 high gets 5 above and below. A box already higher gets no
    // padding, and a zero in either argument switches this off.
    float fPad = 0.0f;
    if (fA != 0.0f && fB != 0.0f)
        fPad = std::max(0.0f, (static_cast<float>(d.m_nMapHeight) * fA / fB - box.Height()) * 0.5f);
    d.Frame(box, fPad);
    ZelRect target = d.m_cTarget;
    d.AssignViewLimited(target);
}

bool ZelGrid::PopZoom()
{
    Def& d = *m_pDef;
    if (d.m_vZoomStack.empty())
        return false;
    // Copied out before pop_back destroys the entry. The result true means that an entry was taken
    // off, whether or not AssignViewLimited accepted it.
    ZelRect previous = d.m_vZoomStack.back();
    d.m_vZoomStack.pop_back();
    d.AssignViewLimited(previous);
    return true;
}

void ZelGrid::FitToAspect()
{
    m_pDef->FitToAspect();
}

// Keeps the height and changes only the width, which may shrink, unlike in FitToAspect. The result
// speaks for the current view alone; a saved view that cannot be fitted stays as it was without
// being reported.
bool ZelGrid::FitWidthToAspect()
{
    Def& d = *m_pDef;
    // A map without a width or a height counts as square.
    float fRatio = 1.0f;
    if (d.m_nMapWidth >= 1 && d.m_nMapHeight >= 1)
        fRatio = static_cast<float>(d.m_nMapHeight) / static_cast<float>(d.m_nMapWidth);
    auto fit = [fRatio](ZelRect& rect) {
        ZelRect result = rect;
        // Half the change in width for each side, negative when narrowing: a 100 x 50 rectangle on
        // a square map gives -25 and ends up 50 x 50.
        const float fGrow = (rect.Height() / fRatio - rect.Width()) * 0.5f;
        result.left -= fGrow;
        result.right += fGrow;
        if (!result.IsValid())
            return false;
        rect = result;
        return true;
    };
    for (ZelRect& stacked : d.m_vZoomStack)
        fit(stacked);
    return fit(d.m_cView);
}

// --- rubber-band drag -----------------------------------------------------------------

int ZelGrid::GetDragMode() const
{
    return m_pDef->m_nDragMode;
}

void ZelGrid::SetDragMode(int nMode)
{
    // Switches the mode only: the drag box stays, and a view that BeginDrag pushed remains on the
    // stack.
    m_pDef->m_nDragMode = nMode;
}

void ZelGrid::BeginDrag(int nPixelX, int nPixelY, int nMode)
{
    Def& d = *m_pDef;
    d.m_nDragMode = nMode;
    // Anchor and current position start on the same pixel, so ending the drag without a move
    // counts as a click in zoom mode.
    d.m_cZoom = ZelRect(static_cast<float>(nPixelX), static_cast<float>(nPixelY), static_cast<float>(nPixelX),
                        static_cast<float>(nPixelY));
    if (nMode == DRAG_ZOOM_BOX)
        d.m_vZoomStack.push_back(d.m_cView);
}

void ZelGrid::SetDragPosition(int nPixelX, int nPixelY)
{
    // Only the moving corner changes. It may lie on either side of the anchor, so the box can have
    // left greater than right, which EndDrag and the overlay use to tell the drag direction.
    m_pDef->m_cZoom.right = static_cast<float>(nPixelX);
    m_pDef->m_cZoom.top = static_cast<float>(nPixelY);
}

void ZelGrid::GetDragPixels(float afCorners[4]) const
{
    const ZelRect& box = m_pDef->m_cZoom;
    afCorners[0] = box.left;
    afCorners[1] = box.bottom;
    afCorners[2] = box.right;
    afCorners[3] = box.top;
}

// Ends the drag and returns whether it was a crossing one. A zoom box becomes the new view; a
// selection box is given in world units through pOut, which may be null and is not written in
// other modes. Any other mode keeps its drag mode.
bool ZelGrid::EndDrag(ZelRect* pOut)
{
    Def& d = *m_pDef;
    const ZelRect& box = d.m_cZoom; // anchor in left/bottom, current in right/top
    // Sorted here, so the pixel bounds no longer show the drag direction; the crossing test below
    // reads the raw corners for that.
    const int nX0 = TruncatePixel(std::min(box.left, box.right));
    const int nX1 = TruncatePixel(std::max(box.left, box.right));
    const int nY0 = TruncatePixel(std::min(box.bottom, box.top));
    const int nY1 = TruncatePixel(std::max(box.bottom, box.top));

    // False only for a drag to a larger X that does not also go to a larger Y. From (10, 50),
    // ending at (40, 20) gives false, while (40, 60) or (5, 20) gives true.
    bool bCrossing = !(box.right > box.left);
    if (box.top > box.bottom)
        bCrossing = true;

    // The difference is taken in 64 bits because TruncatePixel can return both ends of the int
    // range. Only the width counts, so a box 5 pixels wide and 200 high is still a click.
    if (d.m_nDragMode == DRAG_ZOOM_BOX && static_cast<long long>(nX1) - nX0 < MIN_ZOOM_BOX_PIXELS)
    {
        // A click rather than a box: back to the view pushed when it began.
        d.m_nDragMode = DRAG_NONE;
        if (!d.m_vZoomStack.empty())
        {
            ZelRect previous = d.m_vZoomStack.back();
            d.m_vZoomStack.pop_back();
            d.AssignViewLimited(previous);
        }
        return bCrossing;
    }

    // Without a map size the fractions stay 0 and the box collapses to the lower left corner of
    // the view.
    float afFractions[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (d.m_nMapWidth >= 1 && d.m_nMapHeight >= 1)
    {
        afFractions[0] = static_cast<float>(nX0) / static_cast<float>(d.m_nMapWidth);
        afFractions[1] = static_cast<float>(nY0) / static_cast<float>(d.m_nMapHeight);
        afFractions[2] = static_cast<float>(nX1) / static_cast<float>(d.m_nMapWidth);
        afFractions[3] = static_cast<float>(nY1) / static_cast<float>(d.m_nMapHeight);
    }
    const ZelRect& view = d.m_cView;
    // With a view from -50 to 50 on a map 200 wide, columns 50 to 150 become fractions 0.25 to
    // 0.75 and the range -25 to 25.
    const ZelRect world(view.left + view.Width() * afFractions[0], view.bottom + view.Height() * afFractions[1],
                        view.left + view.Width() * afFractions[2], view.bottom + view.Height() * afFractions[3]);

    if (d.m_nDragMode == DRAG_ZOOM_BOX)
    {
        // The fit only grows the box, so all that was framed stays visible, and a flat box gets a
        // height from its width.
        d.m_cTarget = d.FitRectToAspect(world);
        // Must be stored before AssignViewLimited replaces the view. The entry BeginDrag pushed
        // stays on the stack, so PopZoom can undo this zoom.
        d.m_cOriginal = d.m_cView;
        d.m_nDragMode = DRAG_NONE;
        ZelRect target = d.m_cTarget;
        d.AssignViewLimited(target);
    }
    else if (d.m_nDragMode == DRAG_SELECTION_BOX)
    {
        d.m_nDragMode = DRAG_NONE;
        if (pOut != nullptr)
            *pOut = world;
    }
    return bCrossing;
}

// --- drawing --------------------------------------------------------------------------

namespace
{
// Fills the grid part of a drawing: lines, points or crosses at every line
// position of the view. Nothing when the lines cannot be placed.
void AddGrid(const ZelRect& view, float fSpacing, int nType, ZelGridRenderer::GridDrawing& drawing)
{
    // Both axes must succeed before anything is added, so too many lines on one axis suppress the
    // grid on both.
    std::vector<float> vXs;
    std::vector<float> vYs;
    if (!LinePositions(view.left, view.right, fSpacing, vXs) || !LinePositions(view.bottom, view.top, fSpacing, vYs))
        return;
    switch (nType)
    {
    case ZelGrid::GRID_LINES:
        for (float fX : vXs)
            AddLine(drawing.m_vGridLines, fX, view.bottom, fX, view.top);
        for (float fY : vYs)
            AddLine(drawing.m_vGridLines, view.left, fY, view.right, fY);
        break;
    case ZelGrid::GRID_POINTS:
        if (vXs.size() * vYs.size() > MAX_CROSSINGS)
            return;
        // Two floats for each crossing.
        drawing.m_vPoints.reserve(vXs.size() * vYs.size() * 2);
        for (float fX : vXs)
        {
            for (float fY : vYs)
            {
                drawing.m_vPoints.push_back(fX);
                drawing.m_vPoints.push_back(fY);
            }
        }
        break;
    case ZelGrid::GRID_CROSSES:
    {
        if (vXs.size() * vYs.size() > MAX_CROSSINGS)
            return;
        // Each arm is a tenth of the spacing, so at spacing 10 a cross is 2 units across and
        // neighbours do not touch.
        const float fHalf = fSpacing * 0.1f;
        // Two lines of four floats for each crossing.
        drawing.m_vGridLines.reserve(vXs.size() * vYs.size() * 8);
        for (float fX : vXs)
        {
            for (float fY : vYs)
            {
                AddLine(drawing.m_vGridLines, fX - fHalf, fY, fX + fHalf, fY);
                AddLine(drawing.m_vGridLines, fX, fY - fHalf, fX, fY + fHalf);
            }
        }
        break;
    }
    default:
        break;
    }
}
}

// Unlike DrawGridInView, this passes the projection box and leaves out grid lines that would crowd
// together on the map. With 0.2 units per pixel a line distance of 1 is drawn, being five pixels;
// with 0.25 it is not, as exactly four pixels is too close.
void ZelGrid::DrawGrid() const
{
    ZelGridRenderer* pRenderer = ZelGridRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    const Def& d = *m_pDef;
    const ZelRect& view = d.m_cView;
    ZelGridRenderer::GridDrawing drawing;
    drawing.m_bPlanar = true;
    // Left, right, bottom, top, near, far: the argument order of glOrtho.
    const float afOrtho[6] = {view.left, view.right, view.bottom, view.top, d.m_fNearClip, d.m_fFarClip};
    std::copy(afOrtho, afOrtho + 6, drawing.m_afOrtho);
    drawing.m_color = d.m_vecGridColor;
    if (d.m_bEnableRendering)
    {
        // Each axis where it crosses the view.
        if (view.bottom <= 0.0f && 0.0f <= view.top)
            AddLine(drawing.m_vAxisLines, view.left, 0.0f, view.right, 0.0f);
        if (view.left <= 0.0f && 0.0f <= view.right)
            AddLine(drawing.m_vAxisLines, 0.0f, view.bottom, 0.0f, view.top);
        // Only lines more than four pixels apart.
        if (d.m_nMapWidth > 0 && d.m_fGridDensity > 0.0f && d.m_fGridDensity * 0.25f > GetWorldPerPixel())
            AddGrid(view, d.m_fGridDensity, d.m_eGridType, drawing);
    }
    // Called even when rendering is disabled and the lists are empty, so the renderer still
    // receives the projection box.
    pRenderer->DrawGrid(drawing);
}

void ZelGrid::DrawGridInView() const
{
    ZelGridRenderer* pRenderer = ZelGridRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    const Def& d = *m_pDef;
    const ZelRect& view = d.m_cView;
    ZelGridRenderer::GridDrawing drawing;
    drawing.m_bPlanar = false;
    drawing.m_color = d.m_vecGridColor;
    if (d.m_bEnableRendering)
    {
        // Both axes are drawn together and only if the origin itself is in view, whereas DrawGrid
        // tests each axis by itself.
        if (view.left <= 0.0f && 0.0f <= view.right && view.bottom <= 0.0f && 0.0f <= view.top)
        {
            AddLine(drawing.m_vAxisLines, view.left, 0.0f, view.right, 0.0f);
            AddLine(drawing.m_vAxisLines, 0.0f, view.bottom, 0.0f, view.top);
        }
        // Needs no map size, as line distance in pixels is not tested; the limits in LinePositions
        // and AddGrid still bound the amount.
        if (d.m_fGridDensity > 0.0f)
            AddGrid(view, d.m_fGridDensity, d.m_eGridType, drawing);
    }
    pRenderer->DrawGrid(drawing);
}

void ZelGrid::DrawDragOverlay(bool bPicking) const
{
    const Def& d = *m_pDef;
    // The box lives in the map's pixel space, which needs a size.
    if (d.m_nDragMode == DRAG_NONE || d.m_nMapWidth <= 0 || d.m_nMapHeight <= 0)
        return;
    ZelGridRenderer* pRenderer = ZelGridRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    ZelGridRenderer::OverlayDrawing overlay;
    overlay.m_nMapWidth = d.m_nMapWidth;
    overlay.m_nMapHeight = d.m_nMapHeight;
    overlay.m_bPicking = bPicking;
    // The drag mode doubles as the colour index.
    overlay.m_nColorIndex = d.m_nDragMode;
    GetDragPixels(overlay.m_afCorners);
    // When picking, the overlay carries just the corners and the colour index, with no outlines.
    if (!bPicking)
    {
        const ZelRect& box = d.m_cZoom;
        ZelGridRenderer::OverlayDrawing::Outline outline;
        if (d.m_nDragMode == DRAG_SELECTION_BOX)
        {
            // A selection gets a wider, half-transparent black line first in the list, ahead of
            // the thin yellow one.
            outline.m_fWidth = 2.0f;
            outline.m_color = ZelRgba(0.0f, 0.0f, 0.0f, 0.5f);
            overlay.m_vOutlines.push_back(outline);
        }
        // The same object is reused for the second outline, so the width must be set back after
        // the black one.
        outline.m_fWidth = 1.0f;
        if (d.m_nDragMode == DRAG_ZOOM_BOX)
            outline.m_color = ZelRgba(1.0f, 0.0f, 0.0f, 1.0f);
        else if (d.m_nDragMode == DRAG_SELECTION_BOX)
            outline.m_color = ZelRgba(1.0f, 1.0f, 0.0f, 1.0f);
        else
            outline.m_color = ZelRgba(1.0f, 1.0f, 1.0f, 1.0f);
        // Stippled only for a selection whose moving corner lies at a smaller X or a larger Y than
        // the anchor, and only while SetCrossingStipple is on.
        outline.m_bStipple = d.m_nDragMode == DRAG_SELECTION_BOX && d.m_bCrossingStipple &&
                             (box.left > box.right || box.top > box.bottom);
        overlay.m_vOutlines.push_back(outline);
    }
    pRenderer->DrawOverlay(overlay);
}
