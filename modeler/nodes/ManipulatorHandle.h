#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CNode;
class ZelProperty;
struct NodeManipulatorRecord;

// The frame turned about its own X or Y axis: rings and arrows lie in the
// node's frame turned a quarter or half turn.
inline ZelMatrix3 RotatedX(ZelMatrix3 frame, float fDegrees)
{
    frame.RotateX(fDegrees);
    return frame;
}

inline ZelMatrix3 RotatedY(ZelMatrix3 frame, float fDegrees)
{
    frame.RotateY(fDegrees);
    return frame;
}

// The edit property a handle of record nIndex drags; null without the record.
ZelProperty* EditPropertyOf(const CNode& node, int nIndex);

// One handle record as a kind lists it before it is written: kind, frame,
// position, the dragged property, range and scale, and whether it sets its
// active byte (to uiActive) or leaves it as it was.
struct ManipulatorHandle
{
    int nKind;
    ZelMatrix3 frame;
    ZelVector3 vPosition;
    ZelProperty* pProperty;
    float fRange;
    float fScale;
    bool bSetActive;
    uint8_t uiActive;
};

// Writes the handles into the node's records from nFirst on, in order. A
// kind-3 line ends at vLineTarget. A record past the list's end is warned
// about (with pTags, the handle's tag ends the warning) and ends the
// writing: false then.
bool WriteManipulatorHandles(CNode& node, std::vector<NodeManipulatorRecord>& records, size_t nFirst,
                             const ManipulatorHandle* pHandles, size_t nCount, const ZelVector3& vLineTarget,
                             const int* pTags = nullptr);
