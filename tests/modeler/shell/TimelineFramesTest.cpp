/*
 * Checks the frame counter of a timeline, the names of numbered sequence files and the conversion
 * between scene units. The counter runs from 0 to an end that is itself a valid frame, and
 * playing, stepping, typed text and a lowered end all have to leave the current frame in that
 * range.
 */
#include "shell/SceneUnits.h"
#include "shell/TimelineFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The end is set first because SetCurrent limits the frame to it; the other way round, the frame
// would be held to whatever end a new object starts with.
TimelineFrames FramesTo(uint32_t uiEnd, int64_t nCurrent)
{
    TimelineFrames frames;
    frames.SetEnd(uiEnd);
    frames.SetCurrent(nCurrent);
    return frames;
}
} // namespace

TEST(TimelineFramesTest, PlaybackStopsAtTheEndOrWrapsWithLoop)
{
    TimelineFrames frames = FramesTo(300, 299);
    frames.SetPlaying(true);
    // The step from 299 to 300 still counts as a move. Only the next call finds the end, stops
    // playback and returns false.
    EXPECT_TRUE(frames.Advance(false));
    EXPECT_EQ(frames.GetCurrent(), 300u);
    EXPECT_FALSE(frames.Advance(false));
    EXPECT_EQ(frames.GetCurrent(), 300u);
    EXPECT_FALSE(frames.Advance(false)) << "a stopped timeline does not move";
    EXPECT_EQ(frames.GetCurrent(), 300u);

    frames = FramesTo(300, 299);
    frames.SetPlaying(true);
    // This call reaches 300 and the next one wraps to 0, so the end frame is shown too and a loop
    // has 301 frames.
    frames.Advance(true);
    EXPECT_TRUE(frames.Advance(true));
    EXPECT_EQ(frames.GetCurrent(), 0u);
}

TEST(TimelineFramesTest, SteppingAndTypedFramesStayInRange)
{
    TimelineFrames frames = FramesTo(300, 0);
    // In unsigned 32-bit arithmetic 0 - 1 would be 4294967295 and end up at frame 300, so the step
    // has to be worked out signed.
    frames.StepBy(-1);
    EXPECT_EQ(frames.GetCurrent(), 0u);
    frames.SetCurrent(300);
    frames.StepBy(1);
    EXPECT_EQ(frames.GetCurrent(), 300u);

    // Leading digits count, and text without any gives 0. The static parser knows no end, so 500
    // becomes 300 only in SetCurrent. The last number exceeds 64 bits and has to saturate, not
    // wrap, to arrive at 300.
    const struct
    {
        const char* pText;
        uint32_t uiFrame;
    } cases[] = {{"500", 300}, {"-4", 0}, {"abc", 0}, {"", 0}, {"12x", 12}, {"99999999999999999999999", 300}};
    for (const auto& c : cases)
    {
        frames.SetCurrent(TimelineFrames::ParseFrameText(c.pText));
        EXPECT_EQ(frames.GetCurrent(), c.uiFrame) << c.pText;
    }
}

TEST(TimelineFramesTest, LoweringTheEndMovesTheFrameOnlyWhenPastIt)
{
    TimelineFrames frames = FramesTo(300, 250);
    // The result tells whether the current frame moved, not whether the end changed: 250 still
    // fits below 260.
    EXPECT_FALSE(frames.SetEnd(260));
    EXPECT_EQ(frames.GetCurrent(), 250u);
    EXPECT_TRUE(frames.SetEnd(100));
    EXPECT_EQ(frames.GetCurrent(), 100u);
}

TEST(TimelineFramesTest, SequenceFilesNumberEveryFrameWithFiveDigits)
{
    std::string strBase;
    std::string strExtension;
    // The dot in the folder name "my.tree" must not be taken for the start of the extension, which
    // comes back without its dot.
    TimelineFrames::SplitSequencePath("/out/my.tree/seq.png", strBase, strExtension);
    EXPECT_EQ(strBase, "/out/my.tree/seq");
    EXPECT_EQ(strExtension, "png");
    EXPECT_EQ(TimelineFrames::SequenceFileName(strBase, 2, strExtension), "/out/my.tree/seq_00002.png");
    // Five digits are a minimum width, so a six-digit frame is written in full.
    EXPECT_EQ(TimelineFrames::SequenceFileName("a", 123456, "jpg"), "a_123456.jpg");
}

TEST(SceneUnitsTest, ConversionFactorsAreMetresFromOverMetresTo)
{
    // The enumerators serve as unit indices, so their order has to match kSceneUnits. The indices
    // -1 and 7 lie just outside and give a factor of 1.
    enum
    {
        Inches,
        Feet,
        Yards,
        Miles,
        Centimeters,
        Meters,
        Kilometers
    };
    const struct
    {
        int nFrom;
        int nTo;
        float fFactor;
    } cases[] = {{Feet, Centimeters, 30.48f}, {Inches, Meters, 0.0254f}, {Kilometers, Miles, 0.621371f},
                 {Yards, Yards, 1.0f},         {Miles, Feet, 5280.0f},    {-1, Meters, 1.0f},
                 {Meters, 7, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(SceneUnitConversionFactor(c.nFrom, c.nTo), c.fFactor, c.fFactor * 1e-5f)
            << c.nFrom << " to " << c.nTo;
    EXPECT_STREQ(kSceneUnits[Centimeters].m_pName, "Centimeters");
}
