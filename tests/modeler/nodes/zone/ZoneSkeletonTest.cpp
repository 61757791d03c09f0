#include "ZoneTestFixture.h"

#include "ZelBox.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A node below a zone that records how its culled state was reset.
class CullRecorder : public CPlaceholderNode
{
public:
    CullRecorder() : CPlaceholderNode("Leaf") {}
    // Stores each argument in call order, so a test can check both the value and the number of
    // calls.
    void ResetCullState(bool bCulled) override { m_vCalls.push_back(bCulled); }
    std::vector<bool> m_vCalls;
};

class ZoneSkeleton : public ZoneTest
{
protected:
    // A zone whose generator variance is out of the way: every orientation
    // and distance value set.
    CZoneNode* AddPlainZone()
    {
        CZoneNode* pZone = AddZone();
        for (int i : {Zone::kAlignment, Zone::kHang, Zone::kUpRotation, Zone::kOutRotation, Zone::kRightRotation,
                      Zone::kMaxDistance, Zone::kMinDistance, Zone::kAngle})
            SetFloat(pZone, i, 0.0f);
        // With exponent 1 and both limits at 0, the distance works out as 0.5 x (0 - 0) + 0 = 0,
        // so the 0.5 has no effect until a test sets a limit.
        SetFloat(pZone, Zone::kExponent, 1.0f);
        SetFloat(pZone, Zone::kDistance, 0.5f);
        SetFloat(pZone, Zone::kRadius, 1.0f);
        return pZone;
    }
};

TEST_F(ZoneSkeleton, DefaultDistancesPutTheCentreOnTheStart)
{
    struct Case
    {
        // The zone divides the factor out again: an answer of 1.7 moves the centre by 2, from z =
        // 3 to z = 5. Answers of -1 and 0 move nothing.
        float fRadiusAnswer; // the parent's answer, 0.85 x its radius
        float fSink;
        ZelVector3 vCentre;
    };
    // Out rotation 0.5 turns the final z to -Y, so the sink moves along +Y
    // while the parent's radius pushes along the tilted z (+Z).
    const Case cases[] = {
        {-1.0f, 0.0f, ZelVector3(1.0f, 2.0f, 3.0f)},
        {0.85f * 2.0f, 0.0f, ZelVector3(1.0f, 2.0f, 5.0f)},
        {0.85f * 2.0f, 0.5f, ZelVector3(1.0f, 2.5f, 5.0f)},
        {0.0f, 0.5f, ZelVector3(1.0f, 2.5f, 3.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fRadiusAnswer);
        CZoneNode* pZone = AddPlainZone();
        SetFloat(pZone, Zone::kOutRotation, 0.5f);
        m_pParent->m_fRadiusAnswer = c.fRadiusAnswer;
        pZone->SetSink(c.fSink);
        pZone->ComputeSkeleton();
        ASSERT_TRUE(pZone->HasValidPosition());
        ExpectNear(c.vCentre, pZone->m_vecCenter);
        ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), Row(pZone->m_matFrame, 2));
        // The up axis remains at +Z even though the out rotation has turned the frame's final z to
        // -Y.
        ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), pZone->m_vecUpAxis);
    }
}

TEST_F(ZoneSkeleton, TheDistanceRunsFromTheMinimumToTheMaximum)
{
    struct Case
    {
        float fMax;
        float fMin;
        float fDistance;
        float fExponent;
        float fSize;
        float fExpected;
    };
    // The expected value is (distance ^ exponent x (maximum - minimum) + minimum) x size. In the
    // third case the maximum of 1 is raised to 3, so the range is 0 and the 0.9 no longer matters.
    // In the last, 1 x 4 + 0 gives the full maximum for a distance value of 0.
    const Case cases[] = {
        {4.0f, 1.0f, 0.5f, 2.0f, 1.0f, 1.75f},  // 0.25 x 3 + 1
        {4.0f, 1.0f, 0.5f, 1.0f, 2.0f, 5.0f},   // (0.5 x 3 + 1) x 2
        {1.0f, 3.0f, 0.9f, 1.0f, 1.0f, 3.0f},   // a maximum below the minimum is the minimum
        {4.0f, 0.0f, 0.0f, 0.0f, 1.0f, 4.0f},   // 0 to the power 0 is 1
    };
    for (const Case& c : cases)
    {
        CZoneNode* pZone = AddPlainZone();
        SetFloat(pZone, Zone::kMaxDistance, c.fMax);
        SetFloat(pZone, Zone::kMinDistance, c.fMin);
        SetFloat(pZone, Zone::kDistance, c.fDistance);
        SetFloat(pZone, Zone::kExponent, c.fExponent);
        pZone->SetLocalSizeScalar(c.fSize);
        pZone->ComputeSkeleton();
        EXPECT_NEAR(c.fExpected, pZone->m_fDistance, 1e-5f) << c.fMax << " " << c.fMin;
        // Without a tilt the distance runs straight along the z of the parent's frame, here +Z, so
        // it adds directly to the start point.
        ExpectNear(m_pParent->m_vStart + ZelVector3(0.0f, 0.0f, c.fExpected), pZone->m_vecCenter);
    }
}

