// The layout of an atlas: gathering its textures, sizing its billboard
// images, packing its pages and searching the billboard scale.

#include "atlas/CompileAtlas.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "atlas/CBillboardScaleSearch.h"
#include "atlas/LoadAtlasTextureLayers.h"
#include "atlas/PackAtlasRects.h"
#include "billboards/FitBillboardCutout.h"
#include "billboards/UpdateTreeBillboardImages.h"
#include "compile_state/CCompileState.h"
#include "host/CCompilerHost.h"
#include "settings/AtlasTextureKeyOf.h"
#include "atlas/CAtlasGlContext.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <algorithm>

namespace
{
// A separate texture page starts this small and grows until its textures fit.
const float kTexturePageStart = 64.0f;
// At billboard scale 1 the largest billboard image of an atlas measures this
// many pixels times its tree's size scalar.
const float kLargestBillboardSide = 4.0f;
// The "Similar sizes" choice of the two algorithm properties.
const int32_t kSimilarSizes = 1;

// Gives every billboard image its size at packing scale 1 and answers the
// largest base side among them (0 without images).
float NormaliseBillboards(const std::vector<CSettingsAtlasTexture*>& images)
{
    float fLargest = 0.0f;
    for (const CSettingsAtlasTexture* pImage : images)
        fLargest = std::max({fLargest, pImage->GetBaseSize().x, pImage->GetBaseSize().y});
    const float fUnit = fLargest > 0.0f ? kLargestBillboardSide / fLargest : 1.0f;
    for (CSettingsAtlasTexture* pImage : images)
    {
        const CSettingsTree* pTree = pImage->GetTree();
        const float fScalar =
            pTree != nullptr
                ? static_cast<float>(pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR)->GetFloat())
                : 1.0f;
        pImage->SetScaledSize(pImage->GetBaseSize() * (fUnit * fScalar));
    }
    return fLargest;
}

// The new texture map from the trees' atlas materials.
void GatherTextures(CSettingsAtlas& atlas, CCompileState& state)
{
    // The textures of the last compile, each entry emptied once a material
    // of this compile took it.
    CSettingsAtlas::TextureMap& textureMap = atlas.GetTextureMap();
    CSettingsAtlas::TextureMap old = textureMap;
    for (auto& entry : old)
    {
        if (entry.second != nullptr)
            entry.second->GetUsers().clear();
    }
    textureMap.clear();

    for (CSettingsTree* pTree : atlas.GetTrees())
    {
        const SCompilerTreeRecord& record = pTree->GetRecord();
        for (size_t nMaterial = 0; nMaterial < record.m_vMaterials.size(); ++nMaterial)
        {
            const SCompilerMaterial& material = record.m_vMaterials[nMaterial];
            if (!material.HasFlag(SCompilerMaterial::kFlagUsed) || !material.HasFlag(SCompilerMaterial::kFlagAtlas))
                continue;
            const AtlasTextureKey key = AtlasTextureKeyOf(record, nMaterial);

            CSettingsAtlasTexture* pTexture = nullptr;
            bool bIsNew = true;
            const auto found = old.find(key);
            if (found != old.end() && found->second == nullptr)
            {
                // An earlier material of this compile took it.
                const auto taken = textureMap.find(key);
                if (taken != textureMap.end() && taken->second != nullptr)
                    taken->second->GetUsers().insert(pTree);
                continue;
            }
            if (found != old.end())
            {
                pTexture = found->second;
                bIsNew = false;
            }
            else if (key[2] == kDisabledLayerName)
            {
                // A texture read from a settings file without its third
                // layer is the one this material means.
                AtlasTextureKey readKey = key;
                readKey[2].clear();
                const auto read = old.find(readKey);
                if (read != old.end() && read->second != nullptr)
                {
                    pTexture = read->second;
                    old.erase(read);
                }
            }
            if (pTexture == nullptr)
                pTexture = new CSettingsAtlasTexture();

            pTexture->SetAtlas(&atlas);
            pTexture->GetUsers().insert(pTree);
            LoadAtlasTextureLayers(*pTexture, key, bIsNew, material.HasFlag(SCompilerMaterial::kFlagInvertGreenChannel),
                                   state);
            textureMap[key] = pTexture;
            old[key] = nullptr;
        }
    }

    // What no material uses any more.
    for (auto& entry : old)
        CSettingsObject::Destroy(entry.second);
}

