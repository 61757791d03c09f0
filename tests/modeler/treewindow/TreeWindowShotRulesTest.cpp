// The tree window's shadow and screenshot rules without GL.
#include "treewindow/TreeWindowShotRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace TreeWindowShotRules;

// The offered sizes run from 64 upwards in doublings and stay strictly below the maximum passed
// in, so a maximum of 64 leaves no size at all.
TEST(TreeWindowShotRulesTest, ShadowSizesStopBelowTheDriversMaximum)
{
    // With 8192 the list is 64, 128, 256, 512, 1024, 2048 and 4096: seven entries, the maximum
    // itself left out.
    const std::vector<ResolutionOption> options = ShadowResolutionOptions(true, 8192);
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(options.front().m_strText, "64");
    EXPECT_EQ(options.back().m_strText, "4096");
    EXPECT_EQ(options.back().m_nValue, 4096);
    EXPECT_FALSE(IsOfferedResolution(options, 8192));
    EXPECT_TRUE(IsOfferedResolution(options, 1024));
    // 1000 lies inside the range but is not one of the listed steps, so a range check alone would
    // wrongly accept it.
    EXPECT_FALSE(IsOfferedResolution(options, 1000)) << "from a file";

    // Without framebuffer objects, or with no size left, the one placeholder.
    for (const auto& [bFbo, nMax] : {std::pair{false, 8192}, std::pair{true, 64}, std::pair{true, 0}})
    {
        const std::vector<ResolutionOption> none = ShadowResolutionOptions(bFbo, nMax);
        ASSERT_EQ(none.size(), 1u);
        EXPECT_EQ(none[0].m_strText, "Insufficient hardware");
        EXPECT_EQ(none[0].m_nValue, 0);
        // The placeholder row carries the value 0, so a bare search through the values would find
        // it; the lookup has to reject it.
        EXPECT_FALSE(IsOfferedResolution(none, 0)) << "0 never reaches GL";
    }
    // 1073741824 is 2 to the power 30. Doubling it once more would not fit a signed 32-bit int, so
    // the loop must end before that step.
    EXPECT_EQ(ShadowResolutionOptions(true, 2147483647).back().m_nValue, 1073741824) << "no overflow";
}

// The last argument says whether a sequence is running. Outside one, the newest pass replaces the
// bounds; inside one, the two boxes are merged. The shadow camera's half extent is 0.75 of the
// largest side, so a box of 2 by 8 by 0 gives 6.
TEST(TreeWindowShotRulesTest, GroundOnlyGrowsDuringASequence)
{
    const ZelBox small(0, 0, 0, 1, 1, 1);
    const ZelBox moved(2, 0, 0, 3, 1, 2);
    EXPECT_EQ(GroundBoundsAfterPass(small, moved, false), moved);
    // The union is taken per axis: the lower of 0 and 2 is 0, the higher of 1 and 3 is 3, and z
    // grows from 1 to 2.
    EXPECT_EQ(GroundBoundsAfterPass(small, moved, true), ZelBox(0, 0, 0, 3, 1, 2));
    EXPECT_EQ(GroundBoundsAfterPass(small, ZelBox(), true), small) << "an empty box adds nothing";
    // The maximum x of -1 lies below the minimum of 0. Merging it blindly could still move other
    // sides, so such a box is dropped whole.
    EXPECT_EQ(GroundBoundsAfterPass(small, ZelBox(0, 0, 0, -1, 1, 1), true), small) << "inverted";
    // A tree flat on one axis: the camera is sized by its largest side.
    EXPECT_FLOAT_EQ(ShadowCameraHalfExtent(ZelBox(-1, -4, 0, 1, 4, 0)), 8.0f * 0.75f);
}

TEST(TreeWindowShotRulesTest, WidthRoundsTo24BitRowsOfWholeWords)
{
    // A pixel takes 3 bytes without alpha: 1001 pixels make 3003 bytes, no multiple of 4, while
    // 1004 make 3012, or 753 words. The width goes up to the next multiple of 4, not to the nearer
    // 1000.
    EXPECT_EQ(ShotWidth(1001, false), 1004);
    // With 4 bytes per pixel each row is whole words already, so the width stays as asked.
    EXPECT_EQ(ShotWidth(1001, true), 1001);
    EXPECT_EQ(ShotWidth(1004, false), 1004);
    EXPECT_EQ(ShotWidth(1002, false), 1004);
    // 0 is a multiple of 4 and would survive the rounding, so the lower limit has to be applied as
    // well.
    EXPECT_EQ(ShotWidth(0, false), 4) << "never an empty shot";
}

