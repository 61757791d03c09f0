#pragma once

#include "ZelVector2.h"
#include "settings/AtlasTextureKey.h"
#include "settings/CSettingsObject.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CSettingsAtlasTexture;
class CSettingsTree;
class ZelMasterXMLInterface;

// One texture atlas of a settings document: the trees placed on it (owned,
// in file order), one atlas texture per distinct material texture of those
// trees (owned, by key), the layout settings as 13 properties and the two
// pages the layout fills.
//
// Three flags ask for a new layout: the texture page and the billboard page
// must be packed again, and the billboard images must be rendered again.
// Property edits, tree loads and document edits set them; the atlas compile
// clears them (CompileAtlas). A new atlas has all three set and 256 x 256 pages.
class CSettingsAtlas : public CSettingsObject
{
public:
    enum EProperty
    {
        MERGE_ATLASES,             // one page for textures and billboard images
        TEXTURE_ATLAS_SIZE,        // a page-size choice; shown only while merged
        ALGORITHM,                 // 0 "Variety of sizes", 1 "Similar sizes"
        BILLBOARD_ATLAS_SIZE,      // a page-size choice; hidden while merged
        BILLBOARD_ALGORITHM,       // as ALGORITHM; hidden while merged
        BILLBOARD_USE_EXTRA_SPACE, //
        RESET_TREE_SCALARS,        // push button
        BACKGROUND_DIFFUSE,        // Color
        BACKGROUND_NORMAL,         // Color
        BACKGROUND_SPECULAR,       // Color
        SEED_TEXTURE,              // 0 to 1073741823
        SEED_BILLBOARD,            // 0 to 1073741823; editable only while not merged
        COMPILE_SUMMARY,           // push button
        PROPERTY_COUNT
    };

    using TextureMap = std::map<AtlasTextureKey, CSettingsAtlasTexture*>;

    // Number of page-size choices: 4096 x 4096 down to 64 x 64.
    static const int kPageSizeChoiceCount = 13;

    CSettingsAtlas();
    // Deletes the trees and the atlas textures.
    ~CSettingsAtlas() override;

    CSettingsAtlas(const CSettingsAtlas&) = delete;
    CSettingsAtlas& operator=(const CSettingsAtlas&) = delete;

    // The page of a page-size choice: from 4096 x 4096, choice n halves the
    // width and the height alternately n times, the width first. Choices out
    // of range are taken as the nearest one.
    static ZelVector2 GetPageSize(int nChoice);

    // --- ZelPlugin ------------------------------------------------------------------
    // "Atlas".
    const char* GetTypeName() const override;
    // Appends an "Atlas" element at the cursor: "Name", the saved properties,
    // "Trees" with one "Tree" per tree and "Atlas_Textures" with one
    // "Atlas_Texture" per texture in key order. The cursor comes back.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The cursor stands on an "Atlas" element: reads the name and the
    // properties, replaces the trees and the atlas textures by those of the
    // element and marks both pages for packing. The cursor stays.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- ZelPropertyContainer and CVerdaxionBaseObject ------------------------------------
    // Sets the dirty flags of the changed layout properties and asks the
    // application for the refreshes they need (see the .cpp).
    void UpdateFromProperties() override;
    // "Layout:Billboards:Reset tree scalars" sets every tree's billboard size
    // scalar to 1; "Compile:Summary" opens the atlas's compile summary.
    void DoAction(ZelProperty* pProperty) override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // Merged: every property but the billboard page's size and algorithm;
    // not merged: every property but the texture page's size. Disabled
    // properties are neither listed nor saved.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    // True for both random seeds.
    bool HasRandomizeButton(ZelProperty* pProperty) const override;

    // --- trees and textures ------------------------------------------------------------------
    const std::vector<CSettingsTree*>& GetTrees() const { return m_vTrees; }
    const TextureMap& GetTextureMap() const { return m_textureMap; }
    // The atlas layout (CompileAtlas) gathers the textures into it.
    TextureMap& GetTextureMap() { return m_textureMap; }

    // The trees go into the list before position nPosition (at the end when
    // it is past the end). Their atlas link is left to the caller: trees
    // dropped here still sit in the list they were dragged from.
    void InsertTrees(size_t nPosition, const std::vector<CSettingsTree*>& trees);
    // The atlas takes ownership of the tree and becomes its atlas.
    void AppendTree(CSettingsTree* pTree);
    // Takes nCount trees from nPosition on out of the list without deleting
    // them (clipped to the list); the caller owns them then.
    void TakeTrees(size_t nPosition, size_t nCount);
    // The tree no longer uses any atlas texture (it is about to be deleted).
    void ForgetTextureUser(CSettingsTree* pTree);

    // Reloads every tree's model and marks the atlas for packing and
    // rendering, as a change of "Layout:Merge atlases" does; nothing while no
    // atlas texture exists (nothing of the atlas has been loaded yet).
    void ReloadTrees();
    // Deletes every tree, then every atlas texture.
    void DeleteTrees();
    // Deletes every atlas texture in key order.
    void DeleteTextures();

    // --- layout state ------------------------------------------------------------------------
    bool AreTexturesDirty() const { return m_bTexturesDirty; }
    void SetTexturesDirty(bool bDirty) { m_bTexturesDirty = bDirty; }
    bool AreBillboardsDirty() const { return m_bBillboardsDirty; }
    void SetBillboardsDirty(bool bDirty) { m_bBillboardsDirty = bDirty; }
    bool DoBillboardsNeedRender() const { return m_bBillboardsNeedRender; }
    void SetBillboardsNeedRender(bool bNeedRender) { m_bBillboardsNeedRender = bNeedRender; }
    // Both pages must be packed again.
    void MarkForRepacking();

    // Width and height in pixels; the texture page is the only one when merged.
    const ZelVector2& GetTexturePageSize() const { return m_texturePageSize; }
    void SetTexturePageSize(const ZelVector2& size) { m_texturePageSize = size; }
    const ZelVector2& GetBillboardPageSize() const { return m_billboardPageSize; }
    void SetBillboardPageSize(const ZelVector2& size) { m_billboardPageSize = size; }

private:
    ZelProperty* Property(EProperty eNumber) const { return GetPropertyByNumber(eNumber); }
    bool IsChanged(EProperty eNumber) const;
    void ReadTrees(ZelMasterXMLInterface& xml);
    void ReadTextures(ZelMasterXMLInterface& xml);

    std::vector<CSettingsTree*> m_vTrees; // owned
    TextureMap m_textureMap;              // owned values
    bool m_bTexturesDirty = true;
    bool m_bBillboardsDirty = true;
    bool m_bBillboardsNeedRender = true;
    ZelVector2 m_texturePageSize{256.0f, 256.0f};
    ZelVector2 m_billboardPageSize{256.0f, 256.0f};
};
