#include "geometry/LightmapLayoutPacker.h"

#include "ZelNumberText.h"
#include "ZelSysApp.h"
#include "ZelTimer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>

namespace
{
// The one job lock of the program-wide working state.
std::mutex g_JobMutex;

// Parallel loops pay off only for larger layouts.
constexpr std::ptrdiff_t kParallelThreshold = 512;

// Refinement attempts after the growth phase.
constexpr int kRefinementSteps = 5;
// A successful refinement attempt slower than this ends the refinement.
constexpr float kSlowAttemptSeconds = 20.0f;

// Texel share of the gap kept inside each cell's rectangle.
constexpr float kRectShrink = 1.2f;
constexpr float kRectOffset = 0.1f;

float CleanSize(float f)
{
    // A size that is not finite packs as the smallest cell; a negative one has
    // no meaning and would make the power of a fractional exponent NaN.
    return (std::isfinite(f) && f > 0.0f) ? f : 0.0f;
}

float CellSide(float fBase, float fExponent)
{
    float f = std::floor(std::pow(fBase, fExponent));
    if (f < 1.0f)
        f = 1.0f;
    return f + 1.0f;
}
} // namespace

bool LightmapLayoutPacker::ComputeLightmapLayout(const std::vector<LightmapPackEntry*>& vEntries, float afSize[2])
{
    if (vEntries.empty())
        return true;

    std::unique_lock<std::mutex> lock(g_JobMutex, std::try_to_lock);
    if (!lock.owns_lock())
    {
        ZelPrintf(ZelSysApp::Instance(), "<error> A lightmap layout is already being computed.\n");
        return false;
    }
    static LightmapLayoutPacker s_packer;
    const bool bResult = s_packer.Compute(vEntries, afSize);
    s_packer.Release();
    return bResult;
}

