#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstdint>

class CNode;
class ZelProperty;

// One on-screen handle with which the view drags a node edit in node-editing
// mode. The tree model keeps one list of them for all nodes; a node appends
// its records and later refills them in place.
struct NodeManipulatorRecord
{
    int32_t m_nKind = 0;                // 0, 1, 2 or 3
    CNode* m_pNode = nullptr;           // not owned
    ZelProperty* m_pProperty = nullptr; // the edit the handle drags; none for kind 3
    ZelMatrix3 m_matFrame;              // rows x, y, z
    ZelVector3 m_vPosition;
    ZelVector3 m_vTarget;               // the second point of kind 3
    float m_fScale = 0.0f;              // handle size
    float m_fRange = 0.0f;              // drag range or factor
    uint8_t m_uiActive = 0;
};
