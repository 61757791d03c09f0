#pragma once

#include "ZelVector3.h"

#include <vector>

class CNode;

// What a hand-drawn stroke asks of the tree model: the node it starts on,
// the new drawn node below it and the points drawn so far. The display
// system answers with its model's edit tools; tests answer with fakes.
class StrokeModel
{
public:
    virtual ~StrokeModel() = default;
    virtual void SetHandDrawParent(CNode* pNode) = 0;
    virtual void BeginHandDrawnNode(float fStart, float fAngle, int nPart) = 0;
    // The node the stroke draws; null once deleted or outside a stroke.
    virtual CNode* GetStrokeNode() const = 0;
    // The node's generator draws by hand (false without a generator).
    virtual bool IsHandDrawnNode(const CNode& node) const = 0;
    virtual void ApplyHandDrawnStroke(const std::vector<ZelVector3>& points) = 0;
    virtual void EndHandDrawnStroke() = 0;
};
