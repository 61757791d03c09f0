/*
 * Passes calls from the forces, the wind fan and the asset library on to the tree model. Some go
 * to the model itself, such as RequestCompute and GetGenerators; others first fetch one of the
 * model's parts, such as the compute or the draw state, and call that. Arguments and results go
 * through unchanged, and no body here checks, caches or locks anything. So the rules on threads,
 * null arguments and order of calls are those of the method reached.
 */
#include "model/TreeModelAdapter.h"

#include "HostServices.h"
#include "model/TreeModel.h"

int TreeModelAdapter::GetRenderMode() const
{
    return m_model.GetDrawState().GetRenderMode();
}

bool TreeModelAdapter::GetQuadLeaves() const
{
    return m_model.GetRootSettings().IsQuadLeaves();
}

CAssets& TreeModelAdapter::GetAssets()
{
    return m_model.GetAssets();
}

// The model fetches this from its compute. It is a reference, so a caller that keeps it reads the
// state as it changes, not a snapshot.
const ModelComputeState& TreeModelAdapter::GetComputeState() const
{
    return m_model.GetComputeState();
}

// The model picks between the services given to SetHostServices and its default ones. Asking again
// at each use picks up a later SetHostServices; a kept reference would not.
HostServices& TreeModelAdapter::GetHostServices() const
{
    return m_model.GetHostServices();
}

int TreeModelAdapter::GetCurrentLod() const
{
    return m_model.GetLevelOfDetail().GetCurrentLod();
}

std::uint32_t TreeModelAdapter::GetDrawFlags() const
{
    return m_model.GetDrawState().GetDrawFlags();
}

bool TreeModelAdapter::AreShadersInUse() const
{
    return m_model.GetBatches().AreShadersInUse();
}

bool TreeModelAdapter::DropsSavedAmbientOcclusion() const
{
    return m_model.DropsSavedAmbientOcclusion();
}

void TreeModelAdapter::DrawMaterialGeometry(int nMaterialId, RenderBatch& geometry, const ZelMatrix4& world,
                                            bool bHighlighted, bool bTextured, const ZelRgba& color)
{
    m_model.GetSceneDrawing().DrawMaterialGeometry(nMaterialId, geometry, world, bHighlighted, bTextured, color);
}

// Takes the same way through the model as a node's own call, so meshes from forces and from nodes
// reach the compute by one entry.
void TreeModelAdapter::CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint,
                                            int nCategory, const float* pTransform)
{
    m_model.CopyMeshIntoGeometry(pSkin, nMeshId, vPoint, nCategory, pTransform);
}

void TreeModelAdapter::AddChangedCollection(int nMeshId)
{
    m_model.AddChangedCollection(nMeshId);
}

std::string TreeModelAdapter::MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const
{
    return m_model.GetForceRegistry().MakeUniqueName(strWanted, pExcluded);
}

void TreeModelAdapter::QueueForceUpdate(CForceObject* pForce)
{
    m_model.GetCompute().QueueForceUpdate(pForce);
}

void TreeModelAdapter::RequestObjectRefresh()
{
    m_model.GetForceRegistry().RequestObjectRefresh();
}

// Only sets the compute's request flag and returns at once, so results are not ready after this
// call. Compute() below is the direct call.
void TreeModelAdapter::RequestCompute()
{
    m_model.RequestCompute();
}

void TreeModelAdapter::ForgetControlPoint(CControlPoint* pPoint)
{
    m_model.GetEditTools().ForgetControlPoint(pPoint);
}

// The reference is writable: a caller that changes the state changes the compute's own record.
WindSimulationState& TreeModelAdapter::GetWindState()
{
    return m_model.GetCompute().GetWindState();
}

bool TreeModelAdapter::IsWindActive() const
{
    return m_model.GetCompute().IsWindActive();
}

bool TreeModelAdapter::IsShaderPreviewReady() const
{
    return m_model.GetBatches().IsShaderPreviewReady();
}

void TreeModelAdapter::ResetWindWeights()
{
    m_model.GetEditTools().ResetWindWeights();
}

void TreeModelAdapter::ScaleWindToTree()
{
    m_model.GetCompute().ScaleWindToTree();
}

void TreeModelAdapter::RequestWindRescale()
{
    m_model.GetCompute().RequestWindRescale();
}

// Null while the model has no root node, so callers must test it.
CStartNode* TreeModelAdapter::GetRootNode() const
{
    return m_model.GetRootNode();
}

// This is the model's own list, not a copy. Adding, deleting or reordering generators while
// walking it can break the walk.
const std::vector<CGenerator*>& TreeModelAdapter::GetGenerators() const
{
    return m_model.GetGenerators();
}

void TreeModelAdapter::GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const
{
    m_model.GetGraph().GetChildGenerators(pGenerator, children);
}

void TreeModelAdapter::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const
{
    m_model.GetGraph().GetAncestorGenerators(pGenerator, ancestors);
}

void TreeModelAdapter::ResetGenerators()
{
    m_model.GetCompute().ResetGenerators();
}

// Goes straight to the compute and hands back its result, where RequestCompute leaves the work for
// a later frame update.
bool TreeModelAdapter::Compute()
{
    return m_model.GetCompute().Compute();
}

const ZelBox& TreeModelAdapter::GetBounds() const
{
    return m_model.GetBounds();
}

void TreeModelAdapter::SetShadersDirty(bool bDirty)
{
    m_model.GetBatches().SetShadersDirty(bDirty);
}

// With true this does what the model's MarkAllBatchesDirty does; with false it takes the mark
// back.
void TreeModelAdapter::SetAllBatchesDirty(bool bDirty)
{
    m_model.GetDrawState().SetAllBatchesDirty(bDirty);
}

void TreeModelAdapter::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const
{
    m_model.GetAssetTools().CollectMaterialUsage(copies, atlas);
}

// Both flags are plain bools, so swapping them would still compile: generators come first, nodes
// second, here and in the three refreshes below.
void TreeModelAdapter::RefreshMaterialLists(bool bGenerators, bool bNodes)
{
    m_model.GetAssetTools().RefreshMaterialLists(bGenerators, bNodes);
}

void TreeModelAdapter::RefreshDisplacementLists(bool bGenerators, bool bNodes)
{
    m_model.GetAssetTools().RefreshDisplacementLists(bGenerators, bNodes);
}

void TreeModelAdapter::RefreshMeshLists(bool bGenerators, bool bNodes)
{
    m_model.GetAssetTools().RefreshMeshLists(bGenerators, bNodes);
}

void TreeModelAdapter::RefreshMaskLists(bool bGenerators, bool bNodes)
{
    m_model.GetAssetTools().RefreshMaskLists(bGenerators, bNodes);
}

bool TreeModelAdapter::IsHighlighting() const
{
    return m_model.GetDrawState().IsHighlighting();
}

bool TreeModelAdapter::IsIsolationActive() const
{
    return m_model.GetVisibility().IsIsolationActive();
}
