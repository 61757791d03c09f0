/*
 * Ties one tree's properties to the things derived from them: the model record, the billboard
 * images, the cutout and the "Tree" element. An edit only leaves a change mark;
 * UpdateFromProperties turns the marks into a model load, greyed properties and out-of-date flags,
 * and UpdateBillboardTextures later uses the billboard flag to bring the images in line. Order
 * matters in both directions of the XML: reading fills the pending LOD lists before the
 * properties, and writing puts the properties first, so that a due load has run before the pending
 * lists or the record are chosen as source. The images are owned through raw pointers, and
 * DeleteImage is the one way they are destroyed.
 */
#include "settings/CSettingsTree.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/IntegerListText.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
const char* const kTypeName = "Tree";
const char* const kTreeElement = "Tree";
const char* const kNameAttribute = "Name";
const char* const kCountAttribute = "Count";
const char* const kIdAttribute = "ID";
const char* const kWindLodElement = "WindLod";
const char* const kEffectLodElement = "EffectLod";
const char* const kMaterialElement = "Material";
const int kLargestMargin = 1073741823;

// Row order must match EProperty, because properties are looked up by number. A row left out at
// the end would still compile, as the array has a fixed size and the rest is zeroed. The two LOD
// buttons are declared as booleans; IsActionProperty tells them apart from real ones.
const CSettingsObject::SPropertyDef kProperties[CSettingsTree::PROPERTY_COUNT] = {
    {"Tree:Filename", ZEL_TYPE_FILENAME},
    {"Tree:Size scalar", ZEL_TYPE_REAL},
    {"Tree:Used as grass", ZEL_TYPE_BOOLEAN},
    {"Tree:Ambient image", ZEL_TYPE_BOOLEAN},
    {"LOD:Count", ZEL_TYPE_INTEGER},
    {"LOD:Distance scalar", ZEL_TYPE_REAL},
    {"LOD:Effect LOD...", ZEL_TYPE_BOOLEAN},
    {"LOD:Wind LOD...", ZEL_TYPE_BOOLEAN},
    {"Billboards:Number", ZEL_TYPE_INTEGER},
    {"Billboards:Size scalar", ZEL_TYPE_REAL},
    {"Billboards:Outer margin (pixels)", ZEL_TYPE_INTEGER},
    {"Billboards:Ambient contribution", ZEL_TYPE_REAL},
    {"Billboards:Alpha scalar", ZEL_TYPE_REAL},
    {"Billboards:Horizontal:Include", ZEL_TYPE_BOOLEAN},
    {"Billboards:Horizontal:Height", ZEL_TYPE_REAL},
    {"Billboards:Cutout:Type", ZEL_TYPE_INTEGER},
    {"Billboards:Cutout:Slices/corners", ZEL_TYPE_INTEGER},
};

// The slice count for slices, the corner count for the adaptive outline.
const int kSlicesMinimum = 2;
const int kSlicesMaximum = 15;
const int kCornersMinimum = 4;
const int kCornersMaximum = 25;

// Each call builds a new QFileInfo, so the time comes from the disk and not from an earlier query.
// A missing file gives an invalid QDateTime, which IsNewerNow counts on.
QDateTime LastModified(const std::string& strPath)
{
    return QFileInfo(QString::fromStdString(strPath)).lastModified();
}

// An invalid time counts as the earliest, so a file that was missing when
// the times were stored and exists now is newer; one that vanished is not.
bool IsNewerNow(const QDateTime& stored, const std::string& strPath)
{
    // Strictly less, so an untouched file, whose two times are equal, does not count as modified.
    return stored < LastModified(strPath);
}

// One entry of the "EffectLod" element: a material ID and its records.
struct EffectLodEntry
{
    int32_t m_nMaterialId;
    // Not owned: points into the record or the pending list, so neither may change while the
    // entries are in use.
    const std::vector<SEffectLod>* m_pLods;
};
} // namespace

