// The frond's normals: the geometric frame of each vertex from the rows
// around it, then the turns the frond's normal settings ask for.

#include "meshing/spine/FrondNormals.h"

#include "meshing/spine/TurnAboutAxis.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"

#include <cstdint>

namespace
{
// Builds a normal, tangent and binormal for each vertex of the first frond's kept rows from the
// positions around it, then turns them. Build walks the rows, gets the kept neighbours from
// NextKeptRow and PreviousKeptRow, and crosses the direction across the row with the one along the
// frond. The turns run in a fixed order, alignment, spread, light seam, each starting from the
// result of the one before. Positions are only read, so writing in place does not disturb vertices
// still to come.
ZelVector3 Load(const float* p)
{
    return ZelVector3::Load(p);
}

// The first kept row after k (k itself at the last row) and the last kept
// row before k (k itself at the first).
int32_t NextKeptRow(const std::vector<SpineVertex>& spine, const FrondLayout& layout, int32_t k)
{
    for (int32_t i = k + 1; i <= layout.m_nFrondEnd; ++i)
    {
        if (!spine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return i;
    }
    return k;
}

int32_t PreviousKeptRow(const std::vector<SpineVertex>& spine, const FrondLayout& layout, int32_t k)
{
    for (int32_t i = k - 1; i >= layout.m_nFrondStart; --i)
    {
        if (!spine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return i;
    }
    return k;
}
} // namespace

void FrondNormals::Build(const SpineMeshSettings& settings, const FrondInput& input,
                         const std::vector<SpineVertex>& spine, const FrondLayout& layout, NodeSkin& skin)
{
    if (layout.m_nFrondStart < 0 || layout.m_nFrondEnd >= static_cast<int32_t>(spine.size()))
        return;
    const SpineFrondSettings& frond = settings.m_fronds;
    NodeSkinVertex* pVertices = skin.GetVertices();
    const float fAlignment = frond.m_fAlignment * 90.0f;
    const float fSpread = frond.m_fSpread * 90.0f;
    const float fLightSeam = frond.m_fLightSeamReduction;
    const bool bLeafStyle = frond.m_bLeafStyle;
    const bool bMeshAssigned = frond.m_nMeshRecord != 0;
    const int32_t N = layout.m_nFrondRowVertices;
    const float fRows = static_cast<float>(layout.m_nFrondEnd - layout.m_nFrondStart + 1);
    float fFirstDirection = 0.0f;

    for (int32_t k = layout.m_nFrondStart; k <= layout.m_nFrondEnd; ++k)
    {
        const SpineVertex& point = spine[static_cast<size_t>(k)];
        if (point.m_bFrondRowDropped || point.m_nFrondVertexCount == 0)
            continue;
        // Caught at the first row because leaf style vertices of that row and the later ones store
        // this same direction when a mesh is assigned.
        if (k == layout.m_nFrondStart)
            fFirstDirection = PackUnitVector(point.m_mFrame.Column(2));
        NodeSkinVertex* pRow = pVertices + point.m_nFrondFirstVertex;
        // At either end of the frond the row stands in for its missing neighbour, so the
        // difference along the frond is taken from one side only.
        const NodeSkinVertex* pNext =
            pVertices + spine[static_cast<size_t>(NextKeptRow(spine, layout, k))].m_nFrondFirstVertex;
        const NodeSkinVertex* pPrevious =
            pVertices + spine[static_cast<size_t>(PreviousKeptRow(spine, layout, k))].m_nFrondFirstVertex;
        // Divides by the number of rows, not by the steps between them: five rows read the curves
        // at 0, 0.2, 0.4, 0.6 and 0.8.
        const float l = static_cast<float>(k - layout.m_nFrondStart) / fRows;
        const float ca = frond.m_alignment.At(l);
        const float cs = frond.m_spread.At(l);
        const float cl = frond.m_lightSeamReduction.At(l);

        for (int32_t j = 0; j < N; ++j)
        {
            NodeSkinVertex& vertex = pRow[j];
            ZelVector3 vBefore = Load(pRow[j > 0 ? j - 1 : j].m_afPosition);
            const ZelVector3 vAfter = Load(pRow[j + 1 < N ? j + 1 : j].m_afPosition);
            // Neighbours on the same spot give no direction across, and the cross product would
            // vanish. A small step along the row's side axis supplies one without moving the
            // vertex itself.
            if (vBefore == vAfter)
                vBefore += 0.01f * point.m_mFrame.Column(0);
            const ZelVector3 vAcross = vBefore - vAfter;
            const ZelVector3 vAlong = Load(pNext[j].m_afPosition) - Load(pPrevious[j].m_afPosition);
            ZelVector3 vNormal = Normalised(Cross(vAcross, vAlong));
            ZelVector3 vTangent = Normalised(vAcross);
            ZelVector3 vBinormal = Normalised(vAlong);
            // Only the tangent changes sign here; the normal was crossed from the unflipped
            // directions and stays as it is.
            if (layout.m_bFrondFlipped)
                vTangent = -vTangent;

            // The packed normal is the geometric one, before the turns.
            const float fPacked = PackUnitVector(vNormal);
            if (bLeafStyle)
            {
                vertex.m_fWindNonBranchZ = fPacked;
                if (bMeshAssigned)
                {
                    vertex.m_afWindNonBranch[0] = 1.0f;
                    vertex.m_afWindNonBranch[1] = fFirstDirection;
                }
            }
            else
                vertex.m_afWindNonBranch[0] = fPacked;

            // The turn is about the row's own direction. The tangent lies along that axis and
            // would not change, so only the other two are turned.
            if (fAlignment != 0.0f)
            {
                const ZelVector3 vAxis = Normalised(vAfter - vBefore);
                vNormal = TurnAboutAxis(vNormal, vAxis, fAlignment * ca);
                vBinormal = TurnAboutAxis(vBinormal, vAxis, fAlignment * ca);
            }
            if (fSpread != 0.0f)
            {
                const float v = static_cast<float>(j) / static_cast<float>(N - 1);
                // The angle runs from minus the full spread at the row's first vertex through zero
                // in the middle to plus the full spread at its last. Five vertices get -1, -0.5,
                // 0, 0.5 and 1 times the spread. The axis is the binormal as the alignment left
                // it.
                const float fAngle = v < 0.5f ? -(fSpread * cs * (1.0f - 2.0f * v)) : (v - 0.5f) * 2.0f * fSpread * cs;
                vTangent = TurnAboutAxis(vTangent, -vBinormal, fAngle);
                vNormal = TurnAboutAxis(vNormal, -vBinormal, fAngle);
            }
            if (fLightSeam != 0.0f)
            {
                const ZelVector3 vAxis = Normalised(Cross(vNormal, input.m_vStartUp));
                // Takes a share of the angle between the normal, as turned so far, and the start's
                // up direction: 80 degrees at a reduction of 0.5 and a curve value of 1 turns by
                // 40. All three vectors take the same turn, so their angles to each other hold.
                const float fAngle = AngleDegrees(vNormal, input.m_vStartUp) * fLightSeam * cl;
                vNormal = TurnAboutAxis(vNormal, vAxis, fAngle);
                vTangent = TurnAboutAxis(vTangent, vAxis, fAngle);
                vBinormal = TurnAboutAxis(vBinormal, vAxis, fAngle);
            }
            vNormal.Store(vertex.m_afNormal);
            vTangent.Store(vertex.m_afTangent);
            vBinormal.Store(vertex.m_afBinormal);
        }
    }
}
