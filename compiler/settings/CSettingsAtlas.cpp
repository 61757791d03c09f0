/*
 * Keeps an atlas's layout settings as numbered properties and turns edits of them into flags for
 * the next layout. UpdateFromProperties looks at which properties changed, sets the flags and,
 * when an application object exists, asks it for recomputes and refreshes. Trees and textures are
 * held by raw pointers that the atlas owns, so they leave its containers either by being destroyed
 * or, for trees, by being handed to a caller through TakeTrees. Reading XML follows a fixed order:
 * name and properties, then trees, then textures, and finally the marks for packing.
 */
#include "settings/CSettingsAtlas.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
// Serves also as the name of a new atlas and as the fallback passed when reading the "Name"
// attribute.
const char* const kTypeName = "Atlas";
const char* const kAtlasElement = "Atlas";
const char* const kNameAttribute = "Name";
const char* const kCountAttribute = "Count";
const char* const kTreesElement = "Trees";
const char* const kTreeElement = "Tree";
const char* const kTexturesElement = "Atlas_Textures";
const char* const kTextureElement = "Atlas_Texture";
const int kLargestSeed = 1073741823;
const float kLargestPageSide = 4096.0f;
const int kDefaultPageSizeChoice = 4; // 1024 x 1024

// The rows follow the order of EProperty, because the properties are created and looked up by
// number. A new property needs its row at the same position as its enumerator.
const CSettingsObject::SPropertyDef kProperties[CSettingsAtlas::PROPERTY_COUNT] = {
    {"Layout:Merge atlases", ZEL_TYPE_BOOLEAN},
    {"Layout:Texture atlas size", ZEL_TYPE_INTEGER},
    {"Layout:Algorithm", ZEL_TYPE_INTEGER},
    {"Layout:Billboards:Atlas size", ZEL_TYPE_INTEGER},
    {"Layout:Billboards:Algorithm", ZEL_TYPE_INTEGER},
    {"Layout:Billboards:Use extra space", ZEL_TYPE_BOOLEAN},
    {"Layout:Billboards:Reset tree scalars", ZEL_TYPE_BOOLEAN},
    {"Background:Diffuse", ZEL_TYPE_COLOR},
    {"Background:Normal", ZEL_TYPE_COLOR},
    {"Background:Specular", ZEL_TYPE_COLOR},
    {"Random Seeds:Texture", ZEL_TYPE_INTEGER},
    {"Random Seeds:Billboard", ZEL_TYPE_INTEGER},
    {"Compile:Summary", ZEL_TYPE_BOOLEAN},
};

// Packed colours: alpha << 24 | blue << 16 | green << 8 | red.
uint32_t PackColor(uint32_t uiRed, uint32_t uiGreen, uint32_t uiBlue, uint32_t uiAlpha)
{
    // For example, red 70, green 77, blue 58 and alpha 255 give 0xFF3A4D46.
    return uiAlpha << 24 | uiBlue << 16 | uiGreen << 8 | uiRed;
}

// The position of a name in the list is its page-size choice, so the names come from GetPageSize
// itself: "4096x4096", "2048x4096", "2048x2048" and so on.
std::vector<std::string> PageSizeNames()
{
    std::vector<std::string> names;
    for (int nChoice = 0; nChoice < CSettingsAtlas::kPageSizeChoiceCount; ++nChoice)
    {
        const ZelVector2 size = CSettingsAtlas::GetPageSize(nChoice);
        char acName[32];
        std::snprintf(acName, sizeof(acName), "%dx%d", static_cast<int>(size.x), static_cast<int>(size.y));
        names.push_back(acName);
    }
    return names;
}

// The result may be null, so callers test it before asking for a refresh.
ZelSysApp* App()
{
    return ZelSysApp::Instance();
}
} // namespace

