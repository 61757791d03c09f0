// Packing 300 atlas textures of mixed sizes onto a page that grows from
// 64 x 64, with both cutting rules. Reports packs per second, and against the
// machine's own pace for the work a first-fit packer cannot avoid, measured
// in the same run: for every order tried, one scan per item over a free list
// as long as the items placed so far ("scan/pack" of 1 means the packer runs
// as fast as those scans alone).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ZelTextureDef.h"
#include "atlas/CAtlasRectPacker.h"
#include "atlas/CPackRandom.h"
#include "atlas/PackAtlasRects.h"
#include "atlas/SFreeRect.h"
#include "settings/CSettingsAtlasTexture.h"

namespace
{

const int kItems = 300;
const int kSeed = 7;

// Textures whose first layer is a made-up GL name of a mixed size (8 to 263
// pixels a side) in the texture cache; no GL context is needed.
struct PackFixture
{
    PackFixture()
    {
        CPackRandom random(2024);
        for (int i = 0; i < kItems; ++i)
        {
            m_vOwned.push_back(std::make_unique<CSettingsAtlasTexture>());
            ZelTextureDef def;
            def.uiName = 0x7d000000u + static_cast<uint32_t>(i);
            def.uiWidth = static_cast<uint16_t>(8 + random.Next() % 256);
            def.uiHeight = static_cast<uint16_t>(8 + random.Next() % 256);
            m_vOwned.back()
                ->GetLayerTexture(CSettingsAtlasTexture::LAYER_DIFFUSE)
                .HoldNew(("bench-layer/" + std::to_string(i)).c_str(), def);
            m_vItems.push_back(m_vOwned.back().get());
        }
    }

    std::vector<std::unique_ptr<CSettingsAtlasTexture>> m_vOwned;
    std::vector<CSettingsAtlasTexture*> m_vItems;
};

PackFixture& Fixture()
{
    static PackFixture* s_pFixture = new PackFixture();
    return *s_pFixture;
}

// The scans of nTries orders of nItems items: item i scans i + 1 free
// rectangles of which none holds it until the last.
double SecondsOfScans(int nTries, int nItems)
{
    std::vector<SFreeRect> rects(static_cast<size_t>(nItems) + 1, SFreeRect{4.0f, 4.0f, 0.0f, 0.0f});
    rects.back() = SFreeRect{1e6f, 1e6f, 0.0f, 0.0f};
    const auto start = std::chrono::steady_clock::now();
    size_t nFound = 0;
    for (int nTry = 0; nTry < nTries; ++nTry)
    {
        for (int i = 0; i < nItems; ++i)
        {
            const float s = 8.0f + static_cast<float>(i % 7);
            const float l = 2.0f * s;
            const auto end = rects.end() - static_cast<std::ptrdiff_t>(nItems - i);
            for (auto it = rects.begin(); it != end; ++it)
            {
                if (it->m_fWidth >= s && it->m_fHeight >= l)
                {
                    ++nFound;
                    break;
                }
            }
            benchmark::DoNotOptimize(nFound);
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PackAtlasTextures(benchmark::State& state)
{
    PackFixture& fixture = Fixture();
    const bool bSimilarSizes = state.range(0) != 0;
    const CSettingsAtlasTexture::TreeSet noLocks;

    // How many orders one pack tries, from the packer itself.
    std::vector<SPackItem> records;
    const double dArea = BuildPackRecords(fixture.m_vItems, 1.0f, noLocks, records);
    CAtlasRectPacker packer;
    ZelVector2 trialPage(64.0f, 64.0f);
    if (!packer.Pack(records, trialPage, true, kSeed, bSimilarSizes, dArea))
    {
        state.SkipWithError("the fixture does not pack");
        return;
    }
    const int nTries = packer.GetTryCount();

    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ZelVector2 page(64.0f, 64.0f);
        benchmark::DoNotOptimize(
            PackAtlasRects(fixture.m_vItems, page, true, kSeed, 1.0f, noLocks, bSimilarSizes));
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (state.iterations() == 0 || dSeconds <= 0.0)
        return;
    const double dPerPack = dSeconds / static_cast<double>(state.iterations());
    state.counters["packs/s"] = 1.0 / dPerPack;
    state.counters["tries"] = nTries;
    state.counters["page_w"] = trialPage.x;
    state.counters["page_h"] = trialPage.y;
    state.counters["scan/pack"] = SecondsOfScans(nTries, kItems) / dPerPack;
}
BENCHMARK(PackAtlasTextures)->Arg(0)->Arg(1)->ArgName("similar_sizes")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
