// Where on the root's ground disc a drawn trunk starts.

#include "nodes/start/StartHandDrawnEditing.h"

#include "nodes/start/StartNode.h"

#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"

#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;
const float kPi = 3.14159265358979323846f;
} // namespace

StartHandDrawnEditing::StartHandDrawnEditing(CStartNode& node)
    : DefaultHandDrawnEditing(node)
    , m_node(node)
{
}

bool StartHandDrawnEditing::GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart,
                                              const ZelVector3&, const ZelVector3&, const ZelVector3&) const
{
    fFrom = -1.0f;
    fTo = 0.0f;
    nPart = 0;
    // Hand drawing on the disc works only while zones are shown.
    if ((DrawFlagsOf(m_node) & NodeDrawTable::kFlagZones) == 0)
        return false;
    const float fSink = m_node.RecordFloat(CStartNode::kShapeSink);
    const float fZ = vPoint.z + fSink;
    const float fDistance = Length(ZelVector3(vPoint.x, vPoint.y, fZ));
    if (!(fDistance < m_node.m_fRadius))
        return false;
    // Undo the roll that placement adds: the point in the frame turned by
    // -180 x Roll degrees.
    const float fTurn = -kPi * m_node.RecordFloat(CStartNode::kShapeRoll);
    const float fX = vPoint.x * std::cos(fTurn) - vPoint.y * std::sin(fTurn);
    const float fY = vPoint.x * std::sin(fTurn) + vPoint.y * std::cos(fTurn);
    fFrom = fDistance / m_node.m_fRadius;
    fTo = std::atan2(fY, fX) / kTwoPi;
    return true;
}
