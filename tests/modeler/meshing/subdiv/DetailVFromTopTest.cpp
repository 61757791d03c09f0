// Detail V measured from a branch's tip down three rows of two patches; the
// left column's sides are 1 long, the right column's 2, and one cap patch
// follows the rows.

#include "meshing/subdiv/DetailVFromTop.h"

#include "ZelVector3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds six row patches and one cap patch, lets MeasureDetailVFromTop write their detail V, and
// compares each row corner with a V worked out from the side lengths. Rows are stored from the
// bottom up, two patches to a row, so the top row starts at patch 4 and measuring runs toward
// patch 0. In each row patch the side from corner 1 to 2 is one unit long and the side from 0 to 3
// is two, so V falls twice as fast along the latter. The cap patch holds 9 as a marker that must
// survive.
std::vector<SkinPatch> MakeRows()
{
    std::vector<SkinPatch> patches(7);
    for (size_t r = 0; r < 3; ++r)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            SkinPatchCorner* aCorners = patches[2 * r + c].m_aCorners;
            const float x = static_cast<float>(c);
            const float z = static_cast<float>(r);
            // Corner 1 above corner 2 (1 apart), corner 0 above corner 3 (2 apart).
            ZelVector3(x, 0.0f, z + 1.0f).Store(aCorners[1].m_afPosition);
            ZelVector3(x, 0.0f, z).Store(aCorners[2].m_afPosition);
            ZelVector3(x + 1.0f, 0.0f, 2.0f * z + 2.0f).Store(aCorners[0].m_afPosition);
            ZelVector3(x + 1.0f, 0.0f, 2.0f * z).Store(aCorners[3].m_afPosition);
        }
    }
    for (SkinPatchCorner& corner : patches[6].m_aCorners)
        corner.m_afDetailTexCoord[1] = 9.0f;
    return patches;
}
} // namespace

TEST(DetailVFromTop, VFallsFromTheTopAlongEveryColumnsPath)
{
    TexCoordSettings relative;
    relative.vTile = 2.0f;
    relative.vOffset = 0.5f;
    TexCoordSettings absolute = relative;
    absolute.vAbsolute = true;
    absolute.vTile = 3.0f;
    TexCoordSettings clamped = relative;
    clamped.vClamp = true;
    clamped.clampBottom = 0.2f;
    clamped.clampTop = 0.4f;
    struct Case
    {
        const char* pName;
        const TexCoordSettings& layer;
        float fSpineLength;
        int32_t nTopRowPatch;
        float fScale;
    };
    // The scale is the V lost per unit of length. Relative gives 0.075 x 2 = 0.15, absolute gives
    // 3 / 6 = 0.5, and a zero length gives 0, which leaves V at 1.5 everywhere.
    const Case cases[] = {
        {"relative: 0.075 per unit", relative, 6.0f, 4, 0.15f},
        {"absolute: over the spine's length", absolute, 6.0f, 4, 0.5f},
        {"absolute without length", absolute, 0.0f, 4, 0.0f},
        {"clamped", clamped, 6.0f, 4, 0.15f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        std::vector<SkinPatch> patches = MakeRows();
        MeasureDetailVFromTop(c.layer, c.fSpineLength, 2, c.nTopRowPatch, patches);
        const float fTop = 1.5f;
        for (size_t q = 0; q < 3; ++q) // rows from the top
        {
            for (size_t col = 0; col < 2; ++col)
            {
                SCOPED_TRACE("row " + std::to_string(q) + " column " + std::to_string(col));
                // Here q counts down from the top while storage counts up, so q = 0 reads patches
                // 4 and 5.
                const SkinPatchCorner* aCorners = patches[2 * (2 - q) + col].m_aCorners;
                const float fq = static_cast<float>(q);
                EXPECT_FLOAT_EQ(c.layer.ClampedV(fTop - c.fScale * fq), aCorners[1].m_afDetailTexCoord[1]);
                EXPECT_FLOAT_EQ(c.layer.ClampedV(fTop - c.fScale * (fq + 1.0f)), aCorners[2].m_afDetailTexCoord[1]);
                // In the relative case at q = 1, corner 0 has 1.5 - 0.15 x 2 = 1.2, while corner 1
                // has 1.35.
                EXPECT_FLOAT_EQ(c.layer.ClampedV(fTop - c.fScale * 2.0f * fq), aCorners[0].m_afDetailTexCoord[1]);
                EXPECT_FLOAT_EQ(c.layer.ClampedV(fTop - c.fScale * 2.0f * (fq + 1.0f)),
                                aCorners[3].m_afDetailTexCoord[1]);
            }
        }
        EXPECT_EQ(9.0f, patches[6].m_aCorners[0].m_afDetailTexCoord[1]) << "the cap keeps its V";
    }

    // Without a ring size there are no columns.
    std::vector<SkinPatch> patches = MakeRows();
    MeasureDetailVFromTop(relative, 6.0f, 0, 4, patches);
    // V is still the 0 that MakeRows left, so nothing was written.
    EXPECT_EQ(0.0f, patches[0].m_aCorners[1].m_afDetailTexCoord[1]);
}
