#pragma once

#include "node/DefaultHandDrawnEditing.h"

class CStartNode;

// The root's hand-drawn editing: only where on the ground disc a drawn trunk
// starts; the root itself is never drawn. Holds only its node.
class StartHandDrawnEditing : public DefaultHandDrawnEditing
{
public:
    explicit StartHandDrawnEditing(CStartNode& node);

    // The inverse of the child placement for hand drawing: radial and angle
    // fraction of a point on the disc while zones are drawn (draw flag 0x200);
    // else -1, 0 and false.
    bool GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart, const ZelVector3& vAxisA,
                           const ZelVector3& vAxisB, const ZelVector3& vView) const override;

private:
    CStartNode& m_node;
};
