/*
 * Runs the spine node's computes and checks what they leave in each level-of-detail record: sample
 * counts, dropped branches and fronds, scaled fronds, skins, caps, materials and the box. A test
 * sets up the model and the node's records first, then computes the skeleton and the geometry,
 * then reads the levels. Where only a switch, the sink or the interaction state changes, the
 * geometry compute alone runs again on the skeleton already there. Tests that compare two runs
 * copy positions or whole skins in between, because the second run refills the same objects. The
 * last two tests work without the node fixture, on a bare cap and on a real tree model.
 */
#include "SpineFrondFixture.h"
#include "../../VectorExpectations.h"

#include "../../model/ModelTestFixture.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// For box values near 0; the checks near z = 20 allow 1e-3 instead.
const float kTolerance = 1e-4f;

ZelVector3 Position(const NodeSkin& skin, uint32_t i)
{
    return ZelVector3::Load(skin.GetVertices()[i].m_afPosition);
}

// The place the vertex takes at the next level; equal to Position when nothing moves between the
// two.
ZelVector3 LodPosition(const NodeSkin& skin, uint32_t i)
{
    return ZelVector3::Load(skin.GetVertices()[i].m_afLodPosition);
}

using SpineLod3 = SpineLodFixture;

// Level n of three reads the level curves at n / 2, so at 0, 0.5 and 1. Multipliers 1, 0.75 and
// 0.5 turn 10 segments into 10, 7.5 and 5, and the middle value is cut to 7, not rounded up to 8.
TEST_F(SpineLod3, ThreeLevelsThinTheirSamplesByTheLevelCurves)
{
    UseModel(3);
    SetAbsoluteSegments(10);
    SetFloatCurve(CSpineNode::kLodSegmentMultiplier, 1.0f, Curve(8)); // 1 down to 0.5
    SetFloatCurve(CSpineNode::kLodLengthSegments, 1.0f, Curve(1));
    Compute();

    // A spine of n segments has n + 1 samples, hence 11, 8 and 6.
    ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
    EXPECT_EQ(11u, Samples(0, 0).size());
    EXPECT_EQ(8u, Samples(1, 0).size());
    EXPECT_EQ(6u, Samples(2, 0).size());
    // Thinning must not shorten the spine: the last sample stays at the full length of 20 at each
    // level.
    for (int n = 0; n < 3; ++n)
        EXPECT_NEAR(20.0f, Samples(n, 0).back().m_vPosition.z, 1e-3f) << "level " << n;
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}

// For the off case UseModel(0) still leaves a count of 3 in the model, so one record shows that
// the switch is obeyed and not just the count.
TEST_F(SpineLod3, LevelCountIsTheModelsWhileLevelsAreOn)
{
    struct Case
    {
        int nModelLevels; // 0: levels of detail off (count 3)
        size_t nRecords;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 4}})
    {
        UseModel(c.nModelLevels);
        Compute();
        EXPECT_EQ(c.nRecords, m_node.m_mesh.m_vLods.size()) << c.nModelLevels;
    }
    // Without a model there is one level.
    m_node.m_pGenerator = nullptr;
    // The last case left four records, so this compute also has to shrink them to one.
    Compute();
    EXPECT_EQ(1u, m_node.m_mesh.m_vLods.size());
}

