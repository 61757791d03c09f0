// The runs between the wind record and another layout of its values: each
// run lands where its table says, in both directions, and nothing outside
// the runs moves; the shader options are the block's without the four
// rolling ones, in block order.

#include "Formats/WindFields.h"
#include "Formats/WindRecordRuns.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
using WindBlock::SFloatRun;
using WindBlock::SRecord;

// A layout keeping the record's gusts in another order around a value the
// record does not have.
struct SGustLayout
{
    float m_fRise;
    float m_fFall;
    float m_fOwn;
    float m_afStrength[2];
};

constexpr SFloatRun kGustRuns[] = {
    {offsetof(SRecord, m_fGustRiseScalar), offsetof(SGustLayout, m_fRise), 2},
    {offsetof(SRecord, m_fGustStrengthMin), offsetof(SGustLayout, m_afStrength), 2},
};
static_assert(WindBlock::RunsFit(kGustRuns, sizeof(SGustLayout)), "the test's runs fit");
static_assert(!WindBlock::RunsFit(kGustRuns, sizeof(SGustLayout) - sizeof(float)), "a run past the layout's end");
} // namespace

TEST(WindRecordRuns, EachRunLandsInPlaceBothWaysAndNothingElseMoves)
{
    SGustLayout layout{1.0f, 2.0f, 3.0f, {4.0f, 5.0f}};
    SRecord record;
    record.m_fGustFrequency = 9.0f;
    WindBlock::CopyRunsIntoRecord(layout, kGustRuns, record);
    EXPECT_EQ(record.m_fGustRiseScalar, 1.0f);
    EXPECT_EQ(record.m_fGustFallScalar, 2.0f);
    EXPECT_EQ(record.m_fGustStrengthMin, 4.0f);
    EXPECT_EQ(record.m_fGustStrengthMax, 5.0f);
    EXPECT_EQ(record.m_fGustFrequency, 9.0f);
    EXPECT_EQ(record.m_fGustDurationMin, 0.0f);

    record.m_fGustFallScalar = 20.0f;
    record.m_fGustStrengthMax = 50.0f;
    WindBlock::CopyRunsOutOfRecord(record, kGustRuns, layout);
    EXPECT_EQ(layout.m_fFall, 20.0f);
    EXPECT_EQ(layout.m_afStrength[1], 50.0f);
    EXPECT_EQ(layout.m_fRise, 1.0f);
    EXPECT_EQ(layout.m_fOwn, 3.0f);
}

TEST(WindRecordRuns, ShaderOptionsAreTheModelFilesOptionsInBlockOrder)
{
    int nPrevious = -1;
    int nModelFileOptions = 0;
    for (int nOption = 0; nOption < WindBlock::kOptionCount; ++nOption)
        nModelFileOptions += WindBlock::IsOptionInModelFile(nOption) ? 1 : 0;
    EXPECT_EQ(nModelFileOptions, WindBlock::kShaderOptionCount);
    for (int nShader = 0; nShader < WindBlock::kShaderOptionCount; ++nShader)
    {
        const int nBlock = WindBlock::ShaderOptionBlockIndex(nShader);
        EXPECT_GT(nBlock, nPrevious) << nShader;
        EXPECT_TRUE(WindBlock::IsOptionInModelFile(nBlock)) << nShader;
        nPrevious = nBlock;
    }
    EXPECT_EQ(WindBlock::ShaderOptionBlockIndex(-1), -1);
    EXPECT_EQ(WindBlock::ShaderOptionBlockIndex(WindBlock::kShaderOptionCount), -1);
}