// The textures in key order, with the billboard images appended when
// merged, and the billboard images of every tree (horizontal first).
void CollectItems(const CSettingsAtlas& atlas, bool bMerged, std::vector<CSettingsAtlasTexture*>& textureItems,
                  std::vector<CSettingsAtlasTexture*>& billboardItems)
{
    for (const auto& entry : atlas.GetTextureMap())
        textureItems.push_back(entry.second);
    for (const CSettingsTree* pTree : atlas.GetTrees())
    {
        if (CSettingsAtlasTexture* pHorizontal = pTree->GetHorizontalBillboardImage())
            billboardItems.push_back(pHorizontal);
        for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
        {
            if (pImage != nullptr)
                billboardItems.push_back(pImage);
        }
    }
    if (bMerged)
        textureItems.insert(textureItems.end(), billboardItems.begin(), billboardItems.end());
}

// Packs the dirty pages and searches the billboard scale.
void PackPages(CSettingsAtlas& atlas, bool bMerged, const std::vector<CSettingsAtlasTexture*>& textureItems,
               const std::vector<CSettingsAtlasTexture*>& billboardItems, float fLargestBase, CCompilerHost& host)
{
    auto property = [&atlas](CSettingsAtlas::EProperty eNumber) { return atlas.GetPropertyByNumber(eNumber); };
    const int nSeedTexture = property(CSettingsAtlas::SEED_TEXTURE)->GetInt();
    const int nSeedBillboard = property(CSettingsAtlas::SEED_BILLBOARD)->GetInt();
    const ZelVector2 page = CSettingsAtlas::GetPageSize(
        property(bMerged ? CSettingsAtlas::TEXTURE_ATLAS_SIZE : CSettingsAtlas::BILLBOARD_ATLAS_SIZE)->GetInt());
    const bool bSimilarTexture = property(CSettingsAtlas::ALGORITHM)->GetInt() == kSimilarSizes;
    const bool bSimilarBillboard =
        bMerged ? bSimilarTexture : property(CSettingsAtlas::BILLBOARD_ALGORITHM)->GetInt() == kSimilarSizes;
    const CSettingsAtlasTexture::TreeSet noLockedTrees;
    ZelVector2 texturePageSize = atlas.GetTexturePageSize();
    ZelVector2 billboardPageSize = atlas.GetBillboardPageSize();

    bool bSearch = true;
    if (bMerged)
    {
        // The chosen size is where the single page starts; it grows as needed.
        texturePageSize = page;
        PackAtlasRects(textureItems, texturePageSize, true, nSeedTexture, 1.0f, noLockedTrees, bSimilarTexture);
    }
    else
    {
        if (atlas.AreTexturesDirty())
        {
            texturePageSize = ZelVector2(kTexturePageStart, kTexturePageStart);
            PackAtlasRects(textureItems, texturePageSize, true, nSeedTexture, 1.0f, noLockedTrees, bSimilarTexture);
        }
        bSearch = atlas.AreBillboardsDirty();
        if (bSearch)
        {
            billboardPageSize = page;
            PackAtlasRects(billboardItems, billboardPageSize, false, nSeedBillboard, 1.0f, noLockedTrees,
                           bSimilarBillboard);
        }
    }
    atlas.SetTexturePageSize(texturePageSize);
    atlas.SetBillboardPageSize(billboardPageSize);
    if (!bSearch || billboardItems.empty())
        return;

    const bool bUseExtraSpace = host.UseExtraSpaceNow(&atlas);
    const ZelVector2& searched = bMerged ? texturePageSize : billboardPageSize;
    CBillboardScaleSearch search(bMerged ? textureItems : billboardItems, searched,
                                 bMerged ? nSeedTexture : nSeedBillboard, bSimilarBillboard, billboardItems,
                                 fLargestBase, atlas.GetTrees().size());
    if (!search.Run(bUseExtraSpace))
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning>The billboards of the atlas [%s] do not fit its %dx%d page even at the smallest scale; "
                  "they keep their earlier places. Choose a larger billboard atlas size.\n",
                  atlas.GetName(), static_cast<int>(searched.x), static_cast<int>(searched.y));
    }
}
} // namespace

