#pragma once

#include "node/DefaultNodeDrawing.h"

class CSubDivNode;
class RenderBatch;

// A subdivision branch's part of the render passes. A disabled or deleted
// branch takes part in none, nor do its children. Holds only its node.
class SubDivDrawing : public DefaultNodeDrawing
{
public:
    explicit SubDivDrawing(CSubDivNode& node);

    // The branch skin (and the cap skin) of a node that is neither disabled
    // nor deleted, when the material passes the filter and neither node nor
    // generator is hidden; with a second batch only while selected (edited
    // nodes into the second).
    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    // Nothing of its own; a removed or culled node hides its subtree.
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    // Skins 1 (branch) and 3 (cap) of the thread's nodes (random key modulo
    // the thread count) into the render batches, with their render
    // information; then the children.
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    // The patch quads of a branch whose attachment failed (orange, red when
    // the cage found a non-manifold edge) while "Cages" is shown and the
    // branch is selected or Space is held; the normals and hints of a shown,
    // selected branch; then, with bDrawLit, the children.
    void DrawOverlays(bool bDrawLit, int nLod) override;
    // The patch quads of a failed attachment, filled in the current colour.
    void PrepareDrawing() override;
    // Category 1 binds the branch material (property kind 64), category 3
    // the cap material (65); other categories nothing.
    void PrepareGeometryCategory(int nCategory, int nLod) override;
    // One image for every subdivision generator (CSubDivNode::s_pIconPath).
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    // "Normals": the vertex frames of both skins, 0.05 x the bounds' largest side long.
    void DrawVertexFrameOverlay() const;
    // "Hints": the skin spine as an orange line strip and the control
    // vertices as points, through the skin (no depth test).
    void DrawHintOverlay() const;

    CSubDivNode& m_node;
};
