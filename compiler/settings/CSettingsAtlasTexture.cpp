/*
 * Turns the size settings and placement of one atlas rectangle into the room it needs on a page
 * and the coordinates it ends up with. An edit reaches UpdateFromProperties, which marks the
 * owning atlas dirty, and the next atlas compile packs the affected page again. GetPackedSize
 * gives the room before placement; the rectangle and corner queries rely on the position, turn and
 * placed size stored afterwards, so they mean little before a first packing. Sizes are held
 * unturned and exchanged on use. A billboard image also shares its size scalar, ambient value and
 * margin with its tree, copied in both directions, and each copy reads all values before it sets
 * one.
 */
#include "settings/CSettingsAtlasTexture.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
const char* const kTypeName = "AtlasTexture";
const char* const kObjectName = "Atlas Texture";
const int kLargestMargin = 1073741823;

// The position of an entry is its property number, so the order must match EProperty exactly. An
// entry inserted in only one of the two lists would shift every later name and type onto the wrong
// number.
const CSettingsObject::SPropertyDef kProperties[CSettingsAtlasTexture::PROPERTY_COUNT] = {
    {"Tree:Go to tree", ZEL_TYPE_BOOLEAN},
    {"Size:Scale:X", ZEL_TYPE_REAL},
    {"Size:Scale:Y", ZEL_TYPE_REAL},
    {"Size:Scale:Uniform", ZEL_TYPE_REAL},
    {"Size:Scale:Reset", ZEL_TYPE_BOOLEAN},
    {"Size:Inner scale", ZEL_TYPE_REAL},
    {"Size:Outer margin (pixels)", ZEL_TYPE_INTEGER},
    {"Billboards:Size scalar", ZEL_TYPE_REAL},
    {"Billboards:Ambient contribution", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Saturation", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Contrast", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Brightness", ZEL_TYPE_REAL},
    {"Diffuse Scalars:Alpha", ZEL_TYPE_REAL},
    {"Normal Map:Invert green", ZEL_TYPE_BOOLEAN},
    {"Texture Maps:Diffuse", ZEL_TYPE_FILENAME},
    {"Texture Maps:Normal", ZEL_TYPE_FILENAME},
    {"Texture Maps:Specular/Transmission", ZEL_TYPE_FILENAME},
};

// Range and starting value of one real property, applied by the constructor through its property
// number.
struct SRealDefault
{
    int m_nNumber;
    float m_fMinimum;
    float m_fMaximum;
    double m_dDefault;
};

// The billboard size scalar and ambient contribution have no row because their values come from
// the tree through SyncBillboardSettings. The lower bound of 0.1 on the scales keeps a loaded
// image from shrinking to nothing: even U and X both at 0.1 leave a hundredth of its width.
const SRealDefault kReals[] = {
    {CSettingsAtlasTexture::SCALE_X, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::SCALE_Y, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::SCALE_UNIFORM, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::INNER_SCALE, 0.1f, 1.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_SATURATION, 0.0f, 2.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_CONTRAST, 0.0f, 2.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_BRIGHTNESS, -2.0f, 2.0f, 1.0},
    {CSettingsAtlasTexture::DIFFUSE_ALPHA, -2.0f, 2.0f, 1.0},
};

// The nearest whole number of a value that is not negative.
float Round(float fValue)
{
    // Halves go up: 36.5 becomes 37, while 36.4 becomes floor(36.9) = 36.
    return std::floor(fValue + 0.5f);
}

// Set by a billboard image while it passes its selection on, so the
// siblings it selects do not pass it on again.
bool g_bSpreadingSelection = false;
} // namespace

CSettingsAtlasTexture::CSettingsAtlasTexture()
{
    SetName(kObjectName);
    CreateNumberedProperties(kProperties, PROPERTY_COUNT, true);
    for (const SRealDefault& real : kReals)
    {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(real.m_nNumber)))
        {
            pProperty->SetClamp(real.m_fMinimum, real.m_fMaximum);
            pProperty->SetFloat(real.m_dDefault);
        }
    }
    if (ZelProperty* pMargin = GetPropertyByNumber(OUTER_MARGIN))
        pMargin->SetClamp(0, kLargestMargin);
    for (int nNumber : {TEXTURE_MAP_DIFFUSE, TEXTURE_MAP_NORMAL, TEXTURE_MAP_SPECULAR})
    {
        if (ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(nNumber)))
            pProperty->SetEnabled(false);
    }
    // A new texture starts up to date. Were its defaults left marked as
    // edits, the first read of a new billboard image would hand them to its
    // tree in place of the tree's own billboard values.
    for (ZelProperty* pProperty : GetPropertyList())
        pProperty->SetChanged(false);
    SetContainerFlagBits(kFlagNeedsUpdate, false);
}

