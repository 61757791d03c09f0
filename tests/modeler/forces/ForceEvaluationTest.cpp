/*
 * Checks the direction and size of the push that a force gives to growth, across kinds,
 * attenuation, strength and the enabled state. The tests set properties and transform, call
 * UpdateCachedFrame, and hand Apply a node strength, a position and a growth direction. The kind
 * settles the direction; the force's strength, the node's strength and the attenuation factor
 * scale it. Where a test sets no values, the expected numbers rest on the defaults: strength 0.5,
 * and attenuation that ends at distance 15 with a falloff of 5.
 */
#include "ForceTestFixture.h"

#include "ZelAxisAngle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ForceEvaluationTest : public ForceTest
{
protected:
    // A force of the kind at the position, other settings at defaults.
    CForceObject* MakeKind(int nKind, const ZelVector3& vPosition = ZelVector3())
    {
        CForceObject* pForce = NewForce();
        Prop(pForce, "Force:Type")->SetInt(nKind);
        pForce->SetTranslation(vPosition);
        pForce->UpdateCachedFrame();
        return pForce;
    }

    // A mesh force over the square of side 20 in the plane z = 0, facing +z.
    CForceObject* MakeFloorForce(int nAction)
    {
        CForceObject* pForce = MakeKind(CForceObject::kMesh);
        Prop(pForce, "Mesh:Force action")->SetInt(nAction);
        pForce->UpdateCachedFrame();
        // The skin is filled by hand, with no mesh asset picked. The plane cache is built after
        // Fill because it has to match the new triangles. Later UpdateCachedFrame calls don't lose
        // this skin, since a force without a mesh keeps the one it has.
        NodeSkin& skin = pForce->GetCollisionSkin();
        TestSkins::Fill(skin, {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}}, {0, 1, 2, 0, 2, 3});
        skin.BuildPlaneCache();
        return pForce;
    }
};

TEST_F(ForceEvaluationTest, AttenuationFactors)
{
    struct Case
    {
        int nType;
        float fFalloff;
        float fDistance;
        float fFactor;
    };
    // The distance stays at 15, so a falloff of 5 starts at 10. At 12.5 the linear factor is (15 -
    // 12.5) / 5 = 0.5 and the quadratic one its square, 0.25. Hard counts 15 itself as inside,
    // where Linear has already reached 0. The unknown type 17 acts like None.
    const Case cases[] = {
        {CForceObject::kAttenuationNone, 5.0f, 1000.0f, 1.0f},  {CForceObject::kAttenuationLinear, 5.0f, 8.0f, 1.0f},
        {CForceObject::kAttenuationLinear, 5.0f, 12.5f, 0.5f},  {CForceObject::kAttenuationLinear, 5.0f, 15.0f, 0.0f},
        {CForceObject::kAttenuationLinear, 5.0f, 40.0f, 0.0f},  {CForceObject::kAttenuationQuadratic, 5.0f, 12.5f, 0.25f},
        {CForceObject::kAttenuationHard, 5.0f, 15.0f, 1.0f},    {CForceObject::kAttenuationHard, 5.0f, 15.01f, 0.0f},
        // A falloff distance of 0 makes Linear and Quadratic act as Hard.
        {CForceObject::kAttenuationLinear, 0.0f, 15.0f, 1.0f},  {CForceObject::kAttenuationLinear, 0.0f, 15.01f, 0.0f},
        {CForceObject::kAttenuationQuadratic, 0.0f, 14.0f, 1.0f}, {17, 5.0f, 100.0f, 1.0f},
    };
    CForceObject* pForce = NewForce();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.nType << " falloff " << c.fFalloff << " at " << c.fDistance);
        Prop(pForce, "Attenuation:Type")->SetInt(c.nType);
        Prop(pForce, "Attenuation:Falloff distance")->SetFloat(c.fFalloff);
        pForce->UpdateCachedFrame();
        EXPECT_FLOAT_EQ(pForce->Attenuate(c.fDistance), c.fFactor);
    }
}

