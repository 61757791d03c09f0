#pragma once

// A child generator in Classic mode over a parent node, with fixed seeds so
// that every draw of a placement run can be replayed from the table.

#include "GenerationTestDoubles.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "generation/CGenAlgClassic.h"
#include "generation/CGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ClassicFixture : public ::testing::Test
{
protected:
    static constexpr uint32_t kSeed = 100;  // "Random Seeds:Generation"
    static constexpr uint32_t kSeedId = 3;  // the parent's seed id
    static constexpr uint32_t kMain = kSeed + kSeedId;
    static constexpr uint32_t kSize = kSeed + kSeedId;
    static constexpr uint32_t kSink = kSeed - kSeedId;
    static constexpr uint32_t kRoll = kSeed + 2 * kSeedId;

    ClassicFixture()
        : m_pChildKind(std::make_shared<StandInKind>()),
          m_pParentKind(std::make_shared<StandInKind>()),
          m_childTemplate(m_pChildKind),
          m_parentTemplate(m_pParentKind),
          m_parent(m_pParentKind)
    {
        m_pChildKind->m_strName = "Child";
        m_pParentKind->m_strName = "Parent";
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_childTemplate);
        m_pParentGenerator = std::make_unique<CGenerator>(&m_model, &m_parentTemplate);
        m_pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(static_cast<int32_t>(kSeed));
        m_pClassic = dynamic_cast<CGenAlgClassic*>(m_pGenerator->GetAlgorithm(CGenerator::ModeClassic));
        m_parent.m_pGenerator = m_pParentGenerator.get();
        m_parent.m_uiSeedId = kSeedId;
        m_parent.m_fLength = 10.0f;
    }

    static void SetValue(CSplineProperty* pProperty, float fValue, float fVariance = 0.0f)
    {
        ASSERT_NE(pProperty, nullptr);
        pProperty->SetCurveValue(fValue);
        pProperty->SetVariance(fVariance);
        pProperty->Changed();
    }

    // Classic's placements on the parent after the generator's update; the
    // run must not abort.
    std::vector<ChildPlacement> Place(float fLengthScale = 10.0f)
    {
        m_pGenerator->UpdateProperties();
        std::vector<ChildPlacement> placements;
        EXPECT_FALSE(m_pClassic->ComputePlacements(kSeedId, placements, fLengthScale, &m_parent));
        return placements;
    }

    // The x that a random position on the frequency distribution picks for
    // the draw: the first sample at which draw x area less the running sum of
    // the sampled values reaches 0.
    float FramePosition(float fDraw) const
    {
        const std::vector<ZelBezierPoint>& table = m_pClassic->GetFrequencyProperty()->GetProfileCurve()->GetTable();
        float fArea = 0.0f;
        for (const ZelBezierPoint& sample : table)
            fArea += sample.y;
        float r = fArea * fDraw;
        for (const ZelBezierPoint& sample : table)
        {
            if (r - sample.y <= 0.0f)
                return sample.x;
            r -= sample.y;
        }
        return -1.0f;
    }

    // The step boundaries the steps curve gives for the count.
    std::vector<float> StepBounds(int nSteps) const
    {
        std::vector<float> bounds;
        m_pClassic->GetStepsNumberProperty()->ProfileDistribution(static_cast<unsigned>(nSteps), bounds);
        return bounds;
    }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pChildKind;
    std::shared_ptr<StandInKind> m_pParentKind;
    StandInNode m_childTemplate;
    StandInNode m_parentTemplate;
    std::unique_ptr<CGenerator> m_pGenerator;
    std::unique_ptr<CGenerator> m_pParentGenerator;
    CGenAlgClassic* m_pClassic = nullptr;
    StandInNode m_parent;
};
