// Mesh fronds: a mesh asset bent onto the frond strip of a part. The mesh's
// y axis runs from the strip's first row to its last, its x axis across the
// rows by arc length and its z axis out of the frond surface (or away from
// the spine); the result goes into the part's frond-mesh skin and the strip
// is emptied.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "assets/SMeshAsset.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/TruncateToInt.h"
#include "nodes/spine/SpineFrondProperties.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Frond = SpineFrondProperties;

ZelVector3 Load(const float* p)
{
    return ZelVector3::Load(p);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

void LerpFloats(const float* pA, const float* pB, float t, float* pOut, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        pOut[i] = Lerp(pA[i], pB[i], t);
}

// The normalised blend of two packed unit vectors, packed again.
float LerpPacked(float fA, float fB, float t)
{
    return PackUnitVector(Normalised(Lerp(UnpackUnitVector(fA), UnpackUnitVector(fB), t)));
}

ZelVector3 Turn(const ZelVector3& v, const ZelVector3& vAxis, float fDegrees)
{
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateAxis(vAxis, fDegrees);
    return turn * v;
}

// A wind value that packs an integer part (thousandths) with a fraction:
// the integer parts blend, the fraction stays the lower sample's.
float LerpPackedWind(float fLower, float fUpper, float t)
{
    // The trunc drops the fraction, so only the integer part takes part in the blend. With 2000.25
    // below, 4000.75 above and t = 0.5, the thousands 2 and 4 blend to 3, and the result is 3000
    // plus the lower 0.25, so 3000.25.
    const float fLowerWhole = std::trunc(fLower);
    const float fBlend = Lerp(fLowerWhole / 1000.0f, std::trunc(fUpper) / 1000.0f, t);
    return std::trunc(fBlend * 1000.0f) + (fLower - fLowerWhole);
}

// The rows a mesh vertex at distance fTarget from the first row lies
// between; false when the walk fails.
bool FindRows(const std::vector<SpineVertex>& spine, int32_t nStart, int32_t nEnd, float fTarget, int32_t& nLower,
              int32_t& nUpper, float& u)
{
    // An empty range has no rows to index, so this must come before the first read of the spine.
    if (nStart > nEnd)
        return false;
    const float fFirst = spine[static_cast<size_t>(nStart)].m_fDistance;
    nUpper = -1;
    for (int32_t i = nStart; i <= nEnd; ++i)
    {
        // A dropped row met before the target distance ends the search, since the strip holds no
        // vertices to sample for it.
        if (spine[static_cast<size_t>(i)].m_bFrondRowDropped)
            return false;
        // The last row is taken whatever its distance, so a target that rounding pushes just past
        // the strip's length still finds a row.
        if (i == nEnd || spine[static_cast<size_t>(i)].m_fDistance - fFirst >= fTarget)
        {
            nUpper = i;
            break;
        }
    }
    if (nUpper < 0)
        return false;
    nLower = nUpper - 1;
    // The first row has no row before it inside the strip. A target of zero therefore pairs the
    // first row with the last, and u then comes out as 0, which is the first row itself.
    if (nUpper == nStart)
    {
        nLower = nStart;
        nUpper = nEnd;
    }
    const float fLow = spine[static_cast<size_t>(nLower)].m_fDistance;
    const float fHigh = spine[static_cast<size_t>(nUpper)].m_fDistance;
    // Take rows at distances 2, 3 and 5 and a target of 2. The third row is the first at least 2
    // away from the first, so the pair is 3 and 5 and u = (2 + 2 - 3) / 2 = 0.5. Rows at one
    // distance would divide by zero and use the upper row instead.
    u = fHigh != fLow ? (fTarget + fFirst - fLow) / (fHigh - fLow) : 1.0f;
    // Written as a negation so that a NaN is refused along with negative values.
    if (!(u >= 0.0f))
        return false;
    // A lower row without frond vertices cannot be sampled, so the upper row stands in for both
    // ends, with no blend left to do.
    if (spine[static_cast<size_t>(nLower)].m_nFrondVertexCount == 0)
    {
        if (spine[static_cast<size_t>(nUpper)].m_nFrondVertexCount == 0)
            return false;
        nLower = nUpper;
        u = 0.0f;
    }
    return spine[static_cast<size_t>(nUpper)].m_nFrondVertexCount > 0;
}
// Guards the raw pointer arithmetic of SampleFrondRow: a row's first vertex and count must lie
// inside the strip's present vertex array. The sum is one past the row's last vertex, hence the
// <=.
bool RowInStrip(const SpineVertex& row, const NodeSkin& strip)
{
    return row.m_nFrondFirstVertex >= 0 && row.m_nFrondVertexCount > 0 &&
           static_cast<uint32_t>(row.m_nFrondFirstVertex + row.m_nFrondVertexCount) <= strip.GetVertexCount();
}
} // namespace

