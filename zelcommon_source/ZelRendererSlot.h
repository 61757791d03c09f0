#pragma once

// Posts "<error> No <name> is installed: nothing is drawn." to the console.
void ZelReportMissingRenderer(const char* pName);

// Where GL-free code finds the renderer its GL library installed (one slot
// per renderer interface). Drawing asks through ForDrawing: while no renderer
// is installed, the first such request posts one "<error>" line naming the
// renderer and nothing is drawn; installing a renderer arms the report again.
// Work that draws nothing (releasing buffers, asking whether GL is there)
// reads Get, which reports nothing. Main thread only.
template <class TRenderer>
class ZelRendererSlot
{
public:
    // Constant-initialised, so a slot outlives every renderer it holds.
    explicit constexpr ZelRendererSlot(const char* pName) : m_pName(pName) {}

    void Install(TRenderer* pRenderer)
    {
        m_pRenderer = pRenderer;
        m_bReported = false;
    }
    // Empties the slot when it holds this renderer (a renderer going away).
    void Forget(const TRenderer* pRenderer)
    {
        if (m_pRenderer == pRenderer)
            m_pRenderer = nullptr;
    }
    TRenderer* Get() const { return m_pRenderer; }
    TRenderer* ForDrawing()
    {
        if (m_pRenderer == nullptr && !m_bReported)
        {
            m_bReported = true;
            ZelReportMissingRenderer(m_pName);
        }
        return m_pRenderer;
    }

private:
    const char* m_pName;
    TRenderer* m_pRenderer = nullptr;
    bool m_bReported = false;
};
