/*
 * Exercises a subdivision branch node through its queries: sizes, spine lookups, wind data,
 * materials, hand drawing and queueing with its cage. Tests that need no tree use a bare node and
 * fill its records and public fields by hand; the others hang branches under a cage in the shared
 * test tree. Where geometry is computed, parents go first, because a branch needs a placed parent
 * to grow a skeleton and a skeleton to get patches. The last test asks the template node for a
 * reference length with a generator's properties.
 */
#include "SubDivTestTree.h"

#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using SubDivNode = SubDivTestTree;

// Appends a skin-spine point at parameter t with its two radii and wind
// data, filled in place (copies of a point leave the second radius behind).
void AddSpinePoint(CSubDivNode& node, float t, float fRadius, float fSecond,
                   const std::vector<float>& wind = {0, 0, 0, 0})
{
    node.m_vecSpine.emplace_back();
    SpineVertex& point = node.m_vecSpine.back();
    point.m_fPercent = t;
    point.m_fRadius = fRadius;
    point.m_fFullRadius = fSecond;
    for (int i = 0; i < 4; ++i)
        point.m_afWind[i] = wind[static_cast<size_t>(i)];
}

TEST(SubDivNodeConstruction, ANewNodeIsEmptyWithUnitTiles)
{
    CSubDivNode node;
    EXPECT_TRUE(node.m_vecSkeleton.empty() && node.m_vecSpine.empty() && node.m_vecPatches.empty());
    EXPECT_EQ(0u, node.m_sBranchSkin.GetVertexCount());
    EXPECT_EQ(1.0f, node.m_fUTileCount);
    EXPECT_EQ(1.0f, node.m_fDetailUTileCount);
    EXPECT_EQ(1.0f, node.m_fParentUTileCount);
    EXPECT_EQ(0, node.m_nWindLevel);
    EXPECT_EQ(104u, node.Records().size());
    // Seeds 0 and 1 are the range probed here: an index past it or below zero answers null instead
    // of reading outside the array.
    EXPECT_EQ(&node.m_aSeedStreams[1], node.GetSeed(1));
    EXPECT_EQ(nullptr, node.GetSeed(2));
    EXPECT_EQ(nullptr, node.GetSeed(-1));
}

TEST(SubDivNodeConstruction, TheKindIsACageDependentBranchDrawnByHand)
{
    const NodeKindTraits& kind = CSubDivNode().GetKindTraits();
    EXPECT_TRUE(kind.m_bCageDependent);
    EXPECT_TRUE(kind.m_bSubdivisionBranch);
    EXPECT_FALSE(kind.m_bCage);
    EXPECT_TRUE(kind.m_bSupportsHandDrawn);
    EXPECT_TRUE(kind.m_bHoverable);
    EXPECT_TRUE(kind.m_bNeedsRootRefresh) << "a drawing edit recomputes the whole cage";
    EXPECT_TRUE(kind.m_bNeedsLeafPass);
    EXPECT_TRUE(kind.m_bCanParentGenerators);
    EXPECT_TRUE(kind.m_bMultiMaterialGroups);
    EXPECT_FALSE(kind.m_bShowsGeneratorProperties);
    EXPECT_TRUE(kind.m_bBranchGenerator);
    EXPECT_EQ(CSubDivNode::kWindWeight, kind.m_nWindGroup);
    EXPECT_EQ(-1, kind.m_nMeshEditPropertyIndex);
}

