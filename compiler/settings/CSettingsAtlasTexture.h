#pragma once

#include "ZelTexture.h"
#include "ZelVector2.h"
#include "settings/AtlasTextureKey.h"
#include "settings/CSettingsObject.h"
#include "settings/SAtlasRect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>

class CSettingsAtlas;
class CSettingsTree;

// One rectangle of an atlas page: a material texture of an atlas (its three
// layer images keyed by their file names, owned by the atlas) or one
// billboard image of a tree (owned by the tree). It holds the user's size
// settings for the rectangle as 17 properties, the placement the packer gives
// it, and answers the geometry queries through which the packer, the atlas
// view, the atlas image output and the raw tree writer see it.
//
// Sizes: (w0, h0) is the size of the first loaded layer image, U, X and Y the
// three scales, S the inner scale and m the outer margin. A rectangle holds
// the image scaled by U and X across and U and Y up, with the margin on every
// side; the inner scale shrinks the image about its centre inside that room.
class CSettingsAtlasTexture : public CSettingsObject
{
public:
    enum EProperty
    {
        GO_TO_TREE,              // push button; billboard images only
        SCALE_X,                 // 0.1 to 1
        SCALE_Y,                 // 0.1 to 1
        SCALE_UNIFORM,           // 0.1 to 1
        SCALE_RESET,             // push button
        INNER_SCALE,             // 0.1 to 1
        OUTER_MARGIN,            // pixels, 0 to 1073741823
        BILLBOARD_SIZE_SCALAR,   // mirrors the tree's; billboard images only
        BILLBOARD_AMBIENT,       // mirrors the tree's; billboard images only
        DIFFUSE_SATURATION,      // 0 to 2
        DIFFUSE_CONTRAST,        // 0 to 2
        DIFFUSE_BRIGHTNESS,      // -2 to 2
        DIFFUSE_ALPHA,           // -2 to 2
        NORMAL_MAP_INVERT_GREEN,
        TEXTURE_MAP_DIFFUSE,     // Filename, not editable
        TEXTURE_MAP_NORMAL,      // Filename, not editable
        TEXTURE_MAP_SPECULAR,    // Filename, not editable
        PROPERTY_COUNT
    };

    // Layer images in material-layer order.
    enum ELayer
    {
        LAYER_DIFFUSE,
        LAYER_NORMAL,
        LAYER_SPECULAR,
        LAYER_DETAIL,
        LAYER_DETAIL_NORMAL,
        LAYER_COUNT
    };

    using TreeSet = std::set<CSettingsTree*>;

    CSettingsAtlasTexture();
    // Hands the GL names of the rendered billboard layers to the main window,
    // which deletes them with the atlas view's context current.
    ~CSettingsAtlasTexture() override;

    CSettingsAtlasTexture(const CSettingsAtlasTexture&) = delete;
    CSettingsAtlasTexture& operator=(const CSettingsAtlasTexture&) = delete;

    // --- framework --------------------------------------------------------------------
    // A billboard image passes the selection on to every billboard image of
    // its tree, the horizontal one included.
    void SetSelected(bool bSelected) override;
    // "AtlasTexture".
    const char* GetTypeName() const override;
    // Marks the atlas page dirty when the room the rectangle needs changed,
    // lets a billboard image's values flow back to its tree, and asks for a
    // property-bar refresh and a view update.
    void UpdateFromProperties() override;
    // "Size:Scale:Reset" puts the three scales back to 1; "Tree:Go to tree"
    // selects the owning tree alone.
    void DoAction(ZelProperty* pProperty) override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // A billboard image lists only "Tree:Go to tree", the inner scale, the
    // margin and the two billboard values; a material texture everything
    // else. Disabled properties are neither listed nor saved.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

    // --- material textures ------------------------------------------------------------------
    // The file names of "Texture Maps:Diffuse", "Texture Maps:Normal" and
    // "Texture Maps:Specular/Transmission": the key a texture read from a
    // settings file is entered under.
    AtlasTextureKey GetKey() const;

    // --- billboard images ------------------------------------------------------------------
    // Copies the owning tree's "Billboards:Size scalar" and "Billboards:Ambient
    // contribution" into the properties of the same names and its outer
    // margin into "Size:Outer margin (pixels)", each only where it differs.
    // Nothing without a tree.
    void SyncBillboardSettings();

