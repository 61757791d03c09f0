// The skeleton of a subdivision branch: where it starts (on a cage, or on the
// skin of a subdivision branch below a cage) and the point-by-point growth of
// its spine under disturbance, jinks, the pull back to its initial
// direction, forces and collisions.

#include "nodes/subdiv/SubDivNode.h"

#include "ZelBox.h"
#include "HostServices.h"
#include "meshing/ScopedMeshPhase.h"
#include "node/CNodeForce.h"
#include "node/CollisionStep.h"
#include "node/TruncateToInt.h"
#include "nodes/FrameTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const float kDegreesToRadians = 0.017453292f;
// Frame turns smaller than this are skipped.
const float kMinTurnDegrees = 0.0001f;
} // namespace

void CSubDivNode::ComputeSkeleton()
{
    ScopedMeshPhase phase(MeshPhase::kSkeleton);
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    m_bNonManifold = 0;
    m_bAttachFailed = 0;

    CNode* pParent = GetParentNode();
    if (pParent != nullptr && pParent->GetKindTraits().m_bCage)
    {
        if (PrepareCompute(nullptr, nullptr))
            m_pHandDrawn ? BuildHandDrawnSpine() : GrowSpine();
    }
    else if (pParent != nullptr && pParent->GetKindTraits().m_bSubdivisionBranch)
    {
        // The start lies on the parent's skin spine with its Y axis toward
        // the skin; the attachment moves it onto the skin and reads the
        // footprint (radius, spreads) from this node.
        if (GetCage() != nullptr && PrepareCompute(nullptr, nullptr) && !Flags().HasNodeFlag(NodeFlags::kNodeDeleted))
        {
            m_fRadius = ComputeBaseRadius();
            float fUpper = 0.0f;
            float fLower = 0.0f;
            GetAttachSpreads(fUpper, fLower);
            if (pParent->PlacesChildrenOnSkin(m_vecPosition, m_fParentUTileCount, m_matFrame, m_fRadius, fUpper,
                                              fLower, m_vecBaseRing, m_vecCoveredParentPatches))
                Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
            else
                m_bAttachFailed = 1; // still grown, from where the attachment left the start
            m_pHandDrawn ? BuildHandDrawnSpine() : GrowSpine();
        }
    }
    // A deleted branch whose start was found keeps its skeleton.
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition))
        ClearSkeleton();
}

void CSubDivNode::GetAttachSpreads(float& fUpper, float& fLower) const
{
    const float fAngle = GetStartAngle();
    fUpper = RecordFloat(kIntersectionUpperSpread);
    fLower = RecordFloat(kIntersectionLowerSpread);
    const float k = std::fabs(fAngle - 90.0f) / 90.0f * 4.0f + 1.0f;
    if (fAngle < 90.0f)
        fLower *= k;
    else if (fAngle > 90.0f)
        fUpper *= k;
}

void CSubDivNode::ClearSkeleton()
{
    CNode* pParent = GetParentNode();
    if (pParent != nullptr && !m_vecCoveredParentPatches.empty())
    {
        pParent->PrepareSkinPlacement(m_vecCoveredParentPatches);
        // Released: a second clear must not release them again.
        m_vecCoveredParentPatches.clear();
    }
    m_vecSkeleton.clear();
    m_vecSpine.clear();
    SetBounds(ZelBox());
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    m_fLength = 0.0f;
}

