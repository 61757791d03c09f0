// Facing leaf cards turned on the CPU: a real card (pivot, jitter) faced
// from several cameras lies across the view at its anchor, front side to the
// viewer, at its full size; the levels blend as the programs blend them; the
// shadow pass's light frame is an orthonormal frame looking back along the
// light, also for a light straight down.

#include "../../VectorExpectations.h"

#include "meshing/leaf/FacingCardFrame.h"
#include "meshing/leaf/LeafCard.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A 2 x 4 card with its pivot off-centre and a jitter that lifts corners off
// the card, anchored at (3, -2, 5) as the render batch records it.
const ZelVector3 kAnchor(3.0f, -2.0f, 5.0f);

std::vector<NodeSkinVertex> MakeCard(float fJitter)
{
    LeafMeshSettings settings;
    settings.m_fCardJitter = fJitter;
    for (int k = 0; k < 4; ++k)
        settings.m_afCornerOffsets[k] = k % 2 == 0 ? 1.0f : -1.0f;
    LeafCard::Input input;
    input.m_fWidth = 2.0f;
    input.m_fHeight = 4.0f;
    input.m_fPivotX = 0.25f;
    input.m_fPivotY = -0.5f;
    input.m_vNormal = ZelVector3(0.0f, 0.0f, 1.0f);
    input.m_vTangent = ZelVector3(1.0f, 0.0f, 0.0f);
    input.m_vBinormal = ZelVector3(0.0f, 1.0f, 0.0f);
    input.m_vOut = ZelVector3(0.0f, 0.0f, 1.0f);
    NodeSkin skin;
    EXPECT_TRUE(LeafCard::Build(settings, input, skin));
    std::vector<NodeSkinVertex> vertices(skin.GetVertices(), skin.GetVertices() + skin.GetVertexCount());
    for (NodeSkinVertex& v : vertices)
        kAnchor.Store(v.m_afAnchor);
    return vertices;
}

std::vector<NodeSkinVertex> Faced(const FacingCardFrame& frame, const std::vector<NodeSkinVertex>& in, float fLod)
{
    std::vector<NodeSkinVertex> out(in.size());
    frame.Face(in.data(), in.size(), fLod, out.data());
    return out;
}

ZelVector3 Position(const NodeSkinVertex& v)
{
    return ZelVector3::Load(v.m_afPosition);
}
} // namespace

TEST(FacingCardFrame, ACardFacesEveryCameraAtItsAnchorWithItsFrontAndFullSize)
{
    struct Case
    {
        const char* pWhat;
        ZelVector3 vRight;
        ZelVector3 vUp;
        ZelVector3 vToward;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"looking down -Z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"looking along +Y, Z up", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"looking along -X, Z up", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"from above at 45 degrees", {1, 0, 0}, {0, s, s}, {0, -s, s}},
        // The camera matrix may carry a scale: only the directions count.
        {"scaled axes", {0, 3, 0}, {0, 0, 2}, {0.5f, 0, 0}},
    };
    const std::vector<NodeSkinVertex> card = MakeCard(0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        const FacingCardFrame frame = FacingCardFrame::FromCameraAxes(c.vRight, c.vUp, c.vToward);
        const ZelVector3 vRight = Normalised(c.vRight);
        const ZelVector3 vUp = Normalised(c.vUp);
        const ZelVector3 vToward = Normalised(c.vToward);
        const std::vector<NodeSkinVertex> faced = Faced(frame, card, 0.0f);
        for (size_t k = 0; k < card.size(); ++k)
        {
            const ZelVector3 vFromAnchor = Position(faced[k]) - kAnchor;
            // In the plane across the view, at the offset's place in it.
            EXPECT_NEAR(Dot(vFromAnchor, vToward), 0.0f, 1e-5f) << k;
            EXPECT_NEAR(Dot(vFromAnchor, vRight), card[k].m_afPosition[0], 1e-5f) << k;
            EXPECT_NEAR(Dot(vFromAnchor, vUp), card[k].m_afPosition[1], 1e-5f) << k;
            ExpectNear(vToward, At(faced[k].m_afNormal), "normal");
            EXPECT_EQ(faced[k].m_afTexCoord[0], card[k].m_afTexCoord[0]);
            EXPECT_EQ(faced[k].m_afTexCoord[1], card[k].m_afTexCoord[1]);
        }
        // The first triangle winds counter-clockwise as the viewer sees it.
        const ZelVector3 vFace = Cross(Position(faced[1]) - Position(faced[0]), Position(faced[2]) - Position(faced[0]));
        EXPECT_GT(Dot(vFace, vToward), 0.0f);
        EXPECT_NEAR(Length(Position(faced[0]) - Position(faced[1])), 2.0f, 1e-5f) << "width";
        EXPECT_NEAR(Length(Position(faced[1]) - Position(faced[2])), 4.0f, 1e-5f) << "height";
    }
    // The stored card keeps its offsets.
    EXPECT_EQ(card[0].m_afPosition[0], MakeCard(0.0f)[0].m_afPosition[0]);
}