CSettingsAtlas::CSettingsAtlas()
{
    SetName(kTypeName);
    CreateNumberedProperties(kProperties, PROPERTY_COUNT, true);
    const std::vector<std::string> pageSizes = PageSizeNames();
    AttachOptions(TEXTURE_ATLAS_SIZE, pageSizes);
    AttachOptions(BILLBOARD_ATLAS_SIZE, pageSizes);
    AttachOptions(ALGORITHM, {"Variety of sizes", "Similar sizes"});
    AttachOptions(BILLBOARD_ALGORITHM, {"Variety of sizes", "Similar sizes"});
    Property(SEED_TEXTURE)->SetClamp(0, kLargestSeed);
    Property(SEED_BILLBOARD)->SetClamp(0, kLargestSeed);

    // The defaults are page-size choices, not pixels, and index the option lists attached above.
    Property(TEXTURE_ATLAS_SIZE)->SetInt(kDefaultPageSizeChoice);
    Property(BILLBOARD_ATLAS_SIZE)->SetInt(kDefaultPageSizeChoice);
    // Choice 1 is "Similar sizes" in the options attached above.
    Property(BILLBOARD_ALGORITHM)->SetInt(1);
    Property(BACKGROUND_DIFFUSE)->SetColor(PackColor(70, 77, 58, 255));
    Property(BACKGROUND_NORMAL)->SetColorRgba(0.5f, 0.5f, 1.0f, 1.0f);
    Property(BACKGROUND_SPECULAR)->SetColor(PackColor(0, 0, 0, 255));
    // Every property starts changed, so the first read runs every branch of
    // the update (the billboard seed's editable mark among them).
    MarkDirty(this);
}

CSettingsAtlas::~CSettingsAtlas()
{
    DeleteTrees();
}

ZelVector2 CSettingsAtlas::GetPageSize(int nChoice)
{
    // Clamping keeps the choice between 0 and 12. Choice 3 halves the width twice and the height
    // once, giving 1024 x 2048; choice 12 halves each side six times, giving 64 x 64.
    const int nHalvings = std::clamp(nChoice, 0, kPageSizeChoiceCount - 1);
    ZelVector2 size(kLargestPageSide, kLargestPageSide);
    for (int k = 0; k < nHalvings; ++k)
    {
        if (k % 2 == 0)
            size.x /= 2.0f;
        else
            size.y /= 2.0f;
    }
    return size;
}

const char* CSettingsAtlas::GetTypeName() const
{
    return kTypeName;
}

// A property that does not exist counts as unchanged.
bool CSettingsAtlas::IsChanged(EProperty eNumber) const
{
    const ZelProperty* pProperty = Property(eNumber);
    return pProperty != nullptr && pProperty->IsChanged();
}

// --- properties ------------------------------------------------------------------------------

bool CSettingsAtlas::IsActionProperty(ZelProperty* pProperty) const
{
    // Properties are told apart by address. The null test comes first so that a null argument
    // cannot match a lookup that found nothing.
    return pProperty != nullptr &&
           (pProperty == Property(RESET_TREE_SCALARS) || pProperty == Property(COMPILE_SUMMARY));
}

void CSettingsAtlas::DoAction(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    if (pProperty == Property(RESET_TREE_SCALARS))
    {
        // The reset writes to the trees' own properties; the atlas holds no copy of these scalars.
        for (CSettingsTree* pTree : m_vTrees)
        {
            if (ZelProperty* pScalar = pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR))
                pScalar->SetFloat(1.0);
        }
        if (ZelSysApp* pApp = App())
            pApp->RequestViewUpdate();
    }
    else if (pProperty == Property(COMPILE_SUMMARY))
    {
        CCompilerHost::Current().ShowAtlasSummary(this);
    }
}

// The billboard seed is not excluded in either mode: while merged it stays listed, and
// UpdateFromProperties makes it read-only instead.
bool CSettingsAtlas::IsPropertyEnabled(ZelProperty* pProperty) const
{
    // The read brings the atlas up to date first.
    if (Property(MERGE_ATLASES)->GetBool())
        return pProperty != Property(BILLBOARD_ATLAS_SIZE) && pProperty != Property(BILLBOARD_ALGORITHM);
    return pProperty != Property(TEXTURE_ATLAS_SIZE);
}

bool CSettingsAtlas::HasRandomizeButton(ZelProperty* pProperty) const
{
    return pProperty != nullptr && (pProperty == Property(SEED_TEXTURE) || pProperty == Property(SEED_BILLBOARD));
}

