// Adding, naming, listing and removing the records of an asset library, the
// values new records get, and the id maps.

#include "assets/CAssets.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// Next ids per kind, for the whole process: they start at 1 and are never
// reset, so ids of one kind never repeat across the libraries of a process.
std::atomic<int> g_nNextColorSetId{1};
// Each kind counts on its own, so a material and a mesh may carry the same number; an id has
// meaning only together with its kind.
std::atomic<int> g_nNextMaterialId{1};
std::atomic<int> g_nNextMeshId{1};
std::atomic<int> g_nNextDisplacementId{1};
std::atomic<int> g_nNextEmitterId{1};
std::atomic<int> g_nNextMaskId{1};

const uint32_t kWhite = 0xffffffffu;
const uint32_t kMidGrey = 0xff808080u;

// The number after a name's last space, read as a leading optional sign and
// digits (0 without digits), clamped to int.
long long TrailingNumber(const char* pText)
{
    // No leading white space is skipped.
    if (std::strchr("+-0123456789", pText[0]) == nullptr || pText[0] == '\0')
        return 0;
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    const long long n = std::strtoll(pText, nullptr, 10);
    if (errno == ERANGE)
        return n < 0 ? INT_MIN : INT_MAX;
    // long long is wider than int on the usual platforms, so a value such as 3000000000 parses
    // without ERANGE and is brought down to INT_MAX here.
    return std::clamp<long long>(n, INT_MIN, INT_MAX);
}

// Compares exactly, so names that differ only in case count as different.
bool IsNameInUse(const std::string& strName, const std::vector<const std::string*>& names)
{
    for (const std::string* pName : names)
    {
        if (*pName == strName)
            return true;
    }
    return false;
}

template <class Record>
void RemoveAt(std::vector<Record>& records, unsigned nIndex)
{
    // Keeps the order of the rest, which moves each later record down by one. The id maps hold
    // positions, so callers rebuild them right afterwards.
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(nIndex));
}

template <class Record>
void RebuildMap(const std::vector<Record>& records, std::map<int, int>& map)
{
    map.clear();
    // A later record with the same id wins.
    for (size_t i = 0; i < records.size(); ++i)
        map[records[i].ID] = static_cast<int>(i);
}
} // namespace

// --- names ------------------------------------------------------------------------------------

std::string CAssets::MakeUniqueName(const std::string& strWanted, const std::vector<const std::string*>& names)
{
    // Only the last space splits a name: "Old Bark 2" has the base "Old Bark". A name without a
    // space is its own base.
    const size_t nWantedSpace = strWanted.rfind(' ');
    const std::string strBase = nWantedSpace == std::string::npos ? strWanted : strWanted.substr(0, nWantedSpace);
    // Holds the highest number seen for the base; -1 means that nothing related was found and the
    // wanted name can be used as it is.
    long long n = -1;
    for (const std::string* pName : names)
    {
        if (*pName == strWanted)
        {
            // An exact match raises the number by one without reading a number from the name.
            // Wanting "Bark" beside "Bark" and "Bark 1" goes from -1 to 0, then to 1 through the
            // second name, and yields "Bark 2".
            n = n + 1;
            continue;
        }
        const size_t nSpace = pName->rfind(' ');
        // Without a space, or with the space as last character, there is no number to read.
        if (nSpace == std::string::npos || nSpace + 1 >= pName->size())
            continue;
        // Both tests are needed: the length check keeps a mere prefix from counting as the same
        // base.
        if (pName->compare(0, nSpace, strBase) == 0 && nSpace == strBase.size())
            n = std::max(n, TrailingNumber(pName->c_str() + nSpace + 1));
    }
    if (n < 0)
        return strWanted;
    // A record can still carry the numbered name (say "Bark 2" listed before
    // "Bark 1" when "Bark 2" is wanted): number on until the name is free.
    std::string strResult;
    do
    {
        // Stops at INT_MAX, where the loop ends even if that name is taken, so it cannot run
        // forever or overflow.
        n = std::min<long long>(n + 1, INT_MAX);
        strResult = strBase + " " + std::to_string(n);
    } while (IsNameInUse(strResult, names) && n < INT_MAX);
    return strResult;
}

// --- adding -----------------------------------------------------------------------------------------

