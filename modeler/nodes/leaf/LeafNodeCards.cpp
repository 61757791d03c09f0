// Leaf cards: one camera-facing quad per level of detail. The corner
// positions are offsets in the card's own plane around the leaf's anchor;
// the renderer turns them towards the camera. This vertex layout is the card
// format that the view, the model file and the raw export read.

#include "nodes/leaf/LeafNode.h"

#include "ZelMatrix3.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodePropertyRecord.h"
#include "node/RandomStream.h"
#include "node/PackedUnitVector.h"

#include <algorithm>
#include <cstdint>

namespace
{
const ZelVector3 kAxisY(0.0f, 1.0f, 0.0f);
const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);

// Corner k: its place on the unit card and its texture coordinates.
struct CardCorner
{
    float fX;
    float fY;
    float fU;
    float fV;
};
const CardCorner kCorners[4] = {
    {0.5f, 0.5f, 1.0f, 1.0f}, {-0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, -0.5f, 0.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}};
const int kCornerOffsets[4] = {CLeafNode::kCardOffsetA, CLeafNode::kCardOffsetB, CLeafNode::kCardOffsetC,
                               CLeafNode::kCardOffsetD};
const uint32_t kCardQuad[4] = {0, 1, 2, 3};
const uint32_t kCardTriangles[6] = {0, 1, 2, 0, 2, 3};

void Store(const ZelVector3& v, float* pOut)
{
    v.Store(pOut);
}

// Every float of a card vertex that the card build does not write keeps the
// vertex defaults (zero, the unit axes for the frame).
NodeSkinVertex BlankVertex()
{
    NodeSkinVertex vertex;
    vertex.m_fAmbientOcclusion = 0.0f;
    vertex.m_fWindNonBranchZ = 0.0f;
    return vertex;
}
} // namespace

bool CLeafNode::SetUpCard(ZelVector3& vNormal, ZelVector3& vBinormal, ZelVector3& vTangent)
{
    SetLeafFlag(kFlagFacing, true);
    m_fHeight = GetSizeScalar() * RecordFloat(kLeavesSize);
    m_fWidth = RecordFloat(kCardAspectRatio) * m_fHeight;
    m_fPivotOffsetX = RecordFloat(kCardPivotX);
    m_fPivotOffsetY = RecordFloat(kCardPivotY);

    // The normal leans from the placement direction towards the leaf's
    // direction from its start, then away from the lighting anchor.
    const ZelVector3 vLocal = Normalised(m_vecLeafPosition - m_vecPosition);
    const float fLocal = RecordFloat(kLocalSmoothing);
    const ZelVector3 vLeaning = Normalised(m_vecPlacementNormal + (vLocal - m_vecPlacementNormal) * fLocal);
    ZelVector3 vAnchor;
    if (GetLightingAnchor(vAnchor))
    {
        const ZelVector3 vGlobal = Normalised(m_vecLeafPosition - vAnchor);
        vNormal = vLeaning + (vGlobal - vLeaning) * RecordFloat(kGlobalSmoothing);
    }
    else
    {
        vNormal = vLeaning;
    }
    if (LengthSquared(vNormal) < 0.1f)
        vNormal = kAxisZ;
    vTangent = Cross(vNormal, kAxisZ);
    if (LengthSquared(vTangent) < 0.1f)
        vTangent = Cross(vNormal, kAxisY);
    vTangent = Normalised(vTangent);
    vBinormal = Normalised(Cross(vTangent, vNormal));

    const bool bFlipped = DecideFlip();
    SetLeafFlag(kFlagFlipped, bFlipped);
    if (bFlipped)
        m_fPivotOffsetX = -m_fPivotOffsetX;
    return bFlipped;
}

