/*
 * Loads small tree documents put together from XML fragments and checks what arrives in the
 * billboard record and in the tree's start and end distances. The first test reads a complete
 * element with vertical, horizontal and cutout parts. The second varies which parts are present,
 * since the presence of vertical billboards decides how much of the rest is taken. Both go through
 * LoadBody and then inspect m_tree.
 */
#include "RawTreeLoadTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RawBillboardsTest = RawTreeLoadTest;

// The second billboard has a single U value, no V list and no Rotated attribute, to show what
// missing input turns into.
const std::string kVertical = "<Vertical Count=\"2\" Width=\"4\" Height=\"6\" Base=\"-1\">"
                              "<Billboard Rotated=\"true\"><TexcoordU>0 0.25 0.25 0 </TexcoordU>"
                              "<TexcoordV>0 0 1 1 </TexcoordV></Billboard>"
                              "<Billboard><TexcoordU>0.5 </TexcoordU></Billboard></Vertical>";
// The U list has one value more than the four corners, and Rotated is in capitals, which must
// still count as true.
const std::string kHorizontal = "<Horizontal Width=\"3\" Z=\"2.5\" Rotated=\"TRUE\">"
                                "<TexcoordU>0.1 0.2 0.3 0.4 0.5 </TexcoordU><TexcoordV>0.5 0.6 0.7 0.8 </TexcoordV>"
                                "</Horizontal>";
const std::string kCutout = "<Cutout><Vertices Count=\"3\"><InterpolateX>0 1 0.5 </InterpolateX>"
                            "<InterpolateY>0 0 1 </InterpolateY></Vertices><Indices Count=\"3\">0 1 2 </Indices>"
                            "</Cutout>";
const std::string kLods = "<Lods Far=\"50\"/>";

TEST_F(RawBillboardsTest, VerticalSetWithCutout)
{
    ASSERT_TRUE(LoadBody(RawMaterialsXml({4, 8}) + kLods + "<Billboards Near=\"60\" Far=\"90\" MaterialID=\"8\">" +
                         kVertical + kHorizontal + kCutout + "</Billboards>"));
    EXPECT_EQ(m_tree.m_fBillboardStart, 60.0f);
    EXPECT_EQ(m_tree.m_fBillboardEnd, 90.0f);
    const SRawBillboards& billboards = m_tree.m_sBillboards;
    EXPECT_EQ(billboards.m_nMaterialID, 8);
    // The index is a position in the material list, not the ID: 8 comes second in {4, 8}, hence 1.
    EXPECT_EQ(billboards.m_uiMaterialIndex, 1u);
    EXPECT_EQ(billboards.m_fWidth, 4.0f);
    EXPECT_EQ(billboards.m_fHeight, 6.0f);
    EXPECT_EQ(billboards.m_fBase, -1.0f);
    ASSERT_EQ(billboards.m_vVertical.size(), 2u);
    EXPECT_TRUE(billboards.m_vVertical[0].m_bRotated);
    // The first subscript is the corner and the second picks U or V, so the two separate lists end
    // up interleaved.
    EXPECT_EQ(billboards.m_vVertical[0].m_afTexcoords[1][0], 0.25f);
    EXPECT_EQ(billboards.m_vVertical[0].m_afTexcoords[2][1], 1.0f);
    EXPECT_FALSE(billboards.m_vVertical[1].m_bRotated);
    EXPECT_EQ(billboards.m_vVertical[1].m_afTexcoords[0][0], 0.5f);
    // Corners the list does not reach are 0.
    EXPECT_EQ(billboards.m_vVertical[1].m_afTexcoords[1][0], 0.0f);
    EXPECT_TRUE(billboards.m_bHorizontal);
    EXPECT_EQ(billboards.m_fHorizontalWidth, 3.0f);
    EXPECT_EQ(billboards.m_fHorizontalZ, 2.5f);
    EXPECT_TRUE(billboards.m_bHorizontalRotated);
    EXPECT_EQ(billboards.m_afHorizontalTexcoords[3][0], 0.4f) << "the fifth value is not read";
    EXPECT_EQ(billboards.m_afHorizontalTexcoords[3][1], 0.8f);
    ASSERT_EQ(billboards.m_vCutoutVertices.size(), 3u);
    EXPECT_EQ(billboards.m_vCutoutVertices[2].m_fX, 0.5f);
    EXPECT_EQ(billboards.m_vCutoutVertices[2].m_fY, 1.0f);
    EXPECT_EQ(billboards.m_vCutoutIndices, (std::vector<int32_t>{0, 1, 2}));
}

// A horizontal billboard without vertical ones makes the loader pass over the whole element,
// distances and material included. With neither kind, those values and the cutout are read. Width
// is taken only along with actual vertical billboards, so a Vertical element that holds none
// leaves it 0. A cutout needs both vertices and indices; with one part missing, neither is kept.
TEST_F(RawBillboardsTest, WhatIsReadDependsOnTheVerticalSet)
{
    struct Case
    {
        const char* m_strName;
        std::string m_strBillboards;
        float m_fStart;
        float m_fEnd;
        int32_t m_nMaterialID;
        size_t m_nCutoutVertices;
        float m_fWidth;
    };
    const std::string strTop = "<Billboards Near=\"60\" Far=\"90\" MaterialID=\"4\">";
    const Case aCases[] = {
        {"no billboards element", "", 150, 250, -1, 0, 0},
        {"horizontal only", strTop + kHorizontal + kCutout + "</Billboards>", 150, 250, -1, 0, 0},
        {"neither vertical nor horizontal", strTop + kCutout + "</Billboards>", 60, 90, 4, 3, 0},
        {"a vertical element without billboards",
         strTop + "<Vertical Width=\"4\" Height=\"6\"/>" + kCutout + "</Billboards>", 60, 90, 4, 3, 0},
        {"cutout vertices without indices",
         strTop + kVertical + "<Cutout><Vertices Count=\"2\"><InterpolateX>1 2 </InterpolateX></Vertices></Cutout>"
             "</Billboards>",
         60, 90, 4, 0, 4},
        {"cutout indices without vertices",
         strTop + kVertical + "<Cutout><Indices Count=\"3\">0 1 2 </Indices></Cutout></Billboards>", 60, 90, 4, 0, 4},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        // The cases share one tree, so a load must not keep values from the one before: the fifth
        // case expects no cutout right after a case that read three vertices.
        ASSERT_TRUE(LoadBody(RawMaterialsXml({1, 4}) + kLods + c.m_strBillboards));
        const SRawBillboards& billboards = m_tree.m_sBillboards;
        EXPECT_EQ(m_tree.m_fBillboardStart, c.m_fStart);
        EXPECT_EQ(m_tree.m_fBillboardEnd, c.m_fEnd);
        EXPECT_EQ(billboards.m_nMaterialID, c.m_nMaterialID);
        EXPECT_EQ(billboards.m_uiMaterialIndex, c.m_nMaterialID == 4 ? 1u : 0u);
        EXPECT_EQ(billboards.m_vCutoutVertices.size(), c.m_nCutoutVertices);
        // One number serves both lists, because the cutout fragment has three vertices and three
        // indices.
        EXPECT_EQ(billboards.m_vCutoutIndices.size(), c.m_nCutoutVertices);
        EXPECT_EQ(billboards.m_fWidth, c.m_fWidth);
    }
}
} // namespace
