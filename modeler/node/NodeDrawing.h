#pragma once

#include "node/GeometryPass.h"

#include <vector>

class CNodeGenerator;
class CNodeTreeModel;
class NodeDrawBuffers;
class RenderBatch;
class ZelImmediateModeBuffer;
class ZelProperty;

// How a node takes part in the render passes: what it adds of its own, and
// whether the pass goes on into its children (each child through its own
// drawing). A node hands out its drawing through CNode::GetDrawing; the
// node base's behaviour is DefaultNodeDrawing.
class NodeDrawing
{
public:
    // The generator's own properties in template order.
    using GeneratorProperties = std::vector<ZelProperty*>;

    // One geometry pass: level of detail, recursion flag, material filter (-1
    // all, else only nodes of that material), variant (1 or 2 for the leaf
    // passes, else 0), the target batch and an optional second batch (then
    // only selected nodes or nodes of selected generators are added: edited
    // ones to the second batch, others to the first).
    virtual void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                             RenderBatch* pBatch, RenderBatch* pSecond) = 0;
    // Overlay geometry of selected nodes.
    virtual void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                     ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected) = 0;
    // Per-node instance records of one pass, from every thread of a parallel
    // region (each thread takes its share of the nodes).
    virtual void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                     bool bSelectedOnly) = 0;
    // Per-generator overlays (normals, bones, hints); the flag is passed on.
    virtual void DrawOverlays(bool bDrawLit, int nLod) = 0;
    // The node frames and guide lines into two buffer sets (plain and edited
    // nodes); with both flags the simplified lines of low-detail navigation.
    virtual void AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond,
                                  bool bNavigation, bool bSimplified) = 0;
    // Before cage-dependent nodes are drawn.
    virtual void PrepareDrawing() = 0;
    // Before each category is gathered.
    virtual void PrepareGeometryCategory(int nCategory, int nLod) = 0;
    // The generator's icon for the generation editor (called on the
    // generator's template node).
    virtual void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) = 0;

protected:
    ~NodeDrawing() = default;
};