// Level records are rebuilt only when their count changes. While it stays, the parts keep their
// addresses and each stage refills the skin it finds. The raw pointers taken below rely on that
// and must not be followed after the count changes.
TEST_F(SpineLod3, RecordsAreReusedWhileTheCountStays)
{
    UseModel(2);
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    Compute();
    ASSERT_EQ(2u, m_node.m_mesh.m_vLods.size());
    const SpinePart* pFirst = &LodPart(0, 0);
    const SpinePart* pSecond = &LodPart(1, 0);
    // A skin the stage did not make, marked so that it can be told apart.
    LodPart(1, 0).m_pFrondSkin = MakeSkin(2, ZelVector3());
    LodPart(1, 0).m_pFrondSkin->SetFlags2(0x80);
    const NodeSkin* pKept = LodPart(1, 0).m_pFrondSkin.get();

    Compute();
    EXPECT_EQ(pFirst, &LodPart(0, 0));
    EXPECT_EQ(pSecond, &LodPart(1, 0));
    EXPECT_NE(nullptr, LodPart(1, 0).m_pFrondSkin) << "a kept level keeps its skins until its stage rebuilds them";
    EXPECT_EQ(pKept, LodPart(1, 0).m_pFrondSkin.get()) << "the frond stage refills the skin it finds";

    // A new count rebuilds them without their skins: the stage makes new ones.
    m_model.m_nLodCount = 3;
    // Only the model's count has changed; the node keeps its generator and the basis prepared for
    // it.
    Compute();
    ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
    for (int n = 0; n < 3; ++n)
    {
        const NodeSkin* pSkin = LodPart(n, 0).m_pFrondSkin.get();
        // The mark is tested and not the address, because a new skin may be given the memory of a
        // freed one.
        EXPECT_TRUE(pSkin == nullptr || (pSkin->GetFlags2() & 0x80) == 0) << n;
    }
}

TEST_F(SpineLod3, LevelDecisions)
{
    // The basis: largest radius 2, length 100, frond width 2, against this
    // node's radius 0.75, length 20, width 1. A threshold curve falling from
    // 1 to 0.5 drops the branch and fronds below level 0; a flat one keeps
    // them.
    struct Case
    {
        const char* pName;
        bool bFallingThresholds;
        int nKeepEdit;    // "Level of Detail:Keep override" node edit: 0 none, 1 keep, 2 drop
        bool bKeepSwitch; // its own value
        bool abNoBranch[3];
        bool abNoFronds[3];
    };
    // The keep edit overrides the thresholds for branch and fronds alike. The drop edit removes
    // both from level 1 on even under flat thresholds, but spares level 0. The record's own switch
    // saves the fronds and leaves the branch to its threshold.
    const Case cases[] = {
        {"thresholds", true, 0, false, {false, true, true}, {false, true, true}},
        {"flat thresholds", false, 0, false, {false, false, false}, {false, false, false}},
        {"keep edit", true, 1, false, {false, false, false}, {false, false, false}},
        {"drop edit", false, 2, false, {false, true, true}, {false, true, true}},
        {"keep switch keeps the fronds only", true, 0, true, {false, true, true}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        // Against the basis volume of 2 x 2 x 100 = 400 this node's 11.25 is under 3 percent, so
        // the branch is small enough for the falling curve to drop it.
        UseModel(3, 100.0f, 2.0f, 2.0f);
        SetBool(CSpineNode::kGeometryTypesFrond, true);
        SetFloatCurve(CSpineNode::kLodBranchVolumeThreshold, 1.0f, Curve(c.bFallingThresholds ? 8 : 1));
        SetFloatCurve(CSpineNode::kLodFrondAreaThreshold, 1.0f, Curve(c.bFallingThresholds ? 8 : 1));
        // Fills only the profile records that still have no curve, so the threshold curves set
        // just above stay.
        GiveProfilesFlatCurves();
        SetBool(CSpineNode::kLodKeepOverride, c.bKeepSwitch);
        // Written for 0 as well: the cases share one node, and an edit from the case before would
        // otherwise stay in force.
        m_node.Edits().SetEditInt(c.nKeepEdit, CSpineNode::kLodKeepOverride);
        Compute();

        ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size()) << c.pName;
        for (int n = 0; n < 3; ++n)
        {
            const SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(n)];
            EXPECT_EQ(c.abNoBranch[n], lod.m_bNoBranch) << c.pName << ", level " << n;
            // The cap has no column of its own in the table, as here it must come and go with the
            // branch.
            EXPECT_EQ(c.abNoBranch[n], lod.m_bNoCap) << c.pName << ", level " << n;
            EXPECT_EQ(c.abNoFronds[n], lod.m_bNoFronds) << c.pName << ", level " << n;
        }
    }
    // The volume is radius squared times length without pi: 0.5625 x 20 = 11.25. No case changes
    // the node's own radius, length or frond width, so checking after the last one is enough.
    EXPECT_FLOAT_EQ(0.75f * 0.75f * 20.0f, m_node.m_mesh.m_fBranchVolume);
    EXPECT_FLOAT_EQ(0.25f * 20.0f, m_node.m_mesh.m_fFrondArea);
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}

