// Lookups by id and the small per-record queries and changes of an asset
// library, with the mesh radii.

#include "assets/CAssets.h"

#include "ZelSysApp.h"
#include "assets/MaterialTextureLayers.h"

#include <algorithm>

namespace
{
// Gives access to an asset library's records by list position or by id, answers small questions
// about one record and changes single fields of it. Lookups by id pass a record list and its map
// to Find, and the queries fall back to a neutral answer when it returns null. Mesh lookups do
// more: both kinds run the collection step, and the one by id also refreshes outdated vertex radii
// before handing the mesh out. Usage marks and that refresh each have their own mutex; the other
// changes take no lock here.
template <class Record>
Record* At(std::vector<Record>& records, size_t nIndex)
{
    // The pointer leads into the vector itself, so it is good only until the list grows or
    // shrinks. A negative index converted to size_t becomes huge and gives null.
    return nIndex < records.size() ? &records[nIndex] : nullptr;
}
} // namespace

SColorSetAsset* CAssets::GetColorSetAt(size_t nIndex) { return At(m_vColorSets, nIndex); }
SMaterialAsset* CAssets::GetMaterialAt(size_t nIndex) { return At(m_vMaterials, nIndex); }
SMeshAsset* CAssets::GetMeshAt(size_t nIndex)
{
    SMeshAsset* pMesh = At(m_vMeshes, nIndex);
    // Runs before any null check, so it also receives null for an index past the end. Unlike
    // GetMesh, this path leaves the radii as they are.
    FinishCollectionMeshFound(pMesh);
    return pMesh;
}
SRoughnessAsset* CAssets::GetDisplacementAt(size_t nIndex) { return At(m_vDisplacements, nIndex); }
SApexEmitterAsset* CAssets::GetEmitterAt(size_t nIndex) { return At(m_vEmitters, nIndex); }
SMaskAsset* CAssets::GetMaskAt(size_t nIndex) { return At(m_vMasks, nIndex); }

// --- lookups by id -------------------------------------------------------------------------------

SMaskAsset* CAssets::GetMask(int nId)
{
    return Find(m_vMasks, m_mapMasks, nId);
}

SMeshAsset* CAssets::GetMesh(int nId)
{
    SMeshAsset* pMesh = Find(m_vMeshes, m_mapMeshes, nId);
    FinishCollectionMeshFound(pMesh);
    if (pMesh != nullptr)
        EnsureMeshRadii(*pMesh);
    return pMesh;
}

SColorSetAsset* CAssets::GetColorSet(int nId)
{
    return Find(m_vColorSets, m_mapColorSets, nId);
}

SMaterialAsset* CAssets::GetMaterial(int nId)
{
    return Find(m_vMaterials, m_mapMaterials, nId);
}

bool CAssets::IsMeshCollection(int nId) const
{
    const SMeshAsset* pMesh = Find(m_vMeshes, m_mapMeshes, nId);
    return pMesh != nullptr && pMesh->Collection;
}

bool CAssets::HasMeshCollection() const
{
    return std::any_of(m_vMeshes.begin(), m_vMeshes.end(), [](const SMeshAsset& mesh) { return mesh.Collection; });
}

bool CAssets::MaterialBlendsBranchIntersections(int nId) const
{
    const SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nId);
    return pMaterial != nullptr && pMaterial->BlendBranchIntersections;
}

float CAssets::GetMaterialUnwrapScale(int nId) const
{
    const SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nId);
    return pMaterial != nullptr ? pMaterial->UnwrapScale : 1.0f;
}

void CAssets::GetMaterialTextureSize(int nId, int& nWidth, int& nHeight) const
{
    // Set first, so both outputs hold a usable size on the early return.
    nWidth = kDefaultTextureSize;
    nHeight = kDefaultTextureSize;
    const SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nId);
    if (pMaterial == nullptr || !MaterialTextureLayers::IsTextureLayerLoaded(*pMaterial, 0))
        return;
    nWidth = MaterialTextureLayers::GetTextureLayerWidth(*pMaterial, 0);
    nHeight = MaterialTextureLayers::GetTextureLayerHeight(*pMaterial, 0);
}

