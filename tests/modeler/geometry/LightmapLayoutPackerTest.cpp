/*
 * Tests LightmapLayoutPacker::ComputeLightmapLayout, which raises entry sizes to a common
 * exponent, packs the resulting cells into an atlas and writes the rectangles back to the entries.
 * Layout builds the input and keeps the results, while ProgressHost records the progress steps and
 * console text and can cancel or call back in the middle of a run. ExpectValidLayout checks the
 * general rules of a layout, and ReferencePacker repeats the computation in plain form so that
 * results can be compared exactly. The remaining tests cover atlas growth, empty and unusual
 * sizes, refused requests, cancelling, nested calls and running without a host.
 */
#include "geometry/LightmapLayoutPacker.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// The recording host with a progress display that records every step and
// can cancel or run a callback at a chosen step.
class ProgressHost : public RecordingSysApp
{
public:
    struct StepRecord
    {
        int m_nStep;
        std::string m_strText;
    };

    // Returning false asks the packer to stop. The order inside matters: the step is recorded
    // first, so that the callback sees a count that includes it, and the cancel flag is set last,
    // so that the cancelling step itself is not counted as one after the cancel.
    bool StepProgress(int nStep, const char* pMessage) override
    {
        // A null message is stored as a visible text, which keeps it distinct from an empty one.
        m_vSteps.push_back({nStep, pMessage ? pMessage : "<null>"});
        if (m_fnOnStep)
            m_fnOnStep(static_cast<int>(m_vSteps.size()));
        if (m_bCancelled)
            ++m_nStepsAfterCancel;
        if (m_nCancelAtStep > 0 && static_cast<int>(m_vSteps.size()) >= m_nCancelAtStep)
            m_bCancelled = true;
        return !m_bCancelled;
    }

    std::vector<StepRecord> m_vSteps;
    int m_nCancelAtStep = 0;  // 1-based; 0 never
    // Stays set until a test clears it, so later steps are refused too.
    bool m_bCancelled = false;
    int m_nStepsAfterCancel = 0;
    // Receives the number of steps recorded so far, starting at 1, not the nStep value passed by
    // the packer.
    std::function<void(int)> m_fnOnStep;
};

// Owns the entries of one computation. The packer works on pointers to them, so its results can be
// read from m_vEntries afterwards.
struct Layout
{
    std::vector<LightmapPackEntry> m_vEntries;

    explicit Layout(const std::vector<std::pair<float, float>>& vSizes)
    {
        for (const auto& size : vSizes)
        {
            LightmapPackEntry e;
            e.m_fWidth = size.first;
            e.m_fHeight = size.second;
            m_vEntries.push_back(e);
        }
    }

    // The pointers stay valid only while m_vEntries is not resized, and follow the order of the
    // sizes given to the constructor.
    std::vector<LightmapPackEntry*> Pointers()
    {
        std::vector<LightmapPackEntry*> v;
        for (LightmapPackEntry& e : m_vEntries)
            v.push_back(&e);
        return v;
    }
};

// Every rectangle inside 0..1 and no two overlapping (the rectangles keep a
// gap of a fraction of a texel, so any overlap is a fault).
void ExpectValidLayout(const std::vector<LightmapPackEntry>& v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const LightmapPackEntry& a = v[i];
        EXPECT_GE(a.m_fU, 0.0f) << i;
        EXPECT_GE(a.m_fV, 0.0f) << i;
        EXPECT_GT(a.m_fDu, 0.0f) << i;
        EXPECT_GT(a.m_fDv, 0.0f) << i;
        EXPECT_LE(a.m_fU + a.m_fDu, 1.0f) << i;
        EXPECT_LE(a.m_fV + a.m_fDv, 1.0f) << i;
        for (std::size_t j = i + 1; j < v.size(); ++j)
        {
            const LightmapPackEntry& b = v[j];
            // Two rectangles are apart if they are separated on at least one axis. Shared edges
            // would pass as well.
            const bool bApart = a.m_fU + a.m_fDu <= b.m_fU || b.m_fU + b.m_fDu <= a.m_fU ||
                                a.m_fV + a.m_fDv <= b.m_fV || b.m_fV + b.m_fDv <= a.m_fV;
            EXPECT_TRUE(bApart) << "rectangles " << i << " and " << j << " overlap";
        }
    }
}

