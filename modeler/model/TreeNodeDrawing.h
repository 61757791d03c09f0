#pragma once

#include "node/NodeDrawModel.h"

#include <cstdint>

class CTreeModel;

// The drawing state a node's own drawing reads, answered from the model's
// parts: the draw flags and pick pass (draw state), the quad switches (root
// settings), the level drawn, the bake and isolation states, and the shader
// and material bindings (batches, asset library). The model hands it out as
// its node draw model.
//
// Threads: the GUI thread, and the batch pass's workers for the read-only
// queries.
class TreeNodeDrawing : public NodeDrawModel
{
public:
    explicit TreeNodeDrawing(CTreeModel& model);
    TreeNodeDrawing(const TreeNodeDrawing&) = delete;
    TreeNodeDrawing& operator=(const TreeNodeDrawing&) = delete;

    std::uint32_t GetDrawFlags() const override;
    bool SelectionHasSubDiv() const override;
    // Quads where the root node's geometry settings ask for them: branches
    // and caps (categories 0, 2), subdivision branches and caps (1, 3), the
    // leaves, fronds, meshes and zones.
    bool GetQuadBranches() const override;
    bool GetQuadSubdivision() const override;
    bool GetQuadLeaves() const override;
    int GetCurrentLod() const override;
    bool IsPickPass() const override;
    // A node's own drawing: the mode is the pick flag of the category binding.
    void BindCategoryShader(int nCategory, int nMode) override;
    void UnbindShader(int nCategory, int nMode) override;
    // The asset library's last bound pair becomes its picked one.
    void CommitBoundMaterial() override;
    // A node's guide drawing: the model binds the material.
    void BindMaterial(int nKind, int nMaterialId) override;
    bool IsRenderingOcclusionBake() const override;
    // Some node, generator, force or collision object is hidden by isolation.
    bool IsIsolationActive() const override;

private:
    CTreeModel& m_model;
};
