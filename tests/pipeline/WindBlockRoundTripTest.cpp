// The wind block's options and oscillation curves from both ends: each one
// the Compiler writes under the block's name, the exporter reads back into
// the same place. Values differ per option and per curve, so a name read
// into a neighbour's place shows.

#include "RawTreeExchange.h"

#include "Formats/WindBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
TEST(WindBlockRoundTrip, EveryOptionAndOscillationCurveArrivesInItsPlace)
{
    // Two patterns of options, each the other's inverse, so every option is
    // once on and once off; neighbours always differ.
    for (const int nOnWhenOdd : {0, 1})
    {
        CRawTreeWriteFixture fixture;
        ASSERT_TRUE(fixture.m_folder.isValid());
        fixture.BuildFixtureTree();
        SCompilerWind& wind = fixture.m_tree.GetRecord().m_sWind;
        for (int nOption = 0; nOption < WindBlock::kOptionCount; ++nOption)
            wind.m_abOptions[nOption] = nOption % 2 == nOnWhenOdd;
        for (int nCurve = 0; nCurve < WindBlock::OSCILLATION_COUNT; ++nCurve)
            for (int nSample = 0; nSample < WindBlock::kCurvePoints; ++nSample)
                wind.m_aafOscillation[nCurve][nSample] = static_cast<float>(nCurve * 16 + nSample + 1) / 8.0f;

        SRawTree tree;
        std::string strConsole;
        const bool bLoaded = WriteAndReadRawTree(fixture, tree, strConsole);
        ASSERT_TRUE(bLoaded) << strConsole;
        for (int nOption = 0; nOption < WindBlock::kOptionCount; ++nOption)
            EXPECT_EQ(tree.m_sWind.m_abOptions[nOption], wind.m_abOptions[nOption])
                << WindBlock::OptionName(nOption);
        for (int nCurve = 0; nCurve < WindBlock::OSCILLATION_COUNT; ++nCurve)
            for (int nSample = 0; nSample < WindBlock::kCurvePoints; ++nSample)
                EXPECT_EQ(tree.m_sWind.m_aafOscillation[nCurve][nSample], wind.m_aafOscillation[nCurve][nSample])
                    << WindBlock::OscillationName(nCurve) << " " << nSample;
    }
}
} // namespace
