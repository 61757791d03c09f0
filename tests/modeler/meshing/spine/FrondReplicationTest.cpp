// The frond copies on a flat strip of three rows: each copy is the first
// frond turned about the spine by its share of the spacing, its lists follow
// its vertices, flips alternate, and copies the next level lacks fall onto
// the spine there.

#include "FrondStageFixture.h"
#include "meshing/spine/FrondIndices.h"
#include "meshing/spine/FrondNormals.h"
#include "meshing/spine/FrondReplication.h"

#include <gtest/gtest.h>

#include <cstdint>

// Builds a three-row frond of nine vertices, replicates it to three fronds and compares each copy
// with the first, vertex by vertex and index by index. The stages run in a fixed order on one
// shared skin: strip, normals, triangle lists, then replication, which copies what the earlier
// stages left there. Copy n therefore owns vertices 9n to 9n + 8 and indices 24n to 24n + 23.
TEST(FrondReplication, CopiesTurnAboutTheSpineWithTheirLists)
{
    struct Case
    {
        const char* pWhat;
        bool bFlipCopies;
        int32_t nNextLevelCount;
    };
    const Case cases[] = {
        {"plain", false, 3},
        {"flipped copies", true, 3},
        {"the next level keeps one copy", false, 1},
    };
    for (const Case& c : cases)
    {
        FrondStageFixture f;
        f.m_settings.m_fronds.m_fSpacing = 1.0f; // 180 degrees, 60 per copy
        f.m_settings.m_fronds.m_bFlipCopies = c.bFlipCopies;
        // The count has to be set before BuildStrip, because the strip stage makes the room in the
        // skin that replication later fills.
        f.m_layout.m_nFrondCount = 3;
        f.m_input.m_nFirstLevelCount = 3;
        f.m_input.m_nNextLevelCount = c.nNextLevelCount;
        ASSERT_TRUE(f.BuildStrip()) << c.pWhat;
        FrondNormals::Build(f.m_settings, f.m_input, f.m_spine, f.m_layout, f.m_skin);
        ASSERT_TRUE(FrondIndices::Build(f.m_settings, f.m_spine, f.m_layout, f.m_skin)) << c.pWhat;
        FrondReplication::Build(f.m_settings, f.m_input, f.m_spine, f.m_layout, f.m_skin, f.m_bounds);
        ASSERT_EQ(27u, f.m_skin.GetVertexCount()) << c.pWhat;
        ASSERT_EQ(72u, f.m_skin.GetIndexCount()) << c.pWhat;
        for (uint32_t n = 1; n < 3; ++n)
        {
            for (uint32_t i = 0; i < 9; ++i)
            {
                const uint32_t uiCopy = 9 * n + i;
                // Three vertices make a row and each row has its own spine point, so i / 3 finds
                // the point that the vertex turns about.
                const ZelVector3 vPoint = f.m_spine[i / 3].m_vPosition;
                const ZelVector3 vFrom = f.Position(i) - vPoint;
                const ZelVector3 vTo = f.Position(uiCopy) - vPoint;
                EXPECT_NEAR(Length(vFrom), Length(vTo), 1e-5f) << c.pWhat << ", vertex " << uiCopy;
                // A vertex lying on the spine point has no direction to measure an angle from; the
                // length check above still covers it.
                if (Length(vFrom) > 0.0f)
                {
                    EXPECT_NEAR(60.0f * static_cast<float>(n), AngleDegrees(vFrom, vTo), 0.05f)
                        << c.pWhat << ", vertex " << uiCopy;
                }
                // This holds for flipped copies too: a flip mirrors the texture coordinate but
                // leaves the normal at the copy's plain turn.
                EXPECT_NEAR(60.0f * static_cast<float>(n), AngleDegrees(f.Normal(i), f.Normal(uiCopy)), 0.05f)
                    << c.pWhat << ", vertex " << uiCopy;
                const float fU = f.m_skin.GetVertices()[i].m_afTexCoord[0];
                // Only odd copies are mirrored: copy 1 turns a u of 0.25 into 0.75, while copy 2
                // keeps 0.25.
                const bool bMirrored = c.bFlipCopies && n % 2 == 1;
                EXPECT_FLOAT_EQ(bMirrored ? 1.0f - fU : fU, f.m_skin.GetVertices()[uiCopy].m_afTexCoord[0])
                    << c.pWhat << ", vertex " << uiCopy;
                const ZelVector3 vLod = ZelVector3::Load(f.m_skin.GetVertices()[uiCopy].m_afLodPosition);
                // Copies are numbered from 0, so a next level with one frond keeps only the first,
                // and copies 1 and 2 shrink onto their spine points. A surviving copy has its own
                // position as its target.
                const bool bOnSpine = static_cast<int32_t>(n) >= c.nNextLevelCount;
                EXPECT_NEAR(0.0f, Distance(vLod, bOnSpine ? vPoint : f.Position(uiCopy)), 1e-6f)
                    << c.pWhat << ", vertex " << uiCopy;
            }
            // Copy 2, for example, has its list at 48-71, and each entry is the first frond's
            // index plus 18.
            for (uint32_t i = 0; i < 24; ++i)
                EXPECT_EQ(f.m_skin.GetIndex(i) + 9 * n, f.m_skin.GetIndex(24 * n + i)) << c.pWhat << ", index " << i;
        }
    }
}

// A skin without the copies' room (a strip built for one frond) is left as
// it is.
TEST(FrondReplication, ASkinWithoutRoomForTheCopiesIsLeftAlone)
{
    FrondStageFixture f;
    ASSERT_TRUE(f.BuildStrip());
    ASSERT_TRUE(FrondIndices::Build(f.m_settings, f.m_spine, f.m_layout, f.m_skin));
    // Raised only after the strip was built for one frond, so the layout now asks for 27 vertices
    // while the skin has 9.
    f.m_layout.m_nFrondCount = 3;
    f.m_input.m_nFirstLevelCount = 3;
    FrondReplication::Build(f.m_settings, f.m_input, f.m_spine, f.m_layout, f.m_skin, f.m_bounds);
    EXPECT_EQ(9u, f.m_skin.GetVertexCount());
    EXPECT_EQ(24u, f.m_skin.GetIndexCount());
}
