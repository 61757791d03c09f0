#pragma once

#include "node/DefaultNodeDrawing.h"

class CLeafNode;
class RenderBatch;

// The leaf's part of the render passes. A removed leaf (disabled, deleted
// or culled) takes part in none. Holds only its node.
class LeafDrawing : public DefaultNodeDrawing
{
public:
    explicit LeafDrawing(CLeafNode& node);

    // One thread per leaf (the node's seed modulo the thread count) hands the
    // level's skin to the model's batches.
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    // The leaf-mesh or facing-leaf pass, whichever matches the leaf's form.
    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    // Binds the leaf material (kind 20) for the categories of its wind group.
    void PrepareGeometryCategory(int nCategory, int nLod) override;
    // The leaf's position twice into the first buffer and once into the
    // second, alpha 0.21 edited, 0.11 selected, 0 otherwise.
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    // Normals at 0.3 x width and the anchor crosses of a selected leaf,
    // through the installed LeafOverlayRenderer.
    void DrawOverlays(bool bDrawLit, int nLod) override;
    // One image for every leaf generator (CLeafNode::s_pIconPath).
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    // The immediate gathering shared by both geometry passes: wind group,
    // material filter, visibility and the selected-only target.
    void GatherLeafGeometry(int nMaterial, int nLod, int nWindGroup, RenderBatch* pBatch, RenderBatch* pSecond);

    CLeafNode& m_node;
};