// The node is moved to a generator that never went through PrepareGeneratorCompute. The falling
// curve drops levels 1 and 2 in LevelDecisions; with no basis to measure against, the branch has
// to stay at each level.
TEST_F(SpineLod3, NoBasisDropsNothingAndSaysSo)
{
    UseModel(3, 100.0f, 2.0f, 2.0f);
    m_node.m_pGenerator = m_model.AddGenerator("Unprepared", 2);
    SetFloatCurve(CSpineNode::kLodBranchVolumeThreshold, 1.0f, Curve(8));
    Compute();

    ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
    for (const SpineLod& lod : m_node.m_mesh.m_vLods)
        EXPECT_FALSE(lod.m_bNoBranch);
    // One message for the whole compute, not one for each of the three levels.
    EXPECT_EQ(1u, m_app.CountConsole("<error>[INTERNAL ERROR - CSpineNode Template]Failed to find LOD basis data for "
                                     "generator 'Unprepared'.\n"))
        << m_app.ConsoleText();
}

// Unlike the thresholds, which spare level 0 in LevelDecisions, a growth radius of 0 takes the
// branch and its cap from level 0 too.
TEST_F(SpineLod3, ABranchWithoutGrowthRadiusHasNoBranchAtAnyLevel)
{
    UseModel(3);
    Compute();
    for (int n = 0; n < 3; ++n)
    {
        // Skins and caps are put in by hand so that there is something to remove; the second
        // compute must clear them, not just skip building new ones.
        LodPart(n, 0).m_pBranchSkin = MakeSkin(3, ZelVector3());
        LodPart(n, 0).m_pCap = std::make_unique<Cap>();
    }
    SetFloat(CSpineNode::kBranchRadius, 0.0f);
    Compute();
    // Stops the test if the branch still grew, since the checks below would then say nothing about
    // a zero radius.
    ASSERT_EQ(0.0f, m_node.m_growth.m_fGrowthRadius);
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_TRUE(m_node.m_mesh.m_vLods[static_cast<size_t>(n)].m_bNoBranch) << n;
        EXPECT_TRUE(m_node.m_mesh.m_vLods[static_cast<size_t>(n)].m_bNoCap) << n;
        EXPECT_EQ(nullptr, LodPart(n, 0).m_pBranchSkin) << n;
        EXPECT_EQ(nullptr, LodPart(n, 0).m_pCap) << n;
    }
}

// The base count of 4 is multiplied by the curve at 0, 0.5 and 1, so the falling curve gives 4, 3
// and 2. The zero curve would give 0 fronds, which is raised to 1.
TEST_F(SpineLod3, FrondCountPerLevelIsAtLeastOne)
{
    UseModel(3);
    SetIntCurve(CSpineNode::kFrondCount, 4, 1);
    struct Case
    {
        const char* pName;
        int nPreset; // "Level of Detail:Frond count" curve
        int anCounts[3];
    };
    for (const Case& c : {Case{"flat", 1, {4, 4, 4}}, Case{"falling to half", 8, {4, 3, 2}},
                          Case{"zero", 2, {1, 1, 1}}})
    {
        SetFloatCurve(CSpineNode::kLodFrondCount, 1.0f, Curve(c.nPreset));
        Compute();
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(c.anCounts[n], LodPart(n, 0).m_nFrondCount) << c.pName << ", level " << n;
    }
}