bool LightmapLayoutPacker::Compute(const std::vector<LightmapPackEntry*>& vEntries, float afSize[2])
{
    if (afSize == nullptr || !(afSize[0] > 0.0f) || !(afSize[1] > 0.0f) || !std::isfinite(afSize[0]) ||
        !std::isfinite(afSize[1]))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error> Lightmap size must be positive.\n");
        return false;
    }

    ZelTimer timer;
    timer.Start();
    if (!Step("Preparing for layout..."))
        return false;

    m_vSorted.clear();
    m_vSorted.reserve(vEntries.size());
    bool bCellsGrow = false;
    for (LightmapPackEntry* pEntry : vEntries)
    {
        if (pEntry == nullptr)
            continue;
        pEntry->m_fWidth = CleanSize(pEntry->m_fWidth);
        pEntry->m_fHeight = CleanSize(pEntry->m_fHeight);
        pEntry->m_fBaseWidth = pEntry->m_fWidth;
        pEntry->m_fBaseHeight = pEntry->m_fHeight;
        bCellsGrow = bCellsGrow || pEntry->m_fBaseWidth > 1.0f || pEntry->m_fBaseHeight > 1.0f;
        m_vSorted.push_back(pEntry);
    }
    if (m_vSorted.empty())
        return true;

    // Largest first; equal pieces keep the layout's order.
    std::stable_sort(m_vSorted.begin(), m_vSorted.end(), [](const LightmapPackEntry* a, const LightmapPackEntry* b) {
        const double da = double(a->m_fBaseWidth) * a->m_fBaseWidth + double(a->m_fBaseHeight) * a->m_fBaseHeight;
        const double db = double(b->m_fBaseWidth) * b->m_fBaseWidth + double(b->m_fBaseHeight) * b->m_fBaseHeight;
        return da > db;
    });

    // The root and at most two splits (four nodes) per entry: the pool never
    // grows during an attempt.
    const std::size_t n = m_vSorted.size();
    if (n > static_cast<std::size_t>(INT32_MAX / 5 - 1))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error> Too many lightmap pieces (%zu).\n", n);
        return false;
    }
    m_vPool.reserve(5 * n + 1);
    m_vStack.reserve(5 * n + 1);

    // Room for every entry at its smallest (2 by 2 texels).
    m_fAtlasWidth = afSize[0];
    m_fAtlasHeight = afSize[1];
    const float fMinSide = 2.0f * std::ceil(std::sqrt(static_cast<float>(n)));
    while (m_fAtlasWidth < fMinSide)
    {
        m_fAtlasWidth *= 2.0f;
        m_fAtlasHeight *= 2.0f;
    }

    if (!Step("Computing layout..."))
        return false;

    // First exponent whose cells cover the atlas. When no base exceeds 1 the
    // cells never grow, so the search stops at once; otherwise the power
    // overflows to infinity long before the exponent does.
    const double dAtlasArea = double(m_fAtlasWidth) * m_fAtlasHeight;
    float fExponent = 1.0f;
    for (;;)
    {
        ComputeCellSizes(fExponent);
        if (!bCellsGrow || !(SumCellAreas() < dAtlasArea) || !std::isfinite(fExponent * 2.0f))
            break;
        fExponent *= 2.0f;
    }

    // Grow while it fits, up to an exponent of 100.
    float fHigh = fExponent;
    Attempt attempt = TryLayout(fHigh);
    if (attempt == Attempt::Cancelled)
        return false;
    if (attempt == Attempt::Fits)
    {
        while (fHigh < 100.0f)
        {
            fHigh *= 2.0f;
            if (!Step(""))
                return false;
            attempt = TryLayout(fHigh);
            if (attempt == Attempt::Cancelled)
                return false;
            if (attempt != Attempt::Fits)
                break;
        }
    }

    if (!Step("Computing optimal layout..."))
        return false;

    // Bisect between 0 (every cell 2 by 2) and the bound found above.
    float fLow = 0.0f;
    bool bLastFailed = false;
    for (int i = 0; i < kRefinementSteps; ++i)
    {
        const float fMid = (fHigh + fLow) * 0.5f;
        timer.Start();
        attempt = TryLayout(fMid);
        timer.Stop();
        if (attempt == Attempt::Cancelled)
            return false;
        bLastFailed = attempt != Attempt::Fits;
        if (bLastFailed)
            fHigh = fMid;
        else
            fLow = fMid;
        if (!bLastFailed && timer.GetElapsedSeconds() > kSlowAttemptSeconds)
            break;
        if (!Step(""))
            return false;
    }

    // Leave the entries with the last layout that fitted.
    if (bLastFailed)
    {
        attempt = TryLayout(fLow);
        if (attempt == Attempt::Cancelled)
            return false;
        if (attempt != Attempt::Fits)
        {
            // Only a request far from square gets here: not even 2 by 2 cells fit.
            ZelPrintf(ZelSysApp::Instance(), "<error> The lightmap pieces do not fit in a %sx%s lightmap.\n",
                      ZelFormatReal(m_fAtlasWidth).c_str(), ZelFormatReal(m_fAtlasHeight).c_str());
            return false;
        }
    }

    if (!Step(""))
        return false;

    if (m_fAtlasWidth != afSize[0] || m_fAtlasHeight != afSize[1])
        ZelPrintf(ZelSysApp::Instance(), "<warning> Lightmap size had to be increased to %sx%s\n",
                  ZelFormatReal(m_fAtlasWidth).c_str(), ZelFormatReal(m_fAtlasHeight).c_str());
    afSize[0] = m_fAtlasWidth;
    afSize[1] = m_fAtlasHeight;
    return true;
}

void LightmapLayoutPacker::ComputeCellSizes(float fExponent)
{
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(m_vSorted.size());
    LightmapPackEntry* const* pEntries = m_vSorted.data();
#pragma omp parallel for schedule(static) if (n > kParallelThreshold)
    for (std::ptrdiff_t i = 0; i < n; ++i)
    {
        LightmapPackEntry& e = *pEntries[i];
        e.m_fWidth = CellSide(e.m_fBaseWidth, fExponent);
        e.m_fHeight = CellSide(e.m_fBaseHeight, fExponent);
    }
}