// A plain model of the packer: recursive guillotine insertion without any
// pruning, and the same exponent search, growth and refinement. The packer
// must place every entry exactly where this model does.
class ReferencePacker
{
public:
    // One rectangle of the atlas in texels. left and right are indices into m_vNodes and are set
    // together: -1 marks a leaf, and used marks a leaf filled by an entry.
    struct Node
    {
        float w, h, x, y;
        int left = -1, right = -1;
        bool used = false;
    };

    // Packs v in place and writes the atlas size to afSize. When it returns false, afSize is
    // unchanged but the entries hold the values of the last attempt.
    bool Compute(std::vector<LightmapPackEntry>& v, float afSize[2])
    {
        m_vOrder.clear();
        bool bGrow = false;
        for (LightmapPackEntry& e : v)
        {
            // The original sizes are kept because each attempt overwrites the width and height
            // with cell sizes.
            e.m_fBaseWidth = e.m_fWidth;
            e.m_fBaseHeight = e.m_fHeight;
            // Powers of a side of at most 1 never exceed 1, so cells can grow only if some side is
            // larger.
            bGrow = bGrow || e.m_fBaseWidth > 1.0f || e.m_fBaseHeight > 1.0f;
            m_vOrder.push_back(&e);
        }
        // Largest diagonal first. The sort is stable because equal entries must keep their input
        // order to land in the same places as in the packer. It uses the base sizes, so one order
        // serves every exponent.
        std::stable_sort(m_vOrder.begin(), m_vOrder.end(), [](const LightmapPackEntry* a, const LightmapPackEntry* b) {
            return double(a->m_fBaseWidth) * a->m_fBaseWidth + double(a->m_fBaseHeight) * a->m_fBaseHeight >
                   double(b->m_fBaseWidth) * b->m_fBaseWidth + double(b->m_fBaseHeight) * b->m_fBaseHeight;
        });
        W = afSize[0];
        H = afSize[1];
        // The smallest cell is 2 by 2, so a square arrangement of n cells needs 2 * ceil(sqrt(n))
        // texels per side. Only the width is tested, and the height doubles with it.
        while (W < 2.0f * std::ceil(std::sqrt(float(v.size()))))
        {
            W *= 2.0f;
            H *= 2.0f;
        }
        float g = 1.0f;
        // Doubles the exponent until the cells' total area reaches that of the atlas. For 30 by 10
        // in 64 by 64, exponent 1 gives 31 * 11 = 341, below 4096, and exponent 2 gives 901 * 101,
        // so g ends at 2. Without bGrow the area might stay small forever.
        for (;;)
        {
            Cells(g);
            double dSum = 0.0;
            for (const LightmapPackEntry* e : m_vOrder)
                dSum += double(e->m_fWidth) * e->m_fHeight;
            if (!bGrow || !(dSum < double(W) * H))
                break;
            g *= 2.0f;
        }
        float h = g;
        // The bisection needs an upper end that does not fit. If h fits, it is doubled until it
        // fails or reaches 100.
        if (Try(h))
            while (h < 100.0f)
            {
                h *= 2.0f;
                if (!Try(h))
                    break;
            }
        float lo = 0.0f;
        bool bFailed = false;
        // Five halvings between the largest exponent that fits and the smallest that does not. For
        // 30 by 10 in 64 by 64 they try 1 (fits), 1.5 and 1.25 (too wide), 1.125 (fits) and 1.1875
        // (fits).
        for (int i = 0; i < 5; ++i)
        {
            const float mid = (h + lo) * 0.5f;
            bFailed = !Try(mid);
            (bFailed ? h : lo) = mid;
        }
        // A failed last attempt leaves its own cell sizes and partial positions in the entries, so
        // the best exponent found is packed again. If none of the five fitted, lo is still 0,
        // where each cell is 2 by 2, and failing there means no layout exists for this search.
        if (bFailed && !Try(lo))
            return false;
        afSize[0] = W;
        afSize[1] = H;
        return true;
    }

private:
    // A cell is the base raised to g, rounded down to whole texels but at least 1, plus one texel
    // of gutter. Working from the base makes the result independent of earlier attempts: 10 at
    // exponent 2 gives 101.
    void Cells(float g)
    {
        for (LightmapPackEntry* e : m_vOrder)
        {
            e->m_fWidth = std::max(std::floor(std::pow(e->m_fBaseWidth, g)), 1.0f) + 1.0f;
            e->m_fHeight = std::max(std::floor(std::pow(e->m_fBaseHeight, g)), 1.0f) + 1.0f;
        }
    }

