#pragma once

#include "ZelVector2.h"
#include "model/ModelFileReader.h"
#include "settings/CSettingsObject.h"
#include "settings/SBillboardCutout.h"
#include "tree/SCompilerTreeRecord.h"
#include "tree/SMaterialEffectLods.h"

#include <QDateTime>

#include <cstdint>
#include <string>
#include <vector>

class CSettingsAtlas;
class CSettingsAtlasTexture;
class ZelMasterXMLInterface;

// One tree of an atlas: the settings of its entry in a settings file (17
// properties in the groups Tree, LOD and Billboards) and the model data of
// its .vpm file once loaded (the tree record).
//
// Edits are lazy like every settings object's: the next property read runs
// UpdateFromProperties, which loads the model when "Tree:Filename" changed,
// greys what cannot be edited yet, and marks the billboard images, the
// cutout and the owning atlas out of date. The first read after construction
// runs all of it. The billboard steps above the settings size the images and
// fit the cutout (see billboards/); the tree only holds what they make.
// The load itself is ModelFileReader's, and LoadChangedModel runs a pending
// one on purpose, so a run does not depend on which property it reads first.
//
// The effect-LOD and wind-LOD choices live in the loaded materials; between
// reading a settings file (or starting a reload) and the model load that
// takes them over they wait in the pending lists, which are then written in
// their place. A load that fails keeps them, so a model that cannot be read
// loses no choices when the settings are saved again.
class CSettingsTree : public CSettingsObject
{
public:
    enum EProperty
    {
        FILENAME,               // the .vpm model, stored relative to the settings file
        SIZE_SCALAR,            // 0 and up
        USED_AS_GRASS,          // never shown; when on, the Billboards properties are hidden
        AMBIENT_IMAGE,          // never shown
        LOD_COUNT,              // set by the model load; never editable, never saved
        LOD_DISTANCE_SCALAR,    // 0 and up; never shown
        EFFECT_LOD_BUTTON,      // push button, shown once LODs are loaded
        WIND_LOD_BUTTON,        // push button, shown once LODs are loaded
        BILLBOARD_NUMBER,       // vertical billboard images, 0 to 24
        BILLBOARD_SIZE_SCALAR,  // 0.01 and up
        BILLBOARD_OUTER_MARGIN, // pixels, 0 to 1073741823
        BILLBOARD_AMBIENT,      // 0 to 1
        BILLBOARD_ALPHA_SCALAR, // 0 to 2
        HORIZONTAL_INCLUDE,
        HORIZONTAL_HEIGHT,      // 0 to 1; editable only while the horizontal image is included
        CUTOUT_TYPE,            // an ECutoutType
        CUTOUT_SLICE_COUNT,     // 2 to 15 for slices, 4 to 25 for adaptive; editable unless None
        PROPERTY_COUNT
    };

    // The choices of "Billboards:Cutout:Type".
    enum ECutoutType
    {
        CUTOUT_TYPE_NONE,
        CUTOUT_TYPE_SLICES,
        CUTOUT_TYPE_ADAPTIVE
    };

    // The most LODs a "WindLod" or effect element of a settings file may
    // claim, and the most LOD levels a model file may hold. The Modeler
    // writes at most four; a larger Count is taken for a damaged file: the
    // element is ignored with a warning, so a file cannot make the tree
    // allocate without bound. A model's LOD element beyond it is left out
    // with a warning.
    static const int32_t kMaxFileLodCount = ModelFileReader::kMaxLodCount;

    CSettingsTree();
    // Deletes the billboard images.
    ~CSettingsTree() override;

    CSettingsTree(const CSettingsTree&) = delete;
    CSettingsTree& operator=(const CSettingsTree&) = delete;