TEST_F(ForceEvaluationTest, DisabledOrZeroStrengthGivesZeroWithoutEvaluating)
{
    // A kind no option offers would print its error if it were evaluated.
    CForceObject* pForce = MakeKind(11);
    m_app.ClearRecords();
    EXPECT_VEC_NEAR(Apply(pForce, 0.0f, {1, 2, 3}, {0, 0, 1}), 0, 0, 0);
    Prop(pForce, "Force:Enabled")->SetBool(false);
    pForce->UpdateCachedFrame();
    EXPECT_VEC_NEAR(Apply(pForce, 1.0f, {1, 2, 3}, {0, 0, 1}), 0, 0, 0);
    EXPECT_EQ(m_app.CountConsole("Invalid force type"), 0u);

    // Now enabled and with a strength, the kind is evaluated and reports itself. This shows that
    // the silence before came from the early exits and not from a missing message.
    Prop(pForce, "Force:Enabled")->SetBool(true);
    pForce->UpdateCachedFrame();
    EXPECT_VEC_NEAR(Apply(pForce, 1.0f, {1, 2, 3}, {0, 0, 1}), 0, 0, 0);
    const std::string strExpected =
        std::string("<error>[INTERNAL ERROR - '") + pForce->GetName() + "']Invalid force type.\n";
    EXPECT_EQ(m_app.CountConsole(strExpected), 1u);
}

TEST_F(ForceEvaluationTest, DirectionFollowsTheLocalMinusZAxisWhateverTheGrowth)
{
    CForceObject* pForce = NewForce();
    // The quarter turn about X takes (0, 0, -1) to (0, 1, 0) and leaves the side axis (-1, 0, 0),
    // which lies on the turning axis. The translation changes the position alone.
    pForce->SetRotation(ZelAxisAngle(1.0f, 0.0f, 0.0f, 90.0f));
    pForce->SetTranslation(ZelVector3(50.0f, 0.0f, 0.0f));
    pForce->UpdateCachedFrame();
    EXPECT_VEC_NEAR(pForce->GetCachedPosition(), 50, 0, 0);
    EXPECT_VEC_NEAR(pForce->GetCachedDirection(), 0, 1, 0);
    EXPECT_VEC_NEAR(pForce->GetCachedSideAxis(), -1, 0, 0);
    // The point is about 47 from the force, well past the default distance 15, so the full 0.5
    // also shows that attenuation is off by default.
    for (const ZelVector3& g : {ZelVector3(0, 0, 1), ZelVector3(1, 0, 0), ZelVector3(0, -1, 0)})
        EXPECT_VEC_NEAR(Apply(pForce, 1.0f, {3, 4, 5}, g), 0, 0.5f, 0);
}