    // Packs the entries at one exponent into an empty tree and stops at the first one that finds
    // no room.
    bool Try(float g)
    {
        Cells(g);
        m_vNodes.assign(1, Node{W, H, 0.0f, 0.0f});
        for (LightmapPackEntry* e : m_vOrder)
            if (!Insert(0, *e))
                return false;
        // The size of a texel in atlas units, taken from the longer side.
        const float t = 1.0f / std::max(W, H);
        for (LightmapPackEntry* e : m_vOrder)
        {
            // Pulls the rectangle in from its cell. A cell of 57 texels at 0 gives a rectangle
            // from 0.1 to 55.9, and its neighbour's starts at 57.1, so the two stay apart.
            e->m_fDu -= 1.2f * t;
            e->m_fDv -= 1.2f * t;
            e->m_fU += 0.1f * t;
            e->m_fV += 0.1f * t;
        }
        return true;
    }

    // Places e in the subtree at n, or returns false without changing the tree. Nodes are passed
    // by index because push_back can move the vector's storage.
    bool Insert(int n, LightmapPackEntry& e)
    {
        if (m_vNodes[n].used)
            return false;
        const float dw = m_vNodes[n].w - e.m_fWidth;
        const float dh = m_vNodes[n].h - e.m_fHeight;
        // An entry that is too large for this node cannot fit into any part of it, so the whole
        // subtree is skipped.
        if (!(dw >= 0.0f && dh >= 0.0f))
            return false;
        if (m_vNodes[n].left >= 0)
            return Insert(m_vNodes[n].left, e) || Insert(m_vNodes[n].right, e);
        // Reached only by free leaves. Cell sizes are whole numbers, so the small limit just means
        // an exact fit.
        if (std::max(dw, dh) < 1e-9f)
        {
            m_vNodes[n].used = true;
            e.m_fU = m_vNodes[n].x / W;
            e.m_fV = m_vNodes[n].y / H;
            e.m_fDu = m_vNodes[n].w / W;
            e.m_fDv = m_vNodes[n].h / H;
            return true;
        }
        // A copy, not a reference, since the push_back calls below may reallocate m_vNodes.
        Node left = m_vNodes[n];
        left.left = left.right = -1;
        Node right = left;
        // Cuts along the axis with more room left, which keeps the larger remainder in one piece.
        // For a 57 by 16 cell in 64 by 64, 7 and 48 are left over, so the first cut gives 64 by 16
        // and 64 by 48. A second cut at width 57 then makes the exact fit.
        if (dw > dh)
        {
            left.w = e.m_fWidth;
            right.x += e.m_fWidth;
            right.w -= e.m_fWidth;
        }
        else
        {
            left.h = e.m_fHeight;
            right.y += e.m_fHeight;
            right.h -= e.m_fHeight;
        }
        m_vNodes[n].left = int(m_vNodes.size());
        m_vNodes[n].right = int(m_vNodes.size()) + 1;
        m_vNodes.push_back(left);
        m_vNodes.push_back(right);
        // The left part now matches the entry on the cut axis and is large enough on the other, so
        // this call succeeds after at most one more cut.
        return Insert(m_vNodes[n].left, e);
    }