// Flags are only ever set here, never cleared, so several edits before a layout add up. The base
// class runs first, and the changed marks are tested after it.
void CSettingsAtlas::UpdateFromProperties()
{
    CSettingsObject::UpdateFromProperties();
    ZelSysApp* pApp = App();

    if (IsChanged(SEED_TEXTURE) || IsChanged(TEXTURE_ATLAS_SIZE))
        m_bTexturesDirty = true;
    // The texture page size counts here as well, since a merged atlas places its billboard images
    // on that page.
    if (IsChanged(SEED_BILLBOARD) || IsChanged(BILLBOARD_ATLAS_SIZE) || IsChanged(BILLBOARD_USE_EXTRA_SPACE) ||
        IsChanged(TEXTURE_ATLAS_SIZE))
        m_bBillboardsDirty = true;

    // Merging changes the pages and the listed properties.
    if (IsChanged(MERGE_ATLASES))
    {
        MarkForRepacking();
        if (pApp != nullptr)
        {
            pApp->RequestRecompute();
            pApp->RefreshPropertyBar(true, false);
        }
    }
    // Unlike the seeds and page sizes, which only set flags, a change of algorithm also asks for a
    // recompute. The inner tests keep the page whose algorithm did not change from being marked.
    if (IsChanged(ALGORITHM) || IsChanged(BILLBOARD_ALGORITHM))
    {
        if (IsChanged(ALGORITHM))
            m_bTexturesDirty = true;
        if (IsChanged(BILLBOARD_ALGORITHM))
            m_bBillboardsDirty = true;
        if (pApp != nullptr)
        {
            pApp->RequestRecompute();
            pApp->RefreshPropertyBar(true, false);
        }
    }

    // The normal background shows inside the rendered billboard images; the
    // other two only in the views.
    if (IsChanged(BACKGROUND_NORMAL))
    {
        // Only the image contents change, so the images are rendered again without marking either
        // page for packing.
        m_bBillboardsNeedRender = true;
        if (pApp != nullptr)
            pApp->RequestViewUpdate();
    }
    if ((IsChanged(BACKGROUND_DIFFUSE) || IsChanged(BACKGROUND_SPECULAR)) && pApp != nullptr)
        pApp->RequestViewUpdate();

    // A merged atlas packs its billboards with the texture seed.
    Property(SEED_BILLBOARD)->SetEnabled(!Property(MERGE_ATLASES)->GetBool());
    // This comes last so that the property bar sees the editable mark just set on the billboard
    // seed.
    if (pApp != nullptr)
        pApp->RefreshPropertyBar(false, false);
}

// --- trees and textures --------------------------------------------------------------------------

void CSettingsAtlas::MarkForRepacking()
{
    m_bTexturesDirty = true;
    m_bBillboardsDirty = true;
}

void CSettingsAtlas::InsertTrees(size_t nPosition, const std::vector<CSettingsTree*>& trees)
{
    // A position past the end would make an invalid iterator; with three trees, position 10
    // becomes 3 and the new trees are appended.
    nPosition = std::min(nPosition, m_vTrees.size());
    m_vTrees.insert(m_vTrees.begin() + static_cast<std::ptrdiff_t>(nPosition), trees.begin(), trees.end());
}

void CSettingsAtlas::AppendTree(CSettingsTree* pTree)
{
    if (pTree == nullptr)
        return;
    // Unlike InsertTrees, this also sets the tree's link to its atlas.
    pTree->SetOwningAtlas(this);
    m_vTrees.push_back(pTree);
}

void CSettingsAtlas::TakeTrees(size_t nPosition, size_t nCount)
{
    // The position is clipped first so that the subtraction below cannot wrap around. With five
    // trees, position 3 and count 10 take the last two.
    nPosition = std::min(nPosition, m_vTrees.size());
    nCount = std::min(nCount, m_vTrees.size() - nPosition);
    const auto first = m_vTrees.begin() + static_cast<std::ptrdiff_t>(nPosition);
    m_vTrees.erase(first, first + static_cast<std::ptrdiff_t>(nCount));
}

void CSettingsAtlas::ForgetTextureUser(CSettingsTree* pTree)
{
    // Every texture is searched, because a tree may use several. The textures stay in the map even
    // when their last user goes.
    for (const auto& entry : m_textureMap)
    {
        if (entry.second != nullptr)
            entry.second->GetUsers().erase(pTree);
    }
}

