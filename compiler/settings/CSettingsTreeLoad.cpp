// CSettingsTree: loading the .vpm model file into the tree record (through
// ModelFileReader), the LOD choices around a load, reloading, and the
// once-per-load geometry compaction.
#include "settings/CSettingsTree.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "model/ModelFileReader.h"
#include "settings/CSettingsAtlas.h"

#include <string>

namespace
{
// Growth factor for a LOD's height about its centre; half of the added 5 percent goes to each end.
const float kHeightEnlargement = 1.05f;
} // namespace

// --- the load --------------------------------------------------------------------------------------

void CSettingsTree::LoadModel(bool bUnloadTextures)
{
    // Both flags describe one load. Clearing m_bCompacted lets CompactGeometries run again on the
    // geometry read below.
    m_record.m_bMissingMaterial = false;
    m_record.m_bCompacted = false;
    // Must come before the record is emptied, since it copies the choices out of the old LODs and
    // materials.
    KeepLodChoices();

    // The file names come from the old materials, so this loop has to run before m_vMaterials is
    // cleared.
    if (bUnloadTextures)
    {
        for (const SCompilerMaterial& material : m_record.m_vMaterials)
        {
            for (const std::string& strFile : material.m_astrLayerFiles)
            {
                if (!strFile.empty())
                    CCompilerHost::Current().InvalidateTexture(strFile);
            }
        }
    }

    // Empties the record by hand so that nothing of the previous model mixes with what the reader
    // adds.
    m_record.m_vLods.clear();
    m_record.m_vColorSets.clear();
    m_record.m_vMaterials.clear();
    m_record.m_mapMaterialIndexById.clear();
    m_record.m_vCollisionObjects.clear();
    m_record.m_sWind = SCompilerWind();
    m_record.m_bLodEnabled = false;
    m_record.m_fLodNear = 0.0f;
    m_record.m_fLodFar = 0.0f;
    m_record.m_fBillboardStart = 0.0f;
    m_record.m_fBillboardEnd = 0.0f;

    // Numbers are read locale-free throughout, so no process locale is
    // switched (the raw writers may run beside a load).
    ModelFileReader reader(m_record, Property(FILENAME)->GetString());
    // If the read fails, the pending choices stay where they are, so a later successful load can
    // still restore them. The steps below run in both cases.
    if (reader.Read())
        RestoreLodChoices();

    // In height only: x and y stay. Empty LODs become +inf / -inf.
    for (SCompilerLod& lod : m_record.m_vLods)
    {
        // Each end moves away from the centre by 5 percent of the half height. Bounds 0 to 10 have
        // centre 5 and become -0.25 to 10.25.
        const float fCenter = (lod.m_vBoundsMin.z + lod.m_vBoundsMax.z) * 0.5f;
        lod.m_vBoundsMin.z = fCenter + kHeightEnlargement * (lod.m_vBoundsMin.z - fCenter);
        lod.m_vBoundsMax.z = fCenter + kHeightEnlargement * (lod.m_vBoundsMax.z - fCenter);
    }

    Property(LOD_COUNT)->SetInt(static_cast<int>(m_record.m_vLods.size()));
    StoreFileTimes();
    // A tree may have no atlas; its own billboard mark below is set regardless.
    if (m_pOwningAtlas != nullptr)
    {
        m_pOwningAtlas->SetTexturesDirty(true);
        m_pOwningAtlas->SetBillboardsDirty(true);
    }
    m_bBillboardsDirty = true;

    UpdateProperties();
    CCompilerHost::Current().SetModelFolder(std::string());
    // The application object can be absent, in which case there is no property bar or view to
    // refresh.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }
}

// Does nothing while the file name is unchanged. Reload relies on the changed mark too: it sets
// the mark and leaves the loading to the next update.
void CSettingsTree::LoadChangedModel()
{
    // The update's reaction to the changed name is the load; the update
    // clears the changed mark, so the load runs once.
    if (IsChanged(FILENAME))
        UpdateProperties();
}

// Copies the user's LOD choices into the pending lists. A list that already holds something is
// left alone, so the first capture wins until RestoreLodChoices clears it. After Reload has
// emptied the record, the call made by LoadModel finds no materials and keeps what Reload
// captured.
void CSettingsTree::KeepLodChoices()
{
    const std::vector<SCompilerMaterial>& materials = m_record.m_vMaterials;
    if (!m_record.m_vLods.empty() && !materials.empty() && m_vPendingWindLods.empty())
    {
        // The first material's records stand for the tree.
        const std::vector<SEffectLod>& firstLods = materials.front().m_vEffectLods;
        // One entry per model LOD, which RestoreLodChoices compares with the new LOD count. With 3
        // LODs but only 2 effect records, the third entry is the default wind LOD.
        for (size_t nLod = 0; nLod < m_record.m_vLods.size(); ++nLod)
            m_vPendingWindLods.push_back(nLod < firstLods.size() ? firstLods[nLod].m_nWindLod : SEffectLod().m_nWindLod);
    }
    // Stored with the material's id, because position in the vector need not survive a new model
    // file.
    if (!materials.empty() && m_vPendingEffectLods.empty())
    {
        for (const SCompilerMaterial& material : materials)
            m_vPendingEffectLods.push_back({material.m_nId, material.m_vEffectLods});
    }
}

