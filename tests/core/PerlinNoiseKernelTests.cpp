// The wind noise kernel: its table from the MT19937 stream and its wrapping
// bilinear sample.

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "Core/PerlinNoiseKernel.h"

using namespace Verdaxion;

namespace
{

// MT19937 written out from its published definition, apart from the
// standard library's, so that the kernel's stream is checked independently.
class ReferenceMt19937
{
public:
    explicit ReferenceMt19937(uint32_t uiSeed)
    {
        m_auiState[0] = uiSeed;
        for (int i = 1; i < 624; ++i)
            m_auiState[i] = 1812433253u * (m_auiState[i - 1] ^ (m_auiState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }

    uint32_t Next()
    {
        if (m_nIndex >= 624)
            Twist();
        uint32_t y = m_auiState[m_nIndex++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

private:
    void Twist()
    {
        for (int i = 0; i < 624; ++i)
        {
            const uint32_t y = (m_auiState[i] & 0x80000000u) | (m_auiState[(i + 1) % 624] & 0x7FFFFFFFu);
            m_auiState[i] = m_auiState[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        m_nIndex = 0;
    }

    uint32_t m_auiState[624];
    int m_nIndex = 624;
};

float Entry(uint32_t uiWord)
{
    return (static_cast<float>(uiWord) + 0.5f) * (1.0f / 4294967296.0f);
}

} // namespace

TEST(PerlinNoiseKernel, EntriesFollowTheSeedZeroStreamRowByRow)
{
    // 40 x 40 draws 1600 words: the generator twists more than once.
    const int nSize = 40;
    CPerlinNoiseKernel kernel(nSize);
    ASSERT_EQ(kernel.GetSize(), nSize);
    ReferenceMt19937 reference(0u);
    EXPECT_EQ(reference.Next(), 2357136044u); // the seed-0 stream's first word
    ReferenceMt19937 stream(0u);
    for (int nRow = 0; nRow < nSize; ++nRow)
    {
        for (int nCol = 0; nCol < nSize; ++nCol)
        {
            const float fExpected = Entry(stream.Next());
            ASSERT_EQ(kernel.Kernel(nCol, nRow), fExpected) << nCol << ", " << nRow;
            ASSERT_GT(fExpected, 0.0f);
            ASSERT_LT(kernel.Kernel(nCol, nRow), 1.0f);
        }
    }
}

TEST(PerlinNoiseKernel, EqualSizesGiveEqualTablesAndASmallerTableIsThePrefixOfTheStream)
{
    CPerlinNoiseKernel a(17);
    CPerlinNoiseKernel b(17);
    CPerlinNoiseKernel c(4);
    for (int nRow = 0; nRow < 17; ++nRow)
        for (int nCol = 0; nCol < 17; ++nCol)
            ASSERT_EQ(a.Kernel(nCol, nRow), b.Kernel(nCol, nRow));
    // Row-major: entry (1, 0) of the 4 x 4 table is the stream's second word,
    // which the 17 x 17 table holds at column 1 of row 0.
    EXPECT_EQ(c.Kernel(1, 0), a.Kernel(1, 0));
    EXPECT_EQ(c.Kernel(0, 1), a.Kernel(4, 0));
}

TEST(PerlinNoiseKernel, BilinearSampleWrapsMirrorsAndInterpolates)
{
    const int nSize = 8;
    CPerlinNoiseKernel kernel(nSize);
    // Integer coordinates give the entry one column and one row before.
    EXPECT_EQ(kernel.BilinearSample(0.0f, 0.0f), kernel.Kernel(nSize - 1, nSize - 1));
    EXPECT_EQ(kernel.BilinearSample(3.0f, 5.0f), kernel.Kernel(2, 4));
    // Whole periods wrap.
    EXPECT_EQ(kernel.BilinearSample(3.0f + nSize, 5.0f + 2 * nSize), kernel.BilinearSample(3.0f, 5.0f));

    const struct
    {
        float fX;
        float fY;
    } aCases[] = {{2.25f, 3.75f}, {0.5f, 0.5f}, {7.9f, 0.1f}, {13.3f, 6.6f}};
    for (const auto& sample : aCases)
    {
        const float fValue = kernel.BilinearSample(sample.fX, sample.fY);
        EXPECT_EQ(kernel.BilinearSample(-sample.fX, sample.fY), fValue);
        EXPECT_EQ(kernel.BilinearSample(sample.fX, -sample.fY), fValue);
        EXPECT_EQ(kernel.BilinearSample(-sample.fX, -sample.fY), fValue);

        // The weights of the four neighbours, computed apart in double.
        const double dX = sample.fX;
        const double dY = sample.fY;
        const int nC0 = static_cast<int>(dX) % nSize;
        const int nR0 = static_cast<int>(dY) % nSize;
        const int nC1 = (nC0 + nSize - 1) % nSize;
        const int nR1 = (nR0 + nSize - 1) % nSize;
        const double fx = dX - std::floor(dX);
        const double fy = dY - std::floor(dY);
        const double dExpected = kernel.Kernel(nC0, nR0) * fx * fy + kernel.Kernel(nC0, nR1) * fx * (1 - fy) +
                                 kernel.Kernel(nC1, nR0) * (1 - fx) * fy + kernel.Kernel(nC1, nR1) * (1 - fx) * (1 - fy);
        EXPECT_NEAR(fValue, dExpected, 1.0e-5) << sample.fX << ", " << sample.fY;
    }
    // Towards the next integer the sample approaches entry (i, j).
    EXPECT_NEAR(kernel.BilinearSample(3.9999f, 5.9999f), kernel.Kernel(3, 5), 1.0e-3);
}
