/*
 * Holds the basic state of a view (size, viewport, redraw flag, user flag) in a private Def record
 * and answers the accessors from it. The redraw flag is a latch: RequestRedraw sets it, and it
 * stays set until ClearRedraw. The constructor also registers a property that points back at the
 * view itself.
 */
#include "ZelDisplaySystem.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"

namespace
{
const float s_afColor[4] = {0.85f, 0.5f, 0.9f, 1.0f};
constexpr int DISPLAY_SYSTEM_KIND = 5;
}

// The view's own state; its answers are the defaults the views override.
struct ZelDisplaySystem::Def
{
    explicit Def(ZelDisplaySystem* pOwner) : m_pOwner(pOwner) {}

    bool QueryTrue() const { return true; }
    bool QueryFalse() const { return false; }
    bool SkipsFrameClear() const { return false; }
    void ZoomExtents(int32_t nKind) { (void)nKind; }

    ZelDisplaySystem* m_pOwner;
    // Starts true, so a new view asks to be drawn without a request.
    bool m_bNeedsRedraw = true;
    // The size is 0 by 0 until the first Resize.
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    bool m_bUserFlag = true;
    ZelViewportRect m_viewport;
};

ZelDisplaySystem::ZelDisplaySystem() : m_pDef(new Def(this))
{
    SetName("Display System Template");
    ZelProperty* pThis = CreateProperty("Reserved:This", ZEL_TYPE_DISPLAY_SYSTEM, false);
    // The property is set up only if CreateProperty returned one; the view works without it.
    if (pThis != nullptr)
    {
        pThis->SetObject(this);
        pThis->SetEnabled(false);
    }
}

// The accessors use the record without a null check, so none may be called once it is gone, not
// even during the container's teardown.
ZelDisplaySystem::~ZelDisplaySystem()
{
    // The record goes before the container tears its properties down.
    m_pDef.reset();
}

int ZelDisplaySystem::GetObjectKind() const
{
    return DISPLAY_SYSTEM_KIND;
}

const float* ZelDisplaySystem::GetColor() const
{
    return s_afColor;
}

// The default takes no part in mouse moves: it returns false and leaves bResync as the caller set
// it.
bool ZelDisplaySystem::OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync)
{
    (void)state;
    (void)fDx;
    (void)fDy;
    (void)bResync;
    return false;
}

// Only stores the size; the redraw flag is not touched.
void ZelDisplaySystem::Resize(int32_t nWidth, int32_t nHeight)
{
    m_pDef->m_nWidth = nWidth;
    m_pDef->m_nHeight = nHeight;
}

void ZelDisplaySystem::RequestRedraw()
{
    m_pDef->m_bNeedsRedraw = true;
}

bool ZelDisplaySystem::ReservedQueryA() const
{
    return m_pDef->QueryTrue();
}

bool ZelDisplaySystem::ReservedQueryB() const
{
    return m_pDef->QueryFalse();
}

void ZelDisplaySystem::GetSize(int32_t& nWidth, int32_t& nHeight) const
{
    nWidth = m_pDef->m_nWidth;
    nHeight = m_pDef->m_nHeight;
}

bool ZelDisplaySystem::SkipsFrameClear() const
{
    return m_pDef->SkipsFrameClear();
}

void ZelDisplaySystem::ZoomExtents(int32_t nKind)
{
    m_pDef->ZoomExtents(nKind);
}

void ZelDisplaySystem::SetViewportRect(const ZelViewportRect& rect)
{
    m_pDef->m_viewport = rect;
}

// Points into the record, so the result is never null, shows later SetViewportRect calls and is
// valid only as long as the view.
const ZelViewportRect* ZelDisplaySystem::GetViewportRect() const
{
    return &m_pDef->m_viewport;
}

bool ZelDisplaySystem::NeedsRedraw() const
{
    return m_pDef->m_bNeedsRedraw;
}

void ZelDisplaySystem::ClearRedraw()
{
    m_pDef->m_bNeedsRedraw = false;
}

void ZelDisplaySystem::SetUserFlag(bool bFlag)
{
    m_pDef->m_bUserFlag = bFlag;
}

bool ZelDisplaySystem::GetUserFlag() const
{
    return m_pDef->m_bUserFlag;
}
