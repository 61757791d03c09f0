// The steps that complete the first frond of a part: the tangent frame and
// normal of every vertex (turned by the alignment, spread and light-seam
// controls), the copies of the frond turned about the spine, and the bones
// of one level for the tree model.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "node/Bone.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "nodes/spine/SpineFrondProperties.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <vector>

namespace
{
using Frond = SpineFrondProperties;

ZelVector3 Load(const float* p)
{
    return ZelVector3::Load(p);
}

// A right-handed turn of a vector about a unit axis.
ZelVector3 Turn(const ZelVector3& v, const ZelVector3& vAxis, float fDegrees)
{
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateAxis(vAxis, fDegrees);
    return turn * v;
}

// The first kept row after k (k itself at the last row) and the last kept
// row before k (k itself at the first).
int32_t NextKeptRow(const SpinePart& part, int32_t k)
{
    for (int32_t i = k + 1; i <= part.m_nFrondEnd; ++i)
    {
        if (!part.m_vSpine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return i;
    }
    // Returning k itself makes the caller's difference one-sided at the end of the strip, so no
    // row outside the range is read.
    return k;
}

// Mirror image of NextKeptRow, walking down to the first frond row.
int32_t PreviousKeptRow(const SpinePart& part, int32_t k)
{
    for (int32_t i = k - 1; i >= part.m_nFrondStart; --i)
    {
        if (!part.m_vSpine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return i;
    }
    return k;
}
} // namespace

// Works from positions alone: each vertex is framed by its neighbours across the row and by the
// same column in the kept rows on either side. All positions must be final beforehand. Only
// directions and wind values are written, so the order of the rows does not affect the geometry
// read.
void CSpineNode::ComputeFrondNormals(SpineLod& lod, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pFrondSkin || part.m_nFrondStart < 0 || part.m_nFrondEnd >= static_cast<int32_t>(part.m_vSpine.size()))
        return;
    NodeSkinVertex* pVertices = part.m_pFrondSkin->GetVertices();
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    // Alignment and spread settings are shares of a right angle: 0.5 means 45 degrees before the
    // profile is applied.
    const float fAlignment = RecordFloat(Frond::kAlignment) * 90.0f;
    const float fSpread = RecordFloat(Frond::kSpread) * 90.0f;
    const float fLightSeam = RecordFloat(Frond::kLightSeamReduction);
    const bool bLeafStyle = RecordBool(kLeafStyleFronds);
    const bool bMeshAssigned = GetFrondMeshRecordId() != 0;
    const int32_t N = part.m_nFrondRowVertices;
    const float fRows = static_cast<float>(part.m_nFrondEnd - part.m_nFrondStart + 1);
    float fFirstDirection = 0.0f;

    for (int32_t k = part.m_nFrondStart; k <= part.m_nFrondEnd; ++k)
    {
        const SpineVertex& point = spine[static_cast<size_t>(k)];
        if (point.m_bFrondRowDropped || point.m_nFrondVertexCount == 0)
            continue;
        // Kept from the first row on, so that all rows store the same spine direction.
        if (k == part.m_nFrondStart)
            fFirstDirection = PackUnitVector(point.m_mFrame.Column(2));
        NodeSkinVertex* pRow = pVertices + point.m_nFrondFirstVertex;
        const NodeSkinVertex* pNext = pVertices + spine[static_cast<size_t>(NextKeptRow(part, k))].m_nFrondFirstVertex;
        const NodeSkinVertex* pPrevious =
            pVertices + spine[static_cast<size_t>(PreviousKeptRow(part, k))].m_nFrondFirstVertex;
        // Divides by the number of rows and not by the gaps between them, so the profiles are not
        // read at 1: five rows give 0, 0.2, 0.4, 0.6 and 0.8.
        const float l = static_cast<float>(k - part.m_nFrondStart) / fRows;
        const float ca = RecordProfile(Frond::kAlignment, l);
        const float cs = RecordProfile(Frond::kSpread, l);
        const float cl = RecordProfile(Frond::kLightSeamReduction, l);

        for (int32_t j = 0; j < N; ++j)
        {
            NodeSkinVertex& vertex = pRow[j];
            // At the edges of the row the missing neighbour is replaced by the vertex itself,
            // which leaves a one-sided difference.
            ZelVector3 vBefore = Load(pRow[j > 0 ? j - 1 : j].m_afPosition);
            const ZelVector3 vAfter = Load(pRow[j + 1 < N ? j + 1 : j].m_afPosition);
            // Neighbours at the same place, as in a row of one vertex, have no direction across. A
            // small step along the spine's side axis supplies one, so that the cross product below
            // is not zero for that reason.
            if (vBefore == vAfter)
                vBefore += 0.01f * point.m_mFrame.Column(0);
            const ZelVector3 vAcross = vBefore - vAfter;
            const ZelVector3 vAlong = Load(pNext[j].m_afPosition) - Load(pPrevious[j].m_afPosition);
            ZelVector3 vNormal = Normalised(Cross(vAcross, vAlong));
            ZelVector3 vTangent = Normalised(vAcross);
            ZelVector3 vBinormal = Normalised(vAlong);
            // Only the tangent is reversed for a flipped frond; the normal and binormal stay as
            // measured.
            if (part.m_bFrondFlipped)
                vTangent = -vTangent;

            // The packed normal is the geometric one, before the turns.
            const float fPacked = PackUnitVector(vNormal);
            // SampleFrondRow reads the packed normal back from these same slots, so the choice by
            // style must be the same in both places.
            if (bLeafStyle)
            {
                vertex.m_fWindNonBranchZ = fPacked;
                // BuildMeshFronds carries the first row's direction from slot 1 over to the mesh
                // vertices.
                if (bMeshAssigned)
                {
                    vertex.m_afWindNonBranch[0] = 1.0f;
                    vertex.m_afWindNonBranch[1] = fFirstDirection;
                }
            }
            else
                vertex.m_afWindNonBranch[0] = fPacked;

            if (fAlignment != 0.0f)
            {
                // The axis runs along the row, parallel to the tangent, so this turn leaves the
                // tangent unchanged and only the other two are turned.
                const ZelVector3 vAxis = Normalised(vAfter - vBefore);
                vNormal = Turn(vNormal, vAxis, fAlignment * ca);
                vBinormal = Turn(vBinormal, vAxis, fAlignment * ca);
            }
            if (fSpread != 0.0f)
            {
                const float v = static_cast<float>(j) / static_cast<float>(N - 1);
                // Fans the directions out from the middle of the row. At 45 degrees of spread and
                // a profile of 1, v = 0 turns by -45, v = 0.25 by -22.5, v = 0.5 not at all and v
                // = 1 by 45.
                const float fAngle = v < 0.5f ? -(fSpread * cs * (1.0f - 2.0f * v)) : (v - 0.5f) * 2.0f * fSpread * cs;
                vTangent = Turn(vTangent, -vBinormal, fAngle);
                vNormal = Turn(vNormal, -vBinormal, fAngle);
            }
            if (fLightSeam != 0.0f)
            {
                // The axis is perpendicular to the normal and the start-up direction, so the turn
                // moves the normal straight towards that direction. A normal 60 degrees away with
                // a reduction of 0.5 turns by 30. It starts from the normal left by the alignment
                // and spread turns, so the three steps cannot change places.
                const ZelVector3 vAxis = Normalised(Cross(vNormal, m_vStartUp));
                const float fAngle = AngleDegrees(vNormal, m_vStartUp) * fLightSeam * cl;
                vNormal = Turn(vNormal, vAxis, fAngle);
                vTangent = Turn(vTangent, vAxis, fAngle);
                vBinormal = Turn(vBinormal, vAxis, fAngle);
            }
            vNormal.Store(vertex.m_afNormal);
            vTangent.Store(vertex.m_afTangent);
            vBinormal.Store(vertex.m_afBinormal);
        }
    }
}

// Copies the first frond, which must already have its normals, and turns each copy about the spine
// row by row. Copy i fills the block of F vertices starting at i * F, and its indices are the
// first frond's plus that offset.
void CSpineNode::ReplicateFronds(SpineLod& lod, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    // When mesh fronds hold faces there is no strip left to copy.
    if (!part.m_pFrondSkin || (part.m_pFrondMeshSkin && part.m_pFrondMeshSkin->GetIndexCount() > 0))
        return;
    NodeSkin& skin = *part.m_pFrondSkin;
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int32_t N = part.m_nFrondRowVertices;
    // Counts the rows that really have vertices: start 2, end 9 and one dropped row leave 9 - 1 -
    // 2 + 1 = 7, and with 5 vertices a row F is 35.
    const int32_t nKept = part.m_nFrondEnd - part.m_nFrondDroppedRows - part.m_nFrondStart + 1;
    const uint32_t F = static_cast<uint32_t>(nKept * N);
    const uint32_t uiCopies = static_cast<uint32_t>(std::max(part.m_nFrondCount, 1));
    // The vertex storage must already have room for all the copies, as nothing is enlarged here.
    // The product is taken in 64 bits so that it cannot wrap and pass the test.
    if (uiCopies < 2 || static_cast<uint64_t>(F) * uiCopies > skin.GetVertexCount())
        return;

    // Every level spaces its copies as the first level does.
    int32_t c0 = part.m_nFrondCount;
    if (!m_vLods.empty() && m_vLods[0].m_apParts[nPart])
        c0 = m_vLods[0].m_apParts[nPart]->m_nFrondCount;
    // Half a turn is shared out, not a whole one: spacing 1 with 4 fronds gives steps of 45
    // degrees, so the copies stand at 45, 90 and 135 where the profile is 1.
    const float fStep = RecordFloat(Frond::kSpacing) * 180.0f / static_cast<float>(std::max(c0, 1));
    const bool bFlip = GetFrondFlipSetting() != 0;
    const bool bNextDrops = (m_uSpineFlags & kFlagNextLodFronds) != 0;
    const float fFirst = spine[static_cast<size_t>(part.m_nFrondStart)].m_fPercent;
    const float fSpan = spine[static_cast<size_t>(part.m_nFrondEnd)].m_fPercent - fFirst;

    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    // Runs on through all copies without a gap. The row loop must skip exactly the rows left out
    // of F, or the blocks and the index offsets would drift apart.
    uint32_t uiDest = F;
    for (uint32_t i = 1; i < uiCopies; ++i)
    {
        const bool bMirror = bFlip && i % 2 == 1;
        // Copies the next level does not have get a LOD position on the spine, so they shrink into
        // it; the others keep their own position.
        const bool bOnSpine = bNextDrops || static_cast<int32_t>(i) >= m_nNextLodFrondCount;
        for (int32_t k = part.m_nFrondStart; k <= part.m_nFrondEnd; ++k)
        {
            const SpineVertex& point = spine[static_cast<size_t>(k)];
            if (point.m_bFrondRowDropped || point.m_nFrondVertexCount == 0)
                continue;
            // Copies whose first and last rows share a percent turn as at the start.
            const float t = fSpan != 0.0f ? std::min(std::max((point.m_fPercent - fFirst) / fSpan, 0.0f), 1.0f) : 0.0f;
            ZelMatrix3 M;
            M.SetIdentity();
            M.RotateAxis(point.m_mFrame.Column(2), fStep * static_cast<float>(i) * RecordProfile(Frond::kSpacing, t));
            // Removes any drift from the turn, so that M leaves lengths unchanged and the normals
            // stay unit vectors.
            M.Orthonormalize();
            for (int32_t j = 0; j < N; ++j, ++uiDest)
            {
                const uint32_t uiSource = static_cast<uint32_t>(point.m_nFrondFirstVertex + j);
                NodeSkinVertex& vertex = pVertices[uiDest];
                NodeSkinVertexExtra& extra = pExtras[uiDest];
                vertex = pVertices[uiSource];
                extra = pExtras[uiSource];
                // The turn is about the row's own point on the spine, so the point is taken off
                // first and added back afterwards.
                const ZelVector3 vPosition = M * (Load(vertex.m_afPosition) - point.m_vPosition) + point.m_vPosition;
                vPosition.Store(vertex.m_afPosition);
                (M * Load(vertex.m_afNormal)).Store(vertex.m_afNormal);
                (M * Load(vertex.m_afBinormal)).Store(vertex.m_afBinormal);
                (M * Load(vertex.m_afTangent)).Store(vertex.m_afTangent);
                if (bMirror)
                    vertex.m_afTexCoord[0] = 1.0f - vertex.m_afTexCoord[0];
                (M * Load(extra.m_afGrowthVelocity)).Store(extra.m_afGrowthVelocity);
                (bOnSpine ? point.m_vPosition : vPosition).Store(vertex.m_afLodPosition);
                m_computeBounds.GrowToContain(vPosition);
            }
        }
    }

    // The index storage holds every copy's list (reserved with the first).
    const uint32_t uiIndices = std::min(static_cast<uint32_t>(part.m_nFrondIndexCount), skin.GetIndexCount());
    uint32_t* pIndices = skin.GetIndices();
    // With F = 35, index 3 of the first frond becomes 3 + 2 * 35 = 73 in the second copy.
    for (uint32_t i = 1; i < uiCopies; ++i)
        for (uint32_t n = 0; n < uiIndices; ++n)
            pIndices[i * uiIndices + n] = pIndices[n] + i * F;
    // Up to here the count covers the first frond only; it is raised once the copied indices are
    // in place.
    skin.SetIndexCount(GetHostServices(), uiIndices * uiCopies);
    if (skin.HasQuads() && skin.GetQuadIndexCount() > 0)
    {
        // Unlike the triangle count, the quad count already covers all copies, so it is divided to
        // find the first frond's share and is not set again afterwards.
        const uint32_t q = skin.GetQuadIndexCount() / uiCopies;
        uint32_t* pQuads = skin.GetQuadIndices();
        for (uint32_t i = 1; i < uiCopies; ++i)
            for (uint32_t n = 0; n < q; ++n)
                pQuads[i * q + n] = pQuads[n] + i * F;
    }
}

// Appends to the list and keeps what it already holds, so calls for several nodes can share one
// list. A hidden node or a level that does not exist adds nothing.
void CSpineNode::CollectLodBones(int nLod, std::vector<Bone>& bones) const
{
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_vLods.size() || IsHidden())
        return;
    const SpineLod& lod = m_vLods[static_cast<size_t>(nLod)];
    for (int p = 0; p < VisitedPartCount(); ++p)
    {
        // A part that was not built is skipped. The bones of the others follow in part order.
        if (const SpinePart* pPart = lod.m_apParts[p].get())
            bones.insert(bones.end(), pPart->m_vBones.begin(), pPart->m_vBones.end());
    }
}
