/*
 * Finishes, resets and draws the three buffers of one geometry category as a set; Finish has to
 * come before Draw.
 */
#include "node/NodeDrawBuffers.h"

#include "HostActivity.h"
#include "node/NodeDrawTable.h"

namespace
{
constexpr int kIndexType32 = 2;
}

NodeDrawBuffers::NodeDrawBuffers() : m_solid(kReserve), m_lines(kReserve), m_points(kReserve)
{
    // All three buffers are built with 200; only the solid one is then given the reserve size
    // 10000.
    m_solid.SetReserveSize(kSolidReserveSize);
}

void NodeDrawBuffers::Finish()
{
    for (ZelImmediateModeBuffer* pBuffer : {&m_solid, &m_lines, &m_points})
    {
        if (pBuffer->IsEmpty())
        {
            pBuffer->Reset();
        }
        else
        {
            pBuffer->FinishVertices();
            pBuffer->FinishIndices(kIndexType32);
        }
    }
}

void NodeDrawBuffers::ResetUnlessBatch(HostActivity& activity)
{
    // In batch mode the function leaves before the first reset, so the contents are kept.
    if (activity.IsBatchMode())
        return;
    m_solid.Reset();
    m_lines.Reset();
    m_points.Reset();
}

void NodeDrawBuffers::Draw(int nSolidPrimitive)
{
    m_solid.DrawIndexed(nSolidPrimitive);
    m_lines.DrawIndexed(NodeDrawTable::kPrimitiveLines);
    m_points.DrawIndexed(NodeDrawTable::kPrimitivePoints);
}
