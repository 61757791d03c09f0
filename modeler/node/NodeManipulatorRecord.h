#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <array>
#include <cstdint>

class CNode;
class ZelProperty;

// One on-screen handle with which the view drags a node edit in node-editing
// mode. The tree model keeps one list of them for all nodes; a node appends
// its records and later refills them in place. Kinds 0 and 1 are rings in the
// plane of frame axes 0 and 1, kind 2 an arrow along axis 2, kind 3 a line
// from the position to the target.
struct NodeManipulatorRecord
{
    // Points of a drawn ring.
    static const int kRingPoints = 30;

    NodeManipulatorRecord() { m_matFrame.SetIdentity(); }

    int32_t m_nKind = 0;                // 0, 1, 2 or 3
    CNode* m_pNode = nullptr;           // not owned
    ZelProperty* m_pProperty = nullptr; // the edit the handle drags; none for kind 3
    ZelMatrix3 m_matFrame;              // rows x, y, z
    ZelVector3 m_vPosition;
    ZelVector3 m_vTarget;               // the second point of kind 3
    float m_fScale = 0.0f;              // ring radius or arrow length
    float m_fRange = 1.0f;              // the edit changes by the drag distance divided by this
    uint8_t m_uiActive = 0;             // 1 for a ring
    // Filled by the view while it draws a ring, for picking: the ring's
    // points on the screen and in the model.
    std::array<ZelVector3, kRingPoints> m_avRingScreen{};
    std::array<ZelVector3, kRingPoints> m_avRingModel{};
};
