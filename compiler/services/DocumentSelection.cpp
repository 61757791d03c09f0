/*
 * Walks from the atlases down to their trees and images and gives each the same flag, so one
 * routine both selects and deselects.
 */
#include "services/DocumentSelection.h"

#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"

void SelectAllObjects(CSettingsDocument& document, bool bSelect)
{
    for (CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        pAtlas->SetSelected(bSelect);
        for (CSettingsTree* pTree : pAtlas->GetTrees())
        {
            pTree->SetSelected(bSelect);
            // The horizontal image is optional, so it is tested before use.
            if (CSettingsAtlasTexture* pHorizontal = pTree->GetHorizontalBillboardImage())
                pHorizontal->SetSelected(bSelect);
            for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
                pImage->SetSelected(bSelect);
        }
        // These textures belong to the atlas, not to a tree, so they are visited after the tree
        // loop.
        for (const auto& entry : pAtlas->GetTextureMap())
            entry.second->SetSelected(bSelect);
    }
}
