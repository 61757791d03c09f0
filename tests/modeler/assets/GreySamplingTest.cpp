/*
 * Checks the path from an image file to a displacement or mask value: small Targa files are
 * written to a temporary folder, loaded as float grids, optionally smoothed and shrunk, and then
 * sampled at wrapping coordinates. The image and blur functions are tested on their own first,
 * then through the asset library, whose sampling calls also serve built-in noise and grids that
 * are rebuilt on demand from a material's texture. Loading has to come before sampling, because an
 * asset without a grid answers with a fixed value. The last tests cover the numbering of material
 * cache keys and the same samples seen through the library's base interface.
 */
#include "AssetLibraryTestSupport.h"
#include "assets/DisplacementNoise.h"
#include "assets/GreyImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// Uncompressed Targa files, rows bottom first: 8-bit grey (one byte per
// pixel) or true colour (B, G, R[, A] per pixel).
void WriteTga(const std::string& strPath, int nWidth, int nHeight, int nBytesPerPixel,
              const std::vector<uint8_t>& pixels)
{
    // Starts all zero, so there is no image ID and no colour map, and the pixels follow the 18
    // header bytes directly.
    uint8_t header[18] = {};
    header[2] = nBytesPerPixel == 1 ? 3 : 2;
    // Sizes are stored low byte first: a width of 512 becomes the bytes 0 and 2.
    header[12] = static_cast<uint8_t>(nWidth & 0xff);
    header[13] = static_cast<uint8_t>(nWidth >> 8);
    header[14] = static_cast<uint8_t>(nHeight & 0xff);
    header[15] = static_cast<uint8_t>(nHeight >> 8);
    header[16] = static_cast<uint8_t>(8 * nBytesPerPixel);
    // Four-byte pixels declare 8 alpha bits. The origin bits stay clear, which is what makes the
    // first row in the file the bottom one.
    header[17] = nBytesPerPixel == 4 ? 8 : 0;
    std::ofstream file(strPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

// The same pixel everywhere.
void WriteUniformTga(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint8_t>& pixel)
{
    std::vector<uint8_t> pixels;
    // Appends whole pixels, so a 4 x 3 image of a four-byte pixel ends up with 48 bytes.
    for (int i = 0; i < nWidth * nHeight; ++i)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    // The length of the pixel picks the format: one byte writes a grey file, three or four a true
    // colour one.
    WriteTga(strPath, nWidth, nHeight, static_cast<int>(pixel.size()), pixels);
}

// Gives each test its own folder for image files on top of the asset library fixture. GoogleTest
// builds a new object for each test, so neither files nor assets carry over from one test to the
// next.
class GreySampling : public AssetLibraryTest
{
protected:
    GreySampling()
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps tests apart and the process id keeps simultaneous runs of the binary
        // apart; with a shared folder one run could delete files another is still reading.
        m_folder = std::filesystem::temp_directory_path() /
                   ("verdaxion_grey_" + std::string(pInfo->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~GreySampling() override
    {
        // The overload taking an error code reports a failed removal there instead of throwing,
        // which a destructor must not do.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    // Only builds the name. Nothing is created, so a test can ask for a path that it never writes
    // and use it as a missing file.
    std::string Path(const char* pName) const { return (m_folder / pName).string(); }

    std::filesystem::path m_folder;
};

} // namespace

// Texel i of n sits at coordinate i / n, without a half-texel offset, so on the 4 x 2 grid u =
// 0.25 is exactly column 1 and v = 0.5 exactly row 1. The expected values below follow from that.
TEST_F(GreySampling, GridTilesAndInterpolatesAcrossTheSeam)
{
    // 4 x 2, row by row.
    const float grid[8] = {0.0f, 0.2f, 0.4f, 0.8f, 1.0f, 0.6f, 0.3f, 0.1f};
    auto at = [&](float u, float v) { return CAssets::SampleGrid(grid, 4, 2, u, v); };
    EXPECT_FLOAT_EQ(at(0.0f, 0.0f), at(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(at(0.75f, 0.0f), at(-0.25f, 0.0f));
    // Both points are the same place in the tile, but taking the fraction of -2.7 and 3.6 rounds
    // differently in float, hence the tolerance.
    EXPECT_NEAR(at(0.3f, 0.6f), at(-2.7f, 3.6f), 1e-5f);
    // Halfway between the last and the first column, and row.
    EXPECT_FLOAT_EQ(0.4f, at(0.875f, 0.0f));
    // v = 0.75 is row 1.5, halfway between row 1 (1.0) and row 0 (0.0) again.
    EXPECT_FLOAT_EQ(0.5f, at(0.0f, 0.75f));
    // Within the grid.
    EXPECT_FLOAT_EQ(0.3f, at(0.375f, 0.0f));
    // Column 2, row 0.5: the mean of 0.4 and 0.3.
    EXPECT_FLOAT_EQ(0.35f, at(0.5f, 0.25f));
    // A coordinate a hair below 0 rounds to the far edge and samples column 0.
    EXPECT_NEAR(0.0f, at(-1e-9f, 0.0f), 1e-6f);
    // Coordinates that are no number sample the origin rather than crash.
    EXPECT_FLOAT_EQ(0.0f, at(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()));

    // The point is halfway along both axes, so all four texels weigh a quarter: (0 + 1 + 1 + 0) /
    // 4.
    const float checker[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(0.5f, CAssets::SampleGrid(checker, 2, 2, 0.25f, 0.25f));
}

// Map id -2 selects the built-in noise instead of a loaded map. One unit of v covers four copies
// of the tile, one unit of u a single copy.
TEST_F(GreySampling, NoiseSourceStaysInRangeAndRepeatsFourTimesAlongV)
{
    // The extremes start at the opposite ends of the range, so the first samples replace them.
    float fMin = 1.0f;
    float fMax = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        // The walk runs from u = -3 to about 11.6 and from v = -7 to about 31.2, so negative
        // coordinates and many tile borders are covered.
        const float u = -3.0f + 0.00731f * static_cast<float>(i);
        const float v = 0.0191f * static_cast<float>(i) - 7.0f;
        const float f = m_assets.SampleDisplacement(-2, 0, u, v);
        fMin = std::min(fMin, f);
        fMax = std::max(fMax, f);
        // A quarter of v is one full period. The tolerance leaves room for the rounding of the
        // shifted coordinate.
        EXPECT_NEAR(f, m_assets.SampleDisplacement(-2, 0, u, v + 0.25f), 2e-4f) << u << ", " << v;
        EXPECT_NEAR(f, m_assets.SampleDisplacement(-2, 0, u + 1.0f, v), 2e-4f) << u << ", " << v;
    }
    EXPECT_GE(fMin, 0.25f);
    EXPECT_LE(fMax, 0.75f);
    // A real noise: it varies, and neighbouring cells differ by little.
    EXPECT_GT(fMax - fMin, 0.2f);
    // The raw grid is checked next, n x n values stored row by row, without the interpolation of
    // the sampler.
    const float* pNoise = DisplacementNoise::GetGrid();
    const int n = DisplacementNoise::kSize;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float f = pNoise[y * n + x];
            // The modulo pairs the last column with the first, so a visible seam between tiles
            // would fail here as well.
            EXPECT_LT(std::fabs(f - pNoise[y * n + (x + 1) % n]), 0.12f) << x << ", " << y;
            EXPECT_LT(std::fabs(f - pNoise[((y + 1) % n) * n + x]), 0.12f) << x << ", " << y;
        }
}

// Channel 0 is the mean of the colour bytes, 1 to 3 are red, green and blue, and 4 is alpha. Targa
// stores blue first, so channel 1 reads the third byte, 30, and channel 3 the first, 10.
TEST_F(GreySampling, ChannelsPickTheirBytes)
{
    WriteUniformTga(Path("bgra.tga"), 4, 3, {10, 20, 30, 40});
    WriteUniformTga(Path("bgr.tga"), 4, 3, {10, 20, 30});
    WriteUniformTga(Path("grey.tga"), 4, 3, {77});
    // Channel 0 of the colour file is (10 + 20 + 30) / (3 * 255) = 60 / 765. Asking for alpha in a
    // file that has none gives the neutral 0.5, and the load still succeeds.
    const struct
    {
        const char* pFile;
        int nChannel;
        float fExpected;
    } cases[] = {
        {"bgra.tga", 0, 60.0f / 765.0f}, {"bgra.tga", 1, 30.0f / 255.0f}, {"bgra.tga", 2, 20.0f / 255.0f},
        {"bgra.tga", 3, 10.0f / 255.0f}, {"bgra.tga", 4, 40.0f / 255.0f}, {"bgr.tga", 4, 0.5f},
        {"bgr.tga", 1, 30.0f / 255.0f},  {"grey.tga", 0, 77.0f / 255.0f},
    };
    for (const auto& c : cases)
    {
        // The grid and both sizes start with wrong contents, so a loader that appends to them or
        // leaves them alone is caught.
        std::vector<float> grid{1.0f};
        int nWidth = -1;
        int nHeight = -1;
        ASSERT_TRUE(LoadGreyImage(grid, nWidth, nHeight, Path(c.pFile), c.nChannel, 0.0f)) << c.pFile;
        EXPECT_EQ(4, nWidth);
        EXPECT_EQ(3, nHeight);
        ASSERT_EQ(12u, grid.size());
        for (float f : grid)
            EXPECT_FLOAT_EQ(c.fExpected, f) << c.pFile << " channel " << c.nChannel;
    }
}

// The order matters because v = 0 samples the first grid row; a loader that turned the image over
// would give 1, 1, 0, 0.
TEST_F(GreySampling, RowsKeepTheImageOrder)
{
    // Bottom row dark, top row bright: the grid's first row is the file's first.
    WriteTga(Path("rows.tga"), 2, 2, 1, {0, 0, 255, 255});
    SRoughnessAsset map;
    map.FileName = Path("rows.tga");
    ASSERT_TRUE(CAssets::LoadDisplacementImage(map));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}), map.Pixels);
}

TEST_F(GreySampling, ReductionSizes)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The short side does not go below 16 once smoothing applies, and the long side keeps the
    // proportion: 512 x 256 ends at 32 x 16. The same floor enlarges 8 x 4 fourfold to 32 x 16.
    const struct
    {
        int nWidth, nHeight;
        float fSmooth;
        int nExpectedWidth, nExpectedHeight;
    } cases[] = {
        {512, 256, 10.0f, 32, 16},  {256, 512, 10.0f, 16, 32},
        // Larger values reduce as 10 does (the linear term would turn
        // negative and its square grow the image without bound).
        {512, 256, 100.0f, 32, 16}, {256, 256, 1000.0f, 16, 16},
        {100, 100, 1.0f, 83, 83},   {8, 4, 2.0f, 32, 16},
        // None, negative or no number: no reduction.
        {512, 256, 0.0f, 512, 256}, {512, 256, -3.0f, 512, 256},
        {512, 256, fNaN, 512, 256},
    };
    for (const auto& c : cases)
    {
        int nWidth = 0;
        int nHeight = 0;
        ASSERT_TRUE(ReducedGreyImageSize(c.nWidth, c.nHeight, c.fSmooth, nWidth, nHeight));
        EXPECT_EQ(c.nExpectedWidth, nWidth) << c.nWidth << " x " << c.nHeight << " smooth " << c.fSmooth;
        EXPECT_EQ(c.nExpectedHeight, nHeight) << c.nWidth << " x " << c.nHeight << " smooth " << c.fSmooth;
    }
    // Enlarging a thin image to 16 pixels across must stay a loadable size.
    int nWidth = 0;
    int nHeight = 0;
    // Going from 2 to 16 across is a factor of 8, which would make the height 65535 * 8 = 524280,
    // so the call must refuse.
    EXPECT_FALSE(ReducedGreyImageSize(2, 65535, 1.0f, nWidth, nHeight));
}

TEST_F(GreySampling, SmoothedMapIsReducedAndKeepsItsMean)
{
    // Squares of 8 pixels, 64 x 32 of them, half white. Each of the 32 x 16 reduced texels covers
    // 16 x 16 pixels, which is two squares each way, so its own mean is already 0.5.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x)
            pixels.push_back(static_cast<uint8_t>((x / 8 + y / 8) % 2 != 0 ? 255 : 0));
    WriteTga(Path("checker.tga"), 512, 256, 1, pixels);
    SRoughnessAsset map;
    map.FileName = Path("checker.tga");
    map.Smooth = 10.0f;
    ASSERT_TRUE(CAssets::LoadDisplacementImage(map));
    EXPECT_EQ(32, map.Width);
    EXPECT_EQ(16, map.Height);
    ASSERT_EQ(32u * 16u, map.Pixels.size());
    double dSum = 0.0;
    for (float f : map.Pixels)
    {
        dSum += f;
        EXPECT_NEAR(0.5f, f, 0.01f);
    }
    // Far tighter than the bound on single texels: their deviations have to cancel out over the
    // map.
    EXPECT_NEAR(0.5, dSum / static_cast<double>(map.Pixels.size()), 1e-4);
}

// An impulse shows the blur kernel itself. The two sides differ in length, so mixing up width and
// height would put the spread in the wrong texels.
TEST_F(GreySampling, BlurSpreadsAnImpulseSymmetricallyAcrossTheEdges)
{
    const int nWidth = 9;
    const int nHeight = 7;
    std::vector<float> grid(static_cast<size_t>(nWidth * nHeight), 0.0f);
    grid[0] = 1.0f; // the corner: its spread wraps to the last row and column
    SmoothGreyGrid(grid, nWidth, nHeight, 1.0f);
    double dSum = 0.0;
    for (float f : grid)
        dSum += f;
    // The weights add up to 1, and nothing is lost at the borders because the blur wraps.
    EXPECT_NEAR(1.0, dSum, 1e-5);
    EXPECT_GT(grid[0], grid[1]);
    // Index 8 is the left neighbour of the corner across the seam. Below, index 54 is likewise the
    // neighbour across the row seam and 9 the one in the next row.
    EXPECT_FLOAT_EQ(grid[1], grid[nWidth - 1]);
    EXPECT_FLOAT_EQ(grid[static_cast<size_t>(nWidth)], grid[static_cast<size_t>((nHeight - 1) * nWidth)]);
    EXPECT_FLOAT_EQ(grid[1], grid[static_cast<size_t>(nWidth)]);

    // The list holds the centre and one side. At distance 13 the exponent is 169 / 18 = 9.4 and is
    // kept, at 14 it is 10.9 and is dropped, leaving entries 0 to 13. The second argument caps the
    // length.
    const std::vector<float> weights = MakeGreyBlurWeights(3.0f, 1000);
    EXPECT_EQ(14u, weights.size()); // exp(-14^2 / 18) is below exp(-10)
    EXPECT_EQ(4u, MakeGreyBlurWeights(3.0f, 4).size());
}

TEST_F(GreySampling, SmoothingGivesTheSameGridOnOneAndManyThreads)
{
#ifdef _OPENMP
    const int nWidth = 203;
    const int nHeight = 117;
    std::vector<float> grid(static_cast<size_t>(nWidth * nHeight));
    // A repeatable scatter of values from 0 to 0.999, so neighbouring texels differ and each texel
    // of the blur has something to do.
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<float>((i * 2654435761u) % 1000u) / 1000.0f;
    std::vector<float> one = grid;
    std::vector<float> many = grid;
    // Kept so that the later tests of this process run with the thread count they would have had.
    const int nThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    SmoothGreyGrid(one, nWidth, nHeight, 2.5f);
    omp_set_num_threads(8);
    SmoothGreyGrid(many, nWidth, nHeight, 2.5f);
    omp_set_num_threads(nThreads);
    // Compared exactly: a sum whose order depended on how rows are split among threads would
    // differ in the last bits.
    EXPECT_EQ(one, many);
    // Without this a smoothing that did nothing would pass.
    EXPECT_NE(one, grid);
#else
    GTEST_SKIP() << "built without OpenMP";
#endif
}

// A mask without a grid samples as 0, a displacement without one as 0.5. A failed load must also
// drop the earlier grid, so that stale pixels are not sampled.
TEST_F(GreySampling, MissingFilesAndUnknownIdsGiveTheNoGridValues)
{
    SMaskAsset& mask = *m_assets.GetMaskAt(m_assets.AddMask("mask", -1));
    mask.FileName = Path("missing.png");
    // A full 2 x 2 grid from before, to show that the failed load clears it.
    mask.Pixels.assign(4, 1.0f);
    mask.Width = mask.Height = 2;
    EXPECT_FALSE(CAssets::LoadMaskImage(mask));
    EXPECT_TRUE(mask.Pixels.empty());
    EXPECT_EQ(0, mask.Width);
    EXPECT_EQ(0.0f, m_assets.SampleMask(mask, 0.5f, 0.5f));

    SRoughnessAsset& map = *m_assets.GetDisplacementAt(m_assets.AddDisplacement("map", -1));
    map.FileName = Path("missing.png");
    EXPECT_FALSE(CAssets::LoadDisplacementImage(map));
    EXPECT_EQ(0.5f, m_assets.SampleDisplacement(map.ID, 0, 0.5f, 0.5f));
    // An id that no map has and, below, a material id that does not exist give the same neutral
    // value as a map without pixels.
    EXPECT_EQ(0.5f, m_assets.SampleDisplacement(map.ID + 1000, 0, 0.5f, 0.5f));
    EXPECT_EQ(0.5f, m_assets.SampleDisplacement(-3, 12345, 0.5f, 0.5f));

    // An image one pixel high gives no grid.
    WriteUniformTga(Path("line.tga"), 8, 1, {200});
    map.FileName = Path("line.tga");
    EXPECT_FALSE(CAssets::LoadDisplacementImage(map));
    EXPECT_TRUE(map.Pixels.empty());
    EXPECT_EQ(0.5f, m_assets.SampleDisplacement(map.ID, 0, 0.5f, 0.5f));

    // 51 / 255 = 0.2 at each texel, so the coordinates do not matter. Both assets failed to load
    // before, which must not keep them from loading now.
    WriteUniformTga(Path("grey.tga"), 8, 2, {51});
    mask.FileName = Path("grey.tga");
    ASSERT_TRUE(CAssets::LoadMaskImage(mask));
    EXPECT_FLOAT_EQ(0.2f, m_assets.SampleMask(mask, 0.3f, 0.6f));
    map.FileName = Path("grey.tga");
    ASSERT_TRUE(CAssets::LoadDisplacementImage(map));
    EXPECT_FLOAT_EQ(0.2f, m_assets.SampleDisplacement(map.ID, 0, 0.3f, 0.6f));
}

// Map id -3 samples the displacement embedded in the alpha of a material's Normal layer, with the
// material id as second argument. The first sample after the mark is set does the rebuild; the
// other threads must wait for it or see it finished.
TEST_F(GreySampling, MaterialDisplacementIsRebuiltOnceByManyThreads)
{
    WriteUniformTga(Path("bark_Normal.tga"), 4, 4, {128, 128, 255, 204});
    SMaterialAsset& material = *m_assets.GetMaterialAt(m_assets.AddMaterial("bark", -1));
    material.LayerFile[1] = Path("bark_Normal.tga");
    // Requests the rebuild; sampling does the work and clears the mark.
    material.RoughnessRebuild = true;
    const int nMaterial = material.ID;
    const int nSamples = 64;
    // Sized before the loop, so each thread writes its own elements and nothing is reallocated.
    // Chunks of one deal the first eight samples to eight different threads, which makes them meet
    // at the pending rebuild.
    std::vector<float> samples(nSamples, 0.0f);
#pragma omp parallel for num_threads(8) schedule(static, 1)
    for (int i = 0; i < nSamples; ++i)
        samples[static_cast<size_t>(i)] =
            m_assets.SampleDisplacement(-3, nMaterial, 0.1f * static_cast<float>(i), 0.5f);
    EXPECT_EQ(1u, m_assets.GetMaterialDisplacementRebuildCount());
    EXPECT_FALSE(material.RoughnessRebuild);
    // Channel 4 is alpha: 204 / 255 = 0.8, the value expected of each sample.
    EXPECT_EQ(4, material.EmbeddedRoughness.Channel);
    for (float f : samples)
        EXPECT_FLOAT_EQ(0.8f, f);

    // Nothing is rebuilt until the mark is set again; a Normal layer without
    // file then leaves no grid.
    EXPECT_FLOAT_EQ(0.8f, m_assets.SampleDisplacement(-3, nMaterial, 0.0f, 0.0f));
    EXPECT_EQ(1u, m_assets.GetMaterialDisplacementRebuildCount());
    material.LayerFile[1].clear();
    material.RoughnessRebuild = true;
    EXPECT_EQ(0.5f, m_assets.SampleDisplacement(-3, nMaterial, 0.0f, 0.0f));
    // The attempt without a file counts as a rebuild too.
    EXPECT_EQ(2u, m_assets.GetMaterialDisplacementRebuildCount());
}

// Numbers start at 1 and a repeated key gets its old number back. The key is the material id with
// both flags, so 7 with the second argument set is a new entry.
TEST_F(GreySampling, MaterialCacheNumbersKeysInOrderOfFirstRequest)
{
    EXPECT_EQ(1, m_assets.LookupMaterialCacheEntry(7, false, false));
    EXPECT_EQ(2, m_assets.LookupMaterialCacheEntry(3, false, false));
    EXPECT_EQ(1, m_assets.LookupMaterialCacheEntry(7, false, false));
    EXPECT_EQ(3, m_assets.LookupMaterialCacheEntry(7, true, false));

    // The return value is the position in the library, while 1001 and 1002 are the ids that the
    // cache is asked for.
    const unsigned nBlendedAt = m_assets.AddMaterial("blended", 1001);
    const unsigned nPlainAt = m_assets.AddMaterial("plain", 1002);
    m_assets.GetMaterialAt(nBlendedAt)->BlendBranchIntersections = true;
    m_assets.GetMaterialAt(nPlainAt)->BlendBranchIntersections = false;
    const int nBlended = 1001;
    const int nPlain = 1002;
    EXPECT_EQ(4, m_assets.LookupMaterialCacheEntry(nBlended, false, false));
    EXPECT_EQ(5, m_assets.LookupMaterialCacheEntry(nBlended, false, true));
    EXPECT_EQ(4, m_assets.LookupMaterialCacheEntry(nBlended, false, false));
    // Asking for blend of a plain material, an unknown one or id 0 gives the
    // key without blend.
    EXPECT_EQ(6, m_assets.LookupMaterialCacheEntry(nPlain, false, false));
    EXPECT_EQ(6, m_assets.LookupMaterialCacheEntry(nPlain, false, true));
    EXPECT_EQ(2, m_assets.LookupMaterialCacheEntry(3, false, true));
    // Asked with blend first and without it second: both must land on one entry, whichever comes
    // first.
    EXPECT_EQ(7, m_assets.LookupMaterialCacheEntry(0, false, true));
    EXPECT_EQ(7, m_assets.LookupMaterialCacheEntry(0, false, false));
}

TEST_F(GreySampling, NodesSeeTheSamplesThroughTheLibraryInterface)
{
    // Nodes only know the library by its interface: the samples must not be
    // the neutral values it answers by itself.
    const AssetLibrary& library = m_assets;
    // Both rows are the ramp 0, 0.2, 0.4, 0.6, so v has no influence on the result.
    WriteTga(Path("ramp.tga"), 4, 2, 1, {0, 51, 102, 153, 0, 51, 102, 153});
    SMaskAsset& mask = *m_assets.GetMaskAt(m_assets.AddMask("ramp", -1));
    mask.FileName = Path("ramp.tga");
    ASSERT_TRUE(CAssets::LoadMaskImage(mask));
    SRoughnessAsset& map = *m_assets.GetDisplacementAt(m_assets.AddDisplacement("ramp", -1));
    map.FileName = Path("ramp.tga");
    ASSERT_TRUE(CAssets::LoadDisplacementImage(map));
    // Over four columns u = 0.375 is column 1.5, the mean of 0.2 and 0.4. u = 0.875 is column 3.5,
    // which blends 0.6 with column 0 across the seam to 0.3.
    const struct
    {
        float fU;
        float fExpected;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.2f}, {0.375f, 0.3f}, {0.75f, 0.6f}, {0.875f, 0.3f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.fExpected, library.SampleMask(mask, c.fU, 0.5f)) << c.fU;
        EXPECT_FLOAT_EQ(c.fExpected, library.SampleDisplacement(map.ID, 0, c.fU, 0.5f)) << c.fU;
    }
    float fMin = 1.0f;
    float fMax = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        const float f = library.SampleDisplacement(-2, 0, static_cast<float>(i) / 64.0f, 0.1f);
        EXPECT_FLOAT_EQ(m_assets.SampleDisplacement(-2, 0, static_cast<float>(i) / 64.0f, 0.1f), f);
        fMin = std::min(fMin, f);
        fMax = std::max(fMax, f);
    }
    // A constant neutral answer would have a spread of 0.
    EXPECT_GT(fMax - fMin, 0.05f) << "the built-in noise varies along u";
}
