// Collection meshes: meshes that gather, at every compute, the geometry of
// the nodes and mesh forces naming them.

#include "assets/CAssets.h"

#include "node/NodeSkin.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{

// Gathers skins from many nodes into the first level of a collection mesh and later scales the
// result to unit size. A reset empties the chosen meshes, each contribution appends vertices and
// indices in model units and widens the box, and a finish step divides by the largest box side.
// CollectionInModelUnits tells which of the two scales a mesh is in, and
// m_nCollectionsInModelUnits counts the meshes still to be finished, so flag and counter must
// change together under m_collectionMutex. Contributions may arrive after a finish; the vertices
// are then scaled back first.
void SetEmptyBox(float afBox[6])
{
    for (int i = 0; i < 3; ++i)
    {
        afBox[i] = FLT_MAX;
        afBox[i + 3] = -FLT_MAX;
    }
}

void GrowBox(float afBox[6], const ZelVector3& v)
{
    // Relies on the inverted box from SetEmptyBox: against FLT_MAX and -FLT_MAX the first point
    // becomes both minimum and maximum, so no "first point" case is needed.
    const float af[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i)
    {
        afBox[i] = std::min(afBox[i], af[i]);
        afBox[i + 3] = std::max(afBox[i + 3], af[i]);
    }
}

// Geometry categories the spine styles leave out.
bool IsIgnoredBySpineStyle(int nSpineStyle, int nCategory)
{
    // Style 1 leaves out categories 0 and 2, style 0 leaves out category 4, and other styles take
    // everything.
    if (nSpineStyle == 1)
        return nCategory == 0 || nCategory == 2;
    if (nSpineStyle == 0)
        return nCategory == 4;
    return false;
}

// Room for nMore further elements, growing by at least half again so that a
// gathering of many contributions copies each element a bounded number of
// times.
template <typename T>
void ReserveFor(std::vector<T>& v, size_t nMore)
{
    const size_t nNeeded = v.size() + nMore;
    // With capacity 100, size 90 and 20 more wanted, 110 are needed but 150 are reserved, which
    // leaves room for the next contributions.
    if (nNeeded > v.capacity())
        v.reserve(std::max(nNeeded, v.capacity() + v.capacity() / 2));
}

// The matrix is stored column by column: m[12] to m[14] hold the translation, and the bottom row
// is not read, so there is no perspective divide.
ZelVector3 TransformPoint(const float* m, const ZelVector3& q)
{
    return ZelVector3(m[0] * q.x + m[4] * q.y + m[8] * q.z + m[12], m[1] * q.x + m[5] * q.y + m[9] * q.z + m[13],
                      m[2] * q.x + m[6] * q.y + m[10] * q.z + m[14]);
}

} // namespace

void CAssets::ResetCollectionMeshes(const std::set<int>& ids)
{
    std::lock_guard<std::mutex> lock(m_collectionMutex);
    for (SMeshAsset& mesh : m_vMeshes)
    {
        if (!mesh.Collection || ids.count(mesh.ID) == 0)
            continue;
        // The counter may only drop for a mesh that was counted, hence the check before the flag
        // is cleared.
        if (mesh.CollectionInModelUnits)
        {
            mesh.CollectionInModelUnits = false;
            --m_nCollectionsInModelUnits;
        }
        mesh.CollectionBaseVertexCount = 0;
        mesh.CollectionBaseIndexCount = 0;
        // A zero anchor means "not set yet" to AddGeometryToCollection, so the next gathering can
        // pick a new one.
        std::fill(mesh.CollectionAnchor, mesh.CollectionAnchor + 3, 0.0f);
        for (SMeshLod& lod : mesh.Lods)
        {
            lod.Vertices.clear();
            lod.Indices.clear();
            lod.QuadIndices.clear();
            lod.VertexRadii.clear();
            lod.FileName.clear();
            SetEmptyBox(lod.Extents);
            SetEmptyBox(lod.OrigExtents);
        }
    }
}