CSettingsTree::CSettingsTree()
{
    SetName(kTypeName);
    // Has to come before any use of Property(), which finds only properties that exist.
    CreateNumberedProperties(kProperties, PROPERTY_COUNT, true);
    AttachOptions(CUTOUT_TYPE, {"None", "Slices", "Adaptive"});

    Property(HORIZONTAL_HEIGHT)->SetClamp(0.0f, 1.0f);
    Property(SIZE_SCALAR)->SetClamp(0.0f, FLT_MAX);
    Property(LOD_DISTANCE_SCALAR)->SetClamp(0.0f, FLT_MAX);
    Property(BILLBOARD_SIZE_SCALAR)->SetClamp(0.01f, FLT_MAX);
    Property(BILLBOARD_AMBIENT)->SetClamp(0.0f, 1.0f);
    Property(BILLBOARD_OUTER_MARGIN)->SetClamp(0, kLargestMargin);
    Property(BILLBOARD_NUMBER)->SetClamp(0, 24);
    Property(BILLBOARD_ALPHA_SCALAR)->SetClamp(0.0f, 2.0f);

    Property(SIZE_SCALAR)->SetFloat(1.0);
    Property(LOD_DISTANCE_SCALAR)->SetFloat(1.0);
    Property(BILLBOARD_NUMBER)->SetInt(8);
    Property(HORIZONTAL_INCLUDE)->SetBool(false);
    Property(HORIZONTAL_HEIGHT)->SetFloat(0.5);
    Property(BILLBOARD_SIZE_SCALAR)->SetFloat(1.0);
    // No clamp is set for this count above, because its range depends on the cutout type. The
    // first update sets it, as every property starts changed: 2 to 15 for the default type, which
    // contains this 3.
    Property(CUTOUT_SLICE_COUNT)->SetInt(3);
    Property(CUTOUT_TYPE)->SetInt(CUTOUT_TYPE_SLICES);
    Property(BILLBOARD_ALPHA_SCALAR)->SetFloat(1.0);

    Property(LOD_COUNT)->SetPersistent(false);
    // Every property starts changed, so the first read runs every step of
    // the update, the model load included.
    MarkDirty(this);
}

CSettingsTree::~CSettingsTree()
{
    for (CSettingsAtlasTexture* pImage : m_vBillboardImages)
        DeleteImage(pImage);
    m_vBillboardImages.clear();
    DeleteImage(m_pHorizontalBillboardImage);
    m_pHorizontalBillboardImage = nullptr;
}

// Null is accepted, so callers can pass an absent horizontal image unchecked. The caller's own
// pointer is left dangling and must be cleared or replaced right after.
void CSettingsTree::DeleteImage(CSettingsAtlasTexture* pImage)
{
    if (pImage == nullptr)
        return;
    pImage->Delete();
    delete pImage;
}

const char* CSettingsTree::GetTypeName() const
{
    return kTypeName;
}

bool CSettingsTree::IsCutoutOutOfDate() const
{
    Property(CUTOUT_TYPE)->EnsureUpToDate();
    // Read only after the call above: that update may itself set the flag, even though this method
    // is const.
    return m_bCutoutOutOfDate;
}

bool CSettingsTree::IsChanged(EProperty eNumber) const
{
    const ZelProperty* pProperty = Property(eNumber);
    return pProperty != nullptr && pProperty->IsChanged();
}

// Vertices and indices are replaced together so they keep matching. The out-of-date flag is not
// touched here; whoever fits the polygon clears it through SetCutoutOutOfDate.
void CSettingsTree::SetCutout(std::vector<ZelVector2> vVertices, std::vector<uint32_t> vIndices)
{
    m_cutout.m_vVertices = std::move(vVertices);
    m_cutout.m_vIndices = std::move(vIndices);
}

// --- properties ------------------------------------------------------------------------------

bool CSettingsTree::IsActionProperty(ZelProperty* pProperty) const
{
    return pProperty != nullptr && (pProperty == Property(EFFECT_LOD_BUTTON) || pProperty == Property(WIND_LOD_BUTTON));
}