    std::vector<LightmapPackEntry*> m_vOrder;
    std::vector<Node> m_vNodes;
    // Atlas size in texels. Compute sets both before the first attempt, and Insert divides by them
    // to get positions in 0..1.
    float W = 0.0f;
    float H = 0.0f;
};

// Each test gets its own fixture object and with it a fresh host. The packer is not handed the
// host as an argument, so the host only has to exist while the computation runs.
class LightmapLayoutPackerTest : public ::testing::Test
{
protected:
    std::vector<std::string> StepTexts() const
    {
        std::vector<std::string> v;
        for (const ProgressHost::StepRecord& r : m_host.m_vSteps)
            v.push_back(r.m_strText);
        return v;
    }

    ProgressHost m_host;
};

TEST_F(LightmapLayoutPackerTest, SingleEntryEndsAtTheRefinedExponent)
{
    // Exponent search stops at 2, refinement fits 1.1875: cell 57 by 16.
    Layout layout({{30.0f, 10.0f}});
    float afSize[2] = {64.0f, 64.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));

    const LightmapPackEntry& e = layout.m_vEntries[0];
    // 30 to the power 1.1875 is about 56.8, which gives 56 + 1 texels; 10 gives about 15.4 and so
    // 15 + 1.
    EXPECT_EQ(e.m_fWidth, 57.0f);
    EXPECT_EQ(e.m_fHeight, 16.0f);
    EXPECT_EQ(e.m_fBaseWidth, 30.0f);
    EXPECT_EQ(e.m_fBaseHeight, 10.0f);
    EXPECT_NEAR(e.m_fU, 0.1f / 64.0f, 1e-7f);
    EXPECT_NEAR(e.m_fV, 0.1f / 64.0f, 1e-7f);
    // The cell of 57 less the 1.2 texels of inset, in units of the atlas width.
    EXPECT_NEAR(e.m_fDu, 55.8f / 64.0f, 1e-6f);
    EXPECT_NEAR(e.m_fDv, 14.8f / 64.0f, 1e-6f);
    EXPECT_EQ(afSize[0], 64.0f);
    EXPECT_EQ(afSize[1], 64.0f);
    EXPECT_EQ(m_host.CountConsole("<warning>"), 0u);

    // The labelled steps come in order, every step with the value 0.
    std::vector<std::string> vLabels;
    for (const ProgressHost::StepRecord& r : m_host.m_vSteps)
    {
        EXPECT_EQ(r.m_nStep, 0);
        if (!r.m_strText.empty())
            vLabels.push_back(r.m_strText);
    }
    EXPECT_EQ(vLabels, (std::vector<std::string>{"Preparing for layout...", "Computing layout...",
                                                 "Computing optimal layout..."}));
}

TEST_F(LightmapLayoutPackerTest, TooManyEntriesGrowTheAtlasAndWarn)
{
    // 100 entries need at least 2 * ceil(sqrt(100)) = 20 texels: 16 becomes 32.
    Layout layout(std::vector<std::pair<float, float>>(100, {3.0f, 2.0f}));
    float afSize[2] = {16.0f, 16.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
    EXPECT_EQ(afSize[0], 32.0f);
    EXPECT_EQ(afSize[1], 32.0f);
    // The whole console text is compared, so a second warning or any other output fails as well.
    EXPECT_EQ(m_host.ConsoleText(), "<warning> Lightmap size had to be increased to 32x32\n");
    ExpectValidLayout(layout.m_vEntries);
}

TEST_F(LightmapLayoutPackerTest, EmptyLayoutChangesNothing)
{
    float afSize[2] = {64.0f, 64.0f};
    // An empty list counts as success, and the packer returns before it reports any progress.
    EXPECT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout({}, afSize));
    EXPECT_EQ(afSize[0], 64.0f);
    EXPECT_TRUE(m_host.m_vSteps.empty());
    EXPECT_EQ(m_host.ConsoleCallCount(), 0u);

    // A list of absent entries holds nothing to place either.
    EXPECT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout({nullptr, nullptr}, afSize));
    EXPECT_EQ(afSize[0], 64.0f);
    EXPECT_EQ(m_host.CountConsole("<warning>"), 0u);
}