void CSettingsAtlas::ReloadTrees()
{
    if (m_textureMap.empty())
        return;
    for (CSettingsTree* pTree : m_vTrees)
        pTree->Reload();
    MarkForRepacking();
    m_bBillboardsNeedRender = true;
    // Toggling the merge switch there and back runs its reaction at the next
    // read: both pages dirty, a recompute and a property-bar rebuild.
    ZelProperty* pMerge = Property(MERGE_ATLASES);
    const bool bMerged = pMerge->GetBool();
    pMerge->SetBool(!bMerged);
    pMerge->SetBool(bMerged);
}

// The trees are destroyed while the textures still exist. Clearing the list afterwards lets this
// run again without destroying anything twice, as when the destructor follows an earlier call.
void CSettingsAtlas::DeleteTrees()
{
    for (CSettingsTree* pTree : m_vTrees)
        Destroy(pTree);
    m_vTrees.clear();
    DeleteTextures();
}

void CSettingsAtlas::DeleteTextures()
{
    // The map holds plain pointers, so clearing it alone would leak the textures.
    for (auto& entry : m_textureMap)
        Destroy(entry.second);
    m_textureMap.clear();
}

// --- the "Atlas" element ---------------------------------------------------------------------------

void CSettingsAtlas::WriteXml(ZelMasterXMLInterface& xml)
{
    // A successful AddChild moves the cursor into the new element, so each one is matched by a
    // ToParent.
    if (!xml.AddChild(kAtlasElement))
        return;
    xml.WriteAttributeString(kNameAttribute, GetName());
    WriteProperties(xml);

    if (xml.AddChild(kTreesElement))
    {
        // The count is written for information: ReadTrees and ReadTextures walk the child elements
        // and do not consult it.
        xml.WriteAttributeInt(kCountAttribute, static_cast<int>(m_vTrees.size()));
        for (CSettingsTree* pTree : m_vTrees)
            pTree->WriteXml(xml);
        xml.ToParent();
    }
    if (xml.AddChild(kTexturesElement))
    {
        xml.WriteAttributeInt(kCountAttribute, static_cast<int>(m_textureMap.size()));
        for (const auto& entry : m_textureMap)
        {
            if (entry.second != nullptr)
                entry.second->WriteXml(xml);
        }
        xml.ToParent();
    }
    xml.ToParent();
}

void CSettingsAtlas::ReadXml(ZelMasterXMLInterface& xml)
{
    SetName(xml.ReadAttributeString(kNameAttribute, kTypeName).c_str());
    ReadProperties(xml);
    DeleteTrees();
    ReadTrees(xml);
    // DeleteTrees has already emptied the map; this second call makes sure that ReadTextures
    // starts from an empty one, whatever reading the trees has done.
    DeleteTextures();
    ReadTextures(xml);
    MarkForRepacking();
}

void CSettingsAtlas::ReadTrees(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild(kTreesElement))
        return;
    if (xml.ToFirstChild())
    {
        do
        {
            // In a do-while loop, continue goes on to the condition, so a foreign element is
            // skipped and the cursor still advances.
            if (!xml.IsCurrentName(kTreeElement))
                continue;
            CSettingsTree* pTree = new CSettingsTree();
            pTree->SetFileVersionSource(GetFileVersionSource());
            // The tree knows its atlas before it reads itself.
            pTree->SetOwningAtlas(this);
            // The tree joins the list only after it has read itself, so during the read the list
            // holds just the trees before it, in file order.
            pTree->ReadXml(xml);
            m_vTrees.push_back(pTree);
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
}

void CSettingsAtlas::ReadTextures(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild(kTexturesElement))
        return;
    if (xml.ToFirstChild())
    {
        do
        {
            if (!xml.IsCurrentName(kTextureElement))
                continue;
            CSettingsAtlasTexture* pTexture = new CSettingsAtlasTexture();
            pTexture->SetFileVersionSource(GetFileVersionSource());
            pTexture->SetAtlas(this);
            // The properties must be read before GetKey is asked for the place in the map.
            pTexture->ReadProperties(xml);
            // A later element with the same key takes the earlier one's place.
            CSettingsAtlasTexture*& pEntry = m_textureMap[pTexture->GetKey()];
            // For a new key the map has just created a null entry. The reference spares a second
            // lookup and lets the next line fill the same place.
            Destroy(pEntry);
            pEntry = pTexture;
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
}
