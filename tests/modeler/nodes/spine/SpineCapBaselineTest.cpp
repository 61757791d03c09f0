// A capped, bordered and flared spine on three levels of detail, once whole
// and once forked with quads, whose every skin is compared with the result
// stored under tests/data on every run. Run with VERDAXION_REWRITE_BASELINES=1
// to store the result anew after an intended change, and say in the commit
// which behaviour changed.

#include "../FlareGenerator.h"
#include "SpineSkinDump.h"
#include "SpineSurfaceFixture.h"
#include "TestDataFiles.h"
#include "TolerantWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class SpineCapBaseline : public SpineSurface
{
protected:
    SpineCapBaseline()
        : m_flares(&m_model, CSpineNode::kBranchFlaresLength, CSpineNode::kBranchFlaresWidth,
                   CSpineNode::kBranchFlaresHeight, CSpineNode::kTemplateSize)
    {
        m_pGenerator = &m_flares;
        m_node.m_pGenerator = &m_flares;
        m_model.m_nLodCount = 3;
        m_model.m_bLodEnabled = true;
        m_model.m_pDrawModel = &m_draw;
        SetBasis(20.0f, 0.75f, 1.0f);
        SetAbsoluteSegments(6);
        SetInt(CSpineNode::kSegmentsRadial, 10);
        SetBool(CSpineNode::kGeometryTypesCap, true);
        SetInt(CSpineNode::kSegmentsCap, 3);
        SetFloat(CSpineNode::kBranchCapBorder, 0.2f);
        SetFloat(CSpineNode::kBranchCapOffset, 0.3f);
        SetFloat(CSpineNode::kBranchCapAngle, 0.1f);
        SetFloat(CSpineNode::kDisplacementCapAmount, 0.4f);
        SetInt(CSpineNode::kBranchFlaresNumber, 3);
        SetFloat(CSpineNode::kBranchFlaresBalance, 0.5f);
        SetFloat(CSpineNode::kBranchFlaresHeight, 0.6f);
        SetFloat(CSpineNode::kBranchFlaresLength, 4.0f);
        // Levels thin out the cap rings and the ring segments.
        SetFloatCurve(CSpineNode::kLodCapRings, 1.0f, Curve(3));
        SetFloatCurve(CSpineNode::kLodSegmentMultiplier, 1.0f, Curve(3));
    }
    ~SpineCapBaseline() override { m_model.m_pDrawModel = nullptr; }

    FlareGenerator m_flares;
    QuadsDrawModel m_draw;
};

TEST_F(SpineCapBaseline, SkinsOfEveryLevelMatchTheStoredResult)
{
    std::string result;
    Compute();
    ASSERT_NE(nullptr, LodPart(0, 0).m_pCap);
    EXPECT_GT(LodPart(0, 0).m_pCap->m_fBorder, 0.0f);
    EXPECT_EQ(3u, LodPart(0, 0).m_vFlares.size());
    result += "whole\n";
    SpineSkinDump::DumpNode(result, m_node);

    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    SetFloat(CSpineNode::kBifurcationCapVariance, 0.5f);
    m_draw.m_bQuads = true;
    Compute();
    ASSERT_TRUE(m_node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated);
    ASSERT_NE(nullptr, LodPart(0, 2).m_pCap);
    result += "forked\n";
    SpineSkinDump::DumpNode(result, m_node);
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();

    ASSERT_TRUE(MatchesStoredWords(result, "spines/capped_flared_skins.txt", 1e-6f));
}
} // namespace