CSettingsAtlasTexture::~CSettingsAtlasTexture()
{
    // Only the names held at this moment are queued. SetBillboardLayerTexture overwrites a slot
    // without releasing what it held, so whoever replaces a name must deal with the earlier one.
    for (uint32_t uiName : m_auiBillboardLayerTextures)
    {
        if (uiName != 0)
            CCompilerHost::Current().QueueTextureDeletion(uiName);
    }
}

const char* CSettingsAtlasTexture::GetTypeName() const
{
    return kTypeName;
}

bool CSettingsAtlasTexture::IsChanged(EProperty eNumber) const
{
    const ZelProperty* pProperty = Property(eNumber);
    return pProperty != nullptr && pProperty->IsChanged();
}

// --- framework -------------------------------------------------------------------------------

void CSettingsAtlasTexture::SetSelected(bool bSelected)
{
    // The base call comes before the early return, so an image reached through a sibling still
    // changes its own selection and then stops there.
    CSettingsObject::SetSelected(bSelected);
    if (!m_bIsBillboard || m_pTree == nullptr || g_bSpreadingSelection)
        return;
    g_bSpreadingSelection = true;
    if (CSettingsAtlasTexture* pHorizontal = m_pTree->GetHorizontalBillboardImage())
        pHorizontal->SetSelected(bSelected);
    for (CSettingsAtlasTexture* pImage : m_pTree->GetBillboardImages())
        pImage->SetSelected(bSelected);
    g_bSpreadingSelection = false;
}

bool CSettingsAtlasTexture::IsActionProperty(ZelProperty* pProperty) const
{
    // The null test has to come first: Property can answer null for a number that has no property,
    // and a null argument would then compare equal to it.
    return pProperty != nullptr && (pProperty == Property(SCALE_RESET) || pProperty == Property(GO_TO_TREE));
}

void CSettingsAtlasTexture::DoAction(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    if (pProperty == Property(SCALE_RESET))
    {
        for (EProperty eScale : {SCALE_X, SCALE_Y, SCALE_UNIFORM})
            Property(eScale)->SetFloat(1.0);
    }
    else if (pProperty == Property(GO_TO_TREE))
    {
        // Everything is deselected before the tree is selected; the other way round the tree would
        // lose its selection again. An item without a tree just ends with nothing selected.
        ZelSysApp* pApp = ZelSysApp::Instance();
        if (pApp != nullptr)
            pApp->SelectAll(false);
        if (m_pTree != nullptr)
            m_pTree->SetSelected(true);
        if (pApp != nullptr)
            pApp->RequestRecompute();
    }
}

bool CSettingsAtlasTexture::IsPropertyEnabled(ZelProperty* pProperty) const
{
    const bool bBillboardOnly = pProperty == Property(GO_TO_TREE) || pProperty == Property(BILLBOARD_SIZE_SCALAR) ||
                                pProperty == Property(BILLBOARD_AMBIENT);
    if (!m_bIsBillboard)
        return !bBillboardOnly;
    // Inner scale and outer margin are the two properties that both kinds of item list.
    return bBillboardOnly || pProperty == Property(INNER_SCALE) || pProperty == Property(OUTER_MARGIN);
}