TEST_F(LightmapLayoutPackerTest, CancelStopsAtOnceAndKeepsTheSize)
{
    // Count the steps of an uncancelled run, then cancel at several of them:
    // the first, the first insertion, the middle and the last.
    Layout probe(std::vector<std::pair<float, float>>(20, {5.0f, 4.0f}));
    float afProbe[2] = {16.0f, 16.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(probe.Pointers(), afProbe));
    const int nSteps = static_cast<int>(m_host.m_vSteps.size());
    // With more than 10 steps, the five cancel points below are all different.
    ASSERT_GT(nSteps, 10);

    for (int nCancelAt : {1, 2, 3, nSteps / 2, nSteps})
    {
        SCOPED_TRACE(nCancelAt);
        // The records and the cancel state carry over from the previous run, so each round resets
        // them before it sets its own cancel step.
        m_host.m_vSteps.clear();
        m_host.m_bCancelled = false;
        m_host.m_nStepsAfterCancel = 0;
        m_host.m_nCancelAtStep = nCancelAt;
        m_host.ClearRecords();
        Layout layout(std::vector<std::pair<float, float>>(20, {5.0f, 4.0f}));
        float afSize[2] = {16.0f, 16.0f};
        EXPECT_FALSE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
        // The size is written only after a complete layout, so a cancelled caller keeps its
        // request.
        EXPECT_EQ(afSize[0], 16.0f);
        EXPECT_EQ(afSize[1], 16.0f);
        // The packer must not report another step once one has been refused.
        EXPECT_EQ(m_host.m_nStepsAfterCancel, 0);
        // Cancelling is the user's choice and is not logged as an error.
        EXPECT_EQ(m_host.ConsoleCallCount(), 0u);
    }
}

TEST_F(LightmapLayoutPackerTest, RandomLayoutsDoNotOverlap)
{
    std::mt19937 rng(7);
    struct Case
    {
        int m_nEntries;
        float m_fRequest;
        float m_fMaxSide;
    };
    // The last case is the tightest: 1000 entries need 2 * ceil(sqrt(1000)) = 64 texels, so the
    // atlas is not enlarged, and even the smallest cells fill 4000 of its 4096 texels.
    const Case aCases[] = {{1, 16.0f, 100.0f}, {7, 64.0f, 40.0f}, {50, 128.0f, 30.0f}, {300, 256.0f, 12.0f},
                           {1000, 64.0f, 5.0f}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_nEntries);
        // Sides start at 0, so entries that fall back to the smallest cell occur too.
        std::uniform_real_distribution<float> side(0.0f, c.m_fMaxSide);
        std::vector<std::pair<float, float>> vSizes;
        for (int i = 0; i < c.m_nEntries; ++i)
            vSizes.push_back({side(rng), side(rng)});
        Layout layout(vSizes);
        float afSize[2] = {c.m_fRequest, c.m_fRequest};
        ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
        ExpectValidLayout(layout.m_vEntries);
        // Cells are whole texels with the gutter, never below 2.
        for (const LightmapPackEntry& e : layout.m_vEntries)
        {
            EXPECT_GE(e.m_fWidth, 2.0f);
            EXPECT_EQ(e.m_fWidth, std::floor(e.m_fWidth));
        }
    }
}

