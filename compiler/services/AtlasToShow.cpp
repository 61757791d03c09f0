/*
 * Resolves a selection to one atlas by mapping the document's atlases and trees to their owners
 * and walking the selection against that map.
 */
#include "services/AtlasToShow.h"

#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"

#include <unordered_map>

CSettingsAtlas* AtlasToShow(const CSettingsDocument& document, const std::vector<ZelPropertyContainer*>& selection,
                            CSettingsAtlas* pShown)
{
    CSettingsAtlas* pAtlas = pShown;
    if (!selection.empty())
    {
        // Each selectable object with its atlas, and whether it is the atlas.
        std::unordered_map<const ZelPropertyContainer*, std::pair<CSettingsAtlas*, bool>> owners;
        for (CSettingsAtlas* pDocumentAtlas : document.GetAtlases())
        {
            owners[pDocumentAtlas] = {pDocumentAtlas, true};
            for (CSettingsTree* pTree : pDocumentAtlas->GetTrees())
                owners[pTree] = {pDocumentAtlas, false};
        }
        // A tree of A followed by a tree of B gives B; a tree of A, then atlas C, then a tree of B
        // gives C.
        for (const ZelPropertyContainer* pObject : selection)
        {
            // Only the address is compared, so a pointer to a deleted object is never followed.
            const auto it = owners.find(pObject);
            if (it == owners.end())
                continue;
            pAtlas = it->second.first;
            if (it->second.second)
                break;
        }
    }
    if (pAtlas == nullptr && !document.GetAtlases().empty())
        pAtlas = document.GetAtlases().front();
    return pAtlas;
}