void CompileAtlas(CSettingsAtlas& atlas, CAtlasGlContext& context, bool bRenderImages, CCompileState& state,
                  CCompilerHost& host)
{
    // Progress steps below run events: a repaint among them finds this
    // compile running and starts none of its own.
    if (state.IsAtlasCompiling())
        return;
    const CCompileState::CRunScope compiling = state.MarkAtlasCompile();
    ZelSysApp* pApp = ZelSysApp::Instance();
    const bool bBatch = pApp != nullptr && pApp->IsBatchMode();
    if (!bBatch && ((pApp != nullptr && pApp->IsControlDown()) || host.IsImageCreationSkipped()))
        bRenderImages = false;

    // Pending edits set the dirty flags; a tree without materials or LODs
    // loads its model now.
    atlas.UpdateProperties();
    for (CSettingsTree* pTree : atlas.GetTrees())
    {
        const SCompilerTreeRecord& record = pTree->GetRecord();
        if (record.m_vMaterials.empty() || record.m_vLods.empty())
            pTree->UpdateProperties();
        // A changed cutout type or count, over the last silhouette; a
        // rendering below fits it again over its new one.
        if (pTree->IsCutoutOutOfDate())
            FitTreeCutout(*pTree);
    }

    bool bRenderBillboards = atlas.DoBillboardsNeedRender();
    bool bWaitCursor = false;
    if (atlas.AreTexturesDirty() || atlas.AreBillboardsDirty())
    {
        if (pApp != nullptr)
            pApp->SetWaitCursor();
        bWaitCursor = true;
        context.MakeCurrent();

        GatherTextures(atlas, state);
        for (CSettingsTree* pTree : atlas.GetTrees())
            bRenderBillboards = UpdateTreeBillboardImages(*pTree) || bRenderBillboards;

        const bool bMerged = atlas.GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
        std::vector<CSettingsAtlasTexture*> textureItems;
        std::vector<CSettingsAtlasTexture*> billboardItems;
        CollectItems(atlas, bMerged, textureItems, billboardItems);
        const float fLargestBase = NormaliseBillboards(billboardItems);
        PackPages(atlas, bMerged, textureItems, billboardItems, fLargestBase, host);

        atlas.SetTexturesDirty(false);
        atlas.SetBillboardsDirty(false);
        host.UpdateZoomText();
    }

    if (bRenderImages || bRenderBillboards)
    {
        if (!bWaitCursor)
        {
            if (pApp != nullptr)
                pApp->SetWaitCursor();
            bWaitCursor = true;
            context.MakeCurrent();
        }
        for (CSettingsTree* pTree : atlas.GetTrees())
        {
            // Cancelled: no further tree; the atlas renders again next time.
            if (state.IsRunning() && state.IsCancelled())
                break;
            context.RenderBillboards(*pTree, bRenderImages);
        }
    }
    if (bWaitCursor)
    {
        if (pApp != nullptr)
            pApp->RestoreCursor();
        context.MakeCurrent();
    }
    atlas.SetBillboardsNeedRender(state.IsRunning() && state.IsCancelled() && (bRenderImages || bRenderBillboards));
}