// Fills two lookups for SampleFrondRow: lengths holds one total per spine row, and tables holds
// one running arc length per strip vertex, under the same index as the vertex. A row's table
// therefore starts at the row's first vertex. Rows that are empty or out of bounds keep zeros.
void CSpineNode::MeasureFrondRows(const SpinePart& part, std::vector<float>& lengths, std::vector<float>& tables) const
{
    lengths.assign(part.m_vSpine.size(), 0.0f);
    const NodeSkin* pSkin = part.m_pFrondSkin.get();
    tables.assign(pSkin != nullptr ? pSkin->GetVertexCount() : 0u, 0.0f);
    if (pSkin == nullptr)
        return;
    const NodeSkinVertex* pVertices = pSkin->GetVertices();
    for (size_t k = 0; k < part.m_vSpine.size(); ++k)
    {
        const SpineVertex& row = part.m_vSpine[k];
        const int32_t nFirst = row.m_nFrondFirstVertex;
        if (row.m_nFrondVertexCount <= 0 || nFirst < 0 ||
            static_cast<uint32_t>(nFirst + row.m_nFrondVertexCount) > pSkin->GetVertexCount())
            continue;
        float* pTable = tables.data() + nFirst;
        // Entry 0 stays zero and each later one adds the distance to the vertex before it.
        // Vertices at 0, 3 and 4 along a straight row give 0, 3, 4 and a row length of 4.
        for (int32_t j = 1; j < row.m_nFrondVertexCount; ++j)
            pTable[j] = pTable[j - 1] + Distance(Load(pVertices[nFirst + j].m_afPosition),
                                                 Load(pVertices[nFirst + j - 1].m_afPosition));
        lengths[k] = pTable[row.m_nFrondVertexCount - 1];
    }
}