bool CAssets::MaterialHasDetailLayer(int nId) const
{
    const SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nId);
    // LayerEnabled[3] governs both images: with it off, a loaded layer 4 alone does not count.
    return pMaterial != nullptr && pMaterial->LayerEnabled[3] &&
           (MaterialTextureLayers::IsTextureLayerLoaded(*pMaterial, 3) ||
            MaterialTextureLayers::IsTextureLayerLoaded(*pMaterial, 4));
}

bool CAssets::MaterialShowsBackFaces(int nId) const
{
    const SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nId);
    if (pMaterial == nullptr)
        return true;
    // ColorID 0 names "None", which is in no list and culls nothing.
    const SColorSetAsset* pColorSet = Find(m_vColorSets, m_mapColorSets, pMaterial->ColorID);
    // Only the value 1 hides back faces.
    return pColorSet == nullptr || pColorSet->Culling != 1;
}

// --- per-record changes ----------------------------------------------------------------------------

void CAssets::FlagMaterialUse(int nId, bool bFirst, bool bSecond, bool bThird)
{
    SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nId);
    if (pMaterial == nullptr)
        return;
    // Render passes of several workers may mark one material at once.
    std::lock_guard<std::mutex> lock(m_usageMutex);
    const bool abFlags[3] = {bFirst, bSecond, bThird};
    for (int i = 0; i < 3; ++i)
    {
        // Marks are only added: flags (true, false, false) followed by (false, false, true) leave
        // marks 0 and 2 set.
        if (abFlags[i])
            pMaterial->UsageMarks[i] = true;
    }
}

void CAssets::SetMaterialColorSet(int nMaterialId, int nColorSetId)
{
    SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nMaterialId);
    if (pMaterial == nullptr)
        return;
    // Pushed while the record still holds its old ColorID, and only once the material is known to
    // exist.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(this, "dropped color set", false);
    pMaterial->ColorID = nColorSetId;
}

void CAssets::ResetUnwrapScales()
{
    for (SMaterialAsset& material : m_vMaterials)
        material.UnwrapScale = 1.0f;
}

// --- meshes ----------------------------------------------------------------------------------------------

void CAssets::EnsureMeshRadii(SMeshAsset& mesh)
{
    // Workers looking up one stale mesh together: the first refreshes it,
    // the others find it current.
    std::lock_guard<std::mutex> lock(m_radiiMutex);
    bool bRefreshed = false;
    for (SMeshLod& lod : mesh.Lods)
    {
        // Only the counts are compared. Code that moves vertices without changing their number
        // must call ComputeVertexRadii itself.
        if (lod.VertexRadii.size() != lod.Vertices.size())
        {
            ComputeVertexRadii(lod);
            bRefreshed = true;
        }
    }
    // Counts once per mesh, however many of its levels were stale.
    if (bRefreshed)
        ++m_uiStaleRadiiRefreshes;
}

// Radii are distances from the origin divided by the level's largest: 2, 4 and 1 become 0.5, 1 and
// 0.25.
void CAssets::ComputeVertexRadii(SMeshLod& lod)
{
    lod.VertexRadii.clear();
    if (lod.Vertices.empty())
        return;
    lod.VertexRadii.resize(lod.Vertices.size());
    float fLargest = 0.0f;
    for (size_t i = 0; i < lod.Vertices.size(); ++i)
    {
        const float fRadius = Length(lod.Vertices[i].Position);
        lod.VertexRadii[i] = fRadius;
        fLargest = std::max(fLargest, fRadius);
    }
    // With every vertex at the origin the radii stay 0; dividing would make them not-a-number.
    if (fLargest > 0.0f)
    {
        for (float& fRadius : lod.VertexRadii)
            fRadius /= fLargest;
    }
}
