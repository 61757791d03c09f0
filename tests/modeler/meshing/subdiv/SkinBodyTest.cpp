// The body patches of a subdivision branch's control skin over three rings
// of three vertices along z, and the root wind a cage hands its skins.

#include "meshing/subdiv/SkinBody.h"

#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Supplies three rings of three vertices, with one seam vertex per ring, and checks the patches
// and faces that BuildSkinBody makes of them. Reset fills the spine, vertices and seams with
// values that tell rings and columns apart, and Build passes them on together with the patch and
// face lists kept in the fixture. Since those lists survive from one case to the next, a build
// must replace what an earlier one left. The refusal cases call Reset first because they shorten
// the inputs. The last test stands apart and checks RootWindOf alone.
class SkinBodyTest : public ::testing::Test
{
protected:
    SkinBodyTest() { Reset(); }

    void Reset()
    {
        m_spine.assign(3, SpineVertex());
        m_vertices.assign(9, SubDivPoint());
        m_seams.assign(3, SubDivPoint());
        for (size_t j = 0; j < 3; ++j)
        {
            SpineVertex& point = m_spine[j];
            point.m_nFirstRingVertex = static_cast<int32_t>(3 * j);
            point.m_nRingVertexCount = 3;
            // Ring 0 stores 1000.5 and -2000.25, and its corners are later expected to hold the
            // pair 1 and -2: the thousands are kept and the fractions dropped.
            point.m_afWind[0] = 1000.0f * static_cast<float>(j + 1) + 0.5f;
            point.m_afWind[2] = -2000.0f * static_cast<float>(j + 1) - 0.25f;
            for (size_t i = 0; i < 3; ++i)
            {
                SubDivPoint& vertex = m_vertices[3 * j + i];
                vertex.InitDefault();
                ZelVector3(static_cast<float>(i), 0.0f, static_cast<float>(j))
                    .Store(vertex.m_afValues + SubDivPoint::kPosition);
                vertex.m_afValues[SubDivPoint::kBaseTexCoord] = static_cast<float>(i);
                vertex.m_afValues[SubDivPoint::kDetailTexCoord] = 2.0f * static_cast<float>(i);
                vertex.m_afValues[SubDivPoint::kRelaxWeight] = 0.5f;
            }
            m_seams[j].InitDefault();
            // The seam stands where vertex 0 does but continues U to 3, where vertex 0 has 0.
            // Without it the closing column would run from 2 back to 0.
            m_seams[j].m_afValues[SubDivPoint::kBaseTexCoord] = 3.0f;
            m_seams[j].m_afValues[SubDivPoint::kDetailTexCoord] = 6.0f;
        }
    }

    bool Build(size_t nBaseRing, SkinBody& body)
    {
        return BuildSkinBody({m_spine, m_vertices, m_seams, nBaseRing}, m_patches, m_faces, body);
    }

    std::vector<SpineVertex> m_spine;
    std::vector<SubDivPoint> m_vertices;
    std::vector<SubDivPoint> m_seams;
    std::vector<SkinPatch> m_patches;
    std::vector<SubDivFace> m_faces;
};
} // namespace

