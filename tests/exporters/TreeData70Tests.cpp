// The run-time tree record: construction defaults, the LOD counts the export
// reports use, and the text store behind render-state copies.

#include <cfloat>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "convert/Lod.h"
#include "convert/TreeData70.h"

using namespace Verdaxion;

TEST(TreeData70, ConstructionGivesTheDocumentedDefaults)
{
    const STreeData70 sTree;
    EXPECT_EQ(FLT_MAX, sTree.m_sExtents.m_afMin[0]);
    EXPECT_EQ(-FLT_MAX, sTree.m_sExtents.m_afMax[2]);
    EXPECT_EQ(300.0f, sTree.m_sLodProfile.m_fNear);
    EXPECT_EQ(1500.0f, sTree.m_sLodProfile.m_fBillboardEnd);
    EXPECT_TRUE(sTree.m_sLodProfile.m_bLodIsEnabled);
    EXPECT_TRUE(sTree.m_bLodEnabled);
    EXPECT_EQ(-1.0f, sTree.m_sBillboards.m_fWidth);
    EXPECT_EQ(-1.0f, sTree.m_sBillboards.m_aafHorizontalCorners[3][2]);
    EXPECT_EQ(5.0f, sTree.m_sWind.m_sParams.m_fStrengthResponse);

    // The exporter starts every render state with both branch wind levels in use.
    for (const SRenderState* pState : { &sTree.m_sBillboardRenderState, &sTree.m_sBillboardDepthRenderState,
                                        &sTree.m_sBillboardShadowRenderState })
    {
        EXPECT_EQ(1, pState->m_bBranchWindLevel1);
        EXPECT_EQ(1, pState->m_bBranchWindLevel2);
        EXPECT_EQ(30.0f, pState->m_fShininess);
        EXPECT_EQ(1, pState->m_bFadeToBillboard);
    }

    const SDrawCall sDrawCall;
    EXPECT_EQ(-1, sDrawCall.m_nRenderStateIndex);
    EXPECT_EQ(0, sDrawCall.NumVertices( ));
    const SCollisionObject sObject;
    EXPECT_EQ(-1.0f, sObject.m_fRadius);
}

TEST(TreeData70, LodCountsTrianglesPerDrawCall)
{
    SLod sLod;
    SDrawCall sFive;
    sFive.m_vIndices = { 0, 1, 2, 3, 4 };
    sFive.m_vPositions.resize(5 * 3);
    sLod.m_vDrawCalls = { sFive };
    EXPECT_EQ(1, sLod.NumTriangles( ));

    // Whole triangles of each draw call, not of the sum of indices.
    sLod.m_vDrawCalls.push_back(sFive);
    EXPECT_EQ(2, sLod.NumTriangles( ));
    EXPECT_EQ(10, sLod.NumVertices( ));
}

TEST(TreeData70, IndexSizeKindNamesTheSizesInUse)
{
    struct Case
    {
        std::vector<bool>   m_vb32Bit;
        int                 m_nKind;
    };
    const Case c_asCases[] =
    {
        { { }, 0 },
        { { false, false }, 1 },
        { { true }, 2 },
        { { false, true }, 3 },
        { { true, false, true }, 3 },
    };
    for (const Case& sCase : c_asCases)
    {
        SLod sLod;
        for (bool b32Bit : sCase.m_vb32Bit)
        {
            SDrawCall sDrawCall;
            sDrawCall.m_b32BitIndices = b32Bit;
            sLod.m_vDrawCalls.push_back(sDrawCall);
        }
        EXPECT_EQ(sCase.m_nKind, sLod.IndexSizeKind( )) << sCase.m_vb32Bit.size( ) << " draw calls";
    }
}

TEST(TreeData70, KeptTextsOutliveGrowthAndMovesOfTheTree)
{
    STreeData70 sTree;
    SRenderState sState = STreeData70::NewRenderState( );
    std::string strName = "bark";
    sState.SetName(sTree.KeepText(strName.c_str( )));
    strName = "changed";                            // the tree holds its own copy
    EXPECT_EQ(nullptr, sTree.KeepText(nullptr));
    EXPECT_EQ(sState.GetName( ), sTree.KeepText("bark"));   // equal texts are kept once

    // Many more texts force the store to rehash; a copy of the state made
    // before still reads its text after the tree has moved twice.
    const SRenderState sDepthCopy = sState;
    for (int i = 0; i < 5000; ++i)
        sTree.KeepText(("texture" + std::to_string(i)).c_str( ));
    std::vector<STreeData70> vTrees;
    vTrees.push_back(std::move(sTree));
    vTrees.emplace_back( );
    vTrees.emplace_back( );                         // reallocation moves the first tree again
    STreeData70 sMoved = std::move(vTrees[0]);
    EXPECT_STREQ("bark", sDepthCopy.GetName( ));
    EXPECT_EQ(sDepthCopy.GetName( ), sMoved.KeepText("bark"));
}