void CAssets::AddGeometryToCollection(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                      const float* pTransform, bool bReplace)
{
    // One contribution at a time: the compute hands skins over from its
    // worker threads.
    std::lock_guard<std::mutex> lock(m_collectionMutex);
    // Found without GetMesh's radii refresh: the radii are dropped here.
    auto it = m_mapMeshes.find(nMeshId);
    // The mapped index is checked against the list before use; an id that is unknown or out of
    // range ends in the null case below.
    SMeshAsset* pMesh = it == m_mapMeshes.end() || it->second < 0 || static_cast<size_t>(it->second) >= m_vMeshes.size()
                            ? nullptr
                            : &m_vMeshes[static_cast<size_t>(it->second)];
    if (pMesh == nullptr || !pMesh->Collection || IsIgnoredBySpineStyle(pMesh->SpineStyle, nCategory))
        return;
    SMeshLod& lod = pMesh->Lods[0];
    // Radii and quad indices describe the geometry before this contribution, so they are dropped.
    lod.VertexRadii.clear();
    lod.QuadIndices.clear();

    // Categories 1 and 3 can be replaced. Without bReplace the current sizes are kept as a mark;
    // with it the level is cut back to that mark. If 40 vertices were added at mark 100, a
    // replacing call cuts 140 back to 100 and then appends its own.
    if (nCategory == 1 || nCategory == 3)
    {
        if (bReplace)
        {
            // The minimum keeps resize from growing the list with blank elements when it is
            // already shorter than the mark.
            lod.Vertices.resize(std::min(lod.Vertices.size(), static_cast<size_t>(pMesh->CollectionBaseVertexCount)));
            lod.Indices.resize(std::min(lod.Indices.size(), static_cast<size_t>(pMesh->CollectionBaseIndexCount)));
        }
        else
        {
            pMesh->CollectionBaseVertexCount = static_cast<int>(lod.Vertices.size());
            pMesh->CollectionBaseIndexCount = static_cast<int>(lod.Indices.size());
        }
    }

    // Taken after the cut above, since it is the offset for the new indices.
    const uint32_t n = static_cast<uint32_t>(lod.Vertices.size());
    float* afAnchor = pMesh->CollectionAnchor;
    // Pivot style 1 takes the anchor from the first contribution's point. Later calls must leave
    // it alone, because stored vertices are relative to it.
    if (n == 0 && afAnchor[0] == 0.0f && afAnchor[1] == 0.0f && afAnchor[2] == 0.0f && pMesh->PivotStyle == 1)
    {
        afAnchor[0] = vPoint.x;
        afAnchor[1] = vPoint.y;
        afAnchor[2] = vPoint.z;
    }
    // A null skin still takes part up to here: it can set the mark, cut the level back or supply
    // the anchor.
    if (pSkin == nullptr)
        return;

    const ZelVector3 vOffset = pSkin->IsRelative() ? pSkin->GetAnchor() : ZelVector3();
    const ZelVector3 vAnchor(afAnchor[0], afAnchor[1], afAnchor[2]);

    // Model units while the gathering goes on: a mesh a lookup finished
    // returns to them first.
    if (!pMesh->CollectionInModelUnits)
    {
        // Uses the OrigScale of the previous gathering, so it must run before that value is
        // recomputed at the end. With scale 8, a stored 0.25 becomes 2 again. OrigExtents stays in
        // model units throughout and needs no conversion.
        for (SMeshVertex& vertex : lod.Vertices)
            vertex.Position = vertex.Position * lod.OrigScale;
        pMesh->CollectionInModelUnits = true;
        ++m_nCollectionsInModelUnits;
    }

    const uint32_t uiIndices = pSkin->GetIndexCount();
    ReserveFor(lod.Indices, uiIndices);
    // Skin indices count from the skin's own first vertex: with 100 vertices already present,
    // index 3 becomes 103.
    for (uint32_t i = 0; i < uiIndices; ++i)
        lod.Indices.push_back(n + pSkin->GetIndex(i));

    const uint32_t uiVertices = pSkin->GetVertexCount();
    const NodeSkinVertex* pVertices = pSkin->GetVertices();
    ReserveFor(lod.Vertices, uiVertices);
    for (uint32_t i = 0; i < uiVertices; ++i)
    {
        const NodeSkinVertex& source = pVertices[i];
        // The order matters: a relative skin is first moved by its own anchor, then transformed,
        // and only then made relative to the collection's anchor.
        ZelVector3 q = ZelVector3(source.m_afPosition[0], source.m_afPosition[1], source.m_afPosition[2]) + vOffset;
        if (pTransform != nullptr)
            q = TransformPoint(pTransform, q);
        SMeshVertex vertex;
        vertex.Position = q - vAnchor;
        vertex.Normal = ZelVector3(source.m_afNormal[0], source.m_afNormal[1], source.m_afNormal[2]);
        vertex.Tangent = ZelVector3(source.m_afBinormal[0], source.m_afBinormal[1], source.m_afBinormal[2]);
        vertex.Binormal = ZelVector3(source.m_afTangent[0], source.m_afTangent[1], source.m_afTangent[2]);
        vertex.TexCoords[0] = source.m_afTexCoord[0];
        vertex.TexCoords[1] = source.m_afTexCoord[1];
        vertex.TexCoords2[0] = source.m_afDetailTexCoord[0];
        vertex.TexCoords2[1] = source.m_afDetailTexCoord[1];
        vertex.Color[0] = vertex.Color[1] = vertex.Color[2] = 1.0f;
        GrowBox(lod.OrigExtents, vertex.Position);
        lod.Vertices.push_back(vertex);
    }
    const float* e = lod.OrigExtents;
    // The longest side of the whole box so far, not of this skin alone: sides of 4, 2 and 8 give
    // 8.
    lod.OrigScale = std::max({e[3] - e[0], e[4] - e[1], e[5] - e[2]});
}

void CAssets::FinishCollectionMeshes()
{
    // A cheap way out without the lock for the usual case that nothing waits to be finished.
    if (m_nCollectionsInModelUnits.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(m_collectionMutex);
    for (SMeshAsset& mesh : m_vMeshes)
        FinishCollectionMesh(mesh);
}

void CAssets::FinishCollectionMeshFound(SMeshAsset* pMesh)
{
    if (pMesh == nullptr || !pMesh->Collection || m_nCollectionsInModelUnits.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(m_collectionMutex);
    FinishCollectionMesh(*pMesh);
}

void CAssets::FinishCollectionMesh(SMeshAsset& mesh)
{
    // Makes a repeated call harmless: without this check the vertices would be scaled down twice.
    if (!mesh.CollectionInModelUnits)
        return;
    // Held at unit size, as loaded levels are.
    SMeshLod& lod = mesh.Lods[0];
    const float* e = lod.OrigExtents;
    // A box without size, such as that of a single point, would divide by zero; the factor 0 is
    // used instead. A scale of 8 gives 0.125, so a side from 0 to 8 ends up from 0 to 1.
    const float k = lod.OrigScale != 0.0f ? 1.0f / lod.OrigScale : 0.0f;
    for (int i = 0; i < 6; ++i)
        lod.Extents[i] = e[i] * k;
    for (SMeshVertex& vertex : lod.Vertices)
        vertex.Position = vertex.Position * k;
    mesh.CollectionInModelUnits = false;
    --m_nCollectionsInModelUnits;
}