TEST_F(SkinBodyTest, RowsOfQuadsJoinEachRingToTheNextBehindTheJunctionSlots)
{
    struct Case
    {
        const char* pName;
        size_t nBaseRing;
        size_t J;
    };
    // Slots are reserved only when the base ring has as many vertices as the branch's rings. Sizes
    // 0 and 4 do not match 3 and give none.
    const Case cases[] = {{"no base ring", 0, 0}, {"a base ring of the ring size", 3, 3}, {"another size", 4, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SkinBody body;
        ASSERT_TRUE(Build(c.nBaseRing, body));
        EXPECT_EQ(c.J, body.nJunctionSlots);
        // Three rings make two rows of three quads, so 6 patches follow the junction slots.
        ASSERT_EQ(c.J + 6, m_patches.size());
        ASSERT_EQ(m_patches.size(), m_faces.size());
        // The second row is the last and starts three patches after the slots.
        EXPECT_EQ(static_cast<int32_t>(c.J + 3), body.nLastRowPatch);
        for (size_t p = 0; p < c.J; ++p)
            EXPECT_EQ(0, m_patches[p].m_bActive) << "junction slot " << p << " left for the junction";

        for (size_t r = 0; r < 2; ++r)
        {
            for (size_t col = 0; col < 3; ++col)
            {
                SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(col));
                const size_t p = c.J + 3 * r + col;
                const SkinPatch& patch = m_patches[p];
                EXPECT_EQ(1, patch.m_bBody);
                EXPECT_EQ(1, patch.m_bActive);
                EXPECT_EQ(0, patch.m_iSurface);
                const size_t next = (col + 1) % 3;
                // Corners 0 and 1 lie on the upper ring, 2 and 3 on the lower. For r = 1 and col =
                // 2, next is 0 and the vertices are 6, 8, 5, 3.
                const size_t aVertices[4] = {3 * (r + 1) + next, 3 * (r + 1) + col, 3 * r + col, 3 * r + next};
                for (int k = 0; k < 4; ++k)
                {
                    const SkinPatchCorner& corner = patch.m_aCorners[k];
                    const float* v = m_vertices[aVertices[k]].m_afValues;
                    EXPECT_EQ(static_cast<int32_t>(aVertices[k]), m_faces[p].m_anVertices[k]);
                    EXPECT_EQ(ZelVector3::Load(v + SubDivPoint::kPosition), CornerPosition(corner));
                    EXPECT_EQ(0.5f, corner.m_fRelaxWeight);
                    EXPECT_EQ(1.0f, corner.m_fBlendWeight);
                    // The closing column ends at the seam's U.
                    const bool bSeam = next == 0 && (k == 0 || k == 3);
                    EXPECT_EQ(bSeam ? 3.0f : v[SubDivPoint::kBaseTexCoord], corner.m_afBaseTexCoord[0]) << k;
                    EXPECT_EQ(bSeam ? 6.0f : v[SubDivPoint::kDetailTexCoord], corner.m_afDetailTexCoord[0]) << k;
                    // Upper corners take the upper ring's wind pair.
                    const float fRing = static_cast<float>(k < 2 ? r + 2 : r + 1);
                    EXPECT_EQ(fRing, corner.m_afWindPair[0]) << k;
                    EXPECT_EQ(-2.0f * fRing, corner.m_afWindPair[1]) << k;
                }
            }
        }
    }
}

TEST_F(SkinBodyTest, ASkinWithoutRingsToJoinIsRefusedUntouched)
{
    struct Case
    {
        const char* pName;
        size_t nRings;
        int32_t nRingSize;
        size_t nVertices;
        size_t nSeams;
    };
    // Three rings of three need 9 vertices and one seam vertex per ring, so 8 vertices or 2 seams
    // fall one short.
    const Case cases[] = {
        {"one ring", 1, 3, 9, 3},
        {"rings without vertices", 3, 0, 9, 3},
        {"a control vertex short", 3, 3, 8, 3},
        {"a seam vertex short", 3, 3, 9, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Reset();
        m_spine.resize(c.nRings);
        // Changes the first ring only; the others keep their count of 3.
        m_spine[0].m_nRingVertexCount = c.nRingSize;
        m_vertices.resize(c.nVertices);
        m_seams.resize(c.nSeams);
        // Two patches and one face match no valid build, so a list that was cleared or resized
        // before the refusal would show.
        m_patches.assign(2, SkinPatch());
        m_patches[1].m_bBody = 1;
        m_faces.assign(1, SubDivFace());
        SkinBody body;
        body.nLastRowPatch = 42;
        EXPECT_FALSE(Build(0, body));
        EXPECT_EQ(2u, m_patches.size());
        EXPECT_EQ(1, m_patches[1].m_bBody);
        EXPECT_EQ(1u, m_faces.size());
        EXPECT_EQ(42, body.nLastRowPatch);
    }
}

// The integer part is cut toward zero and the sign stays: -2500.75 becomes -0.75, not 0.25. The
// second and fourth values pass through, even where they have an integer part, as -1 and 2 do.
TEST(SkinRootWind, TheFirstAndThirdValuesLoseTheirIntegerParts)
{
    struct Case
    {
        float afWind[4];
        float afRoot[4];
    };
    const Case cases[] = {
        {{1234.5f, 0.25f, -2500.75f, 0.5f}, {0.5f, 0.25f, -0.75f, 0.5f}},
        {{3000.0f, -1.0f, 0.125f, 2.0f}, {0.0f, -1.0f, 0.125f, 2.0f}},
    };
    for (const Case& c : cases)
    {
        // No expected value is 9, so an entry that was not written would fail the comparison.
        float afRoot[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        RootWindOf(c.afWind, afRoot);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c.afRoot[k], afRoot[k]) << k;
    }
}
