#pragma once

#include "node/CNodeKind.h"
#include "node/DefaultNodeDrawing.h"

#include <atomic>
#include <string>
#include <vector>

class StandInNode;

// The stand-in's render passes: count on the node, then the node base's
// descent. Test kinds derived from the stand-in derive their drawing from it.
class StandInDrawing : public DefaultNodeDrawing
{
public:
    explicit StandInDrawing(StandInNode& node);

    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    void DrawOverlays(bool bDrawLit, int nLod) override;

private:
    StandInNode& m_node;
};

// A node kind for tests. It places children along a straight line from its
// start point (its local Z axis), takes its length from the first template
// property times its size scalar, and counts what the node base calls on it.
// With the root switch it is the tree's root: it needs no parent.
class StandInNode : public CNodeKind<StandInNode>
{
public:
    StandInNode();
    ~StandInNode() override;

    // --- ZelPlugin -------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;

    // --- the kind ----------------------------------------------------------------------------
    const char* GetKindName() const override;
    ZelGuid GetKindId() const override;
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    RandomStream* GetSeed(int nIndex) override;

    float GetLength() const override { return m_fLength; }
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    void ComputeSkeleton() override;
    void ComputeGeometry() override;
    void AfterCompute() override;
    bool GeometryDependsOnParent() const override { return m_bDependsOnParent; }
    const NodeKindTraits& GetKindTraits() const override { return m_traits; }
    CNode* GetCage() const override { return m_pCage; }

    // Render passes: count, then the base's descent.
    NodeDrawing& GetDrawing() override { return m_drawing; }

    // The template's only property: the length at size scalar 1.
    static const int kLengthProperty = 0;
    static const int kSeedCount = 2;

    bool m_bRoot = false;
    bool m_bDependsOnParent = false;
    NodeKindTraits m_traits; // set by the test, per node
    CNode* m_pCage = nullptr;
    float m_fLength = 0.0f;
    // A value drawn from the node's first seed stream by every skeleton
    // compute: the node's random appearance.
    float m_fShape = 0.0f;
    RandomStream m_aSeeds[kSeedCount];

    int m_nSkeletonComputes = 0;
    int m_nGeometryComputes = 0;
    int m_nAfterComputes = 0;
    int m_nBranchPasses = 0;
    int m_nLeafPasses = 0;
    int m_nSelectionPasses = 0;
    // Counted by the batch rebuild's workers.
    std::atomic<int> m_nInstancePasses{0};
    int m_nOverlayPasses = 0;

private:
    StandInDrawing m_drawing{*this};
};
