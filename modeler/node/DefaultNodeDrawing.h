#pragma once

#include "node/NodeDrawing.h"

class CNode;

// The node base's drawing: nothing of its own, the passes go on into the
// children while the node lets them (see DescendsIntoChildren); the default
// generator icon. Kinds that draw derive from it and call it for the
// children. Holds only its node: safe on every thread of a pass.
class DefaultNodeDrawing : public NodeDrawing
{
public:
    explicit DefaultNodeDrawing(CNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    DefaultNodeDrawing(const DefaultNodeDrawing&) = delete;
    DefaultNodeDrawing& operator=(const DefaultNodeDrawing&) = delete;
    virtual ~DefaultNodeDrawing() = default;

    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    void DrawOverlays(bool bDrawLit, int nLod) override;
    void AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond, bool bNavigation,
                          bool bSimplified) override;
    // Nothing.
    void PrepareDrawing() override;
    // Nothing.
    void PrepareGeometryCategory(int nCategory, int nLod) override;
    // The default icon (the drawing library binds icons).
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    enum class RenderPass
    {
        BranchGeometry, // every geometry pass but the two leaf passes
        LeafGeometry,
        SelectionOverlay,
        Instance,
        Overlays
    };

    // Whether a render pass continues into the children of the node.
    bool DescendsIntoChildren(RenderPass ePass, bool bRecurse) const;

    CNode& m_node;
};
