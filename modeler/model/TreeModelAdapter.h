/*
 * Declares the one object through which forces, the wind fan and the asset library reach the tree
 * model. It implements three interfaces, and each user sees only its own, which keeps these
 * classes independent of the model's header. The adapter's only state is a reference to the model,
 * so it can be used as long as the model lives.
 */
#pragma once

#include "node/AssetModel.h"
#include "node/ForceModel.h"
#include "node/WindModel.h"

// A forward declaration is enough for the reference below. The model's header includes this one to
// hold the adapter by value, so including it here would make a circle.
class CTreeModel;

// The tree model as the forces, the wind fan and the asset library meet it.
// Every call forwards to the model's public methods; the model owns one
// adapter and hands it to the objects it makes, so none of them includes the
// model's header.
class TreeModelAdapter : public ForceModel, public WindModel, public AssetModel
{
public:
    // Only binds the reference. The model makes its adapter from *this while its later members,
    // among them the draw state and the compute, do not exist yet, so nothing may be called
    // through it here.
    explicit TreeModelAdapter(CTreeModel& model) : m_model(model) {}
    // Users are handed the address of the model's own adapter; without copies there is one such
    // object per model, with the model's lifetime.
    TreeModelAdapter(const TreeModelAdapter&) = delete;
    TreeModelAdapter& operator=(const TreeModelAdapter&) = delete;

    // ModelDrawSettings (forces and assets)
    int GetRenderMode() const override;
    bool GetQuadLeaves() const override;

    // ForceModel
    CAssets& GetAssets() override;
    const ModelComputeState& GetComputeState() const override;
    HostServices& GetHostServices() const override;
    int GetCurrentLod() const override;
    std::uint32_t GetDrawFlags() const override;
    bool AreShadersInUse() const override;
    bool DropsSavedAmbientOcclusion() const override;
    void DrawMaterialGeometry(int nMaterialId, RenderBatch& geometry, const ZelMatrix4& world, bool bHighlighted,
                              bool bTextured, const ZelRgba& color) override;
    void CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                              const float* pTransform) override;
    void AddChangedCollection(int nMeshId) override;
    std::string MakeUniqueName(const std::string& strWanted, const CForceObject* pExcluded) const override;
    void QueueForceUpdate(CForceObject* pForce) override;
    void RequestObjectRefresh() override;
    void RequestCompute() override;
    void ForgetControlPoint(CControlPoint* pPoint) override;

    // WindModel
    WindSimulationState& GetWindState() override;
    bool IsWindActive() const override;
    bool IsShaderPreviewReady() const override;
    void ResetWindWeights() override;
    void ScaleWindToTree() override;
    void RequestWindRescale() override;
    CStartNode* GetRootNode() const override;
    const std::vector<CGenerator*>& GetGenerators() const override;
    void GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const override;
    void GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const override;
    void ResetGenerators() override;
    // Computes through a direct call; RequestCompute above only asks for it.
    bool Compute() override;
    const ZelBox& GetBounds() const override;
    void SetShadersDirty(bool bDirty) override;
    void SetAllBatchesDirty(bool bDirty) override;

    // AssetModel
    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const override;
    void RefreshMaterialLists(bool bGenerators, bool bNodes) override;
    void RefreshDisplacementLists(bool bGenerators, bool bNodes) override;
    void RefreshMeshLists(bool bGenerators, bool bNodes) override;
    void RefreshMaskLists(bool bGenerators, bool bNodes) override;
    bool IsHighlighting() const override;
    bool IsIsolationActive() const override;

private:
    // Not owned. Constness does not pass through a reference, so the const methods above can still
    // call the model's non-const getters, such as GetForceRegistry and GetAssetTools.
    CTreeModel& m_model;
};