// Neither call hands over this tree, and no property value changes here.
void CSettingsTree::DoAction(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    if (pProperty == Property(EFFECT_LOD_BUTTON))
        CCompilerHost::Current().EditEffectLod();
    else if (pProperty == Property(WIND_LOD_BUTTON))
        CCompilerHost::Current().EditWindLod();
}

// Decides what is listed and saved at all. Greying a listed property is separate and done with
// SetEnabled in UpdateFromProperties.
bool CSettingsTree::IsPropertyEnabled(ZelProperty* pProperty) const
{
    // The read brings the tree up to date first.
    if (Property(USED_AS_GRASS)->GetBool())
    {
        // Relies on the Billboards properties being consecutive in EProperty. A new one placed
        // outside this range would stay visible for grass.
        for (int nNumber = BILLBOARD_NUMBER; nNumber <= CUTOUT_SLICE_COUNT; ++nNumber)
        {
            if (pProperty == Property(static_cast<EProperty>(nNumber)))
                return false;
        }
    }
    // The LOD editors need the LOD records of a loaded model.
    if (pProperty == Property(EFFECT_LOD_BUTTON) || pProperty == Property(WIND_LOD_BUTTON))
        return !m_record.m_vLods.empty();
    for (EProperty eHidden : {USED_AS_GRASS, AMBIENT_IMAGE, LOD_DISTANCE_SCALAR})
    {
        if (pProperty == Property(eHidden))
            return false;
    }
    return true;
}

// Leaves the tree's own billboard flag alone. A caller whose change alters the image contents sets
// that one too; a new margin or size scalar needs only the atlas's flag.
void CSettingsTree::MarkAtlasBillboardsDirty()
{
    if (m_pOwningAtlas != nullptr)
        m_pOwningAtlas->SetBillboardsDirty(true);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CSettingsTree::UpdateFromProperties()
{
    // Comes first because everything below judges the record's LODs. Tested after the load, a tree
    // that has just received its model would stay greyed.
    if (IsChanged(FILENAME))
        LoadModel(false);

    // Nothing can be edited before a model with LODs is loaded.
    const bool bLoaded = !m_record.m_vLods.empty();
    // The file name is left out of the range, so a tree without a model can still be given one.
    for (int nNumber = SIZE_SCALAR; nNumber <= CUTOUT_SLICE_COUNT; ++nNumber)
        Property(static_cast<EProperty>(nNumber))->SetEnabled(bLoaded);
    // This and the next two lines narrow what the loop has just set, so they must follow it. With
    // a loaded model and cutout type None, the loop enables the slice count and the next line
    // greys it again.
    Property(HORIZONTAL_HEIGHT)->SetEnabled(bLoaded && Property(HORIZONTAL_INCLUDE)->GetBool());
    Property(CUTOUT_SLICE_COUNT)->SetEnabled(bLoaded && Property(CUTOUT_TYPE)->GetInt() > CUTOUT_TYPE_NONE);
    Property(LOD_COUNT)->SetEnabled(false);

    // What the rendered images show.
    if (IsChanged(HORIZONTAL_INCLUDE) || IsChanged(BILLBOARD_NUMBER) || IsChanged(BILLBOARD_AMBIENT) ||
        IsChanged(BILLBOARD_ALPHA_SCALAR))
    {
        // Makes UpdateBillboardTextures return true even if it creates no image. A new ambient
        // value, for instance, keeps the number of images, so only this flag reports the change.
        m_bBillboardsDirty = true;
        MarkAtlasBillboardsDirty();
    }
    // Only the room the images take on the billboard page.
    if (IsChanged(BILLBOARD_SIZE_SCALAR) || IsChanged(BILLBOARD_OUTER_MARGIN))
        MarkAtlasBillboardsDirty();

    // The stored count stays; reads clamp it to the new range.
    if (IsChanged(CUTOUT_TYPE))
    {
        // Example: a stored count of 3 reads as 3 for slices, as 4 after a switch to Adaptive, and
        // as 3 again after switching back. None takes the corner range too, but the count is
        // greyed then.
        if (Property(CUTOUT_TYPE)->GetInt() == CUTOUT_TYPE_SLICES)
            Property(CUTOUT_SLICE_COUNT)->SetClamp(kSlicesMinimum, kSlicesMaximum);
        else
            Property(CUTOUT_SLICE_COUNT)->SetClamp(kCornersMinimum, kCornersMaximum);
    }
    // The atlas's next layout fits the polygon anew over the last silhouette.
    if (IsChanged(CUTOUT_SLICE_COUNT) || IsChanged(CUTOUT_TYPE))
    {
        m_bCutoutOutOfDate = true;
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->RequestViewUpdate();
    }

    // The listed properties change with it.
    if (IsChanged(USED_AS_GRASS))
    {
        // HasBillboards refuses grass, so switching this adds or removes all of the tree's images
        // on the atlas's billboard page.
        MarkAtlasBillboardsDirty();
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->RefreshPropertyBar(true, false);
    }

    // Brings existing images up to date; NewBillboardImage does the same for later ones. The list
    // needs no null check: AdoptBillboardImage refuses null, and UpdateBillboardTextures fills
    // every slot it adds.
    if (IsChanged(BILLBOARD_SIZE_SCALAR) || IsChanged(BILLBOARD_AMBIENT) || IsChanged(BILLBOARD_OUTER_MARGIN))
    {
        for (CSettingsAtlasTexture* pImage : m_vBillboardImages)
            pImage->SyncBillboardSettings();
        if (m_pHorizontalBillboardImage != nullptr)
            m_pHorizontalBillboardImage->SyncBillboardSettings();
    }

    // Runs after all the IsChanged tests above, which need the marks as the edits left them.
    CSettingsObject::UpdateFromProperties();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(false, false);
}

// --- the "Tree" element -----------------------------------------------------------------------

void CSettingsTree::WriteXml(ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(kTreeElement))
        return;
    xml.WriteAttributeString(kNameAttribute, GetName());
    // Writing the properties brings the tree up to date, so a pending model
    // load has run before the lists below are chosen.
    WriteProperties(xml);
    WriteWindLods(xml);
    WriteEffectLods(xml);
    xml.ToParent();
}

