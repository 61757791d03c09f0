#pragma once

#include "view/StrokeModel.h"

class CTreeModel;

// The stroke steps of a tree model's edit tools; nothing without a model.
class TreeStrokeModel : public StrokeModel
{
public:
    void SetModel(CTreeModel* pModel) { m_pModel = pModel; }

    void SetHandDrawParent(CNode* pNode) override;
    void BeginHandDrawnNode(float fStart, float fAngle, int nPart) override;
    CNode* GetStrokeNode() const override;
    bool IsHandDrawnNode(const CNode& node) const override;
    void ApplyHandDrawnStroke(const std::vector<ZelVector3>& points) override;
    void EndHandDrawnStroke() override;

private:
    CTreeModel* m_pModel = nullptr;
};
