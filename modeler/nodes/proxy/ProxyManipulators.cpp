// The proxy's handles in node-editing mode (odd modes only): its up
// rotation, its X, Y and Z offsets and its size.

#include "nodes/proxy/ProxyManipulators.h"

#include "nodes/proxy/ProxyNode.h"

#include "HostServices.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorSlot.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>

namespace
{
const int kHandleCount = 5;

bool IsOddMode(int nMode)
{
    return (nMode & 1) != 0;
}
} // namespace

ProxyManipulators::ProxyManipulators(CProxyNode& node)
    : DefaultNodeManipulators(node)
    , m_node(node)
{
}

void ProxyManipulators::AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                        float fTreeSize)
{
    if (!m_node.m_pNodeEdits || m_node.m_pNodeEdits->m_pPosition == nullptr)
    {
        m_node.m_nManipulatorCount = -1;
        return;
    }
    DefaultNodeManipulators::AddManipulators(records, nMode, fHandleScale, fTreeSize);
    if (IsOddMode(nMode))
        records.resize(records.size() + kHandleCount);
    FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

void ProxyManipulators::RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                            float fTreeSize)
{
    if (m_node.HasNodeFlag(CNode::kNodeManipulatorsStale))
        FillManipulators(records, nMode, fHandleScale, fTreeSize);
}

void ProxyManipulators::FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                         float fTreeSize)
{
    const int h = m_node.m_nManipulatorCount;
    if (!IsOddMode(nMode) || h < 0 || static_cast<size_t>(h) >= records.size() || !m_node.m_pNodeEdits)
        return;

    // The frame where the proxy hangs on its parent.
    ZelMatrix3 frame = m_node.m_matFrame;
    CNode* pParent = m_node.GetParentNode();
    if (pParent != nullptr && pParent->GetLength() > 0.0f)
    {
        const float fStart = std::min(
            std::max(m_node.GetEditValue(&NodeEditRecord::m_pPosition) + m_node.m_fAbsoluteStartPercent, 0.0f), 1.0f);
        const float fAngle = m_node.GetEditValue(&NodeEditRecord::m_pRotation) + m_node.m_fAngleStartPercent;
        ZelVector3 vPosition;
        ZelMatrix3 startFrame;
        float fBaseDistance = 0.0f;
        if (!pParent->ComputeChildFrame(fStart, fAngle, vPosition, frame, startFrame, fBaseDistance, nullptr,
                                        m_node.m_uiSeedId, m_node.m_pGenerator, true))
            frame = m_node.m_matFrame;
    }
    // Sized by the tree, but no larger than the proxy's own sphere allows.
    const float fOffset = std::min(0.05f * fTreeSize, std::max(0.05f * m_node.m_fCullingRadius, 0.02f * fTreeSize));
    const float s = fHandleScale * fOffset;
    const ZelVector3& p = m_node.m_vecPosition;

    ZelMatrix3 turnedY = frame;
    turnedY.RotateY(90.0f);
    ZelMatrix3 turnedX = frame;
    turnedX.RotateX(-90.0f);
    ZelMatrix3 slanted = frame;
    slanted.RotateX(45.0f);
    slanted.RotateY(45.0f);

    const NodePropertyRecord* pUp = m_node.GetPropertyRecord(CProxyNode::kUpRotation);
    struct Handle
    {
        int nKind;
        ZelMatrix3 frame;
        ZelVector3 vPosition;
        ZelProperty* pProperty;
        float fRange;
        bool bSetActive;
        uint8_t uiActive;
    };
    const Handle handles[kHandleCount] = {
        {1, frame, p, pUp != nullptr ? pUp->GetEditProperty() : nullptr, 500.0f, true, 1},
        {2, turnedY, p + s * frame.Column(0), m_node.m_pNodeEdits->m_pX, 1.0f, true, 0},
        {2, turnedX, p + s * frame.Column(1), m_node.m_pNodeEdits->m_pY, 1.0f, true, 0},
        {2, frame, p + s * frame.Column(2), m_node.m_pNodeEdits->m_pZ, 1.0f, true, 0},
        {2, slanted, p + s * slanted.Column(2), m_node.m_pNodeEdits->m_pSize, 100.0f, false, 0},
    };
    for (int i = 0; i < kHandleCount; ++i)
    {
        const size_t nIndex = static_cast<size_t>(h + i);
        NodeManipulatorRecord* pSlot = NodeManipulatorSlot(m_node.GetHostServices(), records, nIndex, m_node.GetName());
        if (pSlot == nullptr)
            return;
        const Handle& handle = handles[i];
        NodeManipulatorRecord& record = *pSlot;
        record.m_nKind = handle.nKind;
        record.m_pNode = &m_node;
        record.m_pProperty = handle.pProperty;
        record.m_matFrame = handle.frame;
        record.m_vPosition = handle.vPosition;
        record.m_fScale = s;
        record.m_fRange = handle.fRange;
        if (handle.bSetActive)
            record.m_uiActive = handle.uiActive;
    }
    m_node.SetNodeFlag(CNode::kNodeManipulatorsStale, false);
}
