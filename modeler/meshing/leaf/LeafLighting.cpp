// The lighting leans of a mesh leaf and the range remap every leaf normal
// goes through.

#include "meshing/leaf/LeafLighting.h"

#include "ZelMatrix3.h"
#include "meshing/leaf/DegreesBetween.h"
#include "node/NodeSkinVertex.h"

#include <cstring>

namespace
{
bool SameBits(const float* a, const float* b)
{
    return std::memcmp(a, b, 3 * sizeof(float)) == 0;
}

// The turn of one lean for a normal and a target. The vertices of a leaf
// mostly share their normal and the lean's target, so a turn is made once
// and reused while both stay bit for bit the same: the same inputs give the
// same turn, and the vertices the values they would have had.
class LeanTurn
{
public:
    LeanTurn(const LeafMeshSettings& settings, float fFactor) : m_settings(settings), m_fFactor(fFactor) {}

    // The vertex frame turned so that its normal leans towards vTarget by
    // the factor's share of the angle between them.
    void Apply(NodeSkinVertex& vertex, const ZelVector3& vTarget)
    {
        float afTarget[3];
        vTarget.Store(afTarget);
        if (!m_bValid || !SameBits(vertex.m_afNormal, m_afNormal) || !SameBits(afTarget, m_afTarget))
            Make(ZelVector3::Load(vertex.m_afNormal), vTarget);
        if (!m_bTurns)
            return;
        m_vNormal.Store(vertex.m_afNormal);
        (m_r * ZelVector3::Load(vertex.m_afTangent)).Store(vertex.m_afTangent);
        (m_r * ZelVector3::Load(vertex.m_afBinormal)).Store(vertex.m_afBinormal);
    }

private:
    void Make(const ZelVector3& vNormal, const ZelVector3& vTarget)
    {
        m_bValid = true;
        vNormal.Store(m_afNormal);
        vTarget.Store(m_afTarget);
        const ZelVector3 vAxis = Cross(vNormal, vTarget);
        m_bTurns = LengthSquared(vAxis) != 0.0f;
        if (!m_bTurns)
            return;
        m_r.SetIdentity();
        m_r.RotateAxis(Normalised(vAxis), DegreesBetween(vNormal, vTarget) * m_fFactor);
        m_vNormal = LeafLighting::RemapNormal(m_settings, m_r * vNormal);
    }

    const LeafMeshSettings& m_settings;
    const float m_fFactor;
    bool m_bValid = false;
    float m_afNormal[3] = {};
    float m_afTarget[3] = {};
    bool m_bTurns = false;
    ZelMatrix3 m_r;
    ZelVector3 m_vNormal;
};

// A lean towards each vertex's own direction from a point, or towards the
// one direction from it; fPerVertexFloor and fSharedFloor keep the directions
// of no length out.
void LeanFrom(const LeafMeshSettings& settings, const ZelVector3& vFrom, float fFactor, float fPerVertexFloor,
              float fSharedFloor, bool bSharedNormalisedFirst, NodeSkinVertex* pVertices, uint32_t uiCount)
{
    LeanTurn turn(settings, fFactor);
    if (settings.m_bPerVertexSmoothing)
    {
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            const ZelVector3 e = Normalised(vFrom + ZelVector3::Load(pVertices[i].m_afPosition));
            if (LengthSquared(e) >= fPerVertexFloor)
                turn.Apply(pVertices[i], e);
        }
        return;
    }
    // The start's test is on the distance itself, the anchor's on its
    // direction.
    const ZelVector3 e = Normalised(vFrom);
    if (LengthSquared(bSharedNormalisedFirst ? e : vFrom) > fSharedFloor)
    {
        for (uint32_t i = 0; i < uiCount; ++i)
            turn.Apply(pVertices[i], e);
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
        LeanTurn turn(settings, settings.m_fPuffiness);
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            const ZelVector3 vPosition = ZelVector3::Load(pVertices[i].m_afPosition);
            if (vPosition.x != vCentre.x || vPosition.y != vCentre.y || vPosition.z != vCentre.z)
                turn.Apply(pVertices[i], Normalised(vPosition - vCentre));
        }
    }
}

ZelVector3 LeafLighting::RemapNormal(const LeafMeshSettings& settings, const ZelVector3& v)
{
    // Only the curve of the range counts, never its value.
    const float fFactor = settings.m_lightingRange.At(v.z * 0.5f + 0.5f);
    return Normalised(ZelVector3(v.x, v.y, (fFactor - 0.5f) * 2.0f));
}