void CSettingsAtlasTexture::UpdateFromProperties()
{
    CSettingsObject::UpdateFromProperties();

    // The room the rectangle needs on its page.
    if ((IsChanged(SCALE_X) || IsChanged(SCALE_Y) || IsChanged(SCALE_UNIFORM) || IsChanged(OUTER_MARGIN)) &&
        m_pAtlas != nullptr)
    {
        // The two flags are separate because, with unmerged atlases, PackPages packs only the page
        // whose flag is set. The inner scale is not among the conditions: it shrinks the image
        // inside its room and leaves the room itself unchanged.
        if (m_bIsBillboard)
            m_pAtlas->SetBillboardsDirty(true);
        else
            m_pAtlas->SetTexturesDirty(true);
    }
    if (m_bIsBillboard && m_pTree != nullptr &&
        (IsChanged(BILLBOARD_SIZE_SCALAR) || IsChanged(BILLBOARD_AMBIENT) || IsChanged(OUTER_MARGIN)))
        SyncTree();

    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }
}

// --- material textures ------------------------------------------------------------------------

AtlasTextureKey CSettingsAtlasTexture::GetKey() const
{
    // The order is part of the key: GatherTextures compares the third name with the disabled-layer
    // name and looks for a key with that name emptied when the full key is not found.
    return {Property(TEXTURE_MAP_DIFFUSE)->GetString(), Property(TEXTURE_MAP_NORMAL)->GetString(),
            Property(TEXTURE_MAP_SPECULAR)->GetString()};
}

// --- billboard images --------------------------------------------------------------------------

void CSettingsAtlasTexture::SyncBillboardSettings()
{
    if (m_pTree == nullptr)
        return;
    // Every value is read before any is set: a read after a set would run
    // this image's update halfway and hand its old values to the tree.
    const double dTreeScalar = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR)->GetFloat();
    const double dTreeAmbient = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_AMBIENT)->GetFloat();
    const int32_t nTreeMargin = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_OUTER_MARGIN)->GetInt();
    const double dScalar = Property(BILLBOARD_SIZE_SCALAR)->GetFloat();
    const double dAmbient = Property(BILLBOARD_AMBIENT)->GetFloat();
    const int32_t nMargin = Property(OUTER_MARGIN)->GetInt();
    bool bCopied = false;
    if (dScalar != dTreeScalar)
        bCopied = Property(BILLBOARD_SIZE_SCALAR)->SetFloat(dTreeScalar);
    if (dAmbient != dTreeAmbient)
        bCopied = Property(BILLBOARD_AMBIENT)->SetFloat(dTreeAmbient);
    if (nMargin != nTreeMargin)
        bCopied = Property(OUTER_MARGIN)->SetInt(nTreeMargin);
    // The copies take effect now, while they equal the tree's values. Left
    // pending, they would flow back later and undo a newer value that another
    // image of the tree gave it.
    if (bCopied)
        UpdateProperties();
}

// Needs a tree, which the caller checks. Setting only what differs also ends the exchange: if the
// image holds 1.5 and the tree 1.0, the tree takes 1.5 and hands it to its images, whose own calls
// then find equal values and set nothing.
void CSettingsAtlasTexture::SyncTree()
{
    // The image's values first: reading the tree may run its update, which
    // copies the tree's values into its images, this one included.
    const double dScalar = Property(BILLBOARD_SIZE_SCALAR)->GetFloat();
    const double dAmbient = Property(BILLBOARD_AMBIENT)->GetFloat();
    const int32_t nMargin = Property(OUTER_MARGIN)->GetInt();
    ZelProperty* pTreeScalar = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR);
    ZelProperty* pTreeAmbient = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_AMBIENT);
    ZelProperty* pTreeMargin = m_pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_OUTER_MARGIN);
    // All read before any is set, for the same reason as above.
    const bool bScalarDiffers = pTreeScalar->GetFloat() != dScalar;
    const bool bAmbientDiffers = pTreeAmbient->GetFloat() != dAmbient;
    const bool bMarginDiffers = pTreeMargin->GetInt() != nMargin;
    if (bScalarDiffers)
        pTreeScalar->SetFloat(dScalar);
    if (bAmbientDiffers)
        pTreeAmbient->SetFloat(dAmbient);
    if (bMarginDiffers)
        pTreeMargin->SetInt(nMargin);
}

// --- geometry -------------------------------------------------------------------------------------