// Pending choices win over the record, since they have not reached the materials yet. With neither
// pending choices nor materials, the element is written with a Count of 0, which reads back as no
// choices.
void CSettingsTree::WriteWindLods(ZelMasterXMLInterface& xml) const
{
    std::vector<int32_t> windLods = m_vPendingWindLods;
    if (windLods.empty() && !m_record.m_vMaterials.empty())
    {
        // The first material's records stand for the tree.
        const std::vector<SEffectLod>& firstLods = m_record.m_vMaterials.front().m_vEffectLods;
        // One number per LOD of the model, even if the first material has fewer records. With 3
        // LODs and 2 records, the third number is that of a default SEffectLod.
        for (size_t nLod = 0; nLod < m_record.m_vLods.size(); ++nLod)
            windLods.push_back(nLod < firstLods.size() ? firstLods[nLod].m_nWindLod : SEffectLod().m_nWindLod);
    }
    // WriteString leaves the cursor on the parent, so the new element has to be entered to give it
    // its Count.
    xml.WriteString(kWindLodElement, FormatIntegerList(windLods));
    if (xml.ToChild(kWindLodElement))
    {
        xml.WriteAttributeInt(kCountAttribute, static_cast<int>(windLods.size()));
        xml.ToParent();
    }
}

// Turns the records around: memory holds one record per LOD with all effects, the file one list
// per effect with all LODs. Two LODs with levels 2 and 1 for an effect give that effect the list
// 2, 1 and a Count of 2.
void CSettingsTree::WriteEffectLods(ZelMasterXMLInterface& xml) const
{
    std::vector<EffectLodEntry> entries;
    if (m_vPendingEffectLods.empty())
    {
        for (const SCompilerMaterial& material : m_record.m_vMaterials)
            entries.push_back({material.m_nId, &material.m_vEffectLods});
    }
    else
    {
        for (const SMaterialEffectLods& pending : m_vPendingEffectLods)
            entries.push_back({pending.m_nMaterialId, &pending.m_vLods});
    }

    if (!xml.AddChild(kEffectLodElement))
        return;
    // ReadPendingEffectLods does not use this Count; it walks the material elements instead.
    xml.WriteAttributeInt(kCountAttribute, static_cast<int>(entries.size()));
    std::vector<int32_t> levels;
    for (const EffectLodEntry& entry : entries)
    {
        if (!xml.AddChild(kMaterialElement))
            break;
        xml.WriteAttributeInt(kIdAttribute, entry.m_nMaterialId);
        const std::vector<SEffectLod>& lods = *entry.m_pLods;
        for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
        {
            levels.clear();
            for (const SEffectLod& effectLod : lods)
                levels.push_back(effectLod.m_anEffects[nEffect]);
            const char* pName = SEffectLod::EffectName(nEffect);
            xml.WriteString(pName, FormatIntegerList(levels));
            if (xml.ToChild(pName))
            {
                xml.WriteAttributeInt(kCountAttribute, static_cast<int>(lods.size()));
                xml.ToParent();
            }
        }
        xml.ToParent();
    }
    xml.ToParent();
}