    // --- ZelPlugin ------------------------------------------------------------------
    // "Tree".
    const char* GetTypeName() const override;
    // Appends a "Tree" element at the cursor (the atlas's "Trees"): "Name",
    // the saved properties, "WindLod" and "EffectLod". The cursor comes back.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The cursor stands on a "Tree" element: reads the name, the pending
    // wind-LOD and effect-LOD lists, then the properties. The cursor stays.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- ZelPropertyContainer ---------------------------------------------------------
    // Reacts to the changed properties (see the class comment).
    void UpdateFromProperties() override;
    // The two LOD buttons open the main window's effect-LOD and wind-LOD dialogs.
    void DoAction(ZelProperty* pProperty) override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // False for the two buttons until the model's LODs are loaded, for
    // "Tree:Used as grass", "Tree:Ambient image" and "LOD:Distance scalar",
    // and for the nine Billboards properties while "Tree:Used as grass" is
    // on: such properties are neither listed in the property bar nor saved
    // (the buttons never are).
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

    // --- files changed on disk -------------------------------------------------------------
    // Remembers the modification times of the model file and of every
    // non-empty layer file of the loaded materials.
    void StoreFileTimes();
    // Whether one of those files is newer now than its remembered time;
    // never for a tree without LODs. A layer file without a remembered time
    // (the materials changed since the times were stored) is not judged.
    bool IsExternallyModified() const;

    // --- model and billboards ----------------------------------------------------------------
    // Loads the model named by "Tree:Filename" into the record, first
    // unloading the old materials' textures when asked. Reports on the
    // console; a model that cannot be read, is no model file or holds no
    // geometry leaves the record empty (wind and collision objects of the
    // last case stay) and keeps the pending choices for a later load.
    void LoadModel(bool bUnloadTextures);
    // Loads the model when "Tree:Filename" changed since the last load (a new
    // name, a settings file read, Reload), once per change: the tree's own
    // reaction to that change, run now instead of at the next property read.
    // The compile calls it for each atlas's trees before compiling them.
    void LoadChangedModel();
    // Whether a load is due ("Tree:Filename" changed since the last one):
    // until it runs, the record tells nothing of the model's LODs.
    bool IsModelLoadPending() const { return IsChanged(FILENAME); }
    // Keeps the current wind-LOD and effect-LOD choices as pending, unloads
    // the textures, empties the record and sets "Tree:Filename" anew, so the
    // next update loads the model again.
    void Reload();
    // Compacts every geometry of the record once per load (see
    // SCompilerGeometry::Compact); the raw tree writer calls it first.
    void CompactGeometries();
    // Creates, drops and sizes the billboard images, each vertical one at
    // the base size given (the horizontal one square at its width); true when
    // the billboards were out of date or an image was created. Clears the
    // billboard flag. A tree has billboards while its LODs are enabled, its
    // last LOD has geometry, it is not grass and its billboard distance is
    // positive and finite (a missing distance is warned about); without
    // billboards every image is dropped and the cutout emptied, and the size
    // is not used. Dropped images are told ZelBase::Delete before they are
    // destroyed.
    bool UpdateBillboardTextures(const ZelVector2& baseSize);

    // --- state -------------------------------------------------------------------------------
    const SCompilerTreeRecord& GetRecord() const { return m_record; }
    SCompilerTreeRecord& GetRecord() { return m_record; }

    CSettingsAtlas* GetOwningAtlas() const { return m_pOwningAtlas; }
    void SetOwningAtlas(CSettingsAtlas* pAtlas) { m_pOwningAtlas = pAtlas; }
    // The owning atlas's top-level row in the settings document's item model,
    // set with the atlas whenever the model makes an index for the tree.
    int GetAtlasRow() const { return m_nAtlasRow; }
    void SetAtlasRow(int nRow) { m_nAtlasRow = nRow; }

    // The billboard images are out of date.
    bool AreBillboardsDirty() const { return m_bBillboardsDirty; }
    void SetBillboardsDirty(bool bDirty) { m_bBillboardsDirty = bDirty; }