TEST_F(ZoneSkeleton, OrientationSteps)
{
    // The parent hands over a frame whose z lies along +X.
    m_pParent->m_frame = ZelMatrix3();
    // Each axis fills one row of three floats, at offsets 0, 3 and 6. With x on -Z and y on +Y, z
    // = x cross y is +X, which keeps the frame right-handed.
    ZelVector3(0.0f, 0.0f, -1.0f).Store(m_pParent->m_frame.m_af);
    ZelVector3(0.0f, 1.0f, 0.0f).Store(m_pParent->m_frame.m_af + 3);
    ZelVector3(1.0f, 0.0f, 0.0f).Store(m_pParent->m_frame.m_af + 6);

    CZoneNode* pHanging = AddPlainZone();
    SetFloat(pHanging, Zone::kHang, 1.0f);
    // Hang has already brought z upright, and the up rotation is expected to leave it there.
    SetFloat(pHanging, Zone::kUpRotation, -0.5f);
    pHanging->ComputeSkeleton();
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(pHanging->m_matFrame, 2));

    CZoneNode* pHalf = AddPlainZone();
    SetFloat(pHalf, Zone::kHang, 0.5f);
    pHalf->ComputeSkeleton();
    // Half a hang stops midway between +X and +Z. At unit length each component is the square root
    // of 0.5, about 0.707.
    const float fHalf = std::sqrt(0.5f);
    ExpectNear(ZelVector3(fHalf, 0.0f, fHalf), Row(pHalf->m_matFrame, 2));

    // Alignment turns the zone about its own z until y points up.
    CZoneNode* pAligned = AddPlainZone();
    SetFloat(pAligned, Zone::kAlignment, 1.0f);
    pAligned->ComputeSkeleton();
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(pAligned->m_matFrame, 1));
    ExpectNear(ZelVector3(1.0f, 0.0f, 0.0f), Row(pAligned->m_matFrame, 2));
    // Row 1 is compared below; this loop also covers the other two rows, where a NaN from
    // normalising a degenerate vector would otherwise go unnoticed.
    for (float f : pAligned->m_matFrameBeforeOrientation.m_af)
        EXPECT_FALSE(std::isnan(f));
    // The frame from before the orientation keeps the parent's y, so alignment shows up in
    // m_matFrame alone.
    ExpectNear(ZelVector3(0.0f, 1.0f, 0.0f), Row(pAligned->m_matFrameBeforeOrientation, 1));

    // The tilt turns about x before the distance is taken: angle 0.5 = 90
    // degrees puts the distance along -Y of the parent's frame.
    CZoneNode* pTilted = AddPlainZone();
    SetFloat(pTilted, Zone::kAngle, 0.5f);
    SetFloat(pTilted, Zone::kMaxDistance, 2.0f);
    // A distance value of 1 reaches the maximum: 1 x (2 - 0) + 0 = 2, the length expected along
    // -Y.
    SetFloat(pTilted, Zone::kDistance, 1.0f);
    pTilted->ComputeSkeleton();
    ExpectNear(m_pParent->m_vStart + ZelVector3(0.0f, -2.0f, 0.0f), pTilted->m_vecCenter);
}