template <class Record>
unsigned CAssets::AddRecord(std::vector<Record>& records, std::atomic<int>& nextId, std::string strName, int nId,
                            void (*fnInitialise)(CAssets&, Record&))
{
    // -1 asks for a fresh id. A given id is used as it stands and does not advance the counter,
    // which is why the counter can meet ids already in the list.
    if (nId == -1)
    {
        // The counter's value, moved past every id the kind already holds.
        std::vector<int> ids;
        ids.reserve(records.size());
        for (const Record& record : records)
            ids.push_back(record.ID);
        // Sorted once so that each candidate can be checked by binary search instead of another
        // pass over the records.
        std::sort(ids.begin(), ids.end());
        int nCandidate = nextId.load();
        // With ids 1, 2 and 5 and the counter at 1, the candidate moves on to 3 and the counter is
        // left at 4.
        while (std::binary_search(ids.begin(), ids.end(), nCandidate) && nCandidate < INT_MAX)
            ++nCandidate;
        // Stays at INT_MAX once reached, since adding one would overflow.
        nextId.store(nCandidate < INT_MAX ? nCandidate + 1 : nCandidate);
        nId = nCandidate;
    }

    // The first record that matches by id or by name decides.
    for (size_t i = 0; i < records.size(); ++i)
    {
        Record& record = records[i];
        if (record.ID == nId)
        {
            // The id already exists: the record keeps its values and its place, and at most its
            // name changes. Its index is returned and nothing is appended.
            if (record.Name != strName)
                record.Name = MakeUniqueAssetName(strName, records);
            return static_cast<unsigned>(i);
        }
        if (record.Name == strName)
        {
            // A taken name does not stop the adding; the new record gets a free variant. The
            // search ends here because the name has been settled against the whole list.
            strName = MakeUniqueAssetName(strName, records);
            break;
        }
    }

    Record record;
    // The initialisers set neither Name nor ID, so both are filled in separately. They receive the
    // library because some defaults come from it, such as a material's placeholder textures or an
    // emitter's first mesh.
    fnInitialise(*this, record);
    record.Name = std::move(strName);
    record.ID = nId;
    records.push_back(std::move(record));
    // Makes the new id available to lookups at once. The index returned below is a position in the
    // list and holds only until records are removed.
    RebuildIdMaps();
    return static_cast<unsigned>(records.size() - 1);
}

unsigned CAssets::AddColorSet(std::string strName, int nId)
{
    return AddRecord(m_vColorSets, g_nNextColorSetId, std::move(strName), nId, &CAssets::InitialiseColorSet);
}

unsigned CAssets::AddMaterial(std::string strName, int nId)
{
    return AddRecord(m_vMaterials, g_nNextMaterialId, std::move(strName), nId, &CAssets::InitialiseMaterial);
}

unsigned CAssets::AddMesh(std::string strName, int nId)
{
    return AddRecord(m_vMeshes, g_nNextMeshId, std::move(strName), nId, &CAssets::InitialiseMesh);
}

unsigned CAssets::AddDisplacement(std::string strName, int nId)
{
    return AddRecord(m_vDisplacements, g_nNextDisplacementId, std::move(strName), nId,
                     &CAssets::InitialiseDisplacement);
}

unsigned CAssets::AddEmitter(std::string strName, int nId)
{
    return AddRecord(m_vEmitters, g_nNextEmitterId, std::move(strName), nId, &CAssets::InitialiseEmitter);
}

unsigned CAssets::AddMask(std::string strName, int nId)
{
    return AddRecord(m_vMasks, g_nNextMaskId, std::move(strName), nId, &CAssets::InitialiseMask);
}

// Returns the id, unlike the other adding methods, which return a position.
int CAssets::AddDefaultColorSet(std::string strName)
{
    const unsigned nIndex = AddColorSet(std::move(strName), -1);
    if (nIndex >= m_vColorSets.size())
        return -1;
    SColorSetAsset& colorSet = m_vColorSets[nIndex];
    // Sets the defaults again in case AddRecord handed back an existing record, whose values it
    // leaves alone. The three changes below must come after this call, or it would overwrite them.
    InitialiseColorSet(*this, colorSet);
    colorSet.Contrast = 0.0f;
    colorSet.UseSpecular = false;
    colorSet.UseTransmission = false;
    return colorSet.ID;
}

// --- values of new records ------------------------------------------------------------------------------

void CAssets::InitialiseColorSet(CAssets&, SColorSetAsset& c)
{
    c.Diffuse = kWhite;
    c.LightScalar = 1.0f;
    c.DiffuseAlphaScalar = 1.5f;
    c.ActualAmbient = kMidGrey;
    c.LinkedAmbient = false;
    c.Contrast = 0.5f;
    c.UseSpecular = true;
    c.Specular = 0xff191919u;
    c.Shininess = 13.6f;
    c.UseTransmission = true;
    c.Transmission = 0xff545454u;
    c.TransmissionViewDependence = 0.75f;
    c.TransmissionShadowLightness = 0.5f;
    c.Culling = 0;
}

