/*
 * Supplies the neutral behaviour of a camera, mostly by forwarding virtual calls to a private Def
 * object, which also stores the projection type. Some operations, such as mouse press, Animate and
 * ScaleView, answer directly. A derived camera that overrides an operation bypasses the default
 * completely. Separately, three switches hold navigation reversal for the whole process; free
 * functions set and read them, and no camera method here consults them.
 */
#include "Zel3dCamera.h"


namespace
{
bool s_bReversePanning = false;
bool s_bReverseRotating = false;
bool s_bReverseZooming = false;
}

// The camera's own answers: the defaults every operation reaches.
struct Zel3dCamera::Def
{
    explicit Def(Zel3dCamera* pOwner) : m_pOwner(pOwner) {}

    int GetFreezeState() const { return 0; }
    void CopyNavigationFrom(Zel3dCamera* pOther) { (void)pOther; }
    bool HasTarget() const { return false; }
    void OnMouseWheel(ZelMouseState& state, int16_t nDelta)
    {
        (void)state;
        (void)nDelta;
    }
    // The consumed flag is not written, not even to false, so a caller that tests it must
    // initialise it before the call.
    void OnMouseDrag(ZelMouseState& state, float fDx, float fDy, bool* pConsumed)
    {
        (void)state;
        (void)fDx;
        (void)fDy;
        (void)pConsumed;
    }
    void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin)
    {
        (void)box;
        (void)afRight;
        (void)afUp;
        (void)fMargin;
    }
    // The list is neither cleared nor extended, so entries already in it remain.
    void GetNavigationProperties(std::vector<ZelProperty*>& properties) { (void)properties; }
    void SelectFocalPoint() {}
    void FrameParent() {}
    ZelProperty* GetNavigationTypeProperty() const { return nullptr; }
    // Half of the full width: 10 describes a grid reaching from -10 to 10, 20 units across.
    float GetGridHalfSize() const { return 10.0f; }

    Zel3dCamera* m_pOwner;
    int m_nProjectionType = 0;
};

// The camera owns its Def through a unique_ptr, so it is freed with the camera, and cameras cannot
// be copied.
Zel3dCamera::Zel3dCamera() : m_pDef(new Def(this))
{
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete Def
// type.
Zel3dCamera::~Zel3dCamera() = default;

int Zel3dCamera::GetFreezeState() const
{
    return m_pDef->GetFreezeState();
}

void Zel3dCamera::CopyNavigationFrom(Zel3dCamera* pOther)
{
    m_pDef->CopyNavigationFrom(pOther);
}

bool Zel3dCamera::HasTarget() const
{
    return m_pDef->HasTarget();
}

int Zel3dCamera::GetProjectionType() const
{
    return m_pDef->m_nProjectionType;
}

void Zel3dCamera::SetProjectionType(int nType)
{
    // Stored as given, without a range check: 7 is read back as 7 and counts as perspective, since
    // only 1 means orthographic. An override of the getter or setter must keep the pair
    // consistent, because the value kept here is reachable only through them.
    m_pDef->m_nProjectionType = nType;
}

void Zel3dCamera::OnMousePress(ZelMouseState& state)
{
    (void)state;
}

void Zel3dCamera::OnMouseRelease(ZelMouseState& state)
{
    (void)state;
}

void Zel3dCamera::OnMouseWheel(ZelMouseState& state, int16_t nDelta)
{
    m_pDef->OnMouseWheel(state, nDelta);
}

void Zel3dCamera::OnMouseDrag(ZelMouseState& state, float fDx, float fDy, bool* pConsumed)
{
    m_pDef->OnMouseDrag(state, fDx, fDy, pConsumed);
}

void Zel3dCamera::FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin)
{
    m_pDef->FrameBox(box, afRight, afUp, fMargin);
}

void Zel3dCamera::GetNavigationProperties(std::vector<ZelProperty*>& properties)
{
    m_pDef->GetNavigationProperties(properties);
}

void Zel3dCamera::SelectFocalPoint()
{
    m_pDef->SelectFocalPoint();
}

void Zel3dCamera::FrameParent()
{
    m_pDef->FrameParent();
}

ZelProperty* Zel3dCamera::GetNavigationTypeProperty() const
{
    return m_pDef->GetNavigationTypeProperty();
}

float Zel3dCamera::GetGridHalfSize() const
{
    return m_pDef->GetGridHalfSize();
}

bool Zel3dCamera::Animate()
{
    return false;
}

void Zel3dCamera::DrawViewOverlay(RenderContext* pContext)
{
    (void)pContext;
}

void Zel3dCamera::ScaleView(float fFactor)
{
    (void)fFactor;
}

// Code that asks for the scheme must test for null before using it, as a camera without an
// override has none.
CNavigation* Zel3dCamera::GetNavigation() const
{
    return nullptr;
}

ZelRgba Zel3dCamera::GetIconColor() const
{
    // Selection is read on each call, so the colour follows it without any update step.
    return IsSelected() ? ZelRgba(1.0f, 1.0f, 0.0f, 1.0f) : ZelRgba(0.9f, 0.8f, 1.0f, 1.0f);
}

// Replaces all three switches together. To change just one, read the current values with
// ZelGetReverseNavigation and pass the other two back unchanged.
void ZelSetReverseNavigation(bool bPanning, bool bRotating, bool bZooming)
{
    s_bReversePanning = bPanning;
    s_bReverseRotating = bRotating;
    s_bReverseZooming = bZooming;
}

void ZelGetReverseNavigation(bool& bPanning, bool& bRotating, bool& bZooming)
{
    bPanning = s_bReversePanning;
    bRotating = s_bReverseRotating;
    bZooming = s_bReverseZooming;
}

bool ZelIsReversePanning()
{
    return s_bReversePanning;
}

bool ZelIsReverseZooming()
{
    return s_bReverseZooming;
}
