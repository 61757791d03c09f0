// The frond's normals on a flat strip: the geometric normal faces off the
// frond's plane, the alignment tilts every vertex alike and the spread fans
// the row's two sides apart.

#include "FrondStageFixture.h"
#include "meshing/spine/FrondNormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

TEST(FrondNormals, AlignmentTiltsAndSpreadFansTheFlatNormal)
{
    // The flat frond: normals face straight off the strip's plane.
    FrondStageFixture flat;
    ASSERT_TRUE(flat.BuildStrip());
    FrondNormals::Build(flat.m_settings, flat.m_input, flat.m_spine, flat.m_layout, flat.m_skin);
    const ZelVector3 vAcross = Normalised(flat.Position(2) - flat.Position(0));
    const ZelVector3 vFlat = flat.Normal(0);
    EXPECT_NEAR(1.0f, Length(vFlat), 1e-5f);
    EXPECT_NEAR(0.0f, Dot(vFlat, vAcross), 1e-5f);
    EXPECT_NEAR(0.0f, vFlat.z, 1e-5f);

    struct Case
    {
        const char* pWhat;
        float fAlignment;
        float fSpread;
        float afDegrees[3]; // from the flat normal, across a row
    };
    const Case cases[] = {
        {"flat", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        {"aligned half way", 0.5f, 0.0f, {45.0f, 45.0f, 45.0f}},
        {"spread half way", 0.0f, 0.5f, {45.0f, 0.0f, 45.0f}},
    };
    for (const Case& c : cases)
    {
        FrondStageFixture f;
        f.m_settings.m_fronds.m_fAlignment = c.fAlignment;
        f.m_settings.m_fronds.m_fSpread = c.fSpread;
        ASSERT_TRUE(f.BuildStrip()) << c.pWhat;
        FrondNormals::Build(f.m_settings, f.m_input, f.m_spine, f.m_layout, f.m_skin);
        for (uint32_t i = 0; i < 9; ++i)
        {
            const NodeSkinVertex& vertex = f.m_skin.GetVertices()[i];
            const ZelVector3 vNormal = f.Normal(i);
            EXPECT_NEAR(1.0f, Length(vNormal), 1e-5f) << c.pWhat << ", vertex " << i;
            EXPECT_NEAR(c.afDegrees[i % 3], AngleDegrees(vNormal, vFlat), 0.05f) << c.pWhat << ", vertex " << i;
            EXPECT_NEAR(0.0f, Dot(ZelVector3::Load(vertex.m_afTangent), vNormal), 1e-5f) << c.pWhat << ", vertex " << i;
        }
        // The wind keeps the geometric normal, before the turns.
        EXPECT_FLOAT_EQ(flat.m_skin.GetVertices()[0].m_afWindNonBranch[0],
                        f.m_skin.GetVertices()[0].m_afWindNonBranch[0])
            << c.pWhat;
    }
}