void CAssets::InitialiseMaterial(CAssets& assets, SMaterialAsset& m)
{
    // 0 stands for "no color set": GetColorSetList skips it, and RemoveColorSet puts it back when
    // the referenced set goes away.
    m.ColorID = 0;
    m.UserData.clear();
    m.ForceCopy = false;
    m.ForceAtlas = false;
    m.NormalMapScale = 1.0f;
    m.InvertGreenChannel = false;
    m.BlendBranchIntersections = true;
    m.BlendWeight = 2.0f;
    m.UnwrapScale = 1.0f;
    m.ApexEmitterID = 0;
    m.UseColorAdjustment = false;
    m.ColorAdjustment = kMidGrey;
    m.ColorAdjustmentDetail = kMidGrey;
    m.ColorAdjustmentAmount = 0.0f;
    m.ColorAdjustmentAmountDetail = 0.0f;
    for (int i = 0; i < NUM_TEXTURE_LAYERS; ++i)
    {
        m.LayerEnabled[i] = true;
        m.LayerFile[i].clear();
        // Marks the layer as still to be loaded, with the library's fallback for that layer as its
        // placeholder.
        m.LayerReload[i] = true;
        m.LayerPlaceholder[i] = assets.m_fallbackTextures.GetLayerFallbackTexture(i);
        // -1 means that no output is chosen; SwitchGroupToArchive resets layers to the same value.
        m.SubstanceOutput[i] = -1;
        m.SubstanceOutputUnbound[i] = false;
    }
}

void CAssets::InitialiseMesh(CAssets&, SMeshAsset& mesh)
{
    mesh.WindX = 0.0f;
    mesh.WindY = 1.0f;
    mesh.WindZ = 0.0f;
    mesh.RippleDirectionIsNormal = true;
    mesh.RippleDirX = 0.0f;
    mesh.RippleDirY = 0.0f;
    mesh.RippleDirZ = 1.0f;
    // A new mesh's levels hold nothing: both boxes are the origin.
    for (SMeshLod& lod : mesh.Lods)
    {
        std::fill(std::begin(lod.Extents), std::end(lod.Extents), 0.0f);
        std::fill(std::begin(lod.OrigExtents), std::end(lod.OrigExtents), 0.0f);
    }
}

void CAssets::InitialiseDisplacement(CAssets&, SRoughnessAsset& displacement)
{
    displacement.FileName.clear();
    displacement.Channel = 0;
    displacement.Smooth = 0.0f;
    // Pixel data is dropped together with the file name and channel, so the record holds no image
    // without a source.
    displacement.ReleasePixels();
}

void CAssets::InitialiseEmitter(CAssets& assets, SApexEmitterAsset& e)
{
    e.FileName.clear();
    // A new emitter starts with the first mesh and the first material of the library, or -1 where
    // that list is empty. These are ids, not positions, so they survive a reordering of the lists.
    e.MeshID = assets.m_vMeshes.empty() ? -1 : assets.m_vMeshes.front().ID;
    e.MaterialID = assets.m_vMaterials.empty() ? -1 : assets.m_vMaterials.front().ID;
    e.SpawnRate = 1.0f;
    e.MaxSpeed = 1.0f;
    e.SpawnProbability = 0.5f;
    e.ReplaceMesh = false;
}

void CAssets::InitialiseMask(CAssets&, SMaskAsset& m)
{
    m.Exclusive = false;
    m.Fuzziness = 0.0f;
    m.Type = 0;
    m.MinElevation = 0.0f;
    m.MaxElevation = 1.0f;
    m.MinSlope = 0.0f;
    m.MaxSlope = 1.0f;
    m.MinU = 0.0f;
    m.MaxU = 1.0f;
    m.MinV = 0.0f;
    m.MaxV = 1.0f;
    m.FileName.clear();
    m.Channel = 0;
    m.AbsMinElevation = 0.0f;
    m.AbsMaxElevation = 50.0f;
    m.UseRelative = true;
    m.Layer = 0;
    // As with displacements, a mask without a file must not keep pixels either.
    m.ReleasePixels();
}

// --- lists -------------------------------------------------------------------------------------------------

template <class Record>
void CAssets::FillList(const std::vector<Record>& records, AssetList& list)
{
    // Whatever the caller's list held is replaced: it gets the size of the records and the same
    // order, so a position in it is also an index for the Remove methods.
    list.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        list[i].first = records[i].Name;
        list[i].second = records[i].ID;
    }
}