    // One image per vertical billboard view, and the horizontal one (or none).
    const std::vector<CSettingsAtlasTexture*>& GetBillboardImages() const { return m_vBillboardImages; }
    CSettingsAtlasTexture* GetHorizontalBillboardImage() const { return m_pHorizontalBillboardImage; }

    // The silhouette mask of the last rendering and the cutout polygon.
    const SBillboardCutout& GetCutout() const { return m_cutout; }
    SBillboardCutout& GetCutout() { return m_cutout; }
    // The cutout type or count changed since the polygon was last fitted.
    // Brings the properties up to date first, so a pending edit counts.
    bool IsCutoutOutOfDate() const;
    void SetCutoutOutOfDate(bool bOutOfDate) { m_bCutoutOutOfDate = bOutOfDate; }

    // The choices waiting for the next model load: one wind LOD per LOD, and
    // one entry per material.
    const std::vector<int32_t>& GetPendingWindLods() const { return m_vPendingWindLods; }
    const std::vector<SMaterialEffectLods>& GetPendingEffectLods() const { return m_vPendingEffectLods; }

protected:
    // The tree takes ownership of a billboard image and becomes its tree.
    void AdoptBillboardImage(CSettingsAtlasTexture* pImage);
    // The same for the horizontal image; an earlier one is deleted.
    void AdoptHorizontalBillboardImage(CSettingsAtlasTexture* pImage);
    // Replaces the billboard cutout's polygon (the mask stays).
    void SetCutout(std::vector<ZelVector2> vVertices, std::vector<uint32_t> vIndices);

private:
    ZelProperty* Property(EProperty eNumber) const { return GetPropertyByNumber(eNumber); }
    bool IsChanged(EProperty eNumber) const;
    // Sets the owning atlas's billboard flag and asks for a view update.
    void MarkAtlasBillboardsDirty();
    void ReadPendingWindLods(ZelMasterXMLInterface& xml);
    void ReadPendingEffectLods(ZelMasterXMLInterface& xml);
    // Whether a Count read from the element fits kMaxFileLodCount; warns when not.
    bool IsFileLodCountAccepted(int32_t nCount, const char* pElement) const;
    void WriteWindLods(ZelMasterXMLInterface& xml) const;
    void WriteEffectLods(ZelMasterXMLInterface& xml) const;
    static void DeleteImage(CSettingsAtlasTexture* pImage);
    // Whether the loaded record gives the tree billboards (see
    // UpdateBillboardTextures); warns once about a missing billboard distance.
    bool HasBillboards();
    // A new billboard image of the tree, synchronised with its settings.
    CSettingsAtlasTexture* NewBillboardImage(bool bHorizontal);
    void DropAllBillboardImages();

    // --- the load around the reader (CSettingsTreeLoad.cpp) ---------------------------
    // The choices of the loaded model become pending unless some are already.
    void KeepLodChoices();
    // Applies the pending choices to the loaded materials and empties them.
    void RestoreLodChoices();

    SCompilerTreeRecord m_record;
    std::vector<int32_t> m_vPendingWindLods;
    std::vector<SMaterialEffectLods> m_vPendingEffectLods;
    QDateTime m_treeFileTime;
    // One per non-empty layer file of the loaded materials, in material and
    // layer order.
    std::vector<QDateTime> m_vLayerFileTimes;
    bool m_bBillboardsDirty = false;
    CSettingsAtlas* m_pOwningAtlas = nullptr;                // not owned
    int m_nAtlasRow = -1;
    std::vector<CSettingsAtlasTexture*> m_vBillboardImages;  // owned
    CSettingsAtlasTexture* m_pHorizontalBillboardImage = nullptr; // owned
    SBillboardCutout m_cutout;
    bool m_bCutoutOutOfDate = false;
    // The missing billboard distance was reported; cleared by a usable one.
    bool m_bWarnedBillboardStart = false;
};