double LightmapLayoutPacker::SumCellAreas() const
{
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(m_vSorted.size());
    LightmapPackEntry* const* pEntries = m_vSorted.data();
    double dSum = 0.0;
#pragma omp parallel for schedule(static) reduction(+ : dSum) if (n > kParallelThreshold)
    for (std::ptrdiff_t i = 0; i < n; ++i)
        dSum += double(pEntries[i]->m_fWidth) * pEntries[i]->m_fHeight;
    return dSum;
}

LightmapLayoutPacker::Attempt LightmapLayoutPacker::TryLayout(float fExponent)
{
    ComputeCellSizes(fExponent);

    m_vPool.clear();
    LightmapNode root;
    root.m_fWidth = m_fAtlasWidth;
    root.m_fHeight = m_fAtlasHeight;
    root.m_fFreeWidth = m_fAtlasWidth;
    root.m_fFreeHeight = m_fAtlasHeight;
    m_vPool.push_back(root);

    const std::size_t uiCount = m_vSorted.size();
    m_vMinRemainingWidth.resize(uiCount);
    m_vMinRemainingHeight.resize(uiCount);
    float fMinW = std::numeric_limits<float>::infinity();
    float fMinH = fMinW;
    for (std::size_t i = uiCount; i-- > 0;)
    {
        fMinW = std::min(fMinW, m_vSorted[i]->m_fWidth);
        fMinH = std::min(fMinH, m_vSorted[i]->m_fHeight);
        m_vMinRemainingWidth[i] = fMinW;
        m_vMinRemainingHeight[i] = fMinH;
    }

    Attempt result = Attempt::Fits;
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        if (!Insert(i))
        {
            result = Attempt::DoesNotFit;
            break;
        }
        if (!Step(""))
        {
            result = Attempt::Cancelled;
            break;
        }
    }

    if (result == Attempt::Fits)
    {
        // Keep a tenth of a texel free on the low sides and a tenth more than
        // the gutter on the high sides, so filtering stays inside the piece.
        const float fTexel = 1.0f / std::max(m_fAtlasWidth, m_fAtlasHeight);
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(m_vSorted.size());
        LightmapPackEntry* const* pEntries = m_vSorted.data();
#pragma omp parallel for schedule(static) if (n > kParallelThreshold)
        for (std::ptrdiff_t i = 0; i < n; ++i)
        {
            LightmapPackEntry& e = *pEntries[i];
            e.m_fDu -= kRectShrink * fTexel;
            e.m_fDv -= kRectShrink * fTexel;
            e.m_fU += kRectOffset * fTexel;
            e.m_fV += kRectOffset * fTexel;
        }
    }

    m_vPool.clear();
    return result;
}

