// The leaf's part of the ambient-occlusion bake: seven samples around a
// camera-facing leaf, one per vertex of another leaf, the results taken back
// under the dimming floor, and the carry-over to the other levels.

#include "LeafDrawnFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One gathering's output as flat lists: three floats per sample in positions and normals, but a
// single byte in twoSided. That is why the samples are counted by the last list.
struct Gathered
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint8_t> twoSided;
    size_t Count() const { return twoSided.size(); }
};

// Starts from empty lists on each call, so a count is what this one gathering added.
Gathered Gather(CNode& node, int nMask, int nRow = 0)
{
    Gathered out;
    node.GetOcclusionPass().GatherOcclusionGeometry(nRow, nMask, out.positions, out.normals, out.twoSided);
    return out;
}

// Samples (x, y, z, w) for s = 0 .. n - 1: (s, 2s, 3s, w).
std::vector<float> Samples(size_t n, float fW)
{
    std::vector<float> samples;
    samples.reserve(n * 4);
    for (size_t s = 0; s < n; ++s)
        samples.insert(samples.end(), {float(s), 2.0f * float(s), 3.0f * float(s), fW});
    return samples;
}

// Points at four floats inside the skin: a vector in the first three and w in the last. Before a
// result is applied, w holds the dimming floor that caps it; afterwards it holds the capped value.
// The pointer stays good while the extras are not resized.
const float* Occlusion(NodeSkin& skin, uint32_t k)
{
    return skin.GetExtras()[k].m_afAmbientOcclusion;
}

using LeafOcclusion = LeafDrawnTest;

TEST_F(LeafOcclusion, AFacingLeafGathersSevenSamplesAndAnotherLeafOnePerVertex)
{
    struct Case
    {
        bool bFacing;
        int nMask;
        size_t nSamples;
    };
    // Bit 4 admits facing leaves and bit 8 the others. A mask with both, such as 12, still gathers
    // a leaf once and not twice, and 47 contains both bits.
    const Case cases[] = {{true, 4, 7},  {true, 8, 0},  {true, 12, 7}, {true, 0, 0},
                          {false, 8, 3}, {false, 4, 0}, {false, 47, 3}};
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(c.bFacing, 1);
        // The pointer difference gives the index of the failing case.
        EXPECT_EQ(c.nSamples, Gather(*pLeaf, c.nMask).Count()) << &c - cases;
        EXPECT_EQ(0u, Gather(*pLeaf, c.nMask, 1).Count()) << "row 0 only";
        // Comes last because the leaf stays disabled; the next case adds a fresh one.
        pLeaf->SetDisabled(true);
        EXPECT_EQ(0u, Gather(*pLeaf, c.nMask).Count()) << "an inactive leaf";
    }
}

TEST_F(LeafOcclusion, TheSevenSamplesSurroundTheLeafAtItsLargerSideWithTheMeanNormal)
{
    CLeafNode* pLeaf = AddDrawnLeaf(true, 1);
    // Mean of the normals (0, 0, 1), (0, 1, 0), (0, 0, 1), normalised.
    SkinOf(pLeaf, 0).GetVertices()[1].m_afNormal[1] = 1.0f;
    SkinOf(pLeaf, 0).GetVertices()[1].m_afNormal[2] = 0.0f;
    const Gathered out = Gather(*pLeaf, 4);
    ASSERT_EQ(7u, out.Count());
    const float d = 2.0f; // max(width 2, height 1)
    const ZelVector3 c(10.0f, 20.0f, 30.0f);
    const ZelVector3 expected[7] = {c,
                                    c + ZelVector3(d, 0, 0), c - ZelVector3(d, 0, 0),
                                    c + ZelVector3(0, d, 0), c - ZelVector3(0, d, 0),
                                    c + ZelVector3(0, 0, d), c - ZelVector3(0, 0, d)};
    // The three normals add up to (0, 1, 2). Dividing by three would change the length alone, so
    // the normalised sum is the same as the normalised mean.
    const ZelVector3 vNormal = Normalised(ZelVector3(0.0f, 1.0f, 2.0f));
    for (size_t s = 0; s < 7; ++s)
    {
        // Positions are compared exactly because sums of small whole numbers carry no rounding in
        // float; the normal has gone through a square root and needs a tolerance.
        EXPECT_EQ(expected[s], ZelVector3::Load(&out.positions[3 * s])) << s;
        EXPECT_NEAR(0.0f, Length(vNormal - ZelVector3::Load(&out.normals[3 * s])), 1e-6f) << s;
        EXPECT_EQ(1u, out.twoSided[s]) << "a missing material shows back faces";
    }
}