void CLeafNode::BuildCardLod(LeafLod& lod, float t, ZelVector3 vNormal, const ZelVector3& vBinormal,
                             const ZelVector3& vTangent)
{
    if (IsAbsentAtLod(t))
    {
        lod.uFlags = static_cast<uint8_t>(lod.uFlags | LeafLod::kFlagAbsent);
        lod.pSkin.reset();
        return;
    }
    lod.uFlags = static_cast<uint8_t>(lod.uFlags & ~LeafLod::kFlagAbsent);

    const float fOcclusion = std::clamp(1.0f - RecordFloat(kAoDimming), 0.0f, 1.0f);
    const float fJitter = RecordFloat(kCardJitter) * m_fWidth;
    float afWind[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (const CNode* pParent = GetParentNode())
    {
        int nLevel = 0;
        pParent->GetWindDataAt(afWind, m_fAbsoluteStartPercent, m_uiSeedId, nLevel);
    }
    if (!lod.pSkin)
        lod.pSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *lod.pSkin;

    const float fSmoothing = RecordFloat(kCardSmoothing) * 90.0f;
    if (fSmoothing == 0.0f)
        vNormal = RemapNormal(vNormal);
    const float fWindScalar = std::clamp(RecordFloat(kWindScalar), -10.0f, 10.0f);
    const float fPackedOut = PackUnitVector(ZelVector3::Load(m_matFrame.m_af + 6));
    const float fPackedNormal = PackUnitVector(vNormal);

    const bool bFacing = HasLeafFlag(kFlagFacing);
    skin.SetAnchor(m_vecLeafPosition, !bFacing);
    if (!skin.ResizeVertices(4) || !skin.ResizeIndices(6))
    {
        lod.pSkin.reset();
        return;
    }
    std::copy(kCardTriangles, kCardTriangles + 6, skin.GetIndices());
    CNodeTreeModel* pModel = GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    // A quad list left allocated but empty would be drawn instead of the
    // triangles, so without quads it is freed.
    if (pDraw != nullptr && pDraw->GetQuadLeaves() && skin.ResizeQuadIndices(4))
        std::copy(kCardQuad, kCardQuad + 4, skin.GetQuadIndices());
    else
        skin.ClearQuadIndices(true);

    // The random stream is keyed on "Cards:Leaf card offset B", so leaves
    // that share it share their random values.
    RandomStream stream(RandomStream::PointSeed(RecordFloat(kCardOffsetB), 0.0f, 0.0f));
    const float fCardRandom = stream.Next() * 100.0f;

    const bool bFlipped = HasLeafFlag(kFlagFlipped);
    const ZelVector3 vCardTangent = bFlipped ? -vTangent : vTangent;
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (int k = 0; k < 4; ++k)
    {
        const CardCorner& corner = kCorners[k];
        NodeSkinVertex vertex = BlankVertex();
        vertex.m_afPosition[0] = (corner.fX - m_fPivotOffsetX) * m_fWidth;
        vertex.m_afPosition[1] = (corner.fY - m_fPivotOffsetY) * m_fHeight;
        vertex.m_afPosition[2] = RecordFloat(kCornerOffsets[k]) * fJitter;
        vertex.m_afTexCoord[0] = bFlipped ? 1.0f - corner.fU : corner.fU;
        vertex.m_afTexCoord[1] = corner.fV;
        Store(vCardTangent, vertex.m_afTangent);
        Store(vBinormal, vertex.m_afBinormal);
        Store(vNormal, vertex.m_afNormal);
        vertex.m_afDetailTexCoord[0] = vertex.m_afTexCoord[0];
        vertex.m_afDetailTexCoord[1] = vertex.m_afTexCoord[1];
        std::copy(afWind, afWind + 4, vertex.m_afWindBranch);
        vertex.m_afWindNonBranch[0] = fWindScalar;
        vertex.m_afWindNonBranch[1] = fPackedOut;
        vertex.m_fWindNonBranchZ = fPackedNormal;
        vertex.m_afBlendTexCoord[0] = stream.Next() * 100.0f;
        vertex.m_afBlendTexCoord[1] = fCardRandom;
        vertex.m_afBlendTexCoord[2] = 1.0f;
        pVertices[k] = vertex;

        NodeSkinVertexExtra extra;
        extra.m_afAmbientOcclusion[3] = fOcclusion;
        extra.m_afUnwrappedUv[0] = vertex.m_afTexCoord[0];
        extra.m_afUnwrappedUv[1] = vertex.m_afTexCoord[1];
        pExtras[k] = extra;
    }

    // Card smoothing gives every corner its own frame, turned about a
    // diagonal of the card; the flip does not negate these tangents.
    if (fSmoothing != 0.0f)
    {
        const ZelVector3 avAxes[4] = {Normalised(vTangent - vBinormal), Normalised(vTangent + vBinormal),
                                      Normalised(vBinormal - vTangent), Normalised(vTangent + vBinormal)};
        const float afAngles[4] = {fSmoothing, fSmoothing, fSmoothing, -fSmoothing};
        for (int k = 0; k < 4; ++k)
        {
            ZelMatrix3 turn;
            turn.SetIdentity();
            turn.RotateAxis(avAxes[k], afAngles[k]);
            Store(RemapNormal(turn * vNormal), pVertices[k].m_afNormal);
            Store(RemapNormal(-(turn * vBinormal)), pVertices[k].m_afTangent);
            Store(RemapNormal(-(turn * vTangent)), pVertices[k].m_afBinormal);
        }
    }

    skin.ApplyAmbientOcclusion(false, pModel != nullptr && pModel->DropsSavedAmbientOcclusion());
    SetStateFlag(kStateHasSkin, true);
}

ZelVector3 CLeafNode::RemapNormal(const ZelVector3& v) const
{
    // Only the curve of "Lighting:Range" counts, never its value.
    const float fFactor = RecordCurve(kLightingRange, v.z * 0.5f + 0.5f);
    return Normalised(ZelVector3(v.x, v.y, (fFactor - 0.5f) * 2.0f));
}