TEST(FacingCardFrame, TheCameraMatrixColumnsJitterAndLevelBlendReachTheCorners)
{
    // Camera to world, column-major: right +Y, up +Z, toward +X.
    const double adCamera[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 7, 8, 9, 1};
    const FacingCardFrame frame = FacingCardFrame::FromCameraToWorld(adCamera);
    ExpectNear(ZelVector3(0, 1, 0), frame.GetRight(), "right");
    ExpectNear(ZelVector3(0, 0, 1), frame.GetUp(), "up");
    ExpectNear(ZelVector3(1, 0, 0), frame.GetToward(), "toward");

    // The jitter lifts corners towards the viewer by their z offset.
    const std::vector<NodeSkinVertex> jittered = MakeCard(0.5f);
    ASSERT_NE(jittered[0].m_afPosition[2], 0.0f);
    const std::vector<NodeSkinVertex> lifted = Faced(frame, jittered, 0.0f);
    for (size_t k = 0; k < jittered.size(); ++k)
        EXPECT_NEAR(lifted[k].m_afPosition[0] - kAnchor.x, jittered[k].m_afPosition[2], 1e-5f) << k;

    // The next lower level's corner: half-way at 0.5, there at 1 and past.
    std::vector<NodeSkinVertex> card = MakeCard(0.0f);
    for (NodeSkinVertex& v : card)
        for (int i = 0; i < 3; ++i)
            v.m_afLodPosition[i] = 0.0f;
    struct Case
    {
        float fFraction;
        float fScale; // of the corner offset
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f}, Case{1.0f, 0.0f}, Case{3.0f, 0.0f}, Case{-1.0f, 1.0f}})
    {
        SCOPED_TRACE(c.fFraction);
        const std::vector<NodeSkinVertex> faced = Faced(frame, card, c.fFraction);
        for (size_t k = 0; k < card.size(); ++k)
        {
            const ZelVector3 vExpected = frame.Place(kAnchor, ZelVector3::Load(card[k].m_afPosition) * c.fScale);
            ExpectNear(vExpected, Position(faced[k]), "corner");
            ExpectNear(kAnchor, At(faced[k].m_afLodPosition), "lower level's corner");
        }
    }
}

TEST(FacingCardFrame, TheLightsFrameLooksBackAlongTheLight)
{
    for (const ZelVector3& vTravel :
         {ZelVector3(1, 2, -3), ZelVector3(0, 0, -1), ZelVector3(0, 0, 2), ZelVector3(-4, 0, 0)})
    {
        SCOPED_TRACE(testing::Message() << vTravel.x << ' ' << vTravel.y << ' ' << vTravel.z);
        const FacingCardFrame frame = FacingCardFrame::FromLight(vTravel);
        ExpectNear(-Normalised(vTravel), frame.GetToward(), "toward");
        EXPECT_NEAR(Length(frame.GetRight()), 1.0f, 1e-5f);
        EXPECT_NEAR(Length(frame.GetUp()), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(frame.GetRight(), frame.GetUp()), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(frame.GetRight(), frame.GetToward()), 0.0f, 1e-5f);
        EXPECT_NEAR(Dot(frame.GetUp(), frame.GetToward()), 0.0f, 1e-5f);
        // A right-handed frame, as the camera's.
        ExpectNear(frame.GetToward(), Cross(frame.GetRight(), frame.GetUp()), "right x up");
    }
}