// Puts the pending choices into the freshly read materials, then empties both lists whether or not
// the entries could be applied. LoadModel calls it only after a successful read.
void CSettingsTree::RestoreLodChoices()
{
    const size_t nLods = m_record.m_vLods.size();
    bool bMismatch = false;
    for (const SMaterialEffectLods& pending : m_vPendingEffectLods)
    {
        SCompilerMaterial* pMaterial = nullptr;
        for (SCompilerMaterial& material : m_record.m_vMaterials)
        {
            if (material.m_nId == pending.m_nMaterialId)
            {
                pMaterial = &material;
                break;
            }
        }
        // A material that is gone from the new model loses its choices without counting as a
        // mismatch.
        if (pMaterial == nullptr)
            continue;
        // With, say, 3 kept records against 4 loaded ones there is no clear pairing, so the
        // material keeps its loaded values.
        if (pending.m_vLods.size() != pMaterial->m_vEffectLods.size())
        {
            bMismatch = true;
            continue;
        }
        // A model without colour sets still has its materials' colour set 0:
        // the default set stands in for it.
        const size_t nSet = static_cast<size_t>(pMaterial->m_nColorSetIndex);
        const SCompilerColorSet colorSet =
            nSet < m_record.m_vColorSets.size() ? m_record.m_vColorSets[nSet] : SCompilerColorSet();
        const bool bDetail = !pMaterial->m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL].empty();
        const bool bSeams = pMaterial->HasFlag(SCompilerMaterial::kFlagBlendBranchIntersections);
        for (size_t nLod = 0; nLod < pending.m_vLods.size(); ++nLod)
        {
            SEffectLod& effectLod = pMaterial->m_vEffectLods[nLod];
            // The whole record is taken over first; the tests below then switch off effects that
            // the new colour set, layer files or flags no longer support.
            effectLod = pending.m_vLods[nLod];
            if (!colorSet.m_bUseSpecular)
                effectLod.m_anEffects[SEffectLod::SPECULAR] = 0;
            if (!colorSet.m_bUseTransmission)
                effectLod.m_anEffects[SEffectLod::TRANSMISSION] = 0;
            if (!bDetail)
                effectLod.m_anEffects[SEffectLod::DETAIL] = 0;
            if (!bSeams)
                effectLod.m_anEffects[SEffectLod::BRANCH_SEAM_SMOOTHING] = 0;
        }
    }
    m_vPendingEffectLods.clear();

    ZelSysApp* pApp = ZelSysApp::Instance();
    // One warning covers all mismatched materials of the tree. Batch mode suppresses it; without
    // an application object it is shown.
    if (bMismatch && !(pApp != nullptr && pApp->IsBatchMode()))
        CCompilerHost::Current().ShowLodWarning(GetName());

    // Runs after the effect records, which carry a wind LOD of their own, so this per-LOD choice
    // overrides them and is the same for all materials. If the LOD count changed, the choices are
    // dropped.
    if (!m_vPendingWindLods.empty() && m_vPendingWindLods.size() == nLods)
    {
        for (SCompilerMaterial& material : m_record.m_vMaterials)
        {
            for (size_t nLod = 0; nLod < nLods; ++nLod)
                material.m_vEffectLods[nLod].m_nWindLod = m_vPendingWindLods[nLod];
        }
    }
    m_vPendingWindLods.clear();
}

void CSettingsTree::Reload()
{
    // A load that is still pending (or failed) keeps the choices it holds.
    KeepLodChoices();
    // The names are needed before the materials are cleared; the load that follows finds no old
    // materials to take them from.
    for (const SCompilerMaterial& material : m_record.m_vMaterials)
    {
        for (const std::string& strFile : material.m_astrLayerFiles)
        {
            if (!strFile.empty())
                CCompilerHost::Current().InvalidateTexture(strFile);
        }
    }

    // The images are deleted before the vector and the pointer are reset, so no stale pointer is
    // left for a later rendering.
    for (CSettingsAtlasTexture* pImage : m_vBillboardImages)
        DeleteImage(pImage);
    m_vBillboardImages.clear();
    DeleteImage(m_pHorizontalBillboardImage);
    m_pHorizontalBillboardImage = nullptr;
    m_vLayerFileTimes.clear();
    m_record.m_vCollisionObjects.clear();
    m_record.m_vLods.clear();
    m_record.m_vColorSets.clear();
    m_record.m_vMaterials.clear();
    m_record.m_mapMaterialIndexById.clear();
    m_cutout.Clear();

    // Another value and back marks the file name changed: the next update loads.
    ZelProperty* pFile = Property(FILENAME);
    // A copy of its own, since the next line overwrites the property's text.
    const std::string strFile = pFile->GetString();
    pFile->SetString("");
    pFile->SetString(strFile.c_str());
}

// --- compaction ------------------------------------------------------------------------------------

void CSettingsTree::CompactGeometries()
{
    // LoadModel resets the flag, so repeated writes of one loaded model skip the work.
    if (m_record.m_bCompacted)
        return;
    m_record.m_bCompacted = true;

    // Flat list of pointers into the maps, which gives the parallel loop an index to divide. The
    // maps must not change until the loop ends.
    std::vector<SCompilerGeometry*> geometries;
    for (SCompilerLod& lod : m_record.m_vLods)
    {
        for (CompilerGeometryMap& map : lod.m_amapGeometry)
        {
            for (auto& entry : map)
                geometries.push_back(&entry.second);
        }
    }
    // Signed, because older OpenMP implementations accept only signed loop counters.
    const long nCount = static_cast<long>(geometries.size());
#pragma omp parallel for schedule(static)
    // Each pass compacts a different geometry, so the threads share only the pointer list, which
    // they just read.
    for (long i = 0; i < nCount; ++i)
        geometries[static_cast<size_t>(i)]->Compact();
}