TEST_F(ZoneSkeleton, PlaceAtOriginTakesTheOffsetEditsAndKeepsTheRadius)
{
    CZoneNode* pZone = AddPlainZone();
    SetBool(pZone, Zone::kPlaceAtOrigin, true);
    // A full hang would normally turn the frame. It is set to show that placing at the origin
    // ignores the orientation values.
    SetFloat(pZone, Zone::kHang, 1.0f);
    pZone->Edits().PrepareNodeEditing();
    pZone->Edits().GetNodeEdits()->m_pX->SetFloat(4.0f);
    pZone->Edits().GetNodeEdits()->m_pY->SetFloat(5.0f);
    pZone->Edits().GetNodeEdits()->m_pZ->SetFloat(6.0f);
    // Differs from the generator's radius of 1, so a recomputed radius would be noticed.
    pZone->m_fRadius = 7.0f;
    pZone->ComputeSkeleton();
    // The edits are the centre itself and are not added to the parent's start point.
    ExpectNear(ZelVector3(4.0f, 5.0f, 6.0f), pZone->m_vecCenter);
    for (int i = 0; i < 9; ++i)
    {
        // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix, so both frames must be exactly
        // the identity.
        EXPECT_EQ(i % 4 == 0 ? 1.0f : 0.0f, pZone->m_matFrame.m_af[i]) << i;
        EXPECT_EQ(i % 4 == 0 ? 1.0f : 0.0f, pZone->m_matFrameBeforeOrientation.m_af[i]) << i;
    }
    EXPECT_EQ(7.0f, pZone->m_fRadius);
}

TEST_F(ZoneSkeleton, TheOutlineIsACircleWithOneRadius)
{
    struct Case
    {
        float fRadius;
        float fSize;
        float fExpectedRadius;
        uint32_t uiSegments;
    };
    // The radius is raised to at least 0.0001 before the size is applied, which is why size 3
    // gives 0.0003. The segment count follows the scaled radius: radius 1 has 42 segments at size
    // 1 and 52 at size 2.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 42},
        {0.0f, 1.0f, 0.0001f, 32},
        {0.0f, 3.0f, 0.0003f, 32},
        {1.0f, 2.0f, 2.0f, 52},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fRadius);
        CZoneNode* pZone = AddPlainZone();
        SetFloat(pZone, Zone::kRadius, c.fRadius);
        pZone->SetLocalSizeScalar(c.fSize);
        pZone->ComputeSkeleton();
        EXPECT_FLOAT_EQ(c.fExpectedRadius, pZone->m_fRadius);
        const float r = c.fRadius > 0.0001f ? c.fRadius : 0.0001f;
        // The size enters the area once, not squared: radius 1 at size 2 gives 2 x 6.2831855,
        // about 12.57.
        EXPECT_FLOAT_EQ(r * r * 6.2831855f * c.fSize, pZone->m_fArea);
        const NodeSkin& outline = pZone->m_skinOutline;
        const uint32_t n = c.uiSegments;
        // There are n + 1 vertices around the circle, the last repeating the first, plus one for
        // the centre. The indices form line pairs, n for the circle and one for a spoke; 42
        // segments give 44 vertices and 86 indices.
        ASSERT_EQ(n + 2, outline.GetVertexCount());
        ASSERT_EQ(2 * n + 2, outline.GetIndexCount());
        for (uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(i, outline.GetIndex(2 * i));
            EXPECT_EQ(i + 1, outline.GetIndex(2 * i + 1));
        }
        // The final pair is the spoke, drawn from the centre at n + 1 to the circle's first
        // vertex.
        EXPECT_EQ(n + 1, outline.GetIndex(2 * n));
        EXPECT_EQ(0u, outline.GetIndex(2 * n + 1));

        const ZelVector3 vCentre = pZone->m_vecCenter;
        const NodeSkinVertex* pVertices = outline.GetVertices();
        ExpectNear(vCentre, ZelVector3::Load(pVertices[n + 1].m_afPosition));
        ExpectNear(vCentre + pZone->m_fRadius * Row(pZone->m_matFrame, 0), ZelVector3::Load(pVertices[0].m_afPosition));
        ExpectNear(ZelVector3::Load(pVertices[0].m_afPosition), ZelVector3::Load(pVertices[n].m_afPosition));
        // A point about a third of the way round has both a cosine and a sine part, so it checks
        // both frame axes. For 42 segments k is 14, which is 120 degrees.
        const uint32_t k = n / 3;
        const float t = static_cast<float>(k) / static_cast<float>(n) * 6.2831855f;
        ExpectNear(vCentre + pZone->m_fRadius * std::cos(t) * Row(pZone->m_matFrame, 0) +
                       pZone->m_fRadius * std::sin(t) * Row(pZone->m_matFrame, 1),
                   ZelVector3::Load(pVertices[k].m_afPosition));
        EXPECT_EQ(0.0f, pVertices[1].m_afNormal[2]) << "the other vertex fields are cleared";

        const ZelBox& box = pZone->GetBounds();
        // The bounds are a cube around the centre with the radius as half its edge, whatever way
        // the circle faces.
        ExpectNear(vCentre - ZelVector3(1.0f, 1.0f, 1.0f) * pZone->m_fRadius, box.m_vMin);
        ExpectNear(vCentre + ZelVector3(1.0f, 1.0f, 1.0f) * pZone->m_fRadius, box.m_vMax);
    }
}