void CAssets::GetColorSetList(AssetList& colorSets, std::vector<int>& unusedFlags) const
{
    FillList(m_vColorSets, colorSets);
    // Every set counts as unused until a material refers to it. With set ids 4, 7 and 9 and one
    // material using 7, the flags end as 1, 0, 1.
    unusedFlags.assign(m_vColorSets.size(), 1);
    for (const SMaterialAsset& material : m_vMaterials)
    {
        if (material.ColorID == 0)
            continue;
        auto it = m_mapColorSets.find(material.ColorID);
        // A material may name an id that has no record, so a failed lookup is passed over; the
        // size check guards the write if the map and the list differ.
        if (it != m_mapColorSets.end() && static_cast<size_t>(it->second) < unusedFlags.size())
            unusedFlags[static_cast<size_t>(it->second)] = 0;
    }
}

void CAssets::GetMaterialList(AssetList& materials) const
{
    FillList(m_vMaterials, materials);
}

void CAssets::GetMeshList(AssetList& meshes) const
{
    FillList(m_vMeshes, meshes);
}

void CAssets::GetDisplacementList(AssetList& displacements) const
{
    FillList(m_vDisplacements, displacements);
}

void CAssets::GetMaskList(AssetList& masks) const
{
    FillList(m_vMasks, masks);
}

// --- removing ------------------------------------------------------------------------------------------------

void CAssets::RemoveColorSet(unsigned nIndex)
{
    // An index past the end is ignored without a message, as in the other Remove methods.
    if (nIndex >= m_vColorSets.size())
        return;
    // The id has to be read before the record is erased, because the materials refer to the set by
    // id and not by position.
    const int nId = m_vColorSets[nIndex].ID;
    for (SMaterialAsset& material : m_vMaterials)
    {
        if (material.ColorID == nId)
            material.ColorID = 0;
    }
    RemoveAt(m_vColorSets, nIndex);
    RebuildIdMaps();
}

void CAssets::RemoveMaterial(unsigned nIndex)
{
    if (nIndex >= m_vMaterials.size())
        return;
    // The pixels are released explicitly while the record can still be reached by its index; after
    // the erase that index belongs to the next record.
    m_vMaterials[nIndex].EmbeddedRoughness.ReleasePixels();
    RemoveAt(m_vMaterials, nIndex);
    RebuildIdMaps();
}

void CAssets::RemoveMesh(unsigned nIndex)
{
    if (nIndex >= m_vMeshes.size())
        return;
    RemoveAt(m_vMeshes, nIndex);
    RebuildIdMaps();
}

void CAssets::RemoveDisplacement(unsigned nIndex)
{
    if (nIndex >= m_vDisplacements.size())
        return;
    // Released before the erase, for the same reason as in RemoveMaterial.
    m_vDisplacements[nIndex].ReleasePixels();
    RemoveAt(m_vDisplacements, nIndex);
    RebuildIdMaps();
}

void CAssets::RemoveEmitter(unsigned nIndex)
{
    if (nIndex >= m_vEmitters.size())
        return;
    RemoveAt(m_vEmitters, nIndex);
    RebuildIdMaps();
}

void CAssets::RemoveMask(unsigned nIndex)
{
    if (nIndex >= m_vMasks.size())
        return;
    m_vMasks[nIndex].ReleasePixels();
    RemoveAt(m_vMasks, nIndex);
    RebuildIdMaps();
}

void CAssets::Clear()
{
    // The pixel data of displacements and materials is released before the lists that lead to it
    // are emptied.
    for (SRoughnessAsset& displacement : m_vDisplacements)
        displacement.ReleasePixels();
    for (SMaterialAsset& material : m_vMaterials)
        material.EmbeddedRoughness.ReleasePixels();
    m_vColorSets.clear();
    m_vMaterials.clear();
    m_vDisplacements.clear();
    m_vMeshes.clear();
    m_vEmitters.clear();
    // The maps follow at once, so a lookup before the next rebuild finds
    // nothing instead of an index past its list.
    RebuildIdMaps();
}

void CAssets::RebuildIdMaps()
{
    // Starts over for all six kinds instead of patching single entries, since one removal shifts
    // the positions of all records behind it. Code that changes a list's order or length has to
    // call this before the next lookup by id.
    RebuildMap(m_vColorSets, m_mapColorSets);
    RebuildMap(m_vMaterials, m_mapMaterials);
    RebuildMap(m_vMeshes, m_mapMeshes);
    RebuildMap(m_vDisplacements, m_mapDisplacements);
    RebuildMap(m_vEmitters, m_mapEmitters);
    RebuildMap(m_vMasks, m_mapMasks);
}