TEST(SubDivNodeQueries, TheBaseRadiusIsNeverWiderThanTheParent)
{
    struct Case
    {
        const char* pName;
        int nStyle;
        float fValue;
        float fParent;
        float fExpected;
    };
    // A relative radius is multiplied by the parent's before the limit applies: 2 * 3 = 6 is cut
    // to 3, while 0.5 * 3 = 1.5 passes. A parent radius of -1 means there is none, so the value is
    // taken as it stands, without scaling or limit.
    const Case cases[] = {
        {"absolute 5 under 3", 0, 5, 3, 3},
        {"absolute 2 under 3", 0, 2, 3, 2},
        {"relative 2 under 3", 1, 2, 3, 3},
        {"relative 0.5 under 3", 1, 0.5f, 3, 1.5f},
        {"relative 2 without a parent radius", 1, 2, -1, 2},
        {"absolute 5 without a parent radius", 0, 5, -1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CSubDivNode node;
        node.SetRecordValue(CSubDivNode::kRadiusStyle, ZelVariant::FromInt(c.nStyle), nullptr);
        // Each style reads its own record, so the value has to go into the one that the style
        // selects.
        node.SetRecordFloat(c.nStyle == 0 ? CSubDivNode::kAbsoluteRadius : CSubDivNode::kRelativeRadius, c.fValue,
                            nullptr);
        node.m_fParentRadius = c.fParent;
        EXPECT_FLOAT_EQ(c.fExpected, node.ComputeBaseRadius());
    }
}

TEST_F(SubDivNode, ARelativeLengthOnACageIsDividedByTheCageSize)
{
    CCageNode* pCage = AddCage();
    CSubDivNode* pNode = AddBranch(pCage);
    pNode->SetRecordValue(CSubDivNode::kSpineLengthStyle, ZelVariant::FromInt(1), nullptr);
    pNode->SetRecordFloat(CSubDivNode::kSpineLengthPercent, -0.6f, nullptr);
    pCage->SetLocalSizeScalar(2.0f);
    // The sign of the percentage is dropped before the division: 0.6 / 2 = 0.3.
    EXPECT_FLOAT_EQ(0.3f, pNode->ComputeBranchLength());
    pCage->SetLocalSizeScalar(0.0f);
    // A cage of size zero gives a length of zero rather than a division by zero.
    EXPECT_EQ(0.0f, pNode->ComputeBranchLength());

    pNode->SetRecordValue(CSubDivNode::kSpineLengthStyle, ZelVariant::FromInt(0), nullptr);
    pNode->SetRecordFloat(CSubDivNode::kSpineLength, -12.0f, nullptr);
    // The absolute style drops the sign too and ignores the cage, whose size is still zero at this
    // point.
    EXPECT_EQ(12.0f, pNode->ComputeBranchLength());
}

TEST(SubDivNodeQueries, RadiusAlongTheSkinSpine)
{
    CSubDivNode node;
    // Starts at a value that no case expects, so that the zero below proves the output was
    // written.
    float fSecond = 7.0f;
    EXPECT_EQ(0.0f, node.GetRadiusAt(0.5f, 0, fSecond)) << "an empty spine";
    EXPECT_EQ(0.0f, fSecond);

    // Room for all three points up front keeps the vector from reallocating, which would copy the
    // points and lose their second radii.
    node.m_vecSpine.reserve(3);
    AddSpinePoint(node, 0.0f, 2.0f, 4.0f);
    AddSpinePoint(node, 0.5f, 1.0f, 2.0f);
    AddSpinePoint(node, 1.0f, 0.5f, 0.25f);
    fSecond = 7.0f;
    // Both radii come back scaled by 0.85. At 0.25, halfway between the first two points, the
    // blend gives 1.5 from 2 and 1, and 3 from 4 and 2, before that scale.
    EXPECT_FLOAT_EQ(0.85f * 2.0f, node.GetRadiusAt(0.0f, 0, fSecond));
    EXPECT_FLOAT_EQ(0.85f * 4.0f, fSecond);
    EXPECT_FLOAT_EQ(0.85f * 1.5f, node.GetRadiusAt(0.25f, 0, fSecond));
    EXPECT_FLOAT_EQ(0.85f * 3.0f, fSecond);
    EXPECT_FLOAT_EQ(0.85f * 0.5f, node.GetRadiusAt(1.0f + 5e-8f, 0, fSecond)) << "within the tolerance of the tip";
    fSecond = 7.0f;
    EXPECT_EQ(0.0f, node.GetRadiusAt(1.1f, 0, fSecond)) << "past the end";
    EXPECT_EQ(0.0f, fSecond);
}

TEST(SubDivNodeQueries, WindDataInterpolatesWholeThousandthsAndKeepsTheLowerFraction)
{
    CSubDivNode node;
    node.m_nWindLevel = 1;
    // The first and third values carry two numbers each, a whole part and a fraction; the second
    // and fourth are plain numbers.
    AddSpinePoint(node, 0.0f, 1, 1, {1000.25f, 2.0f, 5000.5f, 0.0f});
    AddSpinePoint(node, 1.0f, 1, 1, {3000.75f, 4.0f, 7000.125f, 1.0f});
    float afOut[4] = {9, 9, 9, 9};
    int nLevel = -1;
    node.GetWindDataAt(afOut, 0.5f, 0, nLevel);
    // Halfway, the whole parts 1000 and 3000 blend to 2000 and the lower point's 0.25 is added
    // back. Blending the full values would give 2000.5 instead. The third value works the same
    // way: 6000 plus 0.5.
    EXPECT_FLOAT_EQ(2000.25f, afOut[0]);
    EXPECT_FLOAT_EQ(3.0f, afOut[1]);
    EXPECT_FLOAT_EQ(6000.5f, afOut[2]);
    EXPECT_FLOAT_EQ(0.5f, afOut[3]);
    EXPECT_EQ(1, nLevel);

    node.GetWindDataAt(afOut, 2.0f, 0, nLevel);
    // The buffer still holds the results of the first call, so the zero sum shows that a failed
    // lookup clears it.
    EXPECT_EQ(0.0f, afOut[0] + afOut[1] + afOut[2] + afOut[3]) << "no point reaches the parameter";
}

TEST(SubDivNodeQueries, SkinsAndMaterialsBySide)
{
    CSubDivNode node;
    node.m_nBranchMaterial = 4;
    node.m_nCapMaterial = 9;
    EXPECT_EQ(&node.m_sBranchSkin, node.GetSubdivisionLevel(0));
    EXPECT_EQ(&node.m_sCapSkin, node.GetSubdivisionLevel(1));
    EXPECT_EQ(nullptr, node.GetSubdivisionLevel(2));
    EXPECT_EQ(4, node.GetPropertyRules().GetMaterialIndexOf(CSubDivNode::kMaterialsBranch));
    EXPECT_EQ(9, node.GetPropertyRules().GetMaterialIndexOf(CSubDivNode::kMaterialsCap));
    EXPECT_EQ(0, node.GetPropertyRules().GetMaterialIndexOf(66));
}

TEST_F(SubDivNode, WindExtentsCountTrunkLevelBranchesAndSkipRemovedSubtrees)
{
    CCageNode* pCage = AddCage();
    CSubDivNode* pTrunk = AddBranch(pCage);
    CSubDivNode* pChild = AddBranch(pTrunk);
    for (CSubDivNode* pNode : {pTrunk, pChild})
    {
        // No skeleton is computed in this test, so the placed state, wind level, position and
        // length are all set by hand.
        pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        pNode->m_nWindLevel = 1;
    }
    pTrunk->m_vecPosition = ZelVector3(1, 2, 3);
    pTrunk->m_fLength = 5.0f;
    pChild->m_vecPosition = ZelVector3(3, 2, 1);
    pChild->m_fLength = 7.0f;

    ZelVector3 vSum;
    int nCount = 0;
    float fMax = 0.0f;
    // The call adds to the caller's totals over the whole subtree: (1, 2, 3) + (3, 2, 1) = (4, 4,
    // 4), two branches, and the longer of the lengths 5 and 7.
    pTrunk->CollectWindExtents(vSum, nCount, fMax);
    EXPECT_EQ(2, nCount);
    EXPECT_EQ(ZelVector3(4, 4, 4), vSum);
    EXPECT_EQ(7.0f, fMax);

    pTrunk->Flags().SetNodeFlag(NodeFlags::kNodeDisabled, true);
    // Only the count is reset, since it alone is checked after the second call.
    nCount = 0;
    pTrunk->CollectWindExtents(vSum, nCount, fMax);
    EXPECT_EQ(0, nCount) << "a disabled branch hides its children";
}

TEST(SubDivNodeQueries, HandDrawnStartFrameAndSettings)
{
    CSubDivNode node;
    // The record holds a fraction of 180 degrees, so 0.5 stands for a right angle.
    node.SetRecordFloat(CSubDivNode::kSpineStartAngle, 0.5f, nullptr);
    const ZelMatrix3 matFrame = node.GetHandDrawnEditing().GetHandDrawnFrame();
    // 90 degrees about -X: the Z axis row turns into the Y direction.
    ZelVector3 vZ(matFrame.m_af[6], matFrame.m_af[7], matFrame.m_af[8]);
    EXPECT_NEAR(0.0f, vZ.x, 1e-6f);
    EXPECT_NEAR(1.0f, std::fabs(vZ.y), 1e-6f);
    EXPECT_NEAR(0.0f, vZ.z, 1e-6f);
    // 3 would mean 540 degrees; the angle stops at 180.
    node.SetRecordFloat(CSubDivNode::kSpineStartAngle, 3.0f, nullptr);
    EXPECT_EQ(180.0f, node.GetStartAngle());

    // Nothing is written without a branch skin.
    ZelVector3 vPosition(9, 9, 9);
    float fValue = 9.0f;
    ZelVector3 vDirection(9, 9, 9);
    node.GetHandDrawnEditing().OnHandDrawnChanged(vPosition, fValue, vDirection);
    EXPECT_EQ(ZelVector3(9, 9, 9), vPosition);
    EXPECT_EQ(9.0f, fValue);

    // A negative spacing setting acts as zero.
    node.SetRecordFloat(CSubDivNode::kResampleCurveFitScalar, -2.0f, nullptr);
    EXPECT_EQ(0.0f, node.GetHandDrawnEditing().GetControlPointSpacing());
    node.SetRecordFloat(CSubDivNode::kNewCurveFit, 0.75f, nullptr);
    EXPECT_EQ(0.75f, node.GetHandDrawnEditing().GetHandDrawnPointSpacing());
}

TEST_F(SubDivNode, OnlyBranchesWithPatchesQueueWithTheirCage)
{
    CCageNode* pCage = AddCage();
    CSubDivNode* pBranch = AddBranch(pCage);
    CSubDivNode* pChild = AddBranch(pBranch);
    // Neither node has a skeleton yet, so there are no patches and the cage's queue stays empty.
    pBranch->ComputeGeometry();
    EXPECT_TRUE(pCage->m_vecBranches.empty());
    // Placed on the cage, the branch grows a skeleton and builds patches.
    pCage->ComputeSkeleton();
    pBranch->ComputeSkeleton();
    pBranch->ComputeGeometry();
    EXPECT_FALSE(pBranch->m_vecPatches.empty());
    // The child gets its parent's skeleton by hand, so that it has patches
    // too, and is then refused.
    pChild->ComputeSkeleton();
    pChild->m_vecSkeleton = pBranch->m_vecSkeleton;
    pChild->m_fLength = pBranch->m_fLength;
    pChild->m_fRadius = pBranch->m_fRadius;
    pChild->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    // Set after the skeleton step and before the geometry step, so that the refusal is the one
    // thing that keeps the child, which does get patches, out of the queue.
    pChild->m_bAttachFailed = 1;
    pChild->ComputeGeometry();
    EXPECT_FALSE(pChild->m_vecPatches.empty());
    ASSERT_EQ(1u, pCage->m_vecBranches.size()) << "a branch its parent refused stays out";
    EXPECT_EQ(pBranch, pCage->m_vecBranches[0].pNode);
    ZelVector3 vPosition;
    ZelMatrix3 matFrame;
    float fBaseDistance = 0.0f;
    // A branch whose own attachment failed carries no children.
    pBranch->m_bAttachFailed = 1;
    EXPECT_FALSE(pBranch->ComputeChildFrame(0.5f, 0.0f, vPosition, matFrame, matFrame, fBaseDistance, nullptr, 0,
                                            nullptr, true));
}
} // namespace

