#pragma once

class CNode;
class NodeDrawModel;
class NodeDrawRenderer;
class RenderContext;

// A node's own drawing (CNode::Draw, through DrawHelpers): the node's
// geometry alone, category by category, in one flat colour, drawn straight
// from immediate-mode buffers. Views call it per object, also in pick passes.
// The bulk drawing of the tree goes through the recursive geometry passes
// into shared render batches instead.
class NodeHelperDrawing
{
public:
    // The render context's flag that is the shader mode of the zone
    // category; the view engine, which owns RenderContext, installs it.
    using ContextFlagReader = bool (*)(const RenderContext* pContext);

    static void DrawHelpers(CNode& node, RenderContext* pContext);

    static void SetContextFlagReader(ContextFlagReader pReader);
    // The node's tree model as a drawing model, or null.
    static NodeDrawModel* FindDrawModel(const CNode& node);

private:
    // Fills and draws the categories the model's flags select, inside the
    // renderer's helper drawing, and commits the material of a pick.
    static void DrawCategories(CNode& node, NodeDrawModel& model, NodeDrawRenderer& renderer,
                               RenderContext* pContext);
};