// Finds the point at share fS of a row's arc length and blends the two strip vertices around it.
// pTable must point at this row's own part of the tables from MeasureFrondRows, and the row must
// have passed RowInStrip, as nothing is checked here.
void CSpineNode::SampleFrondRow(const SpineVertex& row, float fS, const NodeSkin& skin, float fRowLength,
                                const float* pTable, NodeSkinVertex& vertex, NodeSkinVertexExtra& extra,
                                ZelVector3& vSegment) const
{
    const int32_t n = row.m_nFrondVertexCount;
    const NodeSkinVertex* pRow = skin.GetVertices() + row.m_nFrondFirstVertex;
    const NodeSkinVertexExtra* pRowExtras = skin.GetExtras() + row.m_nFrondFirstVertex;
    // A row of one vertex is that vertex, on no segment.
    if (n < 2)
    {
        vertex = pRow[0];
        extra.m_nBoneId = pRowExtras[0].m_nBoneId;
        vSegment = ZelVector3();
        return;
    }
    const float fTarget = fS * fRowLength;
    // Starts at the last segment, because no table entry is greater than the target when fS is 1.
    // With the table 0, 3, 4, a share of 0.5 gives target 2, segment 0 and d = 2/3; a share of 1
    // gives target 4, segment 1 and d = 1.
    int32_t j = n - 2;
    for (int32_t i = 1; i < n; ++i)
    {
        if (pTable[i] > fTarget)
        {
            j = i - 1;
            break;
        }
    }
    const float fSpan = pTable[j + 1] - pTable[j];
    // Two vertices at the same place make a segment of no length; the first of them is used rather
    // than dividing by zero.
    const float d = fSpan != 0.0f ? (fTarget - pTable[j]) / fSpan : 0.0f;
    const NodeSkinVertex& a = pRow[j];
    const NodeSkinVertex& b = pRow[j + 1];
    // Copying first lets every field not blended below keep the value of the segment's first
    // vertex.
    vertex = a;
    LerpFloats(a.m_afPosition, b.m_afPosition, d, vertex.m_afPosition, 3);
    LerpFloats(a.m_afNormal, b.m_afNormal, d, vertex.m_afNormal, 3);
    LerpFloats(a.m_afBinormal, b.m_afBinormal, d, vertex.m_afBinormal, 3);
    LerpFloats(a.m_afTangent, b.m_afTangent, d, vertex.m_afTangent, 3);
    LerpFloats(a.m_afWindBranch, b.m_afWindBranch, d, vertex.m_afWindBranch, 4);
    LerpFloats(a.m_afTexCoord, b.m_afTexCoord, d, vertex.m_afTexCoord, 2);
    // ComputeFrondNormals stores the packed normal in a different slot for each style, so the slot
    // that needs LerpPacked changes too. A packed vector must be unpacked to be blended; a plain
    // Lerp of the packed numbers would not give a direction in between.
    if (RecordBool(kLeafStyleFronds))
    {
        vertex.m_afWindNonBranch[0] = Lerp(a.m_afWindNonBranch[0], b.m_afWindNonBranch[0], d);
        // With a mesh assigned this slot holds a packed direction that is the same for the whole
        // frond, so it is copied and not blended.
        vertex.m_afWindNonBranch[1] = a.m_afWindNonBranch[1];
        vertex.m_fWindNonBranchZ = LerpPacked(a.m_fWindNonBranchZ, b.m_fWindNonBranchZ, d);
    }
    else
    {
        vertex.m_afWindNonBranch[0] = LerpPacked(a.m_afWindNonBranch[0], b.m_afWindNonBranch[0], d);
        vertex.m_afWindNonBranch[1] = Lerp(a.m_afWindNonBranch[1], b.m_afWindNonBranch[1], d);
        vertex.m_fWindNonBranchZ = Lerp(a.m_fWindNonBranchZ, b.m_fWindNonBranchZ, d);
    }
    extra.m_nBoneId = pRowExtras[j].m_nBoneId;
    // Left at its full length; the caller normalises it when it builds the surface frame.
    vSegment = Load(b.m_afPosition) - Load(a.m_afPosition);
}