TEST_F(LightmapLayoutPackerTest, PlacesEveryEntryWhereThePlainAlgorithmDoes)
{
    std::mt19937 rng(23);
    struct Case
    {
        int m_nEntries;
        float m_fRequest;
        float m_fMaxSide;
    };
    const Case aCases[] = {{2, 16.0f, 9.0f},     {5, 32.0f, 60.0f},   {40, 64.0f, 25.0f},
                           {120, 128.0f, 70.0f}, {400, 64.0f, 10.0f}, {400, 512.0f, 200.0f}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_nEntries) + " in " + std::to_string(c.m_fRequest));
        std::uniform_real_distribution<float> side(0.0f, c.m_fMaxSide);
        std::vector<std::pair<float, float>> vSizes;
        for (int i = 0; i < c.m_nEntries; ++i)
            vSizes.push_back({side(rng), side(rng)});
        // Whole sizes too: equal cells make ties in the sort and exact fits.
        for (int i = 0; i < c.m_nEntries / 4; ++i)
            vSizes[static_cast<std::size_t>(i)] = {std::floor(vSizes[0].first), std::floor(vSizes[0].first)};

        Layout packed(vSizes);
        float afPacked[2] = {c.m_fRequest, c.m_fRequest};
        ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(packed.Pointers(), afPacked));
        Layout model(vSizes);
        float afModel[2] = {c.m_fRequest, c.m_fRequest};
        ASSERT_TRUE(ReferencePacker().Compute(model.m_vEntries, afModel));

        EXPECT_EQ(afPacked[0], afModel[0]);
        for (std::size_t i = 0; i < vSizes.size(); ++i)
        {
            const LightmapPackEntry& a = packed.m_vEntries[i];
            const LightmapPackEntry& b = model.m_vEntries[i];
            // Compared without tolerance: a different exponent or a different node in the tree
            // would show up here at once.
            ASSERT_EQ(a.m_fWidth, b.m_fWidth) << i;
            ASSERT_EQ(a.m_fHeight, b.m_fHeight) << i;
            ASSERT_EQ(a.m_fU, b.m_fU) << i;
            ASSERT_EQ(a.m_fV, b.m_fV) << i;
            ASSERT_EQ(a.m_fDu, b.m_fDu) << i;
            ASSERT_EQ(a.m_fDv, b.m_fDv) << i;
        }
    }
}