TEST_F(SpineLod3, FrondsScaleAcrossLevelsUnlessTheyDropSomewhere)
{
    // "Level of Detail:Frond size scalar" 3: level n's fronds grow by
    // 1 + h x 2 about their pivots, their next-level positions by 1 + l x 2,
    // against the same fronds at scalar 1. The spine runs straight up z from
    // the origin and the fronds lie flat across it, so a strip vertex's pivot
    // is its row's spine point and a mesh vertex's the spine point at its
    // height; leaf-style skins hold positions relative to the node's start
    // (the origin here), and their meshes scale about it.
    struct Case
    {
        const char* pName;
        bool bDropLast; // the last level drops its fronds
        bool bLeafStyle;
        float afScale[2];     // levels 0 and 1
        float afNextScale[2];
    };
    // In the factors h is the level's own place, 0 and 0.5 for levels 0 and 1, and l that of the
    // next level, 0.5 and 1. Level 1 therefore scales by 1 + 0.5 x 2 = 2 now and 1 + 1 x 2 = 3
    // next. Once a level drops its fronds, the levels before it are not scaled either.
    const Case cases[] = {
        {"fronds everywhere", false, false, {1.0f, 2.0f}, {2.0f, 3.0f}},
        {"leaf style", false, true, {1.0f, 2.0f}, {2.0f, 3.0f}},
        {"fronds drop at the last level", true, false, {1.0f, 1.0f}, {1.0f, 1.0f}},
    };
    FrondMeshLibrary library;
    library.m_meshes[5].Lods[0] = MakePlaneLevel(3, 3, -1.0f, 1.0f, 4.0f);
    m_model.m_pAssetLibrary = &library;
    for (const Case& c : cases)
    {
        // With 0 the fronds are strips in m_pFrondSkin; with 5 they are copies of the library's
        // mesh in m_pFrondMeshSkin.
        for (int nMesh : {0, 5})
        {
            UseModel(3);
            SetBool(CSpineNode::kGeometryTypesFrond, true);
            SetBool(CSpineNode::kLeafStyleFronds, c.bLeafStyle);
            SetInt(CSpineNode::kMaterialsFrond, nMesh);
            // Flat at 1 up to the middle level, 0 at the last: only the last
            // level meets the frond area threshold.
            ZelBezierSpline* pThreshold = nullptr;
            if (c.bDropLast)
            {
                pThreshold = Curve(1);
                pThreshold->Clear();
                pThreshold->AddPoint(0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
                pThreshold->AddPoint(0.5f, 1.0f, 1.0f, 0.0f, 0.0f);
                pThreshold->AddPoint(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
            }
            // The pointer is null where no level drops its fronds; the record then has its plain
            // value of 1 and no curve.
            SetFloatCurve(CSpineNode::kLodFrondAreaThreshold, 1.0f, pThreshold);
            // The reference run: at scalar 1 the factor is 1 + h x 0 = 1 at each level.
            SetFloat(CSpineNode::kLodFrondSizeScalar, 1.0f);
            Compute();
            ASSERT_EQ(c.bDropLast, m_node.m_mesh.m_vLods[2].m_bNoFronds) << c.pName;
            ASSERT_FALSE(m_node.m_mesh.m_vLods[1].m_bNoFronds) << c.pName;
            std::vector<NodeSkin> unscaled;
            // Level 2 is left out because it has no fronds in the last case.
            for (int n = 0; n < 2; ++n)
            {
                const SpinePart& part = LodPart(n, 0);
                const NodeSkin* pSkin = nMesh != 0 ? part.m_pFrondMeshSkin.get() : part.m_pFrondSkin.get();
                ASSERT_NE(nullptr, pSkin) << c.pName << ' ' << nMesh;
                ASSERT_GT(pSkin->GetVertexCount(), 0u) << c.pName << ' ' << nMesh;
                // Copied by value, as the next compute refills the skin behind the pointer.
                unscaled.push_back(*pSkin);
            }
            SetFloat(CSpineNode::kLodFrondSizeScalar, 3.0f);
            Compute();

            for (int n = 0; n < 2; ++n)
            {
                const std::string what = std::string(c.pName) + (nMesh != 0 ? ", mesh" : "") + ", level " +
                                         std::to_string(n);
                const float a = c.afScale[n];
                const float b = c.afNextScale[n];
                const SpinePart& part = LodPart(n, 0);
                const NodeSkin& fronds = nMesh != 0 ? *part.m_pFrondMeshSkin : *part.m_pFrondSkin;
                const NodeSkin& before = unscaled[static_cast<size_t>(n)];
                ASSERT_EQ(before.GetVertexCount(), fronds.GetVertexCount()) << what;
                for (uint32_t i = 0; i < fronds.GetVertexCount(); ++i)
                {
                    // The expected place comes from the unscaled run, so the test needs no frond
                    // shape of its own.
                    const ZelVector3 vStart = Position(before, i);
                    // A strip has two vertices for each spine sample, so i / 2 is the row:
                    // vertices 6 and 7 both scale about sample 3.
                    ZelVector3 vCentre = nMesh != 0 ? ZelVector3(0.0f, 0.0f, vStart.z)
                                                    : Samples(n, 0)[i / 2].m_vPosition;
                    if (nMesh != 0 && c.bLeafStyle)
                        vCentre = ZelVector3();
                    ExpectNear(vCentre + (vStart - vCentre) * a, Position(fronds, i), what + " frond position");
                    // The next position is scaled from the unscaled one, so the two factors do not
                    // multiply: level 1 ends at 3 times its size, not at 2 x 3 = 6.
                    ExpectNear(vCentre + (LodPosition(before, i) - vCentre) * b, LodPosition(fronds, i),
                               what + " frond next position");
                    // The pivots were consumed: the default occlusion is back.
                    EXPECT_EQ(1.0f, fronds.GetExtras()[i].m_afAmbientOcclusion[3]) << what;
                }
            }
        }
    }
    // The model is a fixture member and outlives the local library, so it must not keep the
    // pointer.
    m_model.m_pAssetLibrary = nullptr;
}

// With one level there is nothing to scale towards, so a size scalar of 3 must change neither the
// positions nor the next positions.
TEST_F(SpineLod3, LevelsOffGiveOneUnscaledLevelThatIsItsOwnNext)
{
    UseModel(0);
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    SetIntCurve(CSpineNode::kFrondCount, 3, 1);
    Compute();
    ASSERT_EQ(1u, m_node.m_mesh.m_vLods.size());
    const NodeSkin unscaled = *LodPart(0, 0).m_pFrondSkin;
    SetFloat(CSpineNode::kLodFrondSizeScalar, 3.0f);
    Compute();

    // Built by hand over the computed node to look at the gathered frond input itself: the next
    // level has the same 3 fronds and does not drop them.
    const FrondInput own = SpineNodeMesher(m_node).m_mesher.GatherFrondInput(0, 0.0f, 0);
    EXPECT_EQ(3, own.m_nNextLevelCount);
    EXPECT_EQ(0, static_cast<int>(own.m_bNextLevelDrops));
    // The branch's next level is the level's own record.
    EXPECT_FALSE(m_node.m_mesh.m_vLods[0].m_bNoBranch);
    const NodeSkin& fronds = *LodPart(0, 0).m_pFrondSkin;
    ASSERT_EQ(unscaled.GetVertexCount(), fronds.GetVertexCount());
    for (uint32_t i = 0; i < fronds.GetVertexCount(); ++i)
    {
        ExpectNear(Position(unscaled, i), Position(fronds, i), "unscaled");
        // Compared with the unscaled position, not the unscaled next position, which also shows
        // that no vertex moves between levels.
        ExpectNear(Position(unscaled, i), LodPosition(fronds, i), "unscaled next");
    }
}

// A geometry type that is switched off must have its old results removed, not just left alone. The
// skeleton does not change, so the geometry compute is enough.
TEST_F(SpineLod3, GeometrySwitchesClearTheirSkins)
{
    UseModel(2);
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    Compute();
    for (int n = 0; n < 2; ++n)
    {
        LodPart(n, 0).m_pBranchSkin = MakeSkin(3, ZelVector3());
        LodPart(n, 0).m_pCap = std::make_unique<Cap>();
        LodPart(n, 0).m_pFrondSkin = MakeSkin(3, ZelVector3());
        LodPart(n, 0).m_pFrondMeshSkin = MakeSkin(3, ZelVector3());
        LodPart(n, 0).m_nFrondCount = 5;
    }
    SetBool(CSpineNode::kGeometryTypesBranch, false);
    SetBool(CSpineNode::kGeometryTypesFrond, false);
    m_node.ComputeGeometry();

    for (int n = 0; n < 2; ++n)
    {
        const SpinePart& part = LodPart(n, 0);
        EXPECT_EQ(nullptr, part.m_pBranchSkin) << n;
        EXPECT_EQ(nullptr, part.m_pCap) << n;
        EXPECT_EQ(nullptr, part.m_pFrondSkin) << n;
        EXPECT_EQ(nullptr, part.m_pFrondMeshSkin) << n;
        // Start and end both at 0 make an empty frond range, even though a count of 5 was left in
        // the part.
        EXPECT_EQ(0, part.m_nFrondStart) << n;
        EXPECT_EQ(0, part.m_nFrondEnd) << n;
    }
}

// A record without a material of its own takes the parent's answer, which is 1000 plus the
// record's index here, so the number also shows which record was asked for. The cap has its own 7
// and keeps it.
TEST_F(SpineLod3, MaterialsFallBackToTheParents)
{
    m_parent.m_nMaterialBase = 1000;
    m_node.SetRecordValue(CSpineNode::kMaterialsCap, ZelVariant::FromInt(7), nullptr);
    Compute();
    EXPECT_EQ(1000 + CSpineNode::kMaterialsBranch, m_node.m_mesh.m_nBranchMaterial);
    EXPECT_EQ(7, m_node.m_mesh.m_nCapMaterial);
    EXPECT_EQ(1000 + CSpineNode::kMaterialsFrond, m_node.m_mesh.m_nFrondMaterial);
}

// The sink is picked up by the geometry compute, so the skeleton stays as it is. The box moves as
// a whole, from 0 to 20 before to -0.5 to 19.5 after.
TEST_F(SpineLod3, SinkMovesEverySkinAndTheBox)
{
    UseModel(2);
    // A flat cap: the box ends at the sunk end ring.
    SetFloat(CSpineNode::kBranchCapSlope, 0.0f);
    Compute();
    ZelVector3 avUnsunk[2];
    for (int n = 0; n < 2; ++n)
    {
        // An ASSERT, because the next line dereferences the skin.
        ASSERT_NE(nullptr, LodPart(n, 0).m_pBranchSkin) << n;
        avUnsunk[n] = Position(*LodPart(n, 0).m_pBranchSkin, 0);
    }
    m_node.SetSink(0.5f);
    m_node.ComputeGeometry();

    // Down the spine direction at the second sample (+Z) by the scaled sink.
    for (int n = 0; n < 2; ++n)
        ExpectNear(avUnsunk[n] - ZelVector3(0.0f, 0.0f, 0.5f), Position(*LodPart(n, 0).m_pBranchSkin, 0),
                   "level " + std::to_string(n));
    EXPECT_NEAR(-0.5f, m_node.GetBounds().m_vMin.z, kTolerance);
    EXPECT_NEAR(19.5f, m_node.GetBounds().m_vMax.z, 1e-3f);
}

// With an interaction in progress, degradation on and skin compute not allowed, the compute still
// resamples the spine but leaves skins and box alone. The segment scalar turns 10 segments into 5,
// which is 6 samples.
TEST_F(SpineLod3, DegradedInteractionWithoutSkinComputeKeepsTheSkins)
{
    UseModel(1);
    SetAbsoluteSegments(10);
    Compute();
    ASSERT_NE(nullptr, LodPart(0, 0).m_pBranchSkin);
    const ZelVector3 vUnsunk = Position(*LodPart(0, 0).m_pBranchSkin, 0);
    // The sink acts as a probe: it would show in both the skin and the box if either were rebuilt.
    m_node.SetSink(0.5f);
    ModelComputeState& state = m_model.m_state;
    state.m_bInteractionInProgress = true;
    state.m_bDegradationEnabled = true;
    state.m_bInteractiveAllowSkinCompute = false;
    state.m_fInteractiveSegmentsScalar = 0.5f;
    m_node.ComputeGeometry();

    // Resampled with half the segments; skins and box without the sink.
    EXPECT_EQ(6u, Samples(0, 0).size());
    ExpectNear(vUnsunk, Position(*LodPart(0, 0).m_pBranchSkin, 0), "kept skin");
    EXPECT_NEAR(0.0f, m_node.GetBounds().m_vMin.z, kTolerance);

    // Once the interaction state changes the compute runs in full.
    state.m_bInteractionStateChanged = true;
    // The interaction is still in progress with the same settings; the state change alone brings
    // the skin compute back.
    m_node.ComputeGeometry();
    ExpectNear(vUnsunk - ZelVector3(0.0f, 0.0f, 0.5f), Position(*LodPart(0, 0).m_pBranchSkin, 0), "sunk skin");
    EXPECT_NEAR(-0.5f, m_node.GetBounds().m_vMin.z, kTolerance);
}

// The cap closes onto the spine's end if either it or the branch is gone at the next level. The
// branch's end rings close only if the branch itself goes, so dropping the cap alone leaves them
// in place.
TEST(SpineCap, NextLodPositionsFollowWhatTheNextLevelDrops)
{
    struct Case
    {
        bool bCapDrops;
        bool bBranchDrops;
        bool bCapToEnd;
        bool bRingsToEnd;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SpineVertex end;
        end.m_vPosition = ZelVector3(0.0f, 0.0f, 9.0f);
        // The end sample's ring starts at vertex 2 of the branch skin's four; vertices 0 and 1
        // come before it and must keep their next positions.
        end.m_nFirstRingVertex = 2;
        Cap cap;
        // The cap holds a plain pointer, so the sample has to outlive it.
        cap.m_pSpineVertex = &end;
        // MakeSkin starts with next positions equal to positions, which is how an untouched vertex
        // is recognised below.
        cap.m_sSkin = *MakeSkin(3, ZelVector3());
        std::unique_ptr<NodeSkin> pBranch = MakeSkin(4, ZelVector3());
        cap.SetNextLodPositions(pBranch.get(), c.bCapDrops, c.bBranchDrops);

        const std::string what = std::to_string(c.bCapDrops) + "/" + std::to_string(c.bBranchDrops);
        for (uint32_t i = 0; i < 3; ++i)
            ExpectNear(c.bCapToEnd ? end.m_vPosition : Position(cap.m_sSkin, i), LodPosition(cap.m_sSkin, i),
                       what + " cap " + std::to_string(i));
        for (uint32_t i = 0; i < 4; ++i)
            ExpectNear(c.bRingsToEnd && i >= 2 ? end.m_vPosition : Position(*pBranch, i), LodPosition(*pBranch, i),
                       what + " ring vertex " + std::to_string(i));
    }
}

// Uses a real CTreeModel and its own spine template. The application is declared before the model,
// so it exists first and is destroyed last.
class SpineLodBasis : public ::testing::Test
{
protected:
    ModelTestApp m_app;
    CTreeModel m_model;
};

// The basis is taken from the largest values, variance included: volume 0.8 x 0.8 x 25 = 16 and
// frond area 1 x 0.5 x 25 = 12.5.
TEST_F(SpineLodBasis, DefaultGeneratorsBasisAndAMissingOne)
{
    CNode* pTemplate = m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine);
    CGenerator* pGenerator = CreateGenerator(&m_model, pTemplate);
    ASSERT_NE(nullptr, pGenerator);
    // Fills the template's basis for this generator; GetLodBasis has nothing to return for a
    // generator that skipped this step.
    pGenerator->PrepareTemplateData();
    const float* pBasis = pTemplate->GetLodBasis(pGenerator);
    ASSERT_NE(nullptr, pBasis);
    // Length 20 + variance 5, radius 0.75 + 0.05, frond width 1.
    EXPECT_FLOAT_EQ(16.0f, pBasis[CSpineNode::kBasisBranchVolume]);
    EXPECT_FLOAT_EQ(0.8f, pBasis[CSpineNode::kBasisRadius]);
    EXPECT_FLOAT_EQ(12.5f, pBasis[CSpineNode::kBasisFrondArea]);
    EXPECT_FLOAT_EQ(25.0f, pBasis[CSpineNode::kBasisLength]);
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();

    CGenerator* pOther = CreateGenerator(&m_model, pTemplate);
    pOther->SetName("Unprepared");
    // The basis is kept per generator: the lookup does not fall back to the one prepared above,
    // but returns null and reports the generator by name.
    EXPECT_EQ(nullptr, pTemplate->GetLodBasis(pOther));
    EXPECT_EQ(1u, m_app.CountConsole("<error>[INTERNAL ERROR - CSpineNode Template]Failed to find LOD basis data for "
                                     "generator 'Unprepared'.\n"))
        << m_app.ConsoleText();
}

} // namespace
