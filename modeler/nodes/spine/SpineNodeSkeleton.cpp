// The procedural skeleton of a spine node: placement on the parent, length,
// radius and start orientation, then the point-by-point growth of the main
// spine and its forks under disturbance, jinks, forces and collisions, and
// finally the breaks and the fork alignment.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "meshing/ScopedMeshPhase.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/CollisionStep.h"
#include "node/ModelComputeState.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/FrameTurn.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Children sit 0.85 of the parent's radius deep; the spine reaches back
// through the whole radius.
const float kRadiusShare = 0.85f;

const ZelVector3 kAxisZ(0.0f, 0.0f, 1.0f);

float Clamp(float f, float fLow, float fHigh)
{
    return std::min(std::max(f, fLow), fHigh);
}
} // namespace

// --- record reads ----------------------------------------------------------------------------------

float CSpineNode::RecordFloat(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

int32_t CSpineNode::RecordInt(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetInt() : 0;
}

bool CSpineNode::RecordBool(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

int32_t CSpineNode::RecordOption(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

float CSpineNode::RecordProfile(int nIndex, float t) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->EvaluateProfile(GetHostServices(), t) : 1.0f;
}

uint32_t CSpineNode::RecordSeed(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetSeed() : 0u;
}

int32_t CSpineNode::RecordEditInt(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditValue().GetInt() : 0;
}

float CSpineNode::RecordVariance(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    const ZelVariant* pVariance = pRecord != nullptr ? pRecord->GetSecondaryValue() : nullptr;
    return pVariance != nullptr ? pVariance->GetFloat() : 0.0f;
}

// --- skeleton entry --------------------------------------------------------------------------------

void CSpineNode::ComputeSkeleton()
{
    ScopedMeshPhase phase(MeshPhase::kSkeleton);
    SetStateFlag(kStateValidPosition, false);
    SetStateFlag(kStateHasSkin, false);
    // The skeleton writes a new start radius for the growth trimming to scale.
    m_bStartRadiusScaled = false;
    if (!m_pWeld && RecordBool(kWeldingEnabled))
        m_pWeld = std::make_unique<PlacementContext>();

    if (!PrepareCompute(m_pWeld.get(), nullptr))
    {
        ResetSkeleton();
        return;
    }
    m_vStartUp = m_matFrame.Column(1);
    m_fSpineLength = 0.0f;
    m_fLength = 0.0f;
    m_fGeometryLength = 0.0f;

    if (IsGrowthMode())
    {
        const CNodeTreeModel* pModel = GetTreeModel();
        const int64_t nStep = pModel != nullptr ? static_cast<int64_t>(pModel->GetGrowthStep()) : 0;
        if (nStep < static_cast<int64_t>(m_iPlacementCount) && RecordFloat(kGrowthStartSize) <= 0.0f)
        {
            // Not started yet.
            if (m_pGenerator != nullptr)
                m_pGenerator->UpdateClosestNode(this, 0.0f);
            ResetSkeleton();
            return;
        }
        if (m_pGenerator != nullptr)
            m_pGenerator->UpdateClosestNode(this, GetSpineScale());
    }
    if (m_pHandDrawn)
        ComputeHandDrawnSkeleton();
    else
        GrowProceduralSkeleton();
}

// --- procedural growth -----------------------------------------------------------------------------

void CSpineNode::GrowProceduralSkeleton()
{
    m_nBifurcationIndex = -1;
    SetSpineFlag(kFlagBifurcated, false);
    SetSpineFlag(kFlagBifurcationChosen, false);
    SetSpineFlag(kFlagSkeletonBuilt, true);
    for (std::unique_ptr<std::vector<SpineVertex>>& pPart : m_apSkeleton)
    {
        if (pPart)
            pPart->clear();
    }
    for (float& fCut : m_afCutPercent)
        fCut = -1.0f;
    if (IsDisabled())
        return;

    const bool bGrowth = IsGrowthMode();
    const int nPoints = std::max(RecordInt(kSegmentsAccuracy), 2);
    RandomStream bifurcationStream(RecordSeed(kBifurcationSeed));

    // Bifurcation: drawn, or forced by the node edit (1 yes, 2 no).
    const int32_t nForkEdit = RecordEditInt(kBifurcationBifurcated);
    bool bBifurcated = false;
    if (nForkEdit == 0)
        bBifurcated = RecordFloat(kBifurcationChance) > bifurcationStream.Next();
    else
        bBifurcated = nForkEdit == 1;
    if (bGrowth)
        bBifurcated = false;
    SetSpineFlag(kFlagBifurcated, bBifurcated);
    SetSpineFlag(kFlagBifurcationChosen, bBifurcated);

    float afAngleJitter[2] = {0.0f, 0.0f};
    if (bBifurcated)
    {
        const float fRadiusVariance = RecordVariance(kBifurcationRadiusScale);
        const float fAngleVariance = RecordVariance(kBifurcationAngle);
        m_afForkRadiusJitter[0] = fRadiusVariance * (2.0f * bifurcationStream.Next() - 1.0f);
        m_afForkRadiusJitter[1] = fRadiusVariance * (2.0f * bifurcationStream.Next() - 1.0f);
        afAngleJitter[0] = fAngleVariance * (2.0f * bifurcationStream.Next() - 1.0f);
        afAngleJitter[1] = fAngleVariance * (2.0f * bifurcationStream.Next() - 1.0f);
    }

    m_fStartRadius = ComputeRadius();
    const float fTipRadius = std::max(RecordProfile(kBranchRadius, 1.0f) * m_fStartRadius, 0.0f);

    const float fLength = GetSizeScalar() * ComputeLength();
    m_fSpineLength = fLength;
    if (fLength == 0.0f)
    {
        SetStateFlag(kStateValidPosition, false);
        return;
    }
    m_fLength = fLength;
    // The spine also crosses the parent's radius.
    if (!bGrowth && m_fParentRadiusAux != -1.0f)
        m_fSpineLength = fLength + m_fParentRadiusAux / kRadiusShare;
    const float fStep = m_fSpineLength / static_cast<float>(nPoints - 1);

    ZelVector3 vPoint = m_vecPosition;
    ZelMatrix3 frame = m_matFrame;
    ZelMatrix3 growthFrame;
    if (bGrowth)
        growthFrame = m_matStartFrame;
    else
        growthFrame.SetIdentity();

    // Start orientation: tilt, unified orientation, half turn, alignment, roll.
    const float fStartAngle = ComputeStartAngle();
    frame.RotateX(-fStartAngle);
    if (bGrowth)
        growthFrame.RotateX(-fStartAngle);
    SetSpineFlag(kFlagOrientationFlipped, false);
    if (RecordBool(kSpineUnifyOrientation))
    {
        ZelMatrix3 reference = m_matFrame;
        reference.RotateZ(-360.0f * (GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent));
        if (Dot(frame.Column(2), reference.Column(1)) < 0.0f)
        {
            SetSpineFlag(kFlagOrientationFlipped, true);
            frame.RotateZ(180.0f);
        }
    }
    frame.RotateZ(180.0f);
    if (bGrowth)
        growthFrame.RotateZ(180.0f);
    const float fSign = (m_uSpineFlags & kFlagOrientationFlipped) != 0 ? -1.0f : 1.0f;

    const float fAlignment = RecordFloat(kSpineAlignment);
    if (fAlignment != 0.0f)
    {
        const ZelVector3 vSide = frame.Column(0);
        if (AngleDegrees(vSide, kAxisZ) > 0.001f)
        {
            // Turn the side axis towards the part of Z across the spine.
            const ZelVector3 vDirection = frame.Column(2);
            const ZelVector3 vNormal = Normalised(Cross(vDirection, kAxisZ));
            const ZelVector3 vAcross = Normalised(Cross(vNormal, vDirection));
            const float fAlpha = AngleDegrees(vSide, vAcross);
            ZelMatrix3 first = frame;
            first.RotateZ(fAlpha * fAlignment * fSign);
            ZelMatrix3 second = frame;
            second.RotateZ(-fAlpha * fAlignment * fSign);
            frame = AngleDegrees(second.Column(0), kAxisZ) < AngleDegrees(first.Column(0), kAxisZ) ? second : first;
        }
    }
    const float fRoll = RecordFloat(kSpineRoll);
    const float fRollStart = RecordProfile(kSpineRoll, 0.0f);
    if (fRoll != 0.0f)
        frame.RotateZ(fRoll * 180.0f * fRollStart * fSign);
    if (!bGrowth)
        growthFrame = frame;

    float fDisturbance = RecordFloat(kSpineDisturbance) * 45.0f;
    const uint32_t uiDisturbanceSeed = RecordSeed(kSpineDisturbanceSeed);
    RandomStream disturbanceStream(uiDisturbanceSeed);
    RandomStream jinkStream(7u * uiDisturbanceSeed);
    float fJinkAmount = RecordFloat(kSpineJinkAmount) * 90.0f;
    float fJinkFrequency = RecordFloat(kSpineJinkFrequency);
    if (!RecordBool(kSpinePerturbance))
    {
        fDisturbance = 0.0f;
        fJinkAmount = 0.0f;
        fJinkFrequency = 0.0f;
    }

    UpdateBuildFlags();

    float fForkAngle = 0.0f;
    int nFork = -1;
    if (bBifurcated)
    {
        float fSpot = RecordFloat(kBifurcationSpot);
        // Not inside the weld zone.
        if ((m_uSpineFlags & kFlagWelding) != 0 && 1.25f * m_fWeldDistance > fSpot * m_fSpineLength)
            fSpot = 1.25f * m_fWeldDistance / m_fSpineLength;
        nFork = static_cast<int>(std::min(std::max(fSpot * static_cast<float>(nPoints), 2.0f),
                                          static_cast<float>(nPoints - 1)));
        m_nBifurcationIndex = nFork;
        m_fBifurcationPercent = fSpot;
        fForkAngle = RecordFloat(kBifurcationAngle);
    }

    const ZelVector3 vStartDirection = m_matFrame.Column(2);
    const ZelVector3 vInitialDirection = frame.Column(2);
    const std::vector<NodeForceProperty>& forces = m_vForceProperties;
    std::vector<char> collided(forces.size(), 0);
    const NodePropertyRecord* pForkAngleRecord = GetPropertyRecord(kBifurcationAngle);
    const bool bForkAngleCurve = pForkAngleRecord != nullptr &&
                                 (pForkAngleRecord->GetCurve() != nullptr || pForkAngleRecord->GetEditCurve() != nullptr);

    int32_t anStop[kPartCount] = {-1, -1, -1};
    ZelMatrix3 forkFrame = frame; // the main frame at the fork, before its forces
    bool bShortened = false;      // a cut has shortened m_fSpineLength
    const int nParts = bBifurcated ? kPartCount : 1;
    for (int p = 0; p < nParts; ++p)
    {
        anStop[p] = -1;
        if (!m_apSkeleton[p])
            m_apSkeleton[p] = std::make_unique<std::vector<SpineVertex>>();
        std::vector<SpineVertex>& part = *m_apSkeleton[p];
        part.resize(static_cast<size_t>(nPoints));
        const ZelVector3 vPartStart = vPoint;
        const ZelMatrix3 partStartFrame = frame;

        int nFirst = 0;
        if (p > 0)
        {
            const std::vector<SpineVertex>& main = *m_apSkeleton[0];
            std::copy(main.begin(), main.begin() + nFork, part.begin());
            vPoint = main[static_cast<size_t>(nFork)].m_vPosition;
            frame = main[static_cast<size_t>(nFork)].m_mFrame;
            nFirst = nFork;
        }

        bool bStopped = false;
        for (int j = nFirst; j < nPoints; ++j)
        {
            const float t = static_cast<float>(j) / static_cast<float>(nPoints - 1);
            if (p > 0 && j == nFork)
            {
                m_fBifurcationRadius = std::max(RecordProfile(kBranchRadius, t) * m_fStartRadius, 0.0f);
                const float fSide = RecordFloat(p == 1 ? kBifurcationLeftAngle : kBifurcationRightAngle);
                const float a = Clamp(fSide + 0.5f * fForkAngle + afAngleJitter[p - 1], 0.0f, 0.5f);
                frame.RotateX(p == 1 ? a * 180.0f : -a * 180.0f);
            }
            part[static_cast<size_t>(j)].m_vPosition = vPoint;
            if (p == 0 && j == nFork)
                forkFrame = frame;

            const float fJinkDraw = jinkStream.Next();
            const float fJink = fJinkFrequency * RecordProfile(kSpineJinkFrequency, t) > fJinkDraw
                                    ? fJinkAmount * RecordProfile(kSpineJinkAmount, t)
                                    : 0.0f;

            // A fork eases from the main spine's frame into its own.
            if (p > 0 && j >= nFork && bForkAngleCurve)
            {
                const float c = RecordProfile(kBifurcationAngle, static_cast<float>(j - nFork) /
                                                                     static_cast<float>(nPoints - nFork));
                if (c != 1.0f)
                {
                    for (int i = 0; i < 9; ++i)
                        frame.m_af[i] = forkFrame.m_af[i] + (frame.m_af[i] - forkFrame.m_af[i]) * c;
                    frame.Orthonormalize();
                }
            }

            const ZelVector3 vOldDirection = frame.Column(2);
            if (!forces.empty() && !bStopped)
            {
                ZelVector3 vSum = vOldDirection;
                for (const NodeForceProperty& entry : forces)
                {
                    if (entry.m_pForce == nullptr || !IsForceActive(entry))
                        continue;
                    ZelVector3 vChange;
                    entry.m_pForce->ApplyForce(ForceStrength(entry, t), m_vecPosition, growthFrame, vPoint, frame,
                                               vInitialDirection, vStartDirection, vChange);
                    vSum += vChange;
                }
                TurnFrameBetween(frame, vOldDirection, Normalised(vSum), 0.0001f);
            }
            if (fRoll != 0.0f)
                frame.RotateZ((RecordProfile(kSpineRoll, t) - fRollStart) * fRoll * 180.0f);
            part[static_cast<size_t>(j)].m_mFrame = frame;

            // Bending: draws in the order A, B, A, B.
            const float fBend = RecordProfile(kSpineDisturbance, t);
            const float rA1 = disturbanceStream.Next();
            const float rB1 = jinkStream.Next();
            const float rA2 = disturbanceStream.Next();
            const float rB2 = jinkStream.Next();
            const float fYaw = (2.0f * rA1 - 1.0f) * fDisturbance * fBend + (2.0f * rB1 - 1.0f) * fJink;
            const float fPitch = (2.0f * rA2 - 1.0f) * fDisturbance * fBend + (2.0f * rB2 - 1.0f) * fJink;
            frame.RotateY(fYaw);
            frame.RotateX(fPitch);

            ZelVector3 vDirection = frame.Column(2);
            ZelVector3 vNext = vPoint + vDirection * fStep;

            if (!forces.empty() && !bStopped)
            {
                const float fRadius =
                    std::max(RecordProfile(kBranchRadius, t) * (bGrowth ? m_fGrowthRadius : m_fStartRadius), 0.0f);
                const ZelVector3 vBefore = vDirection;
                CollisionStep step;
                for (size_t i = 0; i < forces.size(); ++i)
                {
                    const NodeForceProperty& entry = forces[i];
                    if (entry.m_pForce == nullptr || !IsForceActive(entry))
                        continue;
                    const int nResult = entry.m_pForce->TestCollision(vOldDirection, vPoint, vDirection, fStep,
                                                                      fRadius, fTipRadius,
                                                                      static_cast<float>(j) * fStep);
                    if (!step.Take(GetHostServices(), nResult, GetName()))
                        continue;
                    if (step.m_bRemoved)
                    {
                        ResetSkeleton();
                        return;
                    }
                    if (nResult != CNodeForce::kCollisionNone)
                    {
                        collided[i] = 1;
                        if (RemovesNodeOnHit(*entry.m_pForce))
                        {
                            ResetSkeleton();
                            return;
                        }
                    }
                    if (step.m_bStopped)
                    {
                        bStopped = true;
                        anStop[p] = j + 1 == nPoints ? -1 : j + 1;
                    }
                }
                // One turn from the direction before the tests to the final one.
                if (step.m_bDeflected)
                {
                    TurnFrameBetween(frame, vBefore, vDirection, 0.0f);
                    vNext = vPoint + frame.Column(2) * fStep;
                }
                if (step.m_bCut && m_afCutPercent[p] < 0.0f)
                {
                    // The part ends at its own cut (the resampling applies it);
                    // the length the parts share is shortened by the first cut
                    // only, or a fork's cuts would compound.
                    m_afCutPercent[p] = t;
                    if (!bShortened)
                        m_fSpineLength *= t;
                    bShortened = true;
                    m_fLength = p < 2 ? m_fSpineLength : std::min(m_fLength, m_fSpineLength);
                }
            }
            vPoint = vNext;
        }
        vPoint = vPartStart;
        frame = partStartFrame;
    }

    // A cut main part ends before the fork, or both forks end too close to it.
    if (IsBifurcated())
    {
        if (m_afCutPercent[0] > -1.0f && m_fBifurcationPercent > m_afCutPercent[0])
            SetSpineFlag(kFlagBifurcated, false);
        else if (m_afCutPercent[1] > -1.0f && m_afCutPercent[2] > -1.0f &&
                 6.0f * m_fStartRadius >
                     std::fabs(std::min(m_afCutPercent[1], m_afCutPercent[2]) - m_fBifurcationPercent) * m_fSpineLength)
            SetSpineFlag(kFlagBifurcated, false);
    }

    // Mesh forces that keep only the nodes they hit.
    int nKept = 0;
    bool bKeepHitsOnly = false;
    for (size_t i = 0; i < forces.size(); ++i)
    {
        const NodeForceProperty& entry = forces[i];
        if (entry.m_pForce == nullptr || !IsForceActive(entry) ||
            entry.m_pForce->GetForceType() != CNodeForce::kForceTypeMesh)
            continue;
        const bool bCollisions = entry.m_pForce->AreCollisionsOn();
        const int nKeep = entry.m_pForce->GetKeepAction();
        if (!bCollisions || nKeep == CNodeForce::kKeepAll || (nKeep == CNodeForce::kKeepHits && collided[i] != 0))
            ++nKept;
        if (bCollisions && nKeep == CNodeForce::kKeepHits)
            bKeepHitsOnly = true;
    }
    if (bKeepHitsOnly && nKept == 0)
    {
        ResetSkeleton();
        return;
    }

    const float r1 = bifurcationStream.Next();
    const float r2 = bifurcationStream.Next();
    ApplyBreaks(anStop, r2, r1);

    if (IsBifurcated())
    {
        const std::vector<SpineVertex>& main = *m_apSkeleton[0];
        if (m_afCutPercent[0] != -1.0f && m_fBifurcationPercent > m_afCutPercent[0])
            SetSpineFlag(kFlagBifurcated, false);
        else
            m_afCutPercent[0] = -1.0f;
        if (m_nBifurcationIndex == static_cast<int32_t>(main.size()) - 1)
        {
            SetSpineFlag(kFlagBifurcated, false);
        }
        else if (IsBifurcated())
        {
            ZelVector3 avFirst[kPartCount];
            for (int p = 0; p < kPartCount; ++p)
            {
                const std::vector<SpineVertex>& part = *m_apSkeleton[p];
                const size_t b = static_cast<size_t>(m_nBifurcationIndex);
                avFirst[p] = Normalised(part[b + 1].m_vPosition - part[b].m_vPosition);
            }
            m_afForkAlignment[0] = std::max(0.0f, Dot(avFirst[1], avFirst[2]));
            m_afForkAlignment[1] = std::max(0.0f, Dot(avFirst[0], avFirst[1]));
            m_afForkAlignment[2] = std::max(0.0f, Dot(avFirst[0], avFirst[2]));
        }
    }
}

// --- length, radius, start angle -------------------------------------------------------------------

float CSpineNode::ComputeLength() const
{
    const CNode* pParent = GetParentNode();
    if (RecordOption(kSpineLengthStyle) == 1 && pParent != nullptr)
    {
        const float fParentLength = std::max(pParent->GetLength() * std::fabs(RecordFloat(kSpineLengthPercent)), 0.0f);
        const float fParentSize = pParent->GetSizeScalar();
        float fValue = fParentSize != 0.0f ? fParentLength / fParentSize : 0.0f;
        if (RecordBool(kSpineLimitLength))
            fValue = std::min(fValue, std::fabs(RecordFloat(kSpineLength)));
        return fValue;
    }
    return std::fabs(RecordFloat(kSpineLength));
}

float CSpineNode::ComputeRadius()
{
    const float fRadius = RecordFloat(kBranchRadius);
    float fResult = 0.0f;
    if (RecordOption(kBranchRadiusStyle) == 1 && m_fParentRadius != -1.0f)
    {
        const float k = GetEditValue(&NodeEditRecord::m_pSize) + m_fLocalSizeScalar;
        fResult = k * fRadius * m_fParentRadius;
        m_fGrowthRadius = k * m_fParentRadiusAux * fRadius;
    }
    else
    {
        fResult = fRadius * GetSizeScalar();
        m_fGrowthRadius = fResult;
    }
    if (RecordBool(kBranchClampRadius))
    {
        if (m_fParentRadius >= 0.0f)
            fResult = std::min(fResult, m_fParentRadius);
        if (m_fParentRadiusAux >= 0.0f)
            m_fGrowthRadius = std::min(m_fGrowthRadius, m_fParentRadiusAux);
    }
    return fResult;
}

float CSpineNode::ComputeStartAngle() const
{
    const float fAngle = RecordFloat(kSpineStartAngle) * 180.0f;
    if (!IsGrowthMode())
        return fAngle;

    float p = 0.0f;
    const CNode* pParent = GetParentNode();
    if (RecordOption(kGrowthSyncWith) == 2 && pParent != nullptr && m_pGenerator != nullptr &&
        m_pGenerator->GetLevel() > 1)
    {
        p = pParent->GetSpineScale();
    }
    else if (m_nGrowthAge > 0)
    {
        const CNodeTreeModel* pModel = GetTreeModel();
        const float fRate = pModel != nullptr ? pModel->GetGrowthBranchRate() : 0.0f;
        const float g = RecordFloat(kGrowthSpeedScale) * static_cast<float>(m_nGrowthAge) * fRate;
        const float fGrown = m_fLength > g ? Clamp(g / m_fLength, 0.0f, 1.0f) : 1.0f;
        p = Clamp(RecordProfile(kGrowthSpeedScale, fGrown), 0.0f, 1.0f);
    }
    const float s = RecordFloat(kGrowthStartAngle) * fAngle;
    return s + (fAngle - s) * RecordProfile(kGrowthStartAngle, p);
}

// --- welding ---------------------------------------------------------------------------------------

void CSpineNode::UpdateBuildFlags()
{
    bool bWelding = RecordBool(kWeldingEnabled) && RecordBool(kGeometryTypesBranch);
    if (const ModelComputeState* pState = GetModelComputeState())
        bWelding = bWelding && pState->AllowsWelding();
    SetSpineFlag(kFlagWelding, bWelding);
    if (RecordOption(kWeldingStyle) != 0)
    {
        UpdateWeldDistanceByRatio();
        return;
    }
    if (!bWelding)
        return;
    const float fParentReach = m_fParentRadiusAux != -1.0f ? m_fParentRadiusAux / kRadiusShare : 0.0f;
    m_fWeldDistance = RecordFloat(kWeldingDistance) * GetSizeScalar() + fParentReach;
    if (m_fWeldDistance > m_fSpineLength)
        SetSpineFlag(kFlagWelding, false);
}

void CSpineNode::UpdateWeldDistanceByRatio()
{
    if ((m_uSpineFlags & kFlagWelding) == 0)
        return;
    const float x = std::fabs(RecordFloat(kSpineStartAngle) - 0.5f) * 2.0f;
    m_fWeldDistance = RecordFloat(kWeldingRatio) * m_fParentRadiusAux * 2.0f * (1.0f + 1.5f * x * x);
}

// --- breaks ----------------------------------------------------------------------------------------

void CSpineNode::ApplyBreaks(const int32_t anStop[kPartCount], float fA, float fB)
{
    int32_t anCount[kPartCount];
    for (int p = 0; p < kPartCount; ++p)
    {
        anCount[p] = m_apSkeleton[p] ? static_cast<int32_t>(m_apSkeleton[p]->size()) : 0;
        m_aBreaks[p] = SpineBreak();
    }
    auto breakAt = [this](int p, float fPercent) {
        m_aBreaks[p].m_fBreakPercent = fPercent;
        m_aBreaks[p].m_bBroken = true;
    };
    auto stopPercent = [&anCount](int p, int32_t nStop) {
        return anCount[p] > 1 ? static_cast<float>(nStop) / static_cast<float>(anCount[p] - 1) : 1.0f;
    };

    if (anStop[0] == m_nBifurcationIndex)
        SetSpineFlag(kFlagBifurcated, false);
    if (anStop[0] != -1 && (!IsBifurcated() || anStop[0] < m_nBifurcationIndex))
    {
        // Stopped on the main spine: it breaks after the collision.
        breakAt(0, stopPercent(0, anStop[0]));
        SetSpineFlag(kFlagBifurcated, false);
        return;
    }

    RandomStream breakStream(RecordSeed(kSpineBreakSeed));
    const int32_t nBrokenEdit = RecordEditInt(kSpineBroken);
    bool bBreaks = false;
    if (nBrokenEdit == 0)
        bBreaks = RecordFloat(kSpineBreakChance) > breakStream.Next();
    else
        bBreaks = nBrokenEdit == 1;

    if (bBreaks)
    {
        float fSpot = RecordFloat(kSpineBreakSpot);
        // Never inside the parent.
        if (m_fParentRadius > 0.0f && m_fSpineLength > 0.0f && m_fParentRadius / m_fSpineLength > fSpot)
            fSpot = m_fParentRadius / m_fSpineLength;
        if (fSpot > 0.0f)
        {
            if (!IsBifurcated())
            {
                breakAt(0, fSpot);
            }
            else if (static_cast<int32_t>(static_cast<float>(anCount[0] - 1) * fSpot) < m_nBifurcationIndex)
            {
                SetSpineFlag(kFlagBifurcated, false);
                breakAt(0, fSpot);
            }
            else
            {
                const int32_t nStyle = RecordOption(kBifurcationBreakStyle);
                auto breakFork = [&](int p, int nSpotIndex) {
                    const float u = RecordFloat(nSpotIndex) + fSpot;
                    if (!(u > 0.0f))
                        return;
                    m_aBreaks[p].m_fBreakPercent = std::min(std::max(u, m_fBifurcationPercent), 1.0f);
                    m_aBreaks[p].m_bBroken = m_aBreaks[p].m_fBreakPercent < 1.0f;
                };
                if (nStyle == 1 || nStyle == 3 || (nStyle == 0 && fA < 0.5f))
                    breakFork(1, kBifurcationLeftBreakSpot);
                if (nStyle == 2 || nStyle == 3 || (nStyle == 0 && (fB < 0.5f || !m_aBreaks[1].m_bBroken)))
                    breakFork(2, kBifurcationRightBreakSpot);
            }
        }
    }

    if (!IsBifurcated() || m_aBreaks[0].m_bBroken)
        return;
    // A stopped fork breaks after its collision unless it already breaks earlier.
    for (int p = 1; p < kPartCount; ++p)
    {
        if (anStop[p] == -1)
            continue;
        const float fPercent = stopPercent(p, anStop[p]);
        if (!(m_aBreaks[p].m_bBroken && m_aBreaks[p].m_fBreakPercent < fPercent))
            m_aBreaks[p].m_fBreakPercent = fPercent;
        m_aBreaks[p].m_bBroken = true;
    }
}