void CSubDivNode::GrowSpine()
{
    const int32_t nPoints = std::max(RecordInt(kSegmentsAccuracy), 2);
    m_fRadius = ComputeBaseRadius();
    const int nRadiusProperty = RecordOption(kRadiusStyle) == kRadiusStyleAbsolute ? kAbsoluteRadius : kRelativeRadius;
    const float fTipRadius = std::max(m_fRadius * RecordProfile(nRadiusProperty, 1.0f), 0.0f);

    m_fLength = GetSizeScalar() * ComputeBranchLength();
    if (m_fLength == 0.0f)
    {
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
        return;
    }
    const float fStep = m_fLength / static_cast<float>(nPoints - 1);

    ZelVector3 vPosition = m_vecPosition;
    ZelMatrix3 frame = m_matFrame;
    const ZelMatrix3 startFrame = m_matFrame;
    const ZelVector3 vStartDirection = startFrame.Column(2);
    const float fStartAngle = GetStartAngle();

    // On a branch the start moves out toward the skin, fully for a branch
    // that leaves along the parent's spine.
    const CNode* pParent = GetParentNode();
    if (pParent != nullptr && pParent->GetKindTraits().m_bSubdivisionBranch)
        vPosition += Normalised(frame.Column(1)) * std::fabs(std::cos(fStartAngle * kDegreesToRadians)) * m_fRadius;

    frame.RotateAxis(ZelVector3(-1.0f, 0.0f, 0.0f), fStartAngle);
    const float fRoll = RecordFloat(kSpineRoll);
    const float fRollStart = RecordProfile(kSpineRoll, 0.0f);
    if (fRoll != 0.0f)
        frame.RotateZ(fRoll * 180.0f * fRollStart);

    float fDisturbance = RecordFloat(kPerturbanceDisturbance) * 45.0f;
    const uint32_t uiSeed = RecordSeed(kPerturbanceSeed);
    RandomStream disturbanceStream(uiSeed);
    RandomStream jinkStream(7u * uiSeed); // wraps as 32-bit
    float fJinkAmount = RecordFloat(kPerturbanceJinkAmount) * 90.0f;
    const float fFrequency = RecordFloat(kPerturbanceJinkFrequency);
    float fJinkFrequency = (fFrequency * fFrequency) * (fFrequency * fFrequency);
    const float fReturn = RecordFloat(kPerturbanceReturn);
    const int64_t nGap = TruncateToInt32(m_fLength * 0.1f / fStep + 1.0f);
    int64_t nLastJink = 0;
    if (!RecordBool(kPerturbanceEnabled))
    {
        fJinkFrequency = 0.0f;
        fJinkAmount = 0.0f;
        fDisturbance = 0.0f;
    }

    m_vecSkeleton.resize(static_cast<size_t>(nPoints));
    vPosition -= frame.Column(2) * GetScaledSink();
    const ZelVector3 vInitialDirection = frame.Column(2);
    const std::vector<NodeForceProperty>& forces = Forces().GetForceProperties();
    bool bStopped = false;

    for (int32_t t = 0; t < nPoints; ++t)
    {
        const float u = static_cast<float>(t) / static_cast<float>(nPoints - 1);
        SpineVertex& point = m_vecSkeleton[static_cast<size_t>(t)];
        point.m_vPosition = vPosition;

        // Drawn at every point; a jink lasts one point.
        float fJink = 0.0f;
        const float fJinkDraw = jinkStream.Next();
        if (RecordProfile(kPerturbanceJinkFrequency, u) * fJinkFrequency > fJinkDraw && t > nLastJink + nGap)
        {
            fJink = RecordProfile(kPerturbanceJinkAmount, u) * fJinkAmount;
            nLastJink = t;
        }

        const ZelVector3 vBefore = frame.Column(2);
        ZelVector3 vTarget = vBefore + vInitialDirection * (RecordProfile(kPerturbanceReturn, u) * fReturn);
        if (!forces.empty() && !bStopped)
        {
            for (const NodeForceProperty& entry : forces)
            {
                if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry))
                    continue;
                ZelVector3 vChange;
                entry.m_pForce->ApplyForce(Forces().ForceStrength(entry, u), m_vecPosition, startFrame, vPosition,
                                           frame, vInitialDirection, vStartDirection, vChange);
                vTarget += vChange;
            }
        }
        TurnFrameBetween(frame, vBefore, Normalised(vTarget), kMinTurnDegrees);
        // The frame carries over from point to point: these turns add up.
        if (fRoll != 0.0f)
            frame.RotateZ((RecordProfile(kSpineRoll, u) - fRollStart) * fRoll * 180.0f);
        point.m_mFrame = frame;

        BendFrame(frame, fDisturbance, RecordProfile(kPerturbanceDisturbance, u), fJink, disturbanceStream, jinkStream);
        ZelVector3 vNext = vPosition + frame.Column(2) * fStep;

        if (!forces.empty() && !bStopped)
        {
            const float fRadius = m_fRadius * RecordProfile(nRadiusProperty, u);
            const ZelVector3 vProposed = frame.Column(2);
            ZelVector3 vDirection = vProposed;
            // Every binding is tested, whatever earlier ones answered. A
            // subdivision branch has no cut and keeps no hit list: a cut
            // answer grows on, and a mesh force's keep action does not
            // apply to it.
            CollisionStep step;
            for (const NodeForceProperty& entry : forces)
            {
                const float k = RecordFloat(kCollisionRadiusScale) * RecordProfile(kCollisionRadiusScale, u);
                if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry))
                    continue;
                const int nResult = entry.m_pForce->TestCollision(vBefore, vPosition, vDirection, fStep, k * fRadius,
                                                                  fTipRadius, static_cast<float>(t) * fStep);
                if (step.Take(GetHostServices(), nResult, GetName()) && step.m_bRemoved)
                {
                    ClearSkeleton();
                    return;
                }
            }
            bStopped = step.m_bStopped;
            // One turn from the proposed direction to the last rewritten one.
            if (step.m_bDeflected)
            {
                TurnFrameBetween(frame, vProposed, vDirection, kMinTurnDegrees);
                vNext = vPosition + frame.Column(2) * fStep;
            }
        }
        vPosition = vNext;
    }
}