TEST_F(ZoneSkeleton, AZoneWithoutSkinIsDrawnWhilePlacedAndShown)
{
    CZoneNode* pZone = AddPlainZone();
    pZone->ComputeSkeleton();
    pZone->ComputeGeometry();
    ASSERT_FALSE(pZone->Flags().HasSkin());
    EXPECT_TRUE(pZone->IsDrawable(false));
    m_pGenerator->SetHidden(true);
    EXPECT_FALSE(pZone->IsDrawable(false));
    // Shown again first, so that the next refusal can come only from the disabled state.
    m_pGenerator->SetHidden(false);
    pZone->SetDisabled(true);
    EXPECT_FALSE(pZone->IsDrawable(false));
}

TEST_F(ZoneSkeleton, NoOutlineForARadiusWithoutSize)
{
    // A negative size gives a negative radius, and NaN makes every ordered comparison false, so
    // each takes its own way through a range check. Neither may produce vertices or indices.
    for (float fSize : {-1.0f, std::nanf("")})
    {
        CZoneNode* pZone = AddPlainZone();
        pZone->SetLocalSizeScalar(fSize);
        pZone->ComputeSkeleton();
        EXPECT_EQ(0u, pZone->m_skinOutline.GetVertexCount()) << fSize;
        EXPECT_EQ(0u, pZone->m_skinOutline.GetIndexCount()) << fSize;
    }
}

TEST_F(ZoneSkeleton, AFailedPlacementLeavesNoPositionSkinsOrBounds)
{
    CZoneNode* pZone = AddPlainZone();
    // Gives the zone two skins in advance, so that finding none afterwards proves the failed
    // placement cleared them.
    pZone->m_vSkins.resize(2);
    m_pParent->m_fLength = 0.0f; // the parent places nothing
    pZone->ComputeSkeleton();
    EXPECT_FALSE(pZone->HasValidPosition());
    EXPECT_TRUE(pZone->m_vSkins.empty());
    EXPECT_FALSE(pZone->GetBounds().IsValid());
    EXPECT_FALSE(pZone->IsDrawable(false));
}

TEST_F(ZoneSkeleton, TheSubtreeLosesItsCulledState)
{
    CZoneNode* pZone = AddPlainZone();
    auto* pChild = new CullRecorder();
    auto* pGrandChild = new CullRecorder();
    pZone->AddChild(pChild, true);
    pChild->AddChild(pGrandChild, true);
    pZone->ComputeSkeleton();
    // One call with false is expected on each level, so the reset reaches the grandchild and
    // visits neither node twice.
    EXPECT_EQ(std::vector<bool>{false}, pChild->m_vCalls);
    EXPECT_EQ(std::vector<bool>{false}, pGrandChild->m_vCalls);
    // Each recorder is detached before it is deleted, so the tree keeps no pointer to a freed
    // node. The false leaves the deletion to the test.
    pChild->RemoveChild(pGrandChild, false);
    pZone->RemoveChild(pChild, false);
    delete pGrandChild;
    delete pChild;
}

TEST_F(ZoneSkeleton, ChildrenGetTheWindDataOfTheZonesAttachment)
{
    CZoneNode* pZone = AddPlainZone();
    pZone->SetAbsoluteStartPercent(0.3f);
    pZone->Edits().PrepareNodeEditing();
    pZone->Edits().GetNodeEdits()->m_pPosition->SetFloat(0.1f);
    m_pParent->m_bRecordWind = true;
    float afWind[4] = {};
    int nLevel = -1;
    pZone->GetWindDataAt(afWind, 0.9f, 5, nLevel);
    ASSERT_EQ(1u, m_pParent->m_vWindAskedAt.size());
    // The parent is asked at the zone's own attachment, 0.3 plus the position edit of 0.1, and not
    // at the 0.9 passed in by the caller.
    EXPECT_FLOAT_EQ(0.4f, m_pParent->m_vWindAskedAt[0]);
    EXPECT_EQ(0.5f, afWind[1]);
    // The level started at -1, so the 1 shows that the parent's answer was passed back through the
    // reference.
    EXPECT_EQ(1, nLevel);
}
} // namespace
