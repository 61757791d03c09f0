#include "node/NodeDrawBuffers.h"

#include "HostActivity.h"
#include "node/NodeDrawTable.h"

namespace
{
constexpr int kIndexType32 = 2;
}

// Nothing reserved up front: a model holds several sets that many sessions
// never fill, and a filled buffer keeps its storage between refills.
NodeDrawBuffers::NodeDrawBuffers()
    : m_solid(0)
    , m_lines(0)
    , m_points(0)
{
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
