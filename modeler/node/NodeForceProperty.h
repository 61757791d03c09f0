#pragma once

#include <cstdint>

class CNodeForce;
class CSplineProperty;
class ZelBezierSpline;

// How one force group acts on one node: the generator pushes the strength
// scale, curve and active bit; the node's own curve property (an edit,
// present once the node has edit properties) can override them.
struct NodeForceProperty
{
    static const uint16_t kFlagActive = 0x0001;

    CSplineProperty* m_pProperty = nullptr; // "Forces:" + force name, in the node's container
    float m_fStrengthScale = 0.0f;
    CNodeForce* m_pForce = nullptr;         // the force object, not owned
    ZelBezierSpline* m_pCurve = nullptr;    // not owned
    uint16_t m_uiFlags = 0;

    bool IsActiveBit() const { return (m_uiFlags & kFlagActive) != 0; }
    void SetActiveBit(bool bActive)
    {
        m_uiFlags = static_cast<uint16_t>(bActive ? (m_uiFlags | kFlagActive) : (m_uiFlags & ~kFlagActive));
    }
};
