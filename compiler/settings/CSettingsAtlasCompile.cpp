// The layout of an atlas: gathering its textures, sizing its billboard
// images, packing its pages and searching the billboard scale.

#include "settings/CSettingsAtlas.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "atlas/CBillboardScaleSearch.h"
#include "atlas/PackAtlasRects.h"
#include "compile/CCompileState.h"
#include "settings/AtlasTextureKeyOf.h"
#include "settings/CAtlasGlContext.h"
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
} // namespace

void CSettingsAtlas::Compile(CAtlasGlContext& context, bool bRenderImages)
{
    // Progress steps below run events: a repaint among them finds this
    // compile running and starts none of its own.
    CCompileState& state = CCompileState::Instance();
    if (state.IsAtlasCompiling())
        return;
    const CCompileState::CRunScope compiling = state.MarkAtlasCompile();
    ZelSysApp* pApp = ZelSysApp::Instance();
    CCompilerHost& host = CCompilerHost::Current();
    const bool bBatch = pApp != nullptr && pApp->IsBatchMode();
    if (!bBatch && ((pApp != nullptr && pApp->IsControlDown()) || host.IsImageCreationSkipped()))
        bRenderImages = false;

    // Pending edits set the dirty flags; a tree without materials or LODs
    // loads its model now.
    UpdateProperties();
    for (CSettingsTree* pTree : m_vTrees)
    {
        const SCompilerTreeRecord& record = pTree->GetRecord();
        if (record.m_vMaterials.empty() || record.m_vLods.empty())
            pTree->UpdateProperties();
    }

    bool bRenderBillboards = m_bBillboardsNeedRender;
    bool bWaitCursor = false;
    if (m_bTexturesDirty || m_bBillboardsDirty)
    {
        if (pApp != nullptr)
            pApp->SetWaitCursor();
        bWaitCursor = true;
        context.MakeCurrent();

        GatherTextures();
        for (CSettingsTree* pTree : m_vTrees)
            bRenderBillboards = pTree->UpdateBillboardTextures() || bRenderBillboards;

        const bool bMerged = Property(MERGE_ATLASES)->GetBool();
        std::vector<CSettingsAtlasTexture*> textureItems;
        std::vector<CSettingsAtlasTexture*> billboardItems;
        CollectItems(bMerged, textureItems, billboardItems);
        const float fLargestBase = NormaliseBillboards(billboardItems);
        PackPages(bMerged, textureItems, billboardItems, fLargestBase);

        m_bTexturesDirty = false;
        m_bBillboardsDirty = false;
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
        for (CSettingsTree* pTree : m_vTrees)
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
    m_bBillboardsNeedRender = state.IsRunning() && state.IsCancelled() && (bRenderImages || bRenderBillboards);
}

void CSettingsAtlas::GatherTextures()
{
    // The textures of the last compile, each entry emptied once a material
    // of this compile took it.
    TextureMap old = m_textureMap;
    for (auto& entry : old)
    {
        if (entry.second != nullptr)
            entry.second->GetUsers().clear();
    }
    m_textureMap.clear();

    for (CSettingsTree* pTree : m_vTrees)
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
                const auto taken = m_textureMap.find(key);
                if (taken != m_textureMap.end() && taken->second != nullptr)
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

            pTexture->SetAtlas(this);
            pTexture->GetUsers().insert(pTree);
            pTexture->LoadLayerTextures(key, bIsNew, material.HasFlag(SCompilerMaterial::kFlagInvertGreenChannel));
            m_textureMap[key] = pTexture;
            old[key] = nullptr;
        }
    }

    // What no material uses any more.
    for (auto& entry : old)
        Destroy(entry.second);
}

void CSettingsAtlas::CollectItems(bool bMerged, std::vector<CSettingsAtlasTexture*>& textureItems,
                                  std::vector<CSettingsAtlasTexture*>& billboardItems) const
{
    for (const auto& entry : m_textureMap)
        textureItems.push_back(entry.second);
    for (const CSettingsTree* pTree : m_vTrees)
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

void CSettingsAtlas::PackPages(bool bMerged, const std::vector<CSettingsAtlasTexture*>& textureItems,
                               const std::vector<CSettingsAtlasTexture*>& billboardItems, float fLargestBase)
{
    const int nSeedTexture = Property(SEED_TEXTURE)->GetInt();
    const int nSeedBillboard = Property(SEED_BILLBOARD)->GetInt();
    const ZelVector2 page = GetPageSize(Property(bMerged ? TEXTURE_ATLAS_SIZE : BILLBOARD_ATLAS_SIZE)->GetInt());
    const bool bSimilarTexture = Property(ALGORITHM)->GetInt() == kSimilarSizes;
    const bool bSimilarBillboard = bMerged ? bSimilarTexture : Property(BILLBOARD_ALGORITHM)->GetInt() == kSimilarSizes;
    const CSettingsAtlasTexture::TreeSet noLockedTrees;

    bool bSearch = true;
    if (bMerged)
    {
        // The chosen size is where the single page starts; it grows as needed.
        m_texturePageSize = page;
        PackAtlasRects(textureItems, m_texturePageSize, true, nSeedTexture, 1.0f, noLockedTrees, bSimilarTexture);
    }
    else
    {
        if (m_bTexturesDirty)
        {
            m_texturePageSize = ZelVector2(kTexturePageStart, kTexturePageStart);
            PackAtlasRects(textureItems, m_texturePageSize, true, nSeedTexture, 1.0f, noLockedTrees,
                           bSimilarTexture);
        }
        bSearch = m_bBillboardsDirty;
        if (bSearch)
        {
            m_billboardPageSize = page;
            PackAtlasRects(billboardItems, m_billboardPageSize, false, nSeedBillboard, 1.0f, noLockedTrees,
                           bSimilarBillboard);
        }
    }
    if (!bSearch || billboardItems.empty())
        return;

    const bool bUseExtraSpace = CCompilerHost::Current().UseExtraSpaceNow(this);
    CBillboardScaleSearch search(bMerged ? textureItems : billboardItems,
                                 bMerged ? m_texturePageSize : m_billboardPageSize,
                                 bMerged ? nSeedTexture : nSeedBillboard, bSimilarBillboard, billboardItems,
                                 fLargestBase, m_vTrees.size());
    if (!search.Run(bUseExtraSpace))
    {
        const ZelVector2& searched = bMerged ? m_texturePageSize : m_billboardPageSize;
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning>The billboards of the atlas [%s] do not fit its %dx%d page even at the smallest scale; "
                  "they keep their earlier places. Choose a larger billboard atlas size.\n",
                  GetName(), static_cast<int>(searched.x), static_cast<int>(searched.y));
    }
}
