/*
 * Looks for the largest common scale at which the billboard images still fit beside the other
 * items of a fixed page. Run drives trial packs through Fits, and each successful trial also
 * writes its placements into the items, so the order of trials decides what remains. Between
 * passes LockTrees reads those placed sizes and adds trees to m_locked, which later trials hand to
 * the packer.
 */
#include "atlas/CBillboardScaleSearch.h"

#include "atlas/PackAtlasRects.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kBisectionRounds = 20;
const float kScaleTolerance = 0.01f;
const size_t kTreesPerLock = 5;

size_t CountTrees(const std::vector<CSettingsAtlasTexture*>& images)
{
    CSettingsAtlasTexture::TreeSet trees;
    for (const CSettingsAtlasTexture* pImage : images)
    {
        if (pImage != nullptr && pImage->GetTree() != nullptr)
            trees.insert(pImage->GetTree());
    }
    return trees.size();
}
} // namespace

// Both lists are held by reference and must outlive the search; the page is copied.
CBillboardScaleSearch::CBillboardScaleSearch(const std::vector<CSettingsAtlasTexture*>& items, ZelVector2 page,
                                             int nSeed, bool bSimilarSizes,
                                             const std::vector<CSettingsAtlasTexture*>& billboardImages,
                                             float fLargestBase, size_t nTreeCount)
    : m_vItems(items), m_page(page), m_nSeed(nSeed), m_bSimilarSizes(bSimilarSizes),
      m_vBillboardImages(billboardImages), m_fLargestBase(fLargestBase), m_nTreeCount(nTreeCount)
{
}

// The division drops the remainder: 12 trees give 2, while 3 trees give 0, raised to 1.
size_t CBillboardScaleSearch::ExtraSpaceQuota(size_t nTreeCount)
{
    return std::max<size_t>(nTreeCount / kTreesPerLock, 1);
}

size_t CBillboardScaleSearch::LockTrees(const std::vector<CSettingsAtlasTexture*>& billboardImages,
                                        float fLargestBase, size_t nQuota, CSettingsAtlasTexture::TreeSet& locked)
{
    // The quota counts trees, not images: further images of a tree just locked are skipped.
    size_t nLocked = 0;
    for (auto it = billboardImages.rbegin(); it != billboardImages.rend() && nLocked < nQuota; ++it)
    {
        const CSettingsAtlasTexture* pImage = *it;
        if (pImage == nullptr || pImage->GetTree() == nullptr || locked.count(pImage->GetTree()) != 0)
            continue;
        const ZelVector2& placed = pImage->GetPlacedSize();
        if (std::max(placed.x, placed.y) > fLargestBase)
        {
            locked.insert(pImage->GetTree());
            ++nLocked;
        }
    }
    return nLocked;
}

bool CBillboardScaleSearch::Fits(float fScale)
{
    // The packer takes the page by reference, so each trial gets a fresh copy.
    ZelVector2 page = m_page;
    return PackAtlasRects(m_vItems, page, false, m_nSeed, fScale, m_locked, m_bSimilarSizes);
}

bool CBillboardScaleSearch::Run(bool bUseExtraSpace)
{
    // Without trees the loop never runs: nothing is packed, the scale stays 1 and the answer is
    // true.
    const size_t nTrees = CountTrees(m_vBillboardImages);
    float fFits = 1.0f;
    // Whether any pack found room: the placements are those of the last
    // such pack, as a failed pack writes nothing.
    bool bAnyFitted = false;
    while (m_locked.size() < nTrees)
    {
        // fFits fits (or is still 1), fFails does not.
        float fFails = 2.0f * fFits;
        if (Fits(fFails))
        {
            bAnyFitted = true;
            do
            {
                fFits = fFails;
                // From scale 1 the trials go 2, 10, 50 until one fails, which leaves the bracket
                // for the bisection.
                fFails = 5.0f * fFits;
            } while (Fits(fFails));
        }
        // With 2 fitting and 10 failing, the gap of 8 halves to about 0.008 in ten rounds and ends
        // the loop early.
        bool bLastFitted = false;
        for (int nRound = 0; nRound < kBisectionRounds; ++nRound)
        {
            const float fMiddle = (fFits + fFails) / 2.0f;
            bLastFitted = Fits(fMiddle);
            if (bLastFitted)
                fFits = fMiddle;
            else
                fFails = fMiddle;
            if (std::fabs(fFails - fFits) < kScaleTolerance)
                break;
        }
        // The placements must be those of the scale kept. A locked tree's
        // images ask for their margins once more on every pass, so a scale
        // that fitted before may fit no more.
        if (!bLastFitted)
            bLastFitted = Fits(fFits);
        bAnyFitted = bAnyFitted || bLastFitted;
        m_fScale = fFits;
        if (!bAnyFitted)
            return false;
        // Each further pass has locked at least one new tree, so the loop ends. The next pass
        // starts from the scale just found.
        if (!bUseExtraSpace ||
            LockTrees(m_vBillboardImages, m_fLargestBase, ExtraSpaceQuota(m_nTreeCount), m_locked) == 0)
            break;
    }
    return true;
}
