// The lighting leans of a mesh leaf and the range remap every leaf normal
// goes through.

#include "meshing/leaf/LeafLighting.h"

#include "ZelMatrix3.h"
#include "meshing/leaf/DegreesBetween.h"
#include "node/NodeSkinVertex.h"

namespace
{
// One lean: the vertex frame turned so that its normal leans towards
// vTarget by the factor's share of the angle between them.
void LeanVertex(const LeafMeshSettings& settings, NodeSkinVertex& vertex, const ZelVector3& vTarget, float fFactor)
{
    const ZelVector3 vNormal = ZelVector3::Load(vertex.m_afNormal);
    const ZelVector3 vAxis = Cross(vNormal, vTarget);
    if (LengthSquared(vAxis) == 0.0f)
        return;
    ZelMatrix3 r;
    r.SetIdentity();
    r.RotateAxis(Normalised(vAxis), DegreesBetween(vNormal, vTarget) * fFactor);
    LeafLighting::RemapNormal(settings, r * vNormal).Store(vertex.m_afNormal);
    (r * ZelVector3::Load(vertex.m_afTangent)).Store(vertex.m_afTangent);
    (r * ZelVector3::Load(vertex.m_afBinormal)).Store(vertex.m_afBinormal);
}

// A lean towards each vertex's own direction from a point, or towards the
// one direction from it; fPerVertexFloor and fSharedFloor keep the directions
// of no length out.
void LeanFrom(const LeafMeshSettings& settings, const ZelVector3& vFrom, float fFactor, float fPerVertexFloor,
              float fSharedFloor, bool bSharedNormalisedFirst, NodeSkinVertex* pVertices, uint32_t uiCount)
{
    if (settings.m_bPerVertexSmoothing)
    {
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            const ZelVector3 e = Normalised(vFrom + ZelVector3::Load(pVertices[i].m_afPosition));
            if (LengthSquared(e) >= fPerVertexFloor)
                LeanVertex(settings, pVertices[i], e, fFactor);
        }
        return;
    }
    // The start's test is on the distance itself, the anchor's on its
    // direction.
    const ZelVector3 e = Normalised(vFrom);
    if (LengthSquared(bSharedNormalisedFirst ? e : vFrom) > fSharedFloor)
    {
        for (uint32_t i = 0; i < uiCount; ++i)
            LeanVertex(settings, pVertices[i], e, fFactor);
    }
}
} // namespace

void LeafLighting::Lean(const LeafMeshSettings& settings, const Input& input, NodeSkinVertex* pVertices,
                        uint32_t uiCount)
{
    if (settings.m_fLocalSmoothing > 0.0f)
        LeanFrom(settings, input.m_vFromStart, settings.m_fLocalSmoothing, input.m_fWidth * 0.001f,
                 input.m_fWidth * 0.001f, false, pVertices, uiCount);
    if (settings.m_fGlobalSmoothing > 0.0f && input.m_bAnchor)
        LeanFrom(settings, input.m_vFromAnchor, settings.m_fGlobalSmoothing, input.m_fWidth * 0.000001f,
                 input.m_fWidth * 0.001f, true, pVertices, uiCount);
    if (settings.m_fPuffiness > 0.0f && uiCount > 0)
    {
        const ZelVector3 vCentre = input.m_vPositionSum / static_cast<float>(uiCount);
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            const ZelVector3 vPosition = ZelVector3::Load(pVertices[i].m_afPosition);
            if (vPosition.x != vCentre.x || vPosition.y != vCentre.y || vPosition.z != vCentre.z)
                LeanVertex(settings, pVertices[i], Normalised(vPosition - vCentre), settings.m_fPuffiness);
        }
    }
}

ZelVector3 LeafLighting::RemapNormal(const LeafMeshSettings& settings, const ZelVector3& v)
{
    // Only the curve of the range counts, never its value.
    const float fFactor = settings.m_lightingRange.At(v.z * 0.5f + 0.5f);
    return Normalised(ZelVector3(v.x, v.y, (fFactor - 0.5f) * 2.0f));
}
