#pragma once

#include "node/DefaultNodeDrawing.h"

class CStartNode;

// The root's part of the render passes: the ground disc's guide lines and
// its skin in the render batches. Holds only its node.
class StartDrawing : public DefaultNodeDrawing
{
public:
    explicit StartDrawing(CStartNode& node);

    // The disc into the translucent batch (category 14) of the node's column,
    // then the node base.
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    // The guide pass: the disc's guide lines (as CStartNode::DrawHelperLines
    // without the zone pass), then the node base's pass over the children.
    void AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond, bool bNavigation,
                          bool bSimplified) override;
    // The Tree generator's own icon in the generation editor.
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    CStartNode& m_node;
};
