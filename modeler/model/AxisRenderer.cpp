/*
 * Works out where the axis gizmo sits and passes the static renderer calls on to one slot shared
 * by the whole program.
 */
#include "model/AxisRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<AxisRenderer> s_slot("axis gizmo renderer");
const int32_t kSquareSize = 65;
const int32_t kFromRight = 117;
const int32_t kFromTop = 81;
} // namespace

void AxisDrawing::GetSquare(int32_t aiSquare[4]) const
{
    // In an 800 by 600 viewport at the origin, the square starts at (683, 519) and ends at (748,
    // 584).
    aiSquare[0] = m_aiViewport[0] + m_aiViewport[2] - kFromRight;
    aiSquare[1] = m_aiViewport[1] + m_aiViewport[3] - kFromTop;
    aiSquare[2] = kSquareSize;
    aiSquare[3] = kSquareSize;
}

AxisRenderer::~AxisRenderer()
{
    s_slot.Forget(this);
}

void AxisRenderer::Install(AxisRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

AxisRenderer* AxisRenderer::Get()
{
    return s_slot.Get();
}

AxisRenderer* AxisRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