TEST(TreeWindowShotRulesTest, JitterRingsAndWeights)
{
    // A single sample must sit at the exact centre with full weight, so that the summed picture
    // equals an ordinary rendering.
    const std::vector<Jitter> one = JitterOffsets(ShotSamples(false));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].m_fX, 0.0f);
    EXPECT_EQ(one[0].m_fY, 0.0f);
    EXPECT_EQ(SampleWeight(0, 1), 1.0f);

    const std::vector<Jitter> sixteen = JitterOffsets(ShotSamples(true));
    ASSERT_EQ(sixteen.size(), 16u);
    // 1 + 3 + 5 + 7 by radius, the middle ring turned half a step.
    const struct
    {
        // nFirst is the running sum of the counts before it: 0, 1, 4, 9, with 9 + 7 = 16. A change
        // to one ring moves all that follow.
        size_t nFirst, nCount;
        float fRadius;
    } rings[] = {{0, 1, 0.0f}, {1, 3, 0.25f}, {4, 5, 0.66667f}, {9, 7, 1.0f}};
    for (const auto& ring : rings)
        for (size_t i = ring.nFirst; i < ring.nFirst + ring.nCount; ++i)
            EXPECT_NEAR(std::hypot(sixteen[i].m_fX, sixteen[i].m_fY), ring.fRadius, 1e-5) << i;
    // The first sample of the ring of three lies at angle 0, so its x is the whole radius.
    EXPECT_NEAR(sixteen[1].m_fX, 0.25f, 1e-6);
    // Five samples are 2π/5 apart, about 1.257 radians, so the half step puts the first of them at
    // about 0.628.
    EXPECT_NEAR(std::atan2(sixteen[4].m_fY, sixteen[4].m_fX), 0.5 * 6.283185307 / 5, 1e-5);
    float fSum = 0.0f;
    // The weights have to add up to 1, or the blended picture would come out darker or brighter
    // than a single pass.
    for (int i = 0; i < 16; ++i)
        fSum += SampleWeight(i, 16);
    EXPECT_FLOAT_EQ(fSum, 1.0f);
    EXPECT_FLOAT_EQ(SampleWeight(3, 16), 1.0f / 16.0f);
}

TEST(TreeWindowShotRulesTest, ShotTypesForceTheirOptions)
{
    const struct
    {
        int nType;
        bool bAlpha, bStreak, bGround;
        int nMode;
        bool bOwnBackground, bSpecular, bTransmission;
        uint8_t uiBlue;
    } cases[] = {{0, false, false, true, -1, false, false, false, 0},
                 {1, true, true, false, -1, false, false, false, 0},
                 {2, false, true, false, 7, true, false, false, 255},
                 {3, false, false, false, 8, true, true, false, 0},
                 {4, true, false, false, 8, true, false, true, 0}};
    for (const auto& c : cases)
    {
        // Alpha and streak go in as false and ground as true, so a true in the first two columns
        // or a false in the ground column is the type's own doing.
        const ShotOptions options = OptionsForShot(c.nType, false, false, true);
        EXPECT_EQ(options.m_bAlpha, c.bAlpha) << c.nType;
        EXPECT_EQ(options.m_bStreak, c.bStreak) << c.nType;
        EXPECT_EQ(options.m_bGround, c.bGround) << c.nType;
        EXPECT_EQ(options.m_nRenderMode, c.nMode) << c.nType;
        EXPECT_EQ(options.m_bOwnBackground, c.bOwnBackground) << c.nType;
        EXPECT_EQ(options.m_bSpecularOutput, c.bSpecular) << c.nType;
        EXPECT_EQ(options.m_bTransmissionOutput, c.bTransmission) << c.nType;
        EXPECT_EQ(options.m_auiBackground[2], c.uiBlue) << c.nType;
    }
    // The ground only without alpha and streak.
    EXPECT_FALSE(OptionsForShot(0, true, false, true).m_bGround);
    EXPECT_FALSE(OptionsForShot(0, false, true, true).m_bGround);
}

