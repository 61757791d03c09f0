/*
 * Copies a list of handle descriptions into a node's manipulator records, one record per handle.
 * EditPropertyOf looks up the property that a handle drags, and WriteManipulatorHandles stores
 * that pointer with the handle's frame, position, range and scale.
 */
#include "nodes/ManipulatorHandle.h"

#include "HostServices.h"
#include "node/CNode.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodeManipulatorSlot.h"
#include "node/NodePropertyRecord.h"

ZelProperty* EditPropertyOf(const CNode& node, int nIndex)
{
    const NodePropertyRecord* pRecord = node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditProperty() : nullptr;
}

bool WriteManipulatorHandles(CNode& node, std::vector<NodeManipulatorRecord>& records, size_t nFirst,
                             const ManipulatorHandle* pHandles, size_t nCount, const ZelVector3& vLineTarget,
                             const int* pTags)
{
    HostConsole& console = node.GetHostServices();
    for (size_t i = 0; i < nCount; ++i)
    {
        const size_t nIndex = nFirst + i;
        NodeManipulatorRecord* pSlot = pTags != nullptr
                                           ? NodeManipulatorSlot(console, records, nIndex, node.GetName(), pTags[i])
                                           : NodeManipulatorSlot(console, records, nIndex, node.GetName());
        // Handles written before the failing one stay written: with nFirst 4 and no slot for index
        // 6, records 4 and 5 are already filled when false is returned.
        if (pSlot == nullptr)
            return false;
        const ManipulatorHandle& handle = pHandles[i];
        NodeManipulatorRecord& record = *pSlot;
        record.m_nKind = handle.nKind;
        record.m_pNode = &node;
        record.m_pProperty = handle.pProperty;
        record.m_matFrame = handle.frame;
        record.m_vPosition = handle.vPosition;
        record.m_fScale = handle.fScale;
        record.m_fRange = handle.fRange;
        if (handle.bSetActive)
            record.m_uiActive = handle.uiActive;
        // Every kind-3 handle of one call shares this target; for other kinds the record keeps its
        // previous m_vTarget.
        if (handle.nKind == 3)
            record.m_vTarget = vLineTarget;
    }
    return true;
}