TEST_F(ForceEvaluationTest, KindsBuildTheirDirections)
{
    // A force at (0, 0, 10), unrotated: D = (0, 0, -1), A = (-1, 0, 0).
    const ZelVector3 c(0.0f, 0.0f, 10.0f);
    // s is the default strength, and r is each component of a unit vector at 45 degrees.
    const float s = 0.5f;
    const float r = std::sqrt(0.5f);
    struct Case
    {
        int nKind;
        ZelVector3 p;
        ZelVector3 g;
        ZelVector3 expected;
    };
    // With growth g, Gnarl follows g x D: (1, 0, 0) x (0, 0, -1) = (0, 1, 0), and nothing when g
    // lies along D. Curl follows g x A: (0, 0, 1) x (-1, 0, 0) = (0, -1, 0). At 45 degrees Twist
    // keeps 1 - r = 0.293 of s, about 0.146. Planar drops the part of g along D and normalises the
    // rest, so (r, 0, r) still gives the full s along x.
    const Case cases[] = {
        {CForceObject::kMagnet, {10, 0, 10}, {0, 0, 1}, {-s, 0, 0}},
        // At the force's own position there is nothing to normalise.
        {CForceObject::kMagnet, {0, 0, 10}, {0, 0, 1}, {0, 0, 0}},
        {CForceObject::kGnarl, {5, 5, 5}, {1, 0, 0}, {0, s, 0}},
        {CForceObject::kGnarl, {5, 5, 5}, {0, 0, 1}, {0, 0, 0}},
        // Twist: full across the direction, nothing along it.
        {CForceObject::kTwist, {1, 2, 3}, {1, 0, 0}, {0, s, 0}},
        {CForceObject::kTwist, {1, 2, 3}, {0, 0, 1}, {0, 0, 0}},
        {CForceObject::kTwist, {1, 2, 3}, {r, 0, r}, {0, s * (1.0f - r), 0}},
        {CForceObject::kCurl, {1, 2, 3}, {0, 0, 1}, {0, -s, 0}},
        {CForceObject::kPlanar, {1, 2, 3}, {r, 0, r}, {s, 0, 0}},
        {CForceObject::kPlanar, {1, 2, 3}, {0, 0, 1}, {0, 0, 0}},
        {CForceObject::kReturn, {1, 2, 3}, {1, 0, 0}, {0, 0, s}},
        {CForceObject::kSeasonLight, {7, 7, 7}, {1, 0, 0}, {0, 0, s}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(::testing::Message() << CForceObject::GetForceTypeName(k.nKind) << " at " << k.p.x << ","
                                          << k.p.y << "," << k.p.z);
        CForceObject* pForce = MakeKind(k.nKind, c);
        EXPECT_VEC_NEAR(Apply(pForce, 1.0f, k.p, k.g), k.expected.x, k.expected.y, k.expected.z);
    }
}

TEST_F(ForceEvaluationTest, SeasonLightIsTheSameAlongANode)
{
    CForceObject* pForce = MakeKind(CForceObject::kSeasonLight, {10, 0, 10});
    const ZelVector3 first = Apply(pForce, 1.0f, {0, 0, 0}, {0, 0, 1});
    for (float z : {1.0f, 5.0f, 9.0f})
    {
        // Both the position and the growth differ from the first call, yet the push must not
        // change.
        const ZelVector3 v = Apply(pForce, 1.0f, {0.5f, 0.0f, z}, {0.1f, 0.0f, 1.0f});
        EXPECT_VEC_NEAR(v, first.x, first.y, first.z);
    }
    // Rules out that the results agree only because they are all zero.
    EXPECT_NEAR(Length(first), 0.5f, 1e-6f);
}

TEST_F(ForceEvaluationTest, NodeStrengthAndAttenuationScaleTheContribution)
{
    CForceObject* pForce = MakeKind(CForceObject::kDirection);
    Prop(pForce, "Attenuation:Type")->SetInt(CForceObject::kAttenuationLinear);
    pForce->UpdateCachedFrame();
    // Node strength 2 x force strength 0.5 x linear factor (15 - 12.5) / 5 = 0.5 gives 0.5. At 20
    // the factor is 0, whatever the strengths.
    EXPECT_VEC_NEAR(Apply(pForce, 2.0f, {12.5f, 0, 0}, {1, 0, 0}), 0, 0, -0.5f);
    EXPECT_VEC_NEAR(Apply(pForce, 2.0f, {20.0f, 0, 0}, {1, 0, 0}), 0, 0, 0);
}

TEST_F(ForceEvaluationTest, NegativeStrengthReversesEveryKindButAvoid)
{
    for (int nKind : {CForceObject::kDirection, CForceObject::kMagnet, CForceObject::kGnarl, CForceObject::kCurl,
                      CForceObject::kReturn, CForceObject::kSeasonLight})
    {
        SCOPED_TRACE(CForceObject::GetForceTypeName(nKind));
        CForceObject* pForce = MakeKind(nKind, {3, 0, 10});
        const ZelVector3 positive = Apply(pForce, 1.0f, {0, 1, 2}, {0, 1, 0});
        // A push near zero would equal its own negative, and the comparison below would prove
        // nothing.
        ASSERT_GT(Length(positive), 0.1f);
        Prop(pForce, "Force:Strength")->SetFloat(-0.5);
        pForce->UpdateCachedFrame();
        EXPECT_VEC_NEAR(Apply(pForce, 1.0f, {0, 1, 2}, {0, 1, 0}), -positive.x, -positive.y, -positive.z);
    }
    CForceObject* pAvoid = MakeFloorForce(CForceObject::kAvoid);
    // With strength 0.5 this growth into the floor would be pushed 0.354 along x. A negative
    // strength gives no push at all instead of one toward the mesh.
    Prop(pAvoid, "Force:Strength")->SetFloat(-0.5);
    pAvoid->UpdateCachedFrame();
    EXPECT_VEC_NEAR(Apply(pAvoid, 1.0f, {0, 0, 1}, {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}), 0, 0, 0);
}

TEST_F(ForceEvaluationTest, MeshForcesSteerAlongOrTowardTheSurface)
{
    const float r = std::sqrt(0.5f);
    // In the first case below, the growth's part along the floor is u = (r, 0, 0), so the push is
    // 0.5 x 0.707 = 0.354.
    CForceObject* pAvoid = MakeFloorForce(CForceObject::kAvoid);
    // Into the mesh at 45 degrees: pushed along it, by s x |u|.
    EXPECT_VEC_NEAR(Apply(pAvoid, 1.0f, {0, 0, 1}, {r, 0, -r}), 0.5f * r, 0, 0);
    // Leading away from the mesh: nothing.
    EXPECT_VEC_NEAR(Apply(pAvoid, 1.0f, {0, 0, 1}, {r, 0, r}), 0, 0, 0);

    CForceObject* pAttract = MakeFloorForce(CForceObject::kAttract);
    // The nearest point of the floor is (2, 3, 0), straight below, so the pull is along -z at full
    // strength.
    EXPECT_VEC_NEAR(Apply(pAttract, 1.0f, {2, 3, 4}, {1, 0, 0}), 0, 0, -0.5f);
    Prop(pAttract, "Attenuation:Type")->SetInt(CForceObject::kAttenuationHard);
    // For a mesh force the distance is measured to the surface: the point is 4 above it, beyond
    // the hard limit of 3.
    Prop(pAttract, "Attenuation:Distance")->SetFloat(3.0);
    pAttract->UpdateCachedFrame();
    EXPECT_VEC_NEAR(Apply(pAttract, 1.0f, {2, 3, 4}, {1, 0, 0}), 0, 0, 0);

    // Action None, or a mesh without triangles: nothing.
    CForceObject* pNone = MakeFloorForce(CForceObject::kNoForceAction);
    EXPECT_VEC_NEAR(Apply(pNone, 1.0f, {2, 3, 4}, {1, 0, 0}), 0, 0, 0);
    // MakeKind doesn't fill the skin, so Attract has no triangle to aim at.
    CForceObject* pEmpty = MakeKind(CForceObject::kMesh);
    Prop(pEmpty, "Mesh:Force action")->SetInt(CForceObject::kAttract);
    pEmpty->UpdateCachedFrame();
    EXPECT_VEC_NEAR(Apply(pEmpty, 1.0f, {2, 3, 4}, {1, 0, 0}), 0, 0, 0);
    // No action and an empty mesh are ordinary settings, so they must give zero quietly.
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

TEST_F(ForceEvaluationTest, ComputeRefreshesEveryForcesFrame)
{
    std::vector<CForceObject*> forces;
    for (int i = 0; i < 6; ++i)
    {
        CForceObject* pForce = NewForce();
        // UpdateCachedFrame is left out on purpose: the cached position has to come from the
        // compute below. Each force gets its own x, so a frame taken from another force would
        // show.
        pForce->SetTranslation(ZelVector3(static_cast<float>(i), 1.0f, 2.0f));
        forces.push_back(pForce);
    }
    m_model.RequestCompute();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    for (int i = 0; i < 6; ++i)
        EXPECT_VEC_NEAR(forces[static_cast<size_t>(i)]->GetCachedPosition(), static_cast<float>(i), 1, 2);
}

} // namespace