TEST(TreeWindowShotRulesTest, NamesOfShotsMaterialsAndTheStoreProcess)
{
    // The extension is compared without regard to case.
    EXPECT_TRUE(IsTgaPath("a/shot.TgA"));
    EXPECT_TRUE(IsTgaPath("shot.tga"));
    EXPECT_FALSE(IsTgaPath("shot.png"));
    EXPECT_FALSE(IsTgaPath("folder.tga/shot")) << "a dot in a folder is no extension";
    EXPECT_EQ(ExtensionOf("shot"), "");
    EXPECT_EQ(ProposedShotPath("/t/oak.vpm", true), "/t/oak.tga");
    EXPECT_EQ(ProposedShotPath("/t/oak.vpm", false), "/t/oak.jpg");
    // Without an extension to replace, the new one is appended.
    EXPECT_EQ(ProposedShotPath("oak", false), "oak.jpg");

    const MaterialPaths bark = MaterialExportPaths("/m/bark");
    // A path without an extension gets .tga; a given one is kept, and the suffix goes in front of
    // it.
    EXPECT_EQ(bark.m_strColour, "/m/bark.tga");
    EXPECT_EQ(bark.m_strNormal, "/m/bark_Normal.tga");
    EXPECT_EQ(bark.m_strSpecular, "/m/bark_Spec.tga");
    EXPECT_EQ(MaterialExportPaths("/m/bark.png").m_strNormal, "/m/bark_Normal.png");

    // Backslashes count as separators too, so a Windows path is split the same way on each
    // platform.
    EXPECT_EQ(FileNameOf("C:\\trees\\oak.vpm"), "oak.vpm");
    EXPECT_EQ(FileNameOf("/trees/oak.vpm"), "oak.vpm");
    EXPECT_EQ(FolderOf("/trees/oak.vpm"), "/trees");
    // Just the last extension goes; an earlier dot belongs to the name.
    EXPECT_EQ(BaseNameOf("/trees/oak.x.vpm"), "oak.x");
    EXPECT_EQ(TriangleCountLine("oak.vpm", 1234), "oak.vpm: 1234\n");
}

namespace
{
// The clip-space point of a world point under a column-major matrix.
std::array<float, 4> Clip(const ZelMatrix4& m, const ZelVector3& p)
{
    // No division by w takes place. That is enough here because an orthographic projection leaves
    // w at 1, so the results compare directly with the range -1 to 1.
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[static_cast<size_t>(r)] = m.At(r, 0) * p.x + m.At(r, 1) * p.y + m.At(r, 2) * p.z + m.At(r, 3);
    return out;
}
} // namespace

TEST(TreeWindowShotRulesTest, ShadowCameraFramesTheSceneFromBehindTheLight)
{
    // The light looks along its matrix's -z; a scaled light matrix (as an
    // edited light may hold) still gives a rigid camera.
    ZelMatrix4 turned;
    turned.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), 90.0f);
    ZelMatrix4 scaled;
    // Elements 0 and 5 stretch the x and y axes alone. The z axis stays as it was, so the light
    // still looks down -z.
    scaled[0] = 2.0f;
    scaled[5] = 0.5f;
    const struct
    {
        const char* pName;
        ZelBox scene;
        ZelMatrix4 light;
    } cases[] = {{"down -z", ZelBox(-1, -4, 0, 1, 4, 0), ZelMatrix4()},
                 {"off the origin", ZelBox(10, 20, 30, 14, 22, 31), ZelMatrix4()},
                 {"turned", ZelBox(-2, -2, 0, 2, 2, 6), turned},
                 {"scaled", ZelBox(-1, -1, -1, 1, 1, 1), scaled}};
    for (const auto& c : cases)
    {
        // Elements 8 to 10 are the third column, the light's z axis; negated and normalised they
        // give the direction it looks in.
        const ZelVector3 vDirection = Normalised(ZelVector3(-c.light[8], -c.light[9], -c.light[10]));
        const ShadowCamera camera = ShadowCameraFor(c.scene, vDirection, c.light);
        // For the first case the largest side is 8, so the half extent is 6 and the far plane lies
        // at 60.
        const float fHalf = ShadowCameraHalfExtent(c.scene);
        // The orthographic box -h..h across, 1..10h deep.
        const float fFar = 10.0f * fHalf;
        EXPECT_FLOAT_EQ(camera.m_projection[0], 1.0f / fHalf) << c.pName;
        EXPECT_FLOAT_EQ(camera.m_projection[5], 1.0f / fHalf) << c.pName;
        EXPECT_FLOAT_EQ(camera.m_projection[10], -2.0f / (fFar - 1.0f)) << c.pName;
        EXPECT_FLOAT_EQ(camera.m_projection[14], -(fFar + 1.0f) / (fFar - 1.0f)) << c.pName;
        EXPECT_FLOAT_EQ(camera.m_projection[15], 1.0f) << c.pName;

        // The box's centre lies on the camera's axis, h + 1 in front of it.
        const ZelVector3 vCentre = (c.scene.m_vMin + c.scene.m_vMax) * 0.5f;
        // With a half extent of 6 the centre is 7 in front of the camera, and its clip depth is
        // 14/59 - 61/59, about -0.80: inside the range, towards the near plane.
        const std::array<float, 4> centre = Clip(camera.m_viewProjection, vCentre);
        EXPECT_NEAR(centre[0], 0.0f, 1e-5f) << c.pName;
        EXPECT_NEAR(centre[1], 0.0f, 1e-5f) << c.pName;
        const float fDepth = -(fHalf + 1.0f);
        EXPECT_NEAR(centre[2], camera.m_projection[10] * fDepth + camera.m_projection[14], 1e-5f) << c.pName;
        // Every corner of the scene falls inside the map and its depth range.
        for (int i = 0; i < 8; ++i)
        {
            // The bits of i pick the side per axis: 5 is binary 101, so it takes the maximum x,
            // the minimum y and the maximum z.
            const ZelVector3 vCorner((i & 1) ? c.scene.m_vMax.x : c.scene.m_vMin.x,
                                     (i & 2) ? c.scene.m_vMax.y : c.scene.m_vMin.y,
                                     (i & 4) ? c.scene.m_vMax.z : c.scene.m_vMin.z);
            // These lights keep the box's sides parallel to the camera's axes, so a corner is at
            // most half the largest side off the centre on each axis, within the 0.75 the camera
            // covers.
            const std::array<float, 4> p = Clip(camera.m_viewProjection, vCorner);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_LE(std::fabs(p[k]), 1.0f) << c.pName << " corner " << i << " axis " << k;
        }
    }
}

