#pragma once

#include "ZelVector2.h"
#include "settings/CSettingsAtlasTexture.h"

#include <cstddef>
#include <vector>

// The search for the largest uniform billboard scale at which the items of
// an atlas page still fit it. From scale 1 it doubles once, grows by 5 while
// that fits, then bisects at most 20 rounds down to 0.01, and leaves the
// placements of the scale found. With extra space, each pass then locks the
// billboard images of a few trees at their packed size (a fifth of the
// atlas's trees, at least one, the last in list order first) and searches
// again, so the other trees grow into the room left.
class CBillboardScaleSearch
{
public:
    // Every pack is one non-growing pack of items onto page (billboard
    // images at the scale tried) with seed and rule; billboardImages are the
    // billboard images among them (all of them when the page holds only
    // billboards), fLargestBase the largest base side of those images and
    // nTreeCount the number of trees of the atlas.
    CBillboardScaleSearch(const std::vector<CSettingsAtlasTexture*>& items, ZelVector2 page, int nSeed,
                          bool bSimilarSizes, const std::vector<CSettingsAtlasTexture*>& billboardImages,
                          float fLargestBase, size_t nTreeCount);

    // Runs the search; with bUseExtraSpace the locking passes too. False
    // when the billboards do not fit even at scale 1: every item then keeps
    // the placement of its last successful pack.
    bool Run(bool bUseExtraSpace);

    // The scale found (1 when none fits).
    float GetScale() const { return m_fScale; }
    const CSettingsAtlasTexture::TreeSet& GetLockedTrees() const { return m_locked; }

    // How many trees a pass may lock: a fifth of the atlas's trees, at least one.
    static size_t ExtraSpaceQuota(size_t nTreeCount);
    // Locks up to nQuota more trees: walking the images from the last, the
    // tree of each image whose larger packed side exceeds fLargestBase and
    // whose tree is not locked yet. Answers how many it locked.
    static size_t LockTrees(const std::vector<CSettingsAtlasTexture*>& billboardImages, float fLargestBase,
                            size_t nQuota, CSettingsAtlasTexture::TreeSet& locked);

private:
    bool Fits(float fScale);

    const std::vector<CSettingsAtlasTexture*>& m_vItems;
    ZelVector2 m_page;
    int m_nSeed;
    bool m_bSimilarSizes;
    const std::vector<CSettingsAtlasTexture*>& m_vBillboardImages;
    float m_fLargestBase;
    size_t m_nTreeCount;
    CSettingsAtlasTexture::TreeSet m_locked;
    float m_fScale = 1.0f;
};
