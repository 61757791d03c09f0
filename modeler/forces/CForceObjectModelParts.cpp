// A mesh force that is part of the tree model: its share of the statistics,
// its geometry for a mesh made from the selection, its texture-coordinate
// passes and the ambient-occlusion bake.

#include "forces/CForceObject.h"

#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "node/ForceModel.h"
#include "node/TreeStatistics.h"

namespace
{

// The bake flag of included mesh forces.
constexpr int kBakeMeshForces = 0x20;

// The bounds come from the collision skin whatever the level, while triangles are added only for a
// level that exists.
void AddPiece(const NodeSkin& collisionSkin, const std::vector<SForceMeshLod>& pieces, int nLod,
              TreeStatistics& statistics)
{
    collisionSkin.ExpandBounds(statistics.m_bounds);
    if (nLod >= 0 && static_cast<size_t>(nLod) < pieces.size())
        statistics.m_total.m_uiTriangles += static_cast<uint32_t>(pieces[static_cast<size_t>(nLod)].m_nNumTriangles);
}

} // namespace

bool CForceObject::IsShownInModel() const
{
    return IsIncludedInModel(false) && IsVisible();
}

// Shared by the gathering and the writing back of occlusion. Both must accept the same pieces, or
// the cursor would hand one piece's values to another, so the material and level count must not
// change between the two passes.
const SForceMeshLod* CForceObject::BakedPiece(int nLod, int nBakeFlags) const
{
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_vLods.size() || (nBakeFlags & kBakeMeshForces) == 0 ||
        MaterialId() <= 0)
        return nullptr;
    return &m_vLods[static_cast<size_t>(nLod)];
}

// A selected force is counted in both totals, so the selection is a subset of the model's figures.
void CForceObject::AddToModelStatistics(TreeStatistics& model, TreeStatistics& selection) const
{
    if (!IsShownInModel())
        return;
    const int nLod = m_pTreeModel != nullptr ? m_pTreeModel->GetCurrentLod() : 0;
    AddPiece(m_cCollisionSkin, m_vLods, nLod, model);
    if (IsSelected())
        AddPiece(m_cCollisionSkin, m_vLods, nLod, selection);
}

// Copies the collision skin as it stands, with no matrix applied here, unlike
// GetIncludedMeshGeometry, which transforms a level's skin. The material id is already written
// when an empty skin makes this return false.
bool CForceObject::GetWorldMesh(std::vector<NodeSkinVertex>& vVertices, std::vector<std::uint32_t>& vIndices,
                                int& nMaterialId) const
{
    if (!IsShownInModel())
        return false;
    nMaterialId = MaterialId();
    return m_cCollisionSkin.CopyVerticesOut(vVertices, vIndices) > 0 && m_cCollisionSkin.GetIndexCount() > 0;
}

// An out-of-range level is ignored, so a caller can pass one level number to forces with differing
// level counts.
void CForceObject::RestoreTexCoords(int nLod)
{
    if (IsShownInModel() && nLod >= 0 && static_cast<size_t>(nLod) < m_vLods.size())
        m_vLods[static_cast<size_t>(nLod)].m_cSkin.RestoreTexCoords();
}

void CForceObject::ApplyUnwrappedUvs()
{
    if (!IsShownInModel())
        return;
    for (SForceMeshLod& piece : m_vLods)
        piece.m_cSkin.ApplyUnwrappedUvs();
}

// Appends three position floats, three normal floats and one flag per vertex, in vertex order.
// SetAmbientOcclusionValues relies on that order to match results to vertices.
void CForceObject::GatherAmbientOcclusionGeometry(int nLod, int nBakeFlags, std::vector<float>& positions,
                                                  std::vector<float>& normals, std::vector<uint8_t>& twoSided) const
{
    const SForceMeshLod* pPiece = BakedPiece(nLod, nBakeFlags);
    if (pPiece == nullptr)
        return;
    const ZelMatrix4 matLocal = GetLocalMatrix();
    // Built from the rotation alone, so TransformPoint turns a normal without moving or scaling
    // it.
    ZelMatrix4 matRotation;
    matRotation.SetIdentity();
    matRotation.RotateAxisAngle(GetRotation());
    // One flag serves the whole piece because the force has a single material; without a model it
    // counts as one-sided.
    const uint8_t uiTwoSided =
        m_pTreeModel != nullptr && m_pTreeModel->GetAssets().MaterialShowsBackFaces(MaterialId()) ? 1 : 0;
    const NodeSkin& skin = pPiece->m_cSkin;
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t n = pVertices != nullptr ? skin.GetVertexCount() : 0;
    positions.reserve(positions.size() + 3 * static_cast<size_t>(n));
    normals.reserve(normals.size() + 3 * static_cast<size_t>(n));
    twoSided.reserve(twoSided.size() + n);
    for (uint32_t i = 0; i < n; ++i)
    {
        const ZelVector3 vPosition = matLocal.TransformPoint(ZelVector3::Load(pVertices[i].m_afPosition));
        const ZelVector3 vNormal = matRotation.TransformPoint(ZelVector3::Load(pVertices[i].m_afNormal));
        positions.insert(positions.end(), {vPosition.x, vPosition.y, vPosition.z});
        normals.insert(normals.end(), {vNormal.x, vNormal.y, vNormal.z});
        twoSided.push_back(uiTwoSided);
    }
}

// The cursor counts vertices, not floats, and is shared by successive pieces. At cursor 10 the
// record is values 40 to 43, so the array must hold at least 44 floats; a vertex beyond the end
// keeps its old occlusion.
void CForceObject::SetAmbientOcclusionValues(int nLod, int nBakeFlags, const std::vector<float>& values,
                                             size_t& nCursor)
{
    const SForceMeshLod* pPiece = BakedPiece(nLod, nBakeFlags);
    if (pPiece == nullptr)
        return;
    NodeSkin& skin = m_vLods[static_cast<size_t>(nLod)].m_cSkin;
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const uint32_t n = pExtras != nullptr ? skin.GetVertexCount() : 0;
    // Records are never read past the array; the cursor still counts every
    // vertex so that the pieces after this one stay in step.
    for (uint32_t i = 0; i < n; ++i, ++nCursor)
    {
        if (4 * nCursor + 4 <= values.size())
            std::copy(values.begin() + static_cast<std::ptrdiff_t>(4 * nCursor),
                      values.begin() + static_cast<std::ptrdiff_t>(4 * nCursor + 4), pExtras[i].m_afAmbientOcclusion);
    }
    m_rebuild.m_bReloadIndicators = true;
    // The skin now differs from its render batch; the rebuild makes a new batch from it.
    m_rebuild.m_bRebuildLodMeshes = true;
}

// Covers every level of a mesh force, whether or not it is included in the model, and asks for the
// same two refreshes as a bake.
void CForceObject::ApplyAmbientOcclusion()
{
    if (GetForceType() != kMesh)
        return;
    const bool bDiscard = m_pTreeModel != nullptr && m_pTreeModel->DropsSavedAmbientOcclusion();
    for (SForceMeshLod& piece : m_vLods)
        piece.m_cSkin.ApplyAmbientOcclusion(true, bDiscard, false);
    m_rebuild.m_bReloadIndicators = true;
    m_rebuild.m_bRebuildLodMeshes = true;
}