// PlanShot turns the dialog's request into final sizes, samples, background and options; a stored
// picture replaces these with fixed values.
TEST(TreeWindowShotRulesTest, StoredTreeShotsIgnoreTheDialog)
{
    // The odd width, the zero height and the three different background values make it visible
    // whether a result came from the dialog, from a correction or from a fixed choice.
    ShotRequest dialog;
    dialog.m_nWidth = 1001;
    dialog.m_nHeight = 0;
    dialog.m_bAntialiasing = false;
    dialog.m_bGround = true;
    dialog.m_auiBackground[0] = 10;
    dialog.m_auiBackground[1] = 20;
    dialog.m_auiBackground[2] = 30;
    dialog.m_bGroundShadowAllowed = true;

    const struct
    {
        const char* pName;
        int nType;
        bool bAlpha, bStore, bStoreProcess, bSequence, bGroundAllowed;
        int nWidth, nHeight, nSamples;
        uint8_t uiRed;
        bool bPlainBackground, bGroundShadow;
    } cases[] = {
        {"plain shot", 0, false, false, false, false, true, 1004, 1, 1, 10, true, true},
        {"alpha shot", 0, true, false, false, false, true, 1001, 1, 1, 10, true, false},
        {"normal pass", 2, false, false, false, false, true, 1004, 1, 1, 128, true, false},
        {"stored tree", 2, true, true, false, false, true, 512, 512, 16, 255, false, true},
        {"store process", 0, false, true, true, false, true, 1280, 1280, 16, 255, false, true},
        {"ground shadow off", 0, false, true, true, false, false, 1280, 1280, 16, 255, false, false},
        {"sequence frame", 0, false, false, false, true, true, 1004, 1, 1, 10, false, true},
        {"sequence with alpha", 0, true, false, false, true, true, 1001, 1, 1, 10, true, false},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a new copy, so no setting carries over from the case before.
        ShotRequest request = dialog;
        request.m_nType = c.nType;
        request.m_bAlpha = c.bAlpha;
        request.m_bStore = c.bStore;
        request.m_bStoreProcessRunning = c.bStoreProcess;
        request.m_bSequenceRendering = c.bSequence;
        request.m_bGroundShadowAllowed = c.bGroundAllowed;
        const ShotPlan plan = PlanShot(request);
        EXPECT_EQ(plan.m_nWidth, c.nWidth) << c.pName;
        // A height of 0 becomes 1, not 4: row padding depends on the width alone.
        EXPECT_EQ(plan.m_nHeight, c.nHeight) << c.pName;
        // Stored pictures take 16 samples although the dialog has antialiasing off.
        EXPECT_EQ(plan.m_nSamples, c.nSamples) << c.pName;
        // The dialog's red of 10 gives way to the type's own 128 in the normal pass and to 255 for
        // stored pictures.
        EXPECT_EQ(plan.m_auiBackground[0], c.uiRed) << c.pName;
        EXPECT_EQ(plan.m_bPlainBackground, c.bPlainBackground) << c.pName;
        // In this table the shadow needs both the permission and a ground to fall on, so alpha and
        // the normal pass switch it off. The stored tree asks for alpha too, but keeps its shadow
        // because that request is ignored.
        EXPECT_EQ(plan.m_bGroundShadowAllowed, c.bGroundShadow) << c.pName;
        if (c.bStore)
        {
            EXPECT_TRUE(plan.m_options.m_bGround) << c.pName;
            EXPECT_FALSE(plan.m_options.m_bAlpha) << c.pName << ": the type and the dialog's alpha do not apply";
            // Type 2 on its own would give mode 7 and no ground; -1 with a ground is what type 0
            // gives.
            EXPECT_EQ(plan.m_options.m_nRenderMode, -1) << c.pName;
        }
    }

    {
        ShotRequest request = dialog;
        request.m_bAntialiasing = true;
        EXPECT_EQ(PlanShot(request).m_nSamples, 16);
    }
}
