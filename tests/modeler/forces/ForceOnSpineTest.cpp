#include "ForceTestFixture.h"

#include "CSplineProperty.h"
#include "ZelAxisAngle.h"
#include "model/ObjectManager.h"
#include "nodes/SpineNode.h"

#include <gtest/gtest.h>

namespace
{

// A trunk grown by the model's compute with a force made while its
// generator is selected: the force reaches the spine through the node-side
// interface, after the model's force pass has cached its frame.
class ForceOnSpineTest : public ForceTest
{
protected:
    ForceOnSpineTest()
    {
        m_pTrunk = MakeGenerator("Trunk");
        m_pTrunk->GetModeProperty()->SetInt(CGenerator::ModeAbsolute);
        auto* pNumber = dynamic_cast<CSplineProperty*>(m_pTrunk->FindProperty("Generation:Absolute:Number"));
        EXPECT_NE(pNumber, nullptr);
        if (pNumber != nullptr)
        {
            pNumber->SetCurveValue(1.0f);
            pNumber->SetVariance(0.0f);
            pNumber->Changed();
        }
        // Fixed seeds: a new generator's seeds come from the clock.
        m_pTrunk->GetGenerationSeedProperty()->SetInt(7);
        m_pTrunk->GetForcesSeedProperty()->SetInt(9);
        int nSeed = 11;
        for (GeneratorSeed& seed : m_pTrunk->GetSeeds())
        {
            if (seed.m_pProperty != nullptr)
                seed.m_pProperty->SetInt(nSeed++);
        }
        m_pTrunk->UpdateProperties();
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pTrunk);
        m_pTrunk->SetSelected(true);
    }

    // The tip of the trunk's main spine after a compute.
    ZelVector3 GrowTip()
    {
        m_model.InvalidateTree();
        m_model.RequestCompute();
        EXPECT_TRUE(m_model.Compute());
        EXPECT_EQ(m_pTrunk->GetNodes().size(), 1u);
        if (m_pTrunk->GetNodes().size() != 1u)
            return ZelVector3();
        const auto* pSpine = dynamic_cast<const CSpineNode*>(m_pTrunk->GetNodes()[0]);
        EXPECT_NE(pSpine, nullptr);
        if (pSpine == nullptr || !pSpine->m_apSkeleton[0] || pSpine->m_apSkeleton[0]->empty())
            return ZelVector3();
        return pSpine->m_apSkeleton[0]->back().m_vPosition;
    }

    CGenerator* m_pTrunk = nullptr;
};

TEST_F(ForceOnSpineTest, ADirectionForceBendsTheTrunkItsWay)
{
    const ZelVector3 vStraight = GrowTip();
    ASSERT_GT(Length(vStraight), 1.0f);

    // Local -Z turned onto model +X.
    CForceObject* pForce = NewForce("Push");
    pForce->SetRotation(ZelAxisAngle(0.0f, 1.0f, 0.0f, -90.0f));
    struct Case
    {
        const char* pName;
        bool bEnabled;
        double dStrength;
        int nSign; // of the tip's shift along X
    };
    const Case cases[] = {
        {"toward +X", true, 0.5, 1},
        {"negative strength, toward -X", true, -0.5, -1},
        {"disabled", false, 0.5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Prop(pForce, "Force:Enabled")->SetBool(c.bEnabled);
        Prop(pForce, "Force:Strength")->SetFloat(c.dStrength);
        const ZelVector3 vTip = GrowTip();
        const float fShift = vTip.x - vStraight.x;
        // A bound force that adds nothing still renormalises the growth
        // direction at every step, which may turn it by float noise.
        const float fNoise = 1e-3f * Length(vStraight);
        if (c.nSign == 0)
        {
            EXPECT_NEAR(vTip.x, vStraight.x, fNoise);
            EXPECT_NEAR(vTip.y, vStraight.y, fNoise);
            EXPECT_NEAR(vTip.z, vStraight.z, fNoise);
        }
        else
            EXPECT_GT(fShift * static_cast<float>(c.nSign), 0.05f * Length(vStraight)) << fShift;
    }
}

} // namespace
