// A mesh force's mesh as part of the model: its bounds and its geometry in
// model space, for the collision-primitive generation and for mesh assets
// made from the selection.

#include "forces/CForceObject.h"

#include "ZelMatrix4.h"
#include "ZelProperty.h"

namespace
{
// Weights the matrix rows at offsets 0, 4 and 8 by the vector's components and leaves out the
// translation, so a direction turns without shifting. The result is not renormalised: a scale in
// the matrix would change its length.
ZelVector3 TurnVector(const ZelMatrix4& matrix, const float* pVector)
{
    const float* m = matrix.Data();
    return pVector[0] * ZelVector3::Load(m) + pVector[1] * ZelVector3::Load(m + 4) +
           pVector[2] * ZelVector3::Load(m + 8);
}
} // namespace

// On false the caller's box is left as it was. That includes a mesh whose bounds are still empty,
// since only level 0 fills them.
bool CForceObject::GetIncludedMeshBounds(ZelBox& box)
{
    if (!IsIncludedInModel(false) || !m_cMeshBounds.IsValid())
        return false;
    ZelMatrix4 matPlace;
    GetMatrix(matPlace);
    box = m_cMeshBounds;
    box.Transform(matPlace);
    return true;
}

// The caller's vectors are replaced, not appended to, and only once everything has succeeded.
bool CForceObject::GetIncludedMeshGeometry(std::vector<NodeSkinVertex>& vertices, std::vector<uint32_t>& indices,
                                           int& nMaterialId)
{
    if (IsHidden() || !IsIncludedInModel(false) || m_vLods.empty())
        return false;
    std::vector<NodeSkinVertex> piece;
    std::vector<uint32_t> pieceIndices;
    if (m_vLods[0].m_cSkin.CopyVerticesOut(piece, pieceIndices) == 0 || pieceIndices.empty())
        return false;
    ZelMatrix4 matLocal;
    GetMatrix(matLocal);
    // The loop edits a copy, so the level's own skin stays in the force's local space.
    for (NodeSkinVertex& v : piece)
    {
        matLocal.TransformPoint(ZelVector3::Load(v.m_afPosition)).Store(v.m_afPosition);
        TurnVector(matLocal, v.m_afNormal).Store(v.m_afNormal);
        TurnVector(matLocal, v.m_afTangent).Store(v.m_afTangent);
        TurnVector(matLocal, v.m_afBinormal).Store(v.m_afBinormal);
    }
    vertices.swap(piece);
    indices.swap(pieceIndices);
    nMaterialId = MaterialId();
    return true;
}