namespace
{
TEST_F(SubDivNode, TheReferenceLengthFollowsTheLengthStyle)
{
    CNode* pTemplate = m_pBranchGenerator->GetTemplateNode();
    const CNode::GeneratorProperties& properties = m_pBranchGenerator->GetDerivedProperties();
    // Both lengths are set before the first query, so that switching the style alone moves the
    // answer from 12 to 0.4.
    m_pBranchGenerator->FindProperty("Spine:Length")->SetFloat(12.0);
    m_pBranchGenerator->FindProperty("Spine:Length %")->SetFloat(0.4);
    EXPECT_FLOAT_EQ(12.0f, pTemplate->GetLengthFactor(m_pBranchGenerator, properties));

    // Relative: the cage generator's reference (1) times the percentage.
    m_pBranchGenerator->FindProperty("Spine:Length style")->SetInt(1);
    EXPECT_FLOAT_EQ(0.4f, pTemplate->GetLengthFactor(m_pBranchGenerator, properties));

    // Without a parent generator there is nothing to be relative to.
    CGenerator* pLoose = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
    pLoose->FindProperty("Spine:Length style")->SetInt(1);
    EXPECT_EQ(0.0f, pTemplate->GetLengthFactor(pLoose, pLoose->GetDerivedProperties()));
}
} // namespace