    // --- geometry ------------------------------------------------------------------------------
    // The room the item needs on its page, margins included, in whole pixels:
    // a billboard image of a locked tree its last packed size, any other one
    // its size at packing scale 1 times scale, a material texture its first
    // loaded layer's size; times U and X across, U and Y up, plus twice the
    // margin, rounded.
    ZelVector2 GetPackedSize(float fScale, const TreeSet& lockedTrees) const;
    // The occupied rectangle, margins included, normalised to the billboard
    // page (with bBillboardPage) or the texture page, in the order left, top,
    // right, bottom (x from the page's left, y from its bottom). Zero without
    // an atlas.
    std::array<float, 4> GetPlacedRect(bool bBillboardPage) const;
    // The image inside its rectangle after the inner scale, normalised to the
    // texture page; an item without a loaded layer counts as 1 x 1 pixel.
    SAtlasRect GetImageRect() const;
    // The four corners in whole pixels of the image inside its rectangle,
    // after the inner scale when bInnerScale is set. Unturned: from the
    // corner at the smaller coordinates counter-clockwise; turned: the same
    // image corners in their turned places.
    std::array<ZelVector2, 4> GetPixelCorners(bool bInnerScale) const;

    // --- state -----------------------------------------------------------------------------------
    ZelTexture& GetLayerTexture(ELayer eLayer) { return m_aLayerTextures[eLayer]; }
    const ZelTexture& GetLayerTexture(ELayer eLayer) const { return m_aLayerTextures[eLayer]; }
    // The rendered diffuse (0) and normal (1) images of a billboard; 0 = none.
    uint32_t GetBillboardLayerTexture(size_t nLayer) const { return m_auiBillboardLayerTextures[nLayer]; }
    void SetBillboardLayerTexture(size_t nLayer, uint32_t uiName) { m_auiBillboardLayerTextures[nLayer] = uiName; }

    // The atlas whose page holds the rectangle (not owned).
    CSettingsAtlas* GetAtlas() const { return m_pAtlas; }
    void SetAtlas(CSettingsAtlas* pAtlas) { m_pAtlas = pAtlas; }
    // The tree whose billboard image this is; none for a material texture.
    CSettingsTree* GetTree() const { return m_pTree; }
    void SetTree(CSettingsTree* pTree) { m_pTree = pTree; }
    // The trees whose materials use a material texture.
    TreeSet& GetUsers() { return m_users; }
    const TreeSet& GetUsers() const { return m_users; }

    bool IsBillboard() const { return m_bIsBillboard; }
    void SetBillboard(bool bBillboard) { m_bIsBillboard = bBillboard; }
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool bHorizontal) { m_bHorizontal = bHorizontal; }

    // Placement: the corner at the smaller coordinates of the rectangle in
    // its page (margins included) and whether it is turned a quarter.
    const ZelVector2& GetPosition() const { return m_position; }
    void SetPosition(const ZelVector2& position) { m_position = position; }
    bool IsRotated() const { return m_bRotated; }
    void SetRotated(bool bRotated) { m_bRotated = bRotated; }
    // Billboard sizes: in tree units, at packing scale 1, and as last packed
    // (pixels, margins included, unturned).
    const ZelVector2& GetBaseSize() const { return m_baseSize; }
    void SetBaseSize(const ZelVector2& size) { m_baseSize = size; }
    const ZelVector2& GetScaledSize() const { return m_scaledSize; }
    void SetScaledSize(const ZelVector2& size) { m_scaledSize = size; }
    const ZelVector2& GetPlacedSize() const { return m_placedSize; }
    void SetPlacedSize(const ZelVector2& size) { m_placedSize = size; }

private:
    ZelProperty* Property(EProperty eNumber) const { return GetPropertyByNumber(eNumber); }
    bool IsChanged(EProperty eNumber) const;
    // (w0, h0): the first loaded layer's size; false (and 0 x 0) when none is.
    bool GetLayerSize(ZelVector2& size) const;
    // The scaled image size of a material texture: (w0 U X, h0 U Y).
    ZelVector2 ScaledLayerSize(const ZelVector2& layerSize) const;
    // Values of a billboard image that flow back to its tree.
    void SyncTree();

    std::array<ZelTexture, LAYER_COUNT> m_aLayerTextures;
    std::array<uint32_t, 2> m_auiBillboardLayerTextures{{0, 0}};
    CSettingsAtlas* m_pAtlas = nullptr; // not owned
    CSettingsTree* m_pTree = nullptr;   // not owned
    TreeSet m_users;                    // not owned
    ZelVector2 m_position;
    ZelVector2 m_baseSize;
    ZelVector2 m_scaledSize;
    ZelVector2 m_placedSize;
    bool m_bRotated = false;
    bool m_bHorizontal = false;
    bool m_bIsBillboard = false;
};
