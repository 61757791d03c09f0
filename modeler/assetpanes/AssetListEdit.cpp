/*
 * Brings the library's records into line with an edited list in three passes: add, remove, then
 * reorder and rename. Adding comes first so that the new ids already count as kept when the
 * removal pass looks for records without an entry.
 */
#include "assetpanes/AssetListEdit.h"

#include "assetpanes/AssetKind.h"
#include "assets/CAssets.h"

#include <unordered_map>
#include <unordered_set>

void ApplyAssetListEdit(const AssetKind& kind, CAssets& assets, AssetLibrary::AssetList& entries)
{
    std::unordered_set<int> kept;
    kept.reserve(entries.size());
    for (auto& entry : entries)
    {
        if (entry.second == -1)
        {
            const unsigned nIndex = kind.fnAdd(assets, entry.first, -1);
            entry.second = kind.fnIdAt(assets, nIndex);
        }
        kept.insert(entry.second);
    }
    // From the back, so fewer records move down at each removal.
    for (size_t i = kind.fnCount(assets); i-- > 0;)
        if (kept.count(kind.fnIdAt(assets, i)) == 0)
            kind.fnRemove(assets, static_cast<unsigned>(i));

    // Where each id sits, kept current through the swaps.
    const size_t nCount = kind.fnCount(assets);
    std::unordered_map<int, size_t> positions;
    positions.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i)
        positions.emplace(kind.fnIdAt(assets, i), i);
    for (size_t j = 0; j < nCount && j < entries.size(); ++j)
    {
        const int nWanted = entries[j].second;
        const int nHere = kind.fnIdAt(assets, j);
        if (nHere != nWanted)
        {
            auto it = positions.find(nWanted);
            // Places before j are settled and must not be disturbed, so a record is fetched from
            // further back only. With ids 5, 7, 9 and a wanted order 9, 5, 7, the first swap gives
            // 9, 7, 5 and the second 9, 5, 7.
            if (it != positions.end() && it->second > j)
            {
                const size_t nFrom = it->second;
                kind.fnSwap(assets, j, nFrom);
                positions[nHere] = nFrom;
                it->second = j;
            }
        }
        kind.fnSetName(assets, j, entries[j].first);
    }
    // Records have changed places, so the id lookups are renewed once, at the end.
    assets.RebuildIdMaps();
}