TEST_F(LightmapLayoutPackerTest, LargestEntryTakesTheCorner)
{
    Layout layout({{4.0f, 4.0f}, {20.0f, 20.0f}, {8.0f, 2.0f}});
    float afSize[2] = {64.0f, 64.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
    // By squared diagonal the entries count 32, 800 and 68. The second is therefore inserted
    // first, into an empty atlas, and lands at the origin plus the inset of 0.1 texel.
    EXPECT_NEAR(layout.m_vEntries[1].m_fU, 0.1f / 64.0f, 1e-7f);
    EXPECT_NEAR(layout.m_vEntries[1].m_fV, 0.1f / 64.0f, 1e-7f);
    ExpectValidLayout(layout.m_vEntries);
}

TEST_F(LightmapLayoutPackerTest, CellsThatNeverGrowStillEndTheSearch)
{
    // No base above 1 (including sizes that are not finite or negative): the
    // cells stay 2 by 2 at every exponent, and the area of 4 per entry stays
    // below the atlas, so an unbounded exponent search would never end.
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    Layout layout({{1.0f, 0.5f}, {0.0f, 0.0f}, {fInf, 1.0f}, {fNan, -fInf}, {-3.0f, 0.25f}});
    float afSize[2] = {64.0f, 64.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
    for (const LightmapPackEntry& e : layout.m_vEntries)
    {
        EXPECT_EQ(e.m_fWidth, 2.0f);
        EXPECT_EQ(e.m_fHeight, 2.0f);
        // Infinite and NaN sizes must be replaced before they are stored as the base, or they
        // would spread into the sort and the powers.
        EXPECT_TRUE(std::isfinite(e.m_fBaseWidth));
        EXPECT_NEAR(e.m_fDu, 0.8f / 64.0f, 1e-7f);
    }
    ExpectValidLayout(layout.m_vEntries);
    EXPECT_EQ(afSize[0], 64.0f);
}

TEST_F(LightmapLayoutPackerTest, NonFiniteSizeAmongLargeOnesPacksAsSmallestCell)
{
    Layout layout({{std::numeric_limits<float>::quiet_NaN(), 12.0f}, {12.0f, 9.0f}});
    float afSize[2] = {32.0f, 32.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
    // NaN is taken as 0. Any power of that rounds to at most 1 texel, so the cell becomes 1 + 1 =
    // 2, while the other entry grows normally.
    EXPECT_EQ(layout.m_vEntries[0].m_fBaseWidth, 0.0f);
    EXPECT_EQ(layout.m_vEntries[0].m_fWidth, 2.0f);
    EXPECT_GT(layout.m_vEntries[1].m_fWidth, 2.0f);
    ExpectValidLayout(layout.m_vEntries);
}

TEST_F(LightmapLayoutPackerTest, BadRequestsFailWithoutChangingTheSize)
{
    // A size that is not positive would double forever; a request too flat
    // for even a 2 by 2 cell must not report a layout it did not make.
    struct Case
    {
        float m_afSize[2];
        const char* m_pMessage;
    };
    // In the last case one entry needs only 2 * ceil(sqrt(1)) = 2 texels of width, so the atlas is
    // not doubled, and its height of 1 stays below the smallest cell.
    const Case aCases[] = {{{0.0f, 0.0f}, "must be positive"},
                           {{-16.0f, -16.0f}, "must be positive"},
                           {{std::numeric_limits<float>::quiet_NaN(), 16.0f}, "must be positive"},
                           {{64.0f, 1.0f}, "do not fit"}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pMessage);
        m_host.ClearRecords();
        Layout layout({{5.0f, 5.0f}});
        float afSize[2] = {c.m_afSize[0], c.m_afSize[1]};
        EXPECT_FALSE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
        EXPECT_EQ(m_host.CountConsole(c.m_pMessage), 1u);
        EXPECT_EQ(m_host.CountConsole("<error>"), 1u);
        // NaN never compares equal to itself, so an unchanged size could not be confirmed this
        // way.
        if (!std::isnan(c.m_afSize[0]))
        {
            EXPECT_EQ(afSize[0], c.m_afSize[0]);
        }
        EXPECT_EQ(afSize[1], c.m_afSize[1]);
    }
}

TEST_F(LightmapLayoutPackerTest, SecondComputationWhileOneRunsIsRefused)
{
    // The working state is program-wide: a computation started from inside
    // the progress display of another must not touch it.
    Layout inner({{3.0f, 3.0f}});
    int nInnerCalls = 0;
    bool bInnerResult = true;
    // The step count passes 5 only once, so the inner computation is started a single time, in the
    // middle of the outer one.
    m_host.m_fnOnStep = [&](int nStep) {
        if (nStep == 5)
        {
            float afSize[2] = {16.0f, 16.0f};
            ++nInnerCalls;
            bInnerResult = LightmapLayoutPacker::ComputeLightmapLayout(inner.Pointers(), afSize);
        }
    };
    Layout outer({{30.0f, 10.0f}});
    float afSize[2] = {64.0f, 64.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(outer.Pointers(), afSize));
    // The callback refers to local variables of this test, while the host lives on until the
    // fixture is destroyed.
    m_host.m_fnOnStep = nullptr;
    EXPECT_EQ(nInnerCalls, 1);
    EXPECT_FALSE(bInnerResult);
    EXPECT_EQ(m_host.CountConsole("already being computed"), 1u);
    // The same width as in the test with this entry alone, so the refused call did not disturb the
    // running one.
    EXPECT_EQ(outer.m_vEntries[0].m_fWidth, 57.0f);
    EXPECT_EQ(inner.m_vEntries[0].m_fBaseWidth, 0.0f);  // untouched

    // And the lock is free again afterwards.
    float afSize2[2] = {16.0f, 16.0f};
    // Uses the entry refused before, which shows that the refusal left it usable.
    EXPECT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(inner.Pointers(), afSize2));
}

TEST(LightmapLayoutPackerNoHost, RunsWithoutAnApplication)
{
    // This test does not use the fixture, so it creates no host. It only has a meaning when no
    // other code has registered one.
    if (ZelSysApp::Instance() != nullptr)
        GTEST_SKIP() << "an application is registered";
    Layout layout({{30.0f, 10.0f}, {5.0f, 5.0f}});
    float afSize[2] = {64.0f, 64.0f};
    EXPECT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.Pointers(), afSize));
    ExpectValidLayout(layout.m_vEntries);
}
} // namespace
