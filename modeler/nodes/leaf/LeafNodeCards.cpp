// Leaf cards: the card's size, pivots, flip and lighting frame from the
// leaf's records and placement; the quad itself is LeafCard's.

#include "nodes/leaf/LeafNode.h"

#include "ZelMatrix3.h"
#include "meshing/leaf/LeafCard.h"
#include "meshing/leaf/LeafLodKeep.h"
#include "node/NodePropertyRecord.h"

namespace
{
const ZelVector3 kAxisY(0.0f, 1.0f, 0.0f);
const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);
} // namespace

// Needs the leaf position, start position and placement normal from placement, and must run before
// BuildCardLod, which reads the size, pivots and flags stored here.
bool CLeafNode::SetUpCard(ZelVector3& vNormal, ZelVector3& vBinormal, ZelVector3& vTangent)
{
    SetLeafFlag(kFlagFacing, true);
    // Height comes first because the width derives from it: size 2, scalar 1.5 and aspect 0.5 give
    // height 3 and width 1.5.
    m_fHeight = GetSizeScalar() * RecordFloat(kLeavesSize);
    m_fWidth = RecordFloat(kCardAspectRatio) * m_fHeight;
    m_fPivotOffsetX = RecordFloat(kCardPivotX);
    m_fPivotOffsetY = RecordFloat(kCardPivotY);

    // The normal leans from the placement direction towards the leaf's
    // direction from its start, then away from the lighting anchor.
    const ZelVector3 vLocal = Normalised(m_vecLeafPosition - m_vecPosition);
    const float fLocal = RecordFloat(kLocalSmoothing);
    // Strength 0 keeps the placement normal, 1 takes the local direction entirely.
    const ZelVector3 vLeaning = Normalised(m_vecPlacementNormal + (vLocal - m_vecPlacementNormal) * fLocal);
    ZelVector3 vAnchor;
    if (GetLightingAnchor(vAnchor))
    {
        const ZelVector3 vGlobal = Normalised(m_vecLeafPosition - vAnchor);
        // This blend is not normalised again, so the normal may be shorter than one; opposite
        // directions at strength 0.5 cancel to zero.
        vNormal = vLeaning + (vGlobal - vLeaning) * RecordFloat(kGlobalSmoothing);
    }
    else
    {
        vNormal = vLeaning;
    }
    // The limit is on the squared length, so a normal shorter than about 0.32 is replaced.
    if (LengthSquared(vNormal) < 0.1f)
        vNormal = kAxisZ;
    // A normal close to the Z axis makes this product vanish, so Y steps in: normal (0, 0, 1)
    // gives tangent (-1, 0, 0) and binormal (0, 1, 0).
    vTangent = Cross(vNormal, kAxisZ);
    if (LengthSquared(vTangent) < 0.1f)
        vTangent = Cross(vNormal, kAxisY);
    vTangent = Normalised(vTangent);
    vBinormal = Normalised(Cross(vTangent, vNormal));

    const bool bFlipped = DecideFlip();
    SetLeafFlag(kFlagFlipped, bFlipped);
    // The pivot was read afresh from its record above, so repeated calls do not toggle the sign.
    if (bFlipped)
        m_fPivotOffsetX = -m_fPivotOffsetX;
    return bFlipped;
}

void CLeafNode::BuildCardLod(const LeafMeshSettings& settings, LeafLod& lod, float t, const ZelVector3& vNormal,
                             const ZelVector3& vBinormal, const ZelVector3& vTangent)
{
    if (LeafLodKeep::IsAbsent(settings, t))
    {
        lod.uFlags = static_cast<uint8_t>(lod.uFlags | LeafLod::kFlagAbsent);
        lod.pSkin.reset();
        return;
    }
    // Level records are reused between computes, so an earlier absent mark has to be cleared.
    lod.uFlags = static_cast<uint8_t>(lod.uFlags & ~LeafLod::kFlagAbsent);

    LeafCard::Input input;
    input.m_fWidth = m_fWidth;
    input.m_fHeight = m_fHeight;
    input.m_fPivotX = m_fPivotOffsetX;
    input.m_fPivotY = m_fPivotOffsetY;
    input.m_vNormal = vNormal;
    input.m_vBinormal = vBinormal;
    input.m_vTangent = vTangent;
    input.m_vOut = ZelVector3::Load(m_matFrame.m_af + 6);
    input.m_bFlipped = HasLeafFlag(kFlagFlipped);
    if (const CNode* pParent = GetParentNode())
    {
        int nLevel = 0;
        pParent->GetWindDataAt(input.m_afWind, m_fAbsoluteStartPercent, m_uiSeedId, nLevel);
    }
    if (!lod.pSkin)
        lod.pSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *lod.pSkin;
    skin.SetAnchor(m_vecLeafPosition, !HasLeafFlag(kFlagFacing));
    // A failed build frees the skin without marking the level absent, so readers must test the
    // skin pointer as well as the flag.
    if (!LeafCard::Build(settings, input, skin))
    {
        lod.pSkin.reset();
        return;
    }
    skin.ApplyAmbientOcclusion(false, settings.m_bDropSavedOcclusion, true);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
}