bool LightmapLayoutPacker::Insert(std::size_t uiEntry)
{
    LightmapPackEntry& entry = *m_vSorted[uiEntry];
    const float fCellW = entry.m_fWidth;
    const float fCellH = entry.m_fHeight;
    const float fMinW = m_vMinRemainingWidth[uiEntry];
    const float fMinH = m_vMinRemainingHeight[uiEntry];

    // Depth first, left before right, without recursion: the tree of a large
    // layout is deeper than the stack allows. Sub-trees without a free leaf
    // large enough are skipped, and free leaves too small for every entry
    // still to come are retired; that changes no placement, only the time.
    m_vStack.clear();
    m_vStack.push_back(0);
    while (!m_vStack.empty())
    {
        std::int32_t nNode = m_vStack.back();
        m_vStack.pop_back();
        LightmapNode& node = m_vPool[static_cast<std::size_t>(nNode)];
        if (node.m_bUsed)
            continue;
        const float fDw = node.m_fWidth - fCellW;
        const float fDh = node.m_fHeight - fCellH;
        if (!(fDw >= 0.0f && fDh >= 0.0f))
            continue;  // too small, or NaN
        if (!(node.m_fFreeWidth >= fCellW && node.m_fFreeHeight >= fCellH))
            continue;
        if (node.m_nLeft != LightmapNode::kNone)
        {
            m_vStack.push_back(node.m_nRight);
            m_vStack.push_back(node.m_nLeft);
            continue;
        }
        if (node.m_fWidth < fMinW || node.m_fHeight < fMinH)
        {
            node.m_fFreeWidth = -1.0f;
            node.m_fFreeHeight = -1.0f;
            UpdateFreeExtents(node.m_nParent);
            continue;
        }

        // Split until the cell fits a leaf exactly: the left child takes the
        // cell's width (or height) and the right child the rest; this takes
        // at most two splits.
        while (true)
        {
            LightmapNode& leaf = m_vPool[static_cast<std::size_t>(nNode)];
            const float fLeafDw = leaf.m_fWidth - fCellW;
            const float fLeafDh = leaf.m_fHeight - fCellH;
            if (std::max(fLeafDw, fLeafDh) < 1e-9f)
            {
                leaf.m_bUsed = true;
                leaf.m_fFreeWidth = -1.0f;
                leaf.m_fFreeHeight = -1.0f;
                entry.m_fU = leaf.m_fX / m_fAtlasWidth;
                entry.m_fV = leaf.m_fY / m_fAtlasHeight;
                entry.m_fDu = leaf.m_fWidth / m_fAtlasWidth;
                entry.m_fDv = leaf.m_fHeight / m_fAtlasHeight;
                UpdateFreeExtents(leaf.m_nParent);
                return true;
            }

            LightmapNode left;
            left.m_fX = leaf.m_fX;
            left.m_fY = leaf.m_fY;
            left.m_fWidth = leaf.m_fWidth;
            left.m_fHeight = leaf.m_fHeight;
            LightmapNode right;
            if (fLeafDw > fLeafDh)
            {
                left.m_fWidth = fCellW;
                right.m_fX = leaf.m_fX + fCellW;
                right.m_fY = leaf.m_fY;
                right.m_fWidth = leaf.m_fWidth - fCellW;
                right.m_fHeight = leaf.m_fHeight;
            }
            else
            {
                left.m_fHeight = fCellH;
                right.m_fX = leaf.m_fX;
                right.m_fY = leaf.m_fY + fCellH;
                right.m_fWidth = leaf.m_fWidth;
                right.m_fHeight = leaf.m_fHeight - fCellH;
            }
            left.m_nParent = nNode;
            right.m_nParent = nNode;
            left.m_fFreeWidth = left.m_fWidth;
            left.m_fFreeHeight = left.m_fHeight;
            right.m_fFreeWidth = right.m_fWidth;
            right.m_fFreeHeight = right.m_fHeight;
            const std::int32_t nLeft = static_cast<std::int32_t>(m_vPool.size());
            leaf.m_nLeft = nLeft;
            leaf.m_nRight = nLeft + 1;
            // leaf is not used past this point: the pushes may move the pool.
            m_vPool.push_back(left);
            m_vPool.push_back(right);
            nNode = nLeft;
        }
    }
    return false;
}

void LightmapLayoutPacker::UpdateFreeExtents(std::int32_t nNode)
{
    while (nNode != LightmapNode::kNone)
    {
        LightmapNode& node = m_vPool[static_cast<std::size_t>(nNode)];
        const LightmapNode& left = m_vPool[static_cast<std::size_t>(node.m_nLeft)];
        const LightmapNode& right = m_vPool[static_cast<std::size_t>(node.m_nRight)];
        const float fFreeW = std::max(left.m_fFreeWidth, right.m_fFreeWidth);
        const float fFreeH = std::max(left.m_fFreeHeight, right.m_fFreeHeight);
        if (fFreeW == node.m_fFreeWidth && fFreeH == node.m_fFreeHeight)
            return;  // nothing above changes either
        node.m_fFreeWidth = fFreeW;
        node.m_fFreeHeight = fFreeH;
        nNode = node.m_nParent;
    }
}

bool LightmapLayoutPacker::Step(const char* pText) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp == nullptr || pApp->StepProgress(0, pText);
}

void LightmapLayoutPacker::Release()
{
    std::vector<LightmapNode>().swap(m_vPool);
    std::vector<std::int32_t>().swap(m_vStack);
    std::vector<LightmapPackEntry*>().swap(m_vSorted);
    std::vector<float>().swap(m_vMinRemainingWidth);
    std::vector<float>().swap(m_vMinRemainingHeight);
}
