// The last steps of an end cap: surface frames from the ring neighbours, the
// border (the cap pulled in and pushed out, the border ring between it and the
// branch's end ring) and the quad list.

#include "meshing/spine/Cap.h"

#include "meshing/spine/CapBands.h"
#include "meshing/spine/SpineVertex.h"
#include "node/NodeSkinVertexNoBlend.h"

#include <algorithm>
#include <cmath>

namespace
{
ZelVector3 Position(const NodeSkinVertex* pVertex)
{
    return ZelVector3::Load(pVertex->m_afPosition);
}

ZelVector3 Normal(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afNormal);
}

// Binormal and tangent from the normal and the texture U axis.
void StoreFrame(NodeSkinVertex& vertex, const ZelVector3& vNormal, const ZelVector3& vAxis)
{
    const ZelVector3 vBinormal = Normalised(Cross(vNormal, vAxis));
    const ZelVector3 vTangent = Normalised(Cross(vBinormal, vNormal));
    vNormal.Store(vertex.m_afNormal);
    vBinormal.Store(vertex.m_afBinormal);
    vTangent.Store(vertex.m_afTangent);
}

// v turned about the unit axis by the angle (radians), right-handed.
ZelVector3 Turned(const ZelVector3& v, const ZelVector3& vAxis, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    return v * c + Cross(vAxis, v) * s + vAxis * (Dot(vAxis, v) * (1.0f - c));
}
} // namespace

void Cap::ComputeFrames()
{
    const size_t R = m_aRings.size();
    if (R < 2)
        return;
    for (size_t r = 0; r + 1 < R; ++r)
    {
        const CapRing& ring = m_aRings[r];
        const CapRing& next = m_aRings[r + 1];
        const CapRing& previous = r > 0 ? m_aRings[r - 1] : ring;
        const size_t g = ring.m_aVertices.size();
        for (size_t k = 0; k < g; ++k)
        {
            const NodeSkinVertex* pNext = next.m_aVertices[r + 2 == R ? 0 : k];
            const ZelVector3 vRadial = Normalised(Position(pNext) - Position(previous.m_aVertices[k]));
            const ZelVector3 vAround =
                Normalised(Position(ring.m_aVertices[(k + 1) % g]) - Position(ring.m_aVertices[(k + g - 1) % g]));
            StoreFrame(*ring.m_aVertices[k], Normalised(Cross(vAround, vRadial)), m_vTextureAxis);
        }
    }
    // The centre's normal leans on the innermost ring, spoke 0 left out.
    const CapRing& innermost = m_aRings[R - 2];
    ZelVector3 vSum;
    for (size_t k = 1; k < innermost.m_aVertices.size(); ++k)
        vSum += Normal(*innermost.m_aVertices[k]);
    StoreFrame(*m_aRings[R - 1].m_aVertices[0], Normalised(vSum), m_vTextureAxis);
}

void Cap::ApplyBorder(const ZelVector3& vDirection, NodeSkin& branchSkin)
{
    const size_t R = m_aRings.size();
    if (R < 2 || m_pSpineVertex == nullptr)
        return;
    const ZelVector3 P = Position(m_aRings[R - 1].m_aVertices[0]);
    for (size_t r = 0; r + 1 < R; ++r)
    {
        for (NodeSkinVertex* pVertex : m_aRings[r].m_aVertices)
        {
            const ZelVector3 p = Position(pVertex);
            (p + (P - p) * m_fBorder).Store(pVertex->m_afPosition);
        }
    }
    for (CapRing& ring : m_aRings)
        for (NodeSkinVertex* pVertex : ring.m_aVertices)
            (Position(pVertex) + vDirection * m_fOffset).Store(pVertex->m_afPosition);
    ComputeFrames();

    // The border ring sits in the room the ring builder left after the end
    // ring; without that room there is nothing to write.
    const size_t g = m_aRings[0].m_aVertices.size();
    const uint32_t uiEnd = static_cast<uint32_t>(m_pSpineVertex->m_nFirstRingVertex);
    const uint32_t uiBorder = uiEnd + static_cast<uint32_t>(g) + 1;
    if (static_cast<uint64_t>(uiBorder) + g + 1 > branchSkin.GetVertexCount())
        return;
    NodeSkinVertex* pVertices = branchSkin.GetVertices();
    NodeSkinVertexExtra* pExtras = branchSkin.GetExtras();
    const float fTurn = std::min(m_fOffset, 1.0f) * 0.0174532925f;
    for (size_t j = 0; j <= g; ++j)
    {
        const NodeSkinVertex& rim = *m_aRings[0].m_aVertices[j < g ? j : 0];
        const NodeSkinVertex& end = pVertices[uiEnd + j];
        const NodeSkinVertexExtra& endExtra = pExtras[uiEnd + j];
        NodeSkinVertex& vertex = pVertices[uiBorder + j];
        NodeSkinVertexExtra& extra = pExtras[uiBorder + j];
        vertex = end;
        std::copy(rim.m_afPosition, rim.m_afPosition + 3, vertex.m_afPosition);
        std::copy(rim.m_afWindBranch, rim.m_afWindBranch + 4, vertex.m_afWindBranch);
        ClearBlend(vertex);
        vertex.m_afWindNonBranch[0] = 0.0f;
        vertex.m_afWindNonBranch[1] = 0.0f;
        extra = endExtra;
        ContinueV(vertex, Distance(Position(&end), Position(&vertex)));

        // Turned from the rim's frame towards the end ring's normal, fully
        // from an offset of 1 on.
        const ZelVector3 vRimNormal = Normal(rim);
        const ZelVector3 vAxis = Normalised(Cross(vRimNormal, Normal(end)));
        const float fAngle = AngleDegrees(vRimNormal, Normal(end)) * fTurn;
        Turned(vRimNormal, vAxis, fAngle).Store(vertex.m_afNormal);
        Turned(ZelVector3::Load(rim.m_afBinormal), vAxis, fAngle).Store(vertex.m_afBinormal);
        Turned(ZelVector3::Load(rim.m_afTangent), vAxis, fAngle).Store(vertex.m_afTangent);
    }
}

void Cap::BuildQuadIndices()
{
    const size_t R = m_aRings.size();
    if (R < 2)
    {
        m_sSkin.ClearQuadIndices(false);
        return;
    }
    const uint32_t g = static_cast<uint32_t>(m_aRings[0].m_aVertices.size());
    thread_local std::vector<uint32_t> quads;
    CapBands::BuildQuads(static_cast<uint32_t>(R), g, quads);
    if (!m_sSkin.ResizeQuadIndices(static_cast<uint32_t>(quads.size())))
        return;
    if (uint32_t* pOut = m_sSkin.GetQuadIndices(); pOut != nullptr && !quads.empty())
        std::copy(quads.begin(), quads.end(), pOut);
}