bool CSettingsAtlasTexture::GetLayerSize(ZelVector2& size) const
{
    // The layers are tried in ELayer order, so a loaded diffuse image of 1024 x 1024 decides the
    // size even beside a normal map of 512 x 512. The normal map counts only when the diffuse
    // image is not loaded.
    for (const ZelTexture& layer : m_aLayerTextures)
    {
        if (layer.IsLoaded())
        {
            size = ZelVector2(static_cast<float>(layer.GetWidth()), static_cast<float>(layer.GetHeight()));
            return true;
        }
    }
    // The size is cleared on failure because GetPackedSize ignores the result and must then work
    // with 0 x 0.
    size = ZelVector2();
    return false;
}

ZelVector2 CSettingsAtlasTexture::ScaledLayerSize(const ZelVector2& layerSize) const
{
    const float fUniform = static_cast<float>(Property(SCALE_UNIFORM)->GetFloat());
    return ZelVector2(layerSize.x * fUniform * static_cast<float>(Property(SCALE_X)->GetFloat()),
                      layerSize.y * fUniform * static_cast<float>(Property(SCALE_Y)->GetFloat()));
}

ZelVector2 CSettingsAtlasTexture::GetPackedSize(float fScale, const TreeSet& lockedTrees) const
{
    const float fMargin = static_cast<float>(Property(OUTER_MARGIN)->GetInt());
    ZelVector2 size;
    if (m_bIsBillboard && m_pTree != nullptr && lockedTrees.count(m_pTree) != 0)
    {
        // A locked tree's images keep the size they were last packed at.
        size = m_placedSize;
    }
    else
    {
        if (m_bIsBillboard)
            size = m_scaledSize;
        else
            GetLayerSize(size);
        // The packing scale acts on the image alone; the margin is added afterwards in unscaled
        // pixels. A 512 x 256 texture at packing scale 1 with U = 0.5, X = 1, Y = 0.5 and margin 2
        // becomes 256 x 64 and asks for 260 x 68.
        size = ScaledLayerSize(size * fScale);
    }
    return ZelVector2(Round(size.x + 2.0f * fMargin), Round(size.y + 2.0f * fMargin));
}

std::array<float, 4> CSettingsAtlasTexture::GetPlacedRect(bool bBillboardPage) const
{
    if (m_pAtlas == nullptr)
        return {{0.0f, 0.0f, 0.0f, 0.0f}};
    const ZelVector2 page = bBillboardPage ? m_pAtlas->GetBillboardPageSize() : m_pAtlas->GetTexturePageSize();
    // Both page sides are divisors below, so a page without a size yet gives the zero rectangle.
    if (page.x <= 0.0f || page.y <= 0.0f)
        return {{0.0f, 0.0f, 0.0f, 0.0f}};

    // A billboard image reads back the size it was packed at, so later edits do not show here
    // until the next packing. A material texture is measured afresh from its layer, scales and
    // margin, so edits show at once. Without a loaded layer its size stays 0 x 0, margin included.
    ZelVector2 size;
    if (m_bIsBillboard)
    {
        size = m_placedSize;
    }
    else if (GetLayerSize(size))
    {
        const float fMargin = static_cast<float>(Property(OUTER_MARGIN)->GetInt());
        size = ScaledLayerSize(size) + ZelVector2(2.0f * fMargin, 2.0f * fMargin);
    }
    // The position already refers to the turned rectangle, so only the sides are exchanged.
    if (m_bRotated)
        std::swap(size.x, size.y);
    // On a 1024 x 512 page, an unturned 128 x 64 rectangle at (256, 128) gives left 0.25, top 192
    // / 512 = 0.375, right 384 / 1024 = 0.375 and bottom 0.25.
    return {{m_position.x / page.x, (m_position.y + size.y) / page.y, (m_position.x + size.x) / page.x,
             m_position.y / page.y}};
}