void CSettingsTree::ReadXml(ZelMasterXMLInterface& xml)
{
    SetName(xml.ReadAttributeString(kNameAttribute, kTypeName).c_str());
    // Both readers empty their list before looking for the element, so choices from an earlier
    // read do not survive a file that lacks it.
    ReadPendingWindLods(xml);
    ReadPendingEffectLods(xml);
    // Last: a new file name marks the tree, and the load that follows takes
    // over the lists read above.
    ReadProperties(xml);
}

// Checks the upper limit only, and a count equal to it passes. Zero and negative counts pass as
// well, so callers test for more than 0 first; otherwise the cast to size_t would give a huge
// size.
bool CSettingsTree::IsFileLodCountAccepted(int32_t nCount, const char* pElement) const
{
    if (nCount <= kMaxFileLodCount)
        return true;
    ZelPrintf(ZelSysApp::Instance(),
              "<warning>The tree [%s] claims %d LODs in its \"%s\" settings, more than the %d a tree can have; "
              "they are ignored.\n",
              GetName(), static_cast<int>(nCount), pElement, static_cast<int>(kMaxFileLodCount));
    return false;
}

void CSettingsTree::ReadPendingWindLods(ZelMasterXMLInterface& xml)
{
    m_vPendingWindLods.clear();
    if (!xml.ToChild(kWindLodElement))
        return;
    const int32_t nCount = xml.ReadAttributeInt(kCountAttribute, 0);
    if (nCount > 0 && IsFileLodCountAccepted(nCount, kWindLodElement))
    {
        // Numbers missing from the text read as 0.
        m_vPendingWindLods.assign(static_cast<size_t>(nCount), 0);
        const std::vector<int32_t> values = ParseIntegerList(xml.GetCurrentText(), static_cast<size_t>(nCount));
        // Has no bound of its own: it relies on the parser returning no more than the nCount
        // numbers it was asked for. A Count of 4 with the numbers 1 and 2 gives 1, 2, 0, 0.
        for (size_t i = 0; i < values.size(); ++i)
            m_vPendingWindLods[i] = values[i];
    }
    xml.ToParent();
}