TEST_F(LeafOcclusion, AnotherLeafSamplesEachVertexAtTheLeafPosition)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    const Gathered out = Gather(*pLeaf, 8);
    ASSERT_EQ(3u, out.Count());
    // Float 3 is where vertex 1 begins. Its own position (1, 0, 0) is moved by the leaf position
    // (10, 20, 30); vertex 2 at float 6 is (0, 1, 0) moved likewise.
    EXPECT_EQ(ZelVector3(11.0f, 20.0f, 30.0f), ZelVector3::Load(&out.positions[3]));
    EXPECT_EQ(ZelVector3(10.0f, 21.0f, 30.0f), ZelVector3::Load(&out.positions[6]));
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 1.0f), ZelVector3::Load(&out.normals[3]));
}

TEST_F(LeafOcclusion, AFacingLeafTakesTheMeanOfSevenSamplesUnderItsDimmingFloor)
{
    CLeafNode* pLeaf = AddDrawnLeaf(true, 1);
    const float afFloor[3] = {0.8f, 1.0f, 0.3f};
    // The floors are written into w beforehand, as that is where ApplyOcclusion finds the limit
    // for each vertex. With the mean w capped at 0.8, the three vertices end at 0.8, 0.8 and 0.3.
    for (uint32_t k = 0; k < 3; ++k)
        SkinOf(pLeaf, 0).GetExtras()[k].m_afAmbientOcclusion[3] = afFloor[k];
    std::vector<float> samples = Samples(7, 0.9f);
    // Values of 7 would distort the means at once if the leaf read beyond its own 28 floats.
    samples.insert(samples.end(), 4, 7.0f); // the next node's
    size_t nIndex = 0;
    pLeaf->GetOcclusionPass().ApplyOcclusion(0, 47, samples, nIndex);
    EXPECT_EQ(28u, nIndex) << "seven samples consumed";
    // Mean of s = 0..6 is 3; the mean w 0.9 is capped by the first vertex's 0.8.
    for (uint32_t k = 0; k < 3; ++k)
    {
        const float* pAo = Occlusion(SkinOf(pLeaf, 0), k);
        EXPECT_FLOAT_EQ(3.0f, pAo[0]);
        EXPECT_FLOAT_EQ(6.0f, pAo[1]);
        EXPECT_FLOAT_EQ(9.0f, pAo[2]);
        EXPECT_FLOAT_EQ(std::min(afFloor[k], 0.8f), pAo[3]) << k;
    }
}

TEST_F(LeafOcclusion, AnotherLeafTakesOneSamplePerVertexAndNeverRisesAboveItsFloor)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    // The other two vertices keep their starting floor of 1, so the sampled 0.5 reaches them
    // unchanged while this one stays at 0.2.
    SkinOf(pLeaf, 0).GetExtras()[2].m_afAmbientOcclusion[3] = 0.2f;
    const std::vector<float> samples = Samples(3, 0.5f);
    size_t nIndex = 0;
    pLeaf->GetOcclusionPass().ApplyOcclusion(0, 8, samples, nIndex);
    // Three vertices take four floats each.
    EXPECT_EQ(12u, nIndex);
    for (uint32_t k = 0; k < 3; ++k)
    {
        const float* pAo = Occlusion(SkinOf(pLeaf, 0), k);
        EXPECT_EQ(ZelVector3(float(k), 2.0f * k, 3.0f * k), ZelVector3::Load(pAo));
        EXPECT_FLOAT_EQ(k == 2 ? 0.2f : 0.5f, pAo[3]);
    }
    // Flags 4 alone leave it alone and consume nothing.
    nIndex = 0;
    pLeaf->GetOcclusionPass().ApplyOcclusion(0, 4, samples, nIndex);
    EXPECT_EQ(0u, nIndex);
}

TEST_F(LeafOcclusion, ASampleListTooShortIsNeverReadPastItsEnd)
{
    CLeafNode* pLeaf = AddDrawnLeaf(true, 1);
    // Six samples are 24 floats where a facing leaf needs 28. The leaf must reject the list as a
    // whole: the index stays, the occlusion values stay, and an error goes to the console.
    const std::vector<float> samples = Samples(6, 0.1f);
    size_t nIndex = 0;
    pLeaf->GetOcclusionPass().ApplyOcclusion(0, 47, samples, nIndex);
    EXPECT_EQ(0u, nIndex) << "nothing consumed";
    EXPECT_EQ(1.0f, Occlusion(SkinOf(pLeaf, 0), 0)[3]) << "values kept";
    EXPECT_NE(std::string::npos, m_app.ConsoleText().find("<error>"));
}

