/*
 * Answers a node's drawing queries and passes its bindings on by forwarding each call to the part
 * of the tree model responsible for it. It keeps only a reference to the model, so the answers
 * follow the model's current state and the model must outlive this object.
 */
#include "model/TreeNodeDrawing.h"

#include "model/TreeModel.h"

TreeNodeDrawing::TreeNodeDrawing(CTreeModel& model)
    : m_model(model)
{
}

std::uint32_t TreeNodeDrawing::GetDrawFlags() const
{
    return m_model.GetDrawState().GetDrawFlags();
}

bool TreeNodeDrawing::SelectionHasSubDiv() const
{
    return m_model.GetEditTools().SelectionHasSubDiv();
}

bool TreeNodeDrawing::GetQuadBranches() const
{
    return m_model.GetRootSettings().IsQuadBranches();
}

bool TreeNodeDrawing::GetQuadSubdivision() const
{
    return m_model.GetRootSettings().IsQuadSubdivision();
}

bool TreeNodeDrawing::GetQuadLeaves() const
{
    return m_model.GetRootSettings().IsQuadLeaves();
}

int TreeNodeDrawing::GetCurrentLod() const
{
    return m_model.GetLevelOfDetail().GetCurrentLod();
}

bool TreeNodeDrawing::IsPickPass() const
{
    return m_model.GetDrawState().IsPickPass();
}

void TreeNodeDrawing::BindCategoryShader(int nCategory, int nMode)
{
    // Any nonzero mode becomes true, so 1 and 2 bind alike.
    m_model.GetBatches().BindCategoryShader(nCategory, nMode != 0, false, false);
}

// The arguments have no effect on what is unbound, because the batches' UnbindShader takes none.
void TreeNodeDrawing::UnbindShader(int nCategory, int nMode)
{
    (void)nCategory;
    (void)nMode;
    m_model.GetBatches().UnbindShader();
}

void TreeNodeDrawing::CommitBoundMaterial()
{
    m_model.GetAssets().GetDrawState().CommitBoundMaterial();
}

void TreeNodeDrawing::BindMaterial(int nKind, int nMaterialId)
{
    // Goes through the model itself, unlike the category shaders, which go straight to the
    // batches.
    m_model.BindMaterial(nKind, nMaterialId);
}

bool TreeNodeDrawing::IsRenderingOcclusionBake() const
{
    return m_model.GetBakeTools().IsRenderingOcclusionBake();
}

bool TreeNodeDrawing::IsIsolationActive() const
{
    return m_model.GetVisibility().IsIsolationActive();
}