void CSettingsTree::ReadPendingEffectLods(ZelMasterXMLInterface& xml)
{
    m_vPendingEffectLods.clear();
    if (!xml.ToChild(kEffectLodElement))
        return;
    if (xml.ToFirstChild())
    {
        do
        {
            // In a do-while loop, continue goes to the condition, so the cursor still moves on to
            // the next sibling.
            if (xml.GetCurrentName() != kMaterialElement)
                continue;
            SMaterialEffectLods entry;
            entry.m_nMaterialId = xml.ReadAttributeInt(kIdAttribute, -1);
            for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
            {
                const char* pName = SEffectLod::EffectName(nEffect);
                if (!xml.ToChild(pName))
                    continue;
                const int32_t nCount = xml.ReadAttributeInt(kCountAttribute, 0);
                if (nCount > 0 && IsFileLodCountAccepted(nCount, pName))
                {
                    // The first LOD grows with the default, later ones with the
                    // lower-LOD default; a longer list is kept.
                    const size_t nLods = static_cast<size_t>(nCount);
                    // The effects of a material share one list, sized by the largest Count. If one
                    // effect claims 2 LODs and a later one 4, the list grows from 2 to 4 records,
                    // and the first effect keeps the lower-LOD default in the two new ones.
                    if (entry.m_vLods.empty())
                        entry.m_vLods.push_back(SEffectLod::Default());
                    if (entry.m_vLods.size() < nLods)
                        entry.m_vLods.resize(nLods, SEffectLod::LowerLodDefault());
                    const std::vector<int32_t> values = ParseIntegerList(xml.GetCurrentText(), nLods);
                    // Numbers missing from the text leave the defaults in place, unlike the wind
                    // list, where they become 0.
                    for (size_t i = 0; i < values.size(); ++i)
                        entry.m_vLods[i].m_anEffects[nEffect] = values[i];
                }
                xml.ToParent();
            }
            // Kept even without any effect element, then with an empty list, and with ID -1 if the
            // attribute was missing.
            m_vPendingEffectLods.push_back(std::move(entry));
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
}

// --- files changed on disk ---------------------------------------------------------------------

void CSettingsTree::StoreFileTimes()
{
    m_treeFileTime = LastModified(Property(FILENAME)->GetString());
    m_vLayerFileTimes.clear();
    for (const SCompilerMaterial& material : m_record.m_vMaterials)
    {
        for (const std::string& strFile : material.m_astrLayerFiles)
        {
            // A missing file still adds its invalid time. Skipping it would shift the later times
            // against the names that IsExternallyModified walks in the same order.
            if (!strFile.empty())
                m_vLayerFileTimes.push_back(LastModified(strFile));
        }
    }
}

bool CSettingsTree::IsExternallyModified() const
{
    if (m_record.m_vLods.empty())
        return false;
    if (IsNewerNow(m_treeFileTime, Property(FILENAME)->GetString()))
        return true;
    // The stored times follow the non-empty layer names in step.
    size_t nNext = 0;
    for (const SCompilerMaterial& material : m_record.m_vMaterials)
    {
        for (const std::string& strFile : material.m_astrLayerFiles)
        {
            if (strFile.empty())
                continue;
            if (nNext >= m_vLayerFileTimes.size())
                return false;
            // The index advances once per non-empty name. For the names A, empty, B there are two
            // stored times, and B is compared with the second.
            if (IsNewerNow(m_vLayerFileTimes[nNext++], strFile))
                return true;
        }
    }
    return false;
}

// --- billboard images -------------------------------------------------------------------------

void CSettingsTree::AdoptBillboardImage(CSettingsAtlasTexture* pImage)
{
    if (pImage == nullptr)
        return;
    pImage->SetTree(this);
    // The list is not searched, so an image must be adopted only once; a second entry would delete
    // it twice.
    m_vBillboardImages.push_back(pImage);
}

void CSettingsTree::AdoptHorizontalBillboardImage(CSettingsAtlasTexture* pImage)
{
    // Without this test, adopting the current image again would delete it and then store the
    // dangling pointer. Passing null simply removes the present one.
    if (pImage == m_pHorizontalBillboardImage)
        return;
    DeleteImage(m_pHorizontalBillboardImage);
    m_pHorizontalBillboardImage = pImage;
    if (pImage != nullptr)
        pImage->SetTree(this);
}


// --- billboard images and cutout -------------------------------------------------------------

bool CSettingsTree::HasBillboards()
{
    // The empty test must stand before back(), which is undefined on an empty vector.
    if (!m_record.m_bLodEnabled || m_record.m_vLods.empty() || !m_record.m_vLods.back().m_bHasGeometry ||
        Property(USED_AS_GRASS)->GetBool())
        return false;
    const float fStart = m_record.m_fBillboardStart;
    // The finite test is what rejects infinity, which would pass the comparison with 0.
    if (std::isfinite(fStart) && fStart > 0.0f)
    {
        m_bWarnedBillboardStart = false;
        return true;
    }
    // Sizes per billboard distance would come out negative or infinite.
    if (!m_bWarnedBillboardStart)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning>The tree [%s] has no usable billboard distance (%g); it gets no billboards.\n", GetName(),
                  static_cast<double>(fStart));
        m_bWarnedBillboardStart = true;
    }
    return false;
}

