#pragma once

#include <vector>

class CGenerator;
class CStartNode;
class ZelBox;
struct WindSimulationState;

// What the wind fan needs of the tree model: its wind state, the generators
// the wind weights walk and the tree's bounds. The model's adapter
// (TreeModelAdapter) implements it.
class WindModel
{
public:
    virtual ~WindModel() = default;

    virtual WindSimulationState& GetWindState() = 0;
    virtual bool IsWindActive() const = 0;
    virtual bool IsShaderPreviewReady() const = 0;
    virtual void ResetWindWeights() = 0;
    virtual void ScaleWindToTree() = 0;
    virtual void RequestWindRescale() = 0;

    virtual CStartNode* GetRootNode() const = 0;
    virtual const std::vector<CGenerator*>& GetGenerators() const = 0;
    virtual void GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const = 0;
    virtual void GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const = 0;
    virtual void ResetGenerators() = 0;
    virtual bool Compute() = 0;
    virtual const ZelBox& GetBounds() const = 0;

    virtual void SetShadersDirty(bool bDirty) = 0;
    virtual void SetAllBatchesDirty(bool bDirty) = 0;
};
