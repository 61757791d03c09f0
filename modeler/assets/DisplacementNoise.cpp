// The built-in noise: a sum of waves whose frequencies are whole numbers of
// periods across the grid, so opposite edges meet without a seam.

#include "assets/DisplacementNoise.h"

#include <array>
#include <cmath>

namespace
{

struct Wave
{
    int nFreqX;
    int nFreqY;
    double dPhase;
    double dAmplitude;
};

// The amplitudes add up to 4.87, the divisor BuildGrid uses, so a new wave changes the share of
// all the others but cannot push the grid out of range.
const Wave kWaves[] = {
    {1, 0, 0.3, 1.0},  {0, 1, 1.7, 1.0},  {1, 1, 2.9, 0.8},   {2, -1, 0.9, 0.6},  {3, 2, 4.1, 0.4},
    {-2, 3, 5.3, 0.4}, {4, 1, 2.2, 0.25}, {1, -5, 3.6, 0.2}, {6, 5, 1.1, 0.12}, {-7, 4, 0.5, 0.1},
};

using Grid = std::array<float, DisplacementNoise::kSize * DisplacementNoise::kSize>;

Grid BuildGrid()
{
    const int n = DisplacementNoise::kSize;
    double dTotal = 0.0;
    for (const Wave& wave : kWaves)
        dTotal += wave.dAmplitude;
    Grid grid{};
    for (int y = 0; y < n; ++y)
    {
        for (int x = 0; x < n; ++x)
        {
            double dSum = 0.0;
            for (const Wave& wave : kWaves)
                dSum += wave.dAmplitude *
                        std::sin(2.0 * M_PI * (wave.nFreqX * x + wave.nFreqY * y) / n + wave.dPhase);
            // Dividing by the total amplitude keeps the sum within -1..1, so the level lands in
            // 0..255. A sum of 0 gives 127.5, which rounds to 128 and is stored as about 0.002.
            const long nLevel = std::lround(127.5 + 127.5 * dSum / dTotal);
            grid[static_cast<size_t>(y * n + x)] = static_cast<float>(nLevel) / 255.0f - 0.5f;
        }
    }
    return grid;
}

} // namespace

const float* DisplacementNoise::GetGrid()
{
    // The first call builds the grid while concurrent callers wait; being static, it keeps the
    // returned pointer valid until the program exits.
    static const Grid s_grid = BuildGrid();
    return s_grid.data();
}
