#pragma once

// A child generator and a parent node for tests of the generation modes'
// placements, with fixed seeds so that every draw can be replayed.

#include "GenerationTestDoubles.h"

#include "CSplineProperty.h"
#include "ZelBezierPoint.h"
#include "ZelBezierSpline.h"
#include "generation/CGenerationAlgorithm.h"
#include "generation/CGenerator.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// In the stand-ins' namespace: other test programs' helpers share names.
namespace generation_test
{
// A parent that records how often its place on its own parent is read (once
// per property evaluation) and where child frames are asked for.
class RecordingParent : public StandInNode
{
public:
    using StandInNode::StandInNode;

    float GetRelativeStartPercent() const override
    {
        ++m_nStartReads;
        return StandInNode::GetRelativeStartPercent();
    }
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override
    {
        m_vFrameStarts.push_back(fStart);
        return StandInNode::ComputeChildFrame(fStart, fAngle, vPosition, matFrame, matStartFrame, fBaseDistance,
                                              pContext, uiSeedId, pGenerator, bOnSurface);
    }

    mutable int m_nStartReads = 0;
    std::vector<float> m_vFrameStarts;
};

class ModePlacementTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kSeed = 100;  // "Random Seeds:Generation"
    static constexpr uint32_t kSeedId = 3;  // the parent's seed id
    static constexpr uint32_t kMain = kSeed + kSeedId;
    static constexpr uint32_t kSink = kSeed - kSeedId;
    static constexpr uint32_t kRoll = kSeed + 2 * kSeedId;

    ModePlacementTest()
        : m_pChildKind(std::make_shared<StandInKind>()),
          m_pParentKind(std::make_shared<StandInKind>()),
          m_childTemplate(m_pChildKind),
          m_parentTemplate(m_pParentKind),
          m_parent(m_pParentKind)
    {
        m_pChildKind->m_strName = "Child";
        m_pParentKind->m_strName = "Parent";
        m_pParentKind->m_fReferenceLength = 10.0f;
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_childTemplate);
        m_pParentGenerator = std::make_unique<CGenerator>(&m_model, &m_parentTemplate);
        m_pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(static_cast<int32_t>(kSeed));
        m_parent.m_pGenerator = m_pParentGenerator.get();
        m_parent.m_uiSeedId = kSeedId;
        m_parent.m_fLength = 10.0f; // the parent generator's nominal length: factor 1
    }

    static void SetValue(CSplineProperty* pProperty, float fValue, float fVariance = 0.0f)
    {
        ASSERT_NE(pProperty, nullptr);
        pProperty->SetCurveValue(fValue);
        pProperty->SetVariance(fVariance);
        pProperty->Changed();
    }

    // An edited "Common:Number of children" on the parent.
    void SetChildCountEdit(int nEdit)
    {
        NodeEditRecord* pEdits = m_parent.Edits().CreateCommonEditProperties();
        ASSERT_NE(pEdits, nullptr);
        pEdits->m_pChildrenCount->SetInt(nEdit);
    }

    CGenerationAlgorithm* Mode(int nMode) const { return m_pGenerator->GetAlgorithm(nMode); }

    // The mode's placements on the parent; the run must not abort.
    std::vector<ChildPlacement> Place(int nMode, float fLengthScale = 10.0f)
    {
        std::vector<ChildPlacement> placements;
        EXPECT_FALSE(Mode(nMode)->ComputePlacements(kSeedId, placements, fLengthScale, &m_parent));
        return placements;
    }

    static std::vector<float> Angles(const std::vector<ChildPlacement>& placements)
    {
        std::vector<float> angles;
        for (const ChildPlacement& placement : placements)
            angles.push_back(placement.m_fAngleStartPercent);
        return angles;
    }

    static std::vector<float> Positions(const std::vector<ChildPlacement>& placements)
    {
        std::vector<float> positions;
        for (const ChildPlacement& placement : placements)
            positions.push_back(placement.m_fRelativeStartPercent);
        return positions;
    }

    // The x that a random position on a flat distribution curve picks with
    // the k-th draw (k >= 1) of a stream started at the seed.
    static float FlatPosition(uint32_t uiSeed, int k)
    {
        RandomStream stream(uiSeed);
        for (int i = 1; i < k; ++i)
            stream.Next();
        ZelBezierSpline flat;
        flat.SetPreset(1);
        ZelBezierPoint point;
        EXPECT_TRUE(flat.RandomPosition(stream.Index(), point));
        return point.x;
    }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pChildKind;
    std::shared_ptr<StandInKind> m_pParentKind;
    StandInNode m_childTemplate;
    StandInNode m_parentTemplate;
    std::unique_ptr<CGenerator> m_pGenerator;
    std::unique_ptr<CGenerator> m_pParentGenerator;
    RecordingParent m_parent;
};
} // namespace generation_test

using generation_test::ModePlacementTest;