// The sample list carries no mark of which node a sample belongs to; the running index alone ties
// them together. Both walks over the tree must therefore visit the same leaves in the same order
// with the same counts.
TEST_F(LeafOcclusion, GatheringAndApplyingAgreeOverATree)
{
    AddDrawnLeaf(true, 1);
    AddDrawnLeaf(false, 1);
    // A disabled leaf must be passed over by both walks. If just one of them counted it, the
    // leaves after it would read shifted samples.
    AddDrawnLeaf(false, 1)->SetDisabled(true);
    AddDrawnLeaf(true, 1);
    const Gathered out = Gather(m_parent, 47);
    EXPECT_EQ(7u + 3u + 7u, out.Count());
    const std::vector<float> samples = Samples(out.Count(), 0.5f);
    size_t nIndex = 0;
    m_parent.GetOcclusionPass().ApplyOcclusion(0, 47, samples, nIndex);
    // 17 samples make 68 floats, and the index has to arrive exactly at the end.
    EXPECT_EQ(samples.size(), nIndex);
}

TEST_F(LeafOcclusion, CardLevelsCopyTheFirstLevelAndAbsentLevelsKeepTheirs)
{
    // Three levels, with the mask 4, which is bit 2, marking level 2 as absent.
    CLeafNode* pLeaf = AddDrawnLeaf(true, 3, 4u);
    size_t nIndex = 0;
    pLeaf->GetOcclusionPass().ApplyOcclusion(0, 47, Samples(7, 0.25f), nIndex);
    for (uint32_t k = 0; k < 3; ++k)
    {
        // Level 1 received no samples of its own, so equality with level 0 shows that the values
        // were copied over.
        EXPECT_EQ(ZelVector3::Load(Occlusion(SkinOf(pLeaf, 0), k)), ZelVector3::Load(Occlusion(SkinOf(pLeaf, 1), k)));
        EXPECT_FLOAT_EQ(0.25f, Occlusion(SkinOf(pLeaf, 1), k)[3]);
        EXPECT_FLOAT_EQ(1.0f, Occlusion(SkinOf(pLeaf, 2), k)[3]) << "absent at level 2";
    }
}

TEST_F(LeafOcclusion, MeshLevelsOfOtherGeometryBlendTheFirstLevelByDistance)
{
    struct Case
    {
        int nMesh;
        bool bBlended;
    };
    // Mesh 101's levels differ in vertex count; mesh 103 has one level.
    const Case cases[] = {{kMesh, true}, {kMeshFinestOnly, false}};
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(false, 2);
        // The drawn geometry is the same in both cases. Only the mesh id changes, and the levels
        // of the mesh it names decide between blending and copying.
        pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(c.nMesh));
        // Level 1's vertex 0 sits on level 0's vertex 1, its others far off.
        NodeSkin& second = SkinOf(pLeaf, 1);
        second.GetVertices()[0].m_afPosition[0] = 1.0f;
        second.GetVertices()[1].m_afPosition[0] = 50.0f;
        // One line of four for each vertex of level 0: (0, 0, 2) with 0.9, (0, 3, 0) with 0.4 and
        // (1, 1, 0) with 0.7. A blend governed by vertex 1 must therefore come out as (0, 1, 0)
        // with 0.4.
        std::vector<float> samples = {0.0f, 0.0f, 2.0f, 0.9f, 0.0f, 3.0f, 0.0f, 0.4f, 1.0f, 1.0f, 0.0f, 0.7f};
        size_t nIndex = 0;
        pLeaf->GetOcclusionPass().ApplyOcclusion(0, 8, samples, nIndex);
        const float* pAo = Occlusion(second, 0);
        if (c.bBlended)
        {
            // Weight 10^8 for the vertex on top dominates; the direction is
            // normalised, w divided by the weights.
            EXPECT_NEAR(0.4f, pAo[3], 1e-4f);
            EXPECT_NEAR(1.0f, pAo[1], 1e-4f);
            EXPECT_NEAR(1.0f, Length(ZelVector3::Load(pAo)), 1e-5f);
        }
        else
        {
            // A copied vector keeps its length of 2, whereas a blended one is normalised; that
            // tells the two paths apart.
            EXPECT_EQ(ZelVector3(0.0f, 0.0f, 2.0f), ZelVector3::Load(pAo)) << "copied from vertex 0";
            EXPECT_FLOAT_EQ(0.9f, pAo[3]);
        }
        pLeaf->SetDisabled(true);
    }
}
} // namespace