// The caller becomes the owner and sets atlas and size. The tree is set before the sync, which
// takes no argument and so needs to know its tree by then.
CSettingsAtlasTexture* CSettingsTree::NewBillboardImage(bool bHorizontal)
{
    CSettingsAtlasTexture* pImage = new CSettingsAtlasTexture();
    pImage->SetHorizontal(bHorizontal);
    pImage->SetTree(this);
    pImage->SyncBillboardSettings();
    return pImage;
}

void CSettingsTree::DropAllBillboardImages()
{
    for (CSettingsAtlasTexture* pImage : m_vBillboardImages)
        DeleteImage(pImage);
    m_vBillboardImages.clear();
    DeleteImage(m_pHorizontalBillboardImage);
    m_pHorizontalBillboardImage = nullptr;
}

bool CSettingsTree::UpdateBillboardTextures(const ZelVector2& size)
{
    bool bResult = m_bBillboardsDirty;
    if (!HasBillboards())
    {
        // Also empties the cutout, so no polygon or mask of an earlier model remains. The result
        // is false even if the flag was set on entry.
        DropAllBillboardImages();
        m_cutout.Clear();
        m_bBillboardsDirty = false;
        return false;
    }

    const size_t nViews = static_cast<size_t>(std::max(Property(BILLBOARD_NUMBER)->GetInt(), 0));
    // Going from 8 views to 5 deletes images 5, 6 and 7 before resize drops their pointers, which
    // would leak otherwise. Going from 5 to 8 adds three null slots, which the loop below fills;
    // it takes the pointers by reference so that the new images land in the list.
    for (size_t i = nViews; i < m_vBillboardImages.size(); ++i)
        DeleteImage(m_vBillboardImages[i]);
    m_vBillboardImages.resize(nViews, nullptr);
    for (CSettingsAtlasTexture*& pImage : m_vBillboardImages)
    {
        if (pImage == nullptr)
        {
            pImage = NewBillboardImage(false);
            bResult = true;
        }
        // Repeated for images that already existed, since the owning atlas or the base size may
        // differ from the last call.
        pImage->SetAtlas(m_pOwningAtlas);
        pImage->SetBillboard(true);
        pImage->SetBaseSize(size);
    }

    if (Property(HORIZONTAL_INCLUDE)->GetBool())
    {
        if (m_pHorizontalBillboardImage == nullptr)
        {
            m_pHorizontalBillboardImage = NewBillboardImage(true);
            bResult = true;
        }
        m_pHorizontalBillboardImage->SetTree(this);
        m_pHorizontalBillboardImage->SetAtlas(m_pOwningAtlas);
        m_pHorizontalBillboardImage->SetBillboard(true);
        // Square: the tree seen from above.
        m_pHorizontalBillboardImage->SetBaseSize(ZelVector2(size.x, size.x));
    }
    else
    {
        DeleteImage(m_pHorizontalBillboardImage);
        m_pHorizontalBillboardImage = nullptr;
    }

    m_bBillboardsDirty = false;
    return bResult;
}