// Needs the finished strip of this part, normals included, because every mesh vertex is placed by
// sampling it. Each mesh vertex gets a share t along the strip and a share s across it; FindRows
// turns t into two rows, SampleFrondRow reads both at s, and the two samples are blended by u. The
// strip is emptied only after the last vertex has succeeded.
void CSpineNode::BuildMeshFronds(int nMeshId, SpineLod& lod, float fLevel, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    const int32_t nId = ResolveFrondMeshId(nMeshId);
    const SMeshAsset* pMesh = FindFrondMesh(nId);
    if (pMesh == nullptr)
    {
        // Without a mesh the strip stays as it is and remains the part's frond geometry.
        part.m_pFrondMeshSkin.reset();
        return;
    }
    m_nFrondMesh = nId;

    // The mesh level: "Level of Detail:Frond mesh index" picks it, the
    // coarsest while a degraded interaction asks for it; empty levels fall
    // back to finer ones.
    float a = 1.0f - RecordFloat(Frond::kLodMeshIndex) * RecordProfile(Frond::kLodMeshIndex, fLevel);
    const ModelComputeState* pState = GetModelComputeState();
    // Only when all three flags are set is a forced to 1, the coarse end. It is exactly 1, so the
    // test for a above 1 further down does not remove the fronds.
    if (pState != nullptr && pState->m_bDegradingInteractively && pState->m_bDegradationEnabled &&
        pState->m_bUseLowestLodMesh)
        a = 1.0f;
    constexpr int kCoarsest = SMeshAsset::kLodCount - 1;
    // Rounds 2a to the nearest level: a = 0.2 gives 0, a = 0.5 gives 1 and a = 0.9 gives 2, all
    // held within the levels the asset has.
    int c = std::min(std::max(TruncateToInt32(2.0f * a + 0.5f), 0), kCoarsest);
    // Stops at level 0 even if that one is empty too, in which case the skin ends up with no
    // vertices.
    while (c > 0 && pMesh->Lods[c].Vertices.empty())
        --c;
    const SMeshLod& level = pMesh->Lods[c];

    std::vector<float> lengths;
    std::vector<float> tables;
    MeasureFrondRows(part, lengths, tables);
    const bool bLeafStyle = RecordBool(kLeafStyleFronds);
    // The skin is kept between computes and resized below, so it is created only once.
    if (!part.m_pFrondMeshSkin)
        part.m_pFrondMeshSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pFrondMeshSkin;
    skin.SetAnchor(m_vecPosition, bLeafStyle);
    // A negative product of the setting and its profile puts a above 1, which means no fronds at
    // this level: the strip goes as well as the mesh.
    if (a > 1.0f)
    {
        part.m_pFrondSkin.reset();
        skin.Reset();
        return;
    }
    const NodeSkin* pStrip = part.m_pFrondSkin.get();
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int32_t nStart = part.m_nFrondStart;
    const int32_t nEnd = part.m_nFrondEnd;
    // Fronds that were never laid out, or a range that no longer fits the spine, leave the mesh
    // skin empty. An empty skin lets users of the part fall back to the strip.
    if (pStrip == nullptr || nStart < 0 || nEnd >= static_cast<int32_t>(spine.size()))
    {
        skin.Reset();
        return;
    }

    const uint32_t n = static_cast<uint32_t>(level.Vertices.size());
    // Both arrays must have their full size before the pointers into them are taken below; if
    // either cannot be sized, no half-sized skin is left behind.
    if (!skin.ResizeVertices(n) || !skin.ResizeIndices(static_cast<uint32_t>(level.Indices.size())))
    {
        skin.Reset();
        return;
    }
    part.m_vMeshVertexPercents.assign(n, 0.0f);
    bool bMirrorU = false;
    bool bMirrored = false;
    // Only bMirrored is used in this method; the mesh brings its own texture coordinates, so the
    // flip of the strip's U has no effect here.
    DecideFrondFlips(bMirrorU, bMirrored, false);

    // Indices: a mirrored mesh turns its triangles; its quads keep their order.
    uint32_t* pIndices = skin.GetIndices();
    std::copy(level.Indices.begin(), level.Indices.end(), pIndices);
    if (bMirrored)
    {
        // Mirroring x turns a triangle inside out, and swapping two of its corners turns its
        // winding back. The i + 2 bound keeps an incomplete last triple from being read past the
        // end.
        for (uint32_t i = 0; i + 2 < skin.GetIndexCount(); i += 3)
            std::swap(pIndices[i + 1], pIndices[i + 2]);
    }
    if (AsksForQuads() && !level.QuadIndices.empty() &&
        skin.ResizeQuadIndices(static_cast<uint32_t>(level.QuadIndices.size())))
        std::copy(level.QuadIndices.begin(), level.QuadIndices.end(), skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);

    // Settings.
    const float fBias = RecordFloat(Frond::kMeshNormalBias);
    const bool bSpineMode = RecordOption(Frond::kMeshOffsetDirection) == 1;
    const float fZ = RecordFloat(Frond::kMeshZScale);
    const bool bInvert = RecordBool(Frond::kInvert);
    const bool bLock = RecordBool(Frond::kLockAspect);
    const float fRoll = -180.0f * RecordFloat(Frond::kRoll);
    const float fRipple = RecordFloat(Frond::kRippleScale);
    const float fWeight = RecordFloat(kWindWeight);
    // The strip's length along the spine, measured between its first and last rows.
    const float L = spine[static_cast<size_t>(nEnd)].m_fDistance - spine[static_cast<size_t>(nStart)].m_fDistance;
    // The extents are read as minimum x, y, z and then maximum x, y, z, so entries 1 and 4 bound
    // the height and entries 0 and 3 the width.
    const float* pBox = level.Extents;
    const float* pRaw = level.OrigExtents;
    const float S = level.OrigScale;
    const float fBoxHeight = pBox[4] - pBox[1];
    const float kY = fBoxHeight != 0.0f ? 1.0f / fBoxHeight : 1.0f;
    const float fRawHeight = pRaw[4] - pRaw[1];
    float x0 = pRaw[0];
    float w = pRaw[3] - pRaw[0];
    // Widens the x range so that it is even about the mesh's x = 0, which then lands in the middle
    // of the strip. A mesh from -1 to 3 gets h = 3, x0 = -3 and w = 6, so x = 0 maps to 0.5 and
    // not to 0.25.
    if (RecordOption(Frond::kMapping) == Frond::kMappingCenteredSurface)
    {
        const float h = std::max(pRaw[3], std::fabs(pRaw[0]));
        x0 = -h;
        w = 2.0f * h;
    }
    const bool bGrowth = IsGrowthMode() && part.m_fLength > 0.0f;
    // The share of the full length grown so far; outside growth it is 1 and changes nothing.
    const float g = bGrowth ? part.m_fGrownLength / part.m_fLength : 1.0f;
    const float r = bGrowth ? GetTimelineGrowthValue() : 0.1f;
    const float fSize = GetSizeScalar();
    RandomStream stream = MakeFrondWindStream();
    // Drawn before the loop, so all vertices of the node share it. The leaf style draws one more
    // number per vertex from the same stream, so the order of the draws decides the result.
    const float fNodeRandom = 100.0f * stream.Next();
    const bool bNextDrops = (m_uSpineFlags & kFlagNextLodFronds) != 0;
    const float fRippleDirection =
        PackUnitVector(m_matFrame * ZelVector3(pMesh->RippleDirX, pMesh->RippleDirY, pMesh->RippleDirZ));
    const ZelVector3 vStart = m_vecPosition;

    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    bool bFailed = false;
    for (uint32_t k = 0; k < n && !bFailed; ++k)
    {
        const SMeshVertex& source = level.Vertices[k];
        // The share along the strip, clamped so that a vertex outside the extents stays on the
        // first or last row. A mesh without height puts everything on the first row.
        const float t = fRawHeight != 0.0f
                            ? std::min(std::max((source.Position.y * S - pRaw[1]) / fRawHeight, 0.0f), 1.0f)
                            : 0.0f;
        int32_t nLower = 0;
        int32_t nUpper = 0;
        float u = 0.0f;
        if (!FindRows(spine, nStart, nEnd, L * t, nLower, nUpper, u))
        {
            bFailed = true;
            break;
        }
        // The share across the row. A mesh without width sits on the middle of the strip.
        float s = w != 0.0f ? std::min(std::max((source.Position.x * S - x0) / w, 0.0f), 1.0f) : 0.5f;
        // In the unmirrored case the mesh's x runs against the order of the row's vertices, so the
        // share is turned round here.
        if (!bMirrored)
            s = 1.0f - s;

        const SpineVertex& lower = spine[static_cast<size_t>(nLower)];
        const SpineVertex& upper = spine[static_cast<size_t>(nUpper)];
        // Rows must still hold their vertices in the strip.
        if (!RowInStrip(lower, *pStrip) || !RowInStrip(upper, *pStrip))
        {
            bFailed = true;
            break;
        }
        NodeSkinVertex A;
        NodeSkinVertex B;
        NodeSkinVertexExtra extraA;
        NodeSkinVertexExtra extraB;
        ZelVector3 vSegmentA;
        ZelVector3 vSegment;
        // A is the sample on the upper row and B the one on the lower, which is why the blends
        // below run from B to A. Only the lower row's segment is used for the frame.
        SampleFrondRow(upper, s, *pStrip, lengths[static_cast<size_t>(nUpper)],
                       tables.data() + upper.m_nFrondFirstVertex, A, extraA, vSegmentA);
        SampleFrondRow(lower, s, *pStrip, lengths[static_cast<size_t>(nLower)],
                       tables.data() + lower.m_nFrondFirstVertex, B, extraB, vSegment);

        NodeSkinVertex& vertex = pVertices[k];
        NodeSkinVertexExtra& extra = pExtras[k];
        vertex.InitComplete();
        extra = NodeSkinVertexExtra();
        const ZelVector3 vA = Load(A.m_afPosition);
        const ZelVector3 vB = Load(B.m_afPosition);
        ZelVector3 vPosition = Lerp(vB, vA, u);
        const ZelVector3 vNormal = Normalised(Lerp(Load(B.m_afNormal), Load(A.m_afNormal), u));
        const ZelVector3 vBinormal = Normalised(Lerp(Load(B.m_afBinormal), Load(A.m_afBinormal), u));
        const ZelVector3 vTangent = Normalised(Lerp(Load(B.m_afTangent), Load(A.m_afTangent), u));
        vertex.m_afWindBranch[1] = Lerp(B.m_afWindBranch[1], A.m_afWindBranch[1], u);
        vertex.m_afWindBranch[3] = Lerp(B.m_afWindBranch[3], A.m_afWindBranch[3], u);
        vertex.m_afWindBranch[0] = LerpPackedWind(B.m_afWindBranch[0], A.m_afWindBranch[0], u);
        vertex.m_afWindBranch[2] = LerpPackedWind(B.m_afWindBranch[2], A.m_afWindBranch[2], u);
        extra.m_nBoneId = extraA.m_nBoneId;
        extra.m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
        extra.m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
        extra.m_afBaseUSpan[0] = extra.m_afBaseUSpan[1] = 0.0f;
        extra.m_afDetailUSpan[0] = extra.m_afDetailUSpan[1] = 0.0f;

        ZelVector3 vSpinePoint = Lerp(lower.m_vPosition, upper.m_vPosition, u);
        if (bLeafStyle)
        {
            // Leaf-style vertices are stored relative to the node's position. The spine point is
            // moved with them, so that the LOD position and the growth offset below stay in the
            // same space.
            vPosition -= vStart;
            vSpinePoint -= vStart;
            // An asset whose radius list is too short reads as radius 0 for the remaining
            // vertices.
            const float fRadius = k < level.VertexRadii.size() ? level.VertexRadii[k] : 0.0f;
            vertex.m_afWindNonBranch[0] =
                std::min(std::max(fWeight * RecordProfile(kWindWeight, fRadius), -10.0f), 10.0f);
            vertex.m_afWindNonBranch[1] = B.m_afWindNonBranch[1];
            vertex.m_fWindNonBranchZ = LerpPacked(B.m_fWindNonBranchZ, A.m_fWindNonBranchZ, u);
            vertex.m_afBlendTexCoord[0] = 100.0f * stream.Next();
            vertex.m_afBlendTexCoord[1] = fNodeRandom;
        }
        else
        {
            vertex.m_afWindNonBranch[0] = pMesh->RippleDirectionIsNormal
                                              ? LerpPacked(B.m_afWindNonBranch[0], A.m_afWindNonBranch[0], u)
                                              : fRippleDirection;
            float fAlong = Lerp(B.m_fWindNonBranchZ, A.m_fWindNonBranchZ, u);
            // Ripple is zero on the middle line and full at both edges: s = 0.5 gives 0, s = 0.25
            // gives half and s = 1 gives the whole. The profile is read before the shift below, so
            // both halves see the same position along the frond.
            vertex.m_afWindNonBranch[1] = std::fabs(s - 0.5f) * 2.0f * fRipple * RecordProfile(Frond::kRippleScale, fAlong);
            if (s < 0.5f)
                fAlong += 0.75f;
            vertex.m_fWindNonBranchZ = fAlong;
            vertex.m_afBlendTexCoord[0] = 0.0f;
            vertex.m_afBlendTexCoord[1] = 0.0f;
        }
        vertex.m_afBlendTexCoord[2] = 1.0f;

        // The frame the mesh's own directions and offset are read in.
        ZelVector3 ex;
        ZelVector3 ey;
        ZelVector3 ez;
        if (bSpineMode)
        {
            // In spine mode the mesh's z axis follows the side axis of the spine's frames and
            // ignores the shape of the strip. The lower side axis is turned towards the upper one
            // by the share u: 20 degrees apart and u = 0.25 give 5 degrees.
            const ZelVector3 vLowerSide = lower.m_mFrame.Column(0);
            const ZelVector3 vUpperSide = upper.m_mFrame.Column(0);
            ZelVector3 r0 = vLowerSide;
            const float fBetween = AngleDegrees(vLowerSide, vUpperSide);
            // Nearly parallel axes have a cross product too short to give a steady turning axis,
            // so the lower one is kept as it is.
            if (fBetween >= 0.1f)
                r0 = Turn(r0, Normalised(Cross(vLowerSide, vUpperSide)), u * fBetween);
            r0 = Turn(r0, upper.m_mFrame.Column(2), fRoll * RecordProfile(Frond::kRoll, t));
            ez = -Normalised(r0);
            ex = Normalised(Cross(upper.m_mFrame.Column(2), ez));
            ey = -Normalised(Cross(ex, ez));
        }
        else
        {
            // In surface mode the axes come from the strip itself: z is perpendicular to both the
            // segment across the lower row and the line between the two samples, and x runs
            // against the segment.
            ez = Normalised(Cross(vSegment, vB - vA));
            ex = -Normalised(vSegment);
            ey = -Normalised(Cross(ez, vSegment));
        }
        const float fZScale = fZ * RecordProfile(Frond::kMeshZScale, t);
        // With the aspect locked, depth is scaled by strip length over mesh height: z = 0.5, L =
        // 10 and height 2 give 2.5 at a z scale of 1. Unlocked, it follows the node's size and the
        // growth share instead: z = 0.5, g = 0.5 and size 4 give 2.
        if (bLock)
            vPosition += ez * (source.Position.z * L * kY * fZScale);
        else
            vPosition += ez * (source.Position.z * 2.0f * g * fZScale * fSize);

        vertex.m_afTexCoord[0] = source.TexCoords[0];
        vertex.m_afTexCoord[1] = source.TexCoords[1];
        vertex.m_afDetailTexCoord[0] = source.TexCoords2[0];
        vertex.m_afDetailTexCoord[1] = source.TexCoords2[1];
        // Blended again rather than taken from vSpinePoint, which has been made relative to the
        // node in the leaf style.
        Lerp(lower.m_vPosition, upper.m_vPosition, u).Store(extra.m_afAmbientOcclusion);
        extra.m_afAmbientOcclusion[3] = 0.0f;
        part.m_vMeshVertexPercents[k] = Lerp(lower.m_fPercent, upper.m_fPercent, u);
        // Keeps a leaf-style vertex from being stored at exactly zero, with a shift too small to
        // see: L = 10 moves it by 0.000001.
        if (bLeafStyle && vPosition == ZelVector3())
            vPosition.z += L * 1e-7f;
        vPosition.Store(vertex.m_afPosition);
        (bNextDrops ? vSpinePoint : vPosition).Store(vertex.m_afLodPosition);

        const float fMirror = bMirrored ? -1.0f : 1.0f;
        // Brings a direction of the mesh into the frond's frame. Mirroring negates the mesh's x,
        // in step with the swapped triangle corners.
        auto inFrame = [&](const ZelVector3& m) { return (m.x * fMirror) * ex + m.y * ey + m.z * ez; };
        // Inversion touches the strip's normal only. With a bias of 0 the stored directions are
        // the strip's, with 1 they are the mesh's own, so at 1 the inversion no longer shows.
        const ZelVector3 vStripNormal = bInvert ? -vNormal : vNormal;
        Normalised(Lerp(vStripNormal, inFrame(source.Normal), fBias)).Store(vertex.m_afNormal);
        Normalised(Lerp(vBinormal, inFrame(source.Binormal), fBias)).Store(vertex.m_afBinormal);
        Normalised(Lerp(vTangent, inFrame(source.Tangent), fBias)).Store(vertex.m_afTangent);

        ZelVector3 vVelocity = Lerp(lower.m_vGrowthVelocity, upper.m_vGrowthVelocity, u);
        // While the part is still growing, a vertex also moves away from the spine. The added
        // speed is nothing where the strip's U is 0.5 and largest at its edges.
        if (bGrowth && g < 1.0f)
            vVelocity += (vPosition - vSpinePoint) *
                         (std::fabs(Lerp(B.m_afTexCoord[0], A.m_afTexCoord[0], u) - 0.5f) * 2.0f * m_fGrowthFactor * g * r);
        vVelocity.Store(extra.m_afGrowthVelocity);
    }

    if (bFailed)
    {
        // The loop stopped part way, so the skin holds vertices that were never filled in; the
        // frond geometry is cleared rather than left half mapped.
        ZelPrintf(&GetHostServices(), "<warning> Failed to map mesh to frond for node '%s'.\n", GetName());
        ClearFrondGeometry();
        return;
    }
    // Last step, since pStrip was read for every vertex. From here on the mesh skin alone carries
    // the fronds.
    part.m_pFrondSkin->Reset();
}
