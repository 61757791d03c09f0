#include "imagetools/ShotFraming.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
ZelMatrix3 FrameWithThirdAxis(const ZelVector3& vAxis)
{
    ZelMatrix3 frame;
    frame.SetIdentity();
    frame.SetColumn(2, vAxis);
    return frame;
}

// A picture of nWidth x nHeight with the listed pixels covered.
std::vector<uint8_t> Covered(int nWidth, int nHeight, std::initializer_list<std::pair<int, int>> pixels)
{
    std::vector<uint8_t> vImage(4 * static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
    for (const auto& pixel : pixels)
        vImage[4 * (static_cast<size_t>(pixel.second) * static_cast<size_t>(nWidth) + static_cast<size_t>(pixel.first)) +
               3] = 255;
    return vImage;
}
} // namespace

// The growth direction ends on +Y: no turn when it is there already, a
// real half turn (about X) when it points straight down, and the base
// point lands on the origin in every case.
TEST(ShotFraming, TurnsTheGrowthDirectionUpAndTheBaseToTheOrigin)
{
    struct SCase
    {
        ZelVector3 vGrowth;
        float fAngle;
    };
    const SCase aCases[] = {
        {ZelVector3(0.0f, 1.0f, 0.0f), 0.0f},
        {ZelVector3(0.0f, 3.0f, 0.0f), 0.0f},
        {ZelVector3(0.0f, -1.0f, 0.0f), 180.0f},
        {ZelVector3(1.0f, 0.0f, 0.0f), 90.0f},
        {ZelVector3(0.0f, 1.0f, 1.0f), 45.0f},
        {ZelVector3(0.0f, 0.0f, 0.0f), 0.0f},
    };
    const ZelVector3 vBase(2.0f, -1.0f, 0.5f);
    const ZelBox bounds(0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f);
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.vGrowth.x << "," << c.vGrowth.y << "," << c.vGrowth.z);
        const ShotFraming::Subject subject = ShotFraming::FrameSubject(vBase, FrameWithThirdAxis(c.vGrowth), bounds);
        EXPECT_NEAR(subject.m_fAngle, c.fAngle, 1e-3f);
        EXPECT_TRUE(std::isfinite(subject.m_vAxis.x) && std::isfinite(subject.m_vAxis.y) &&
                    std::isfinite(subject.m_vAxis.z));
        const ZelVector3 vOrigin = subject.m_mSubject.TransformPoint(vBase);
        EXPECT_NEAR(Length(vOrigin), 0.0f, 1e-5f);
        if (Length(c.vGrowth) > 0.0f)
        {
            const ZelVector3 vTip = subject.m_mSubject.TransformPoint(vBase + Normalised(c.vGrowth));
            EXPECT_NEAR(vTip.x, 0.0f, 1e-5f);
            EXPECT_NEAR(vTip.y, 1.0f, 1e-5f);
            EXPECT_NEAR(vTip.z, 0.0f, 1e-5f);
            const ZelVector3 vThird = Normalised(subject.m_mFrame.Column(2));
            EXPECT_NEAR(vThird.y, 1.0f, 1e-5f) << "the kept frame is turned with the subject";
        }
    }
}

TEST(ShotFraming, ZoomHoldsTheBoundsDiagonal)
{
    ZelMatrix3 frame;
    frame.SetIdentity();
    struct SCase
    {
        ZelBox bounds;
        float fZoom;
    };
    const SCase aCases[] = {
        {ZelBox(0.0f, 0.0f, 0.0f, 3.0f, 4.0f, 0.0f), 6.25f},
        {ZelBox(-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f), 0.01f},
        {ZelBox(0.0f, 0.0f, 0.0f, 0.001f, 0.0f, 0.0f), 0.01f},
        {ZelBox(), 1.0f},
    };
    for (const SCase& c : aCases)
        EXPECT_FLOAT_EQ(ShotFraming::FrameSubject(ZelVector3(), frame, c.bounds).m_fZoom, c.fZoom);
}

// The fit only shrinks: the attach dot alone gives the smallest factor, a
// subject reaching the top or a side keeps the view, one reaching half way
// up gets a 5 % margin.
TEST(ShotFraming, FitFactorFollowsTheCoveredPixels)
{
    struct SCase
    {
        const char* pName;
        std::vector<uint8_t> vImage;
        float fFactor;
    };
    const SCase aCases[] = {
        {"attach dot", Covered(100, 100, {{49, 0}, {50, 0}, {51, 1}}), 0.1f},
        {"half height", Covered(100, 100, {{50, 0}, {50, 50}}), 0.525f},
        {"left edge", Covered(100, 100, {{0, 10}}), 1.0f},
        {"right side", Covered(100, 100, {{50, 0}, {90, 5}}), 0.84f},
        {"nothing covered", Covered(100, 100, {}), 1.0f},
    };
    for (const SCase& c : aCases)
        EXPECT_NEAR(ShotFraming::FitFactor(c.vImage.data(), 100, 100), c.fFactor, 1e-5f) << c.pName;
    EXPECT_FLOAT_EQ(ShotFraming::FitFactor(nullptr, 0, 0), 1.0f);
}