SAtlasRect CSettingsAtlasTexture::GetImageRect() const
{
    SAtlasRect rect;
    if (m_pAtlas == nullptr)
        return rect;
    const ZelVector2 page = m_pAtlas->GetTexturePageSize();
    if (page.x <= 0.0f || page.y <= 0.0f)
        return rect;

    ZelVector2 layerSize;
    if (!GetLayerSize(layerSize))
        layerSize = ZelVector2(1.0f, 1.0f);
    ZelVector2 size = ScaledLayerSize(layerSize);
    const float fMargin = static_cast<float>(Property(OUTER_MARGIN)->GetInt());
    // Exchanged before the insets are worked out, so that each inset is taken from the side that
    // runs along its page axis.
    if (m_bRotated)
        std::swap(size.x, size.y);
    const float fInner = static_cast<float>(Property(INNER_SCALE)->GetFloat());
    // Half of what the inner scale removes goes on each side. At (100, 50) with margin 4, a 200 x
    // 100 image and inner scale 0.5 start at x = 100 + 4 + 50 = 154 and y = 50 + 4 + 25 = 79; on a
    // 1000 x 1000 page that is 0.154 and 0.079, with width 0.1 and height 0.05.
    const float fX = m_position.x + fMargin + (1.0f - fInner) * size.x / 2.0f;
    const float fY = m_position.y + fMargin + (1.0f - fInner) * size.y / 2.0f;
    rect.x = fX / page.x;
    rect.y = fY / page.y;
    rect.width = fInner * size.x / page.x;
    rect.height = fInner * size.y / page.y;
    rect.rotated = m_bRotated;
    return rect;
}

// Works in page pixels, without dividing by the page size, so it needs no atlas. A material
// texture without a loaded layer has size 0 x 0, and its four corners fall on one point.
std::array<ZelVector2, 4> CSettingsAtlasTexture::GetPixelCorners(bool bInnerScale) const
{
    const float fMargin = static_cast<float>(Property(OUTER_MARGIN)->GetInt());
    ZelVector2 size;
    if (m_bIsBillboard)
    {
        // The placed size includes the margins of the last packing, while the margin is the
        // current one. If it was raised since, the difference could go negative: a placed side of
        // 20 with margin 12 would give -4, so it stops at 0, as Round expects.
        size = ZelVector2(std::max(m_placedSize.x - 2.0f * fMargin, 0.0f),
                          std::max(m_placedSize.y - 2.0f * fMargin, 0.0f));
    }
    else if (GetLayerSize(size))
    {
        size = ScaledLayerSize(size);
    }
    const ZelVector2 inner = bInnerScale ? size * static_cast<float>(Property(INNER_SCALE)->GetFloat()) : size;

    // Whole pixels, the inner image centred in the outer one (the offsets
    // may be halves).
    const float fWidth = Round(size.x);
    const float fHeight = Round(size.y);
    const float fInnerWidth = Round(inner.x);
    const float fInnerHeight = Round(inner.y);
    const float fDx = (fWidth - fInnerWidth) / 2.0f;
    const float fDy = (fHeight - fInnerHeight) / 2.0f;

    std::array<ZelVector2, 4> corners;
    if (!m_bRotated)
    {
        // A placed size of 108 x 58 with margin 4 holds a 100 x 50 image; at inner scale 0.5 it
        // measures 50 x 25 with offsets 25 and 12.5. At position (10, 20) the first corner is (39,
        // Round(36.5) = 37) and the opposite one (89, 62).
        const float fX0 = Round(m_position.x + fMargin + fDx);
        const float fY0 = Round(m_position.y + fMargin + fDy);
        corners = {{ZelVector2(fX0, fY0), ZelVector2(fX0 + fInnerWidth, fY0),
                    ZelVector2(fX0 + fInnerWidth, fY0 + fInnerHeight), ZelVector2(fX0, fY0 + fInnerHeight)}};
    }
    else
    {
        // The image's height now runs along x, so the two offsets change places. The example above
        // turns into a start of (27, 49), and the corners become (52, 49), (52, 99), (27, 99) and
        // (27, 49): the image's lower left corner comes first and its lower edge runs up the right
        // side, a quarter turn counter-clockwise.
        const float fX0 = Round(m_position.x + fMargin + fDy);
        const float fY0 = Round(m_position.y + fMargin + fDx);
        corners = {{ZelVector2(fX0 + fInnerHeight, fY0), ZelVector2(fX0 + fInnerHeight, fY0 + fInnerWidth),
                    ZelVector2(fX0, fY0 + fInnerWidth), ZelVector2(fX0, fY0)}};
    }
    for (ZelVector2& corner : corners)
        corner = ZelVector2(std::floor(corner.x + 0.5f), std::floor(corner.y + 0.5f));
    return corners;
}
