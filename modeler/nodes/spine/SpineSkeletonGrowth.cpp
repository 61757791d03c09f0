#include "nodes/spine/SpineSkeletonGrowth.h"

#include "HostServices.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/CollisionStep.h"
#include "node/ModelComputeState.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/FrameTurn.h"
#include "nodes/spine/SpineBreakChoice.h"
#include "nodes/spine/SpineNode.h"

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

SpineSkeletonGrowth::SpineSkeletonGrowth(CSpineNode& node)
    : m_node(node)
    , m_records(node)
{
}

// --- procedural growth -----------------------------------------------------------------------------

void SpineSkeletonGrowth::Grow()
{
    m_node.m_shape.m_nBifurcationIndex = -1;
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcationChosen, false);
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagSkeletonBuilt, true);
    for (std::unique_ptr<std::vector<SpineVertex>>& pPart : m_node.m_shape.m_apSkeleton)
    {
        if (pPart)
            pPart->clear();
    }
    for (float& fCut : m_node.m_shape.m_afCutPercent)
        fCut = -1.0f;
    if (m_node.IsDisabled())
        return;

    const bool bGrowth = m_node.m_shape.IsGrowthMode();
    const int nPoints = std::max(m_records.Int(CSpineNode::kSegmentsAccuracy), 2);
    RandomStream bifurcationStream(m_records.Seed(CSpineNode::kBifurcationSeed));

    // Bifurcation: drawn, or forced by the node edit (1 yes, 2 no).
    const int32_t nForkEdit = m_records.EditInt(CSpineNode::kBifurcationBifurcated);
    bool bBifurcated = false;
    if (nForkEdit == 0)
        bBifurcated = m_records.Float(CSpineNode::kBifurcationChance) > bifurcationStream.Next();
    else
        bBifurcated = nForkEdit == 1;
    if (bGrowth)
        bBifurcated = false;
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, bBifurcated);
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcationChosen, bBifurcated);

    float afAngleJitter[2] = {0.0f, 0.0f};
    if (bBifurcated)
    {
        const float fRadiusVariance = m_records.Variance(CSpineNode::kBifurcationRadiusScale);
        const float fAngleVariance = m_records.Variance(CSpineNode::kBifurcationAngle);
        m_node.m_shape.m_afForkRadiusJitter[0] = fRadiusVariance * (2.0f * bifurcationStream.Next() - 1.0f);
        m_node.m_shape.m_afForkRadiusJitter[1] = fRadiusVariance * (2.0f * bifurcationStream.Next() - 1.0f);
        afAngleJitter[0] = fAngleVariance * (2.0f * bifurcationStream.Next() - 1.0f);
        afAngleJitter[1] = fAngleVariance * (2.0f * bifurcationStream.Next() - 1.0f);
    }

    m_node.m_shape.m_fStartRadius = ComputeRadius();
    const float fTipRadius =
        std::max(m_records.Profile(CSpineNode::kBranchRadius, 1.0f) * m_node.m_shape.m_fStartRadius, 0.0f);

    const float fLength = m_node.GetSizeScalar() * ComputeLength();
    m_node.m_shape.m_fSpineLength = fLength;
    if (fLength == 0.0f)
    {
        m_node.SetStateFlag(CSpineNode::kStateValidPosition, false);
        return;
    }
    m_node.m_shape.m_fLength = fLength;
    // The spine also crosses the parent's radius.
    if (!bGrowth && m_node.m_fParentRadiusAux != -1.0f)
        m_node.m_shape.m_fSpineLength = fLength + m_node.m_fParentRadiusAux / kRadiusShare;
    const float fStep = m_node.m_shape.m_fSpineLength / static_cast<float>(nPoints - 1);
    // Cut percents are fractions of this length, which a cut shortens.
    const float fUncutLength = m_node.m_shape.m_fSpineLength;

    ZelVector3 vPoint = m_node.m_vecPosition;
    ZelMatrix3 frame = m_node.m_matFrame;
    ZelMatrix3 growthFrame;
    if (bGrowth)
        growthFrame = m_node.m_matStartFrame;
    else
        growthFrame.SetIdentity();

    // Start orientation: tilt, unified orientation, half turn, alignment, roll.
    const float fStartAngle = ComputeStartAngle();
    frame.RotateX(-fStartAngle);
    if (bGrowth)
        growthFrame.RotateX(-fStartAngle);
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagOrientationFlipped, false);
    if (m_records.Bool(CSpineNode::kSpineUnifyOrientation))
    {
        ZelMatrix3 reference = m_node.m_matFrame;
        reference.RotateZ(-360.0f * (m_node.GetEditValue(&NodeEditRecord::m_pRotation) + m_node.m_fAngleStartPercent));
        if (Dot(frame.Column(2), reference.Column(1)) < 0.0f)
        {
            m_node.m_shape.SetSpineFlag(SpineShape::kFlagOrientationFlipped, true);
            frame.RotateZ(180.0f);
        }
    }
    frame.RotateZ(180.0f);
    if (bGrowth)
        growthFrame.RotateZ(180.0f);
    const float fSign = (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagOrientationFlipped) != 0 ? -1.0f : 1.0f;

    const float fAlignment = m_records.Float(CSpineNode::kSpineAlignment);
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
    const float fRoll = m_records.Float(CSpineNode::kSpineRoll);
    const float fRollStart = m_records.Profile(CSpineNode::kSpineRoll, 0.0f);
    if (fRoll != 0.0f)
        frame.RotateZ(fRoll * 180.0f * fRollStart * fSign);
    if (!bGrowth)
        growthFrame = frame;

    float fDisturbance = m_records.Float(CSpineNode::kSpineDisturbance) * 45.0f;
    const uint32_t uiDisturbanceSeed = m_records.Seed(CSpineNode::kSpineDisturbanceSeed);
    RandomStream disturbanceStream(uiDisturbanceSeed);
    RandomStream jinkStream(7u * uiDisturbanceSeed);
    float fJinkAmount = m_records.Float(CSpineNode::kSpineJinkAmount) * 90.0f;
    float fJinkFrequency = m_records.Float(CSpineNode::kSpineJinkFrequency);
    if (!m_records.Bool(CSpineNode::kSpinePerturbance))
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
        float fSpot = m_records.Float(CSpineNode::kBifurcationSpot);
        // Not inside the weld zone.
        if ((m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0 &&
            1.25f * m_node.m_mesh.m_fWeldDistance > fSpot * m_node.m_shape.m_fSpineLength)
            fSpot = 1.25f * m_node.m_mesh.m_fWeldDistance / m_node.m_shape.m_fSpineLength;
        nFork = static_cast<int>(
            std::min(std::max(fSpot * static_cast<float>(nPoints), 2.0f), static_cast<float>(nPoints - 1)));
        m_node.m_shape.m_nBifurcationIndex = nFork;
        m_node.m_shape.m_fBifurcationPercent = fSpot;
        fForkAngle = m_records.Float(CSpineNode::kBifurcationAngle);
    }

    const ZelVector3 vStartDirection = m_node.m_matFrame.Column(2);
    const ZelVector3 vInitialDirection = frame.Column(2);
    const std::vector<NodeForceProperty>& forces = m_node.m_vForceProperties;
    std::vector<char> collided(forces.size(), 0);
    const NodePropertyRecord* pForkAngleRecord = m_node.GetPropertyRecord(CSpineNode::kBifurcationAngle);
    const bool bForkAngleCurve = pForkAngleRecord != nullptr && (pForkAngleRecord->GetCurve() != nullptr ||
                                                                 pForkAngleRecord->GetEditCurve() != nullptr);

    int32_t anStop[SpineShape::kPartCount] = {-1, -1, -1};
    ZelMatrix3 forkFrame = frame; // the main frame at the fork, before its forces
    bool bShortened = false;      // a cut has shortened m_node.m_fSpineLength
    const int nParts = bBifurcated ? SpineShape::kPartCount : 1;
    for (int p = 0; p < nParts; ++p)
    {
        anStop[p] = -1;
        if (!m_node.m_shape.m_apSkeleton[p])
            m_node.m_shape.m_apSkeleton[p] = std::make_unique<std::vector<SpineVertex>>();
        std::vector<SpineVertex>& part = *m_node.m_shape.m_apSkeleton[p];
        part.resize(static_cast<size_t>(nPoints));
        const ZelVector3 vPartStart = vPoint;
        const ZelMatrix3 partStartFrame = frame;

        int nFirst = 0;
        if (p > 0)
        {
            const std::vector<SpineVertex>& main = *m_node.m_shape.m_apSkeleton[0];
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
                m_node.m_shape.m_fBifurcationRadius =
                    std::max(m_records.Profile(CSpineNode::kBranchRadius, t) * m_node.m_shape.m_fStartRadius, 0.0f);
                const float fSide =
                    m_records.Float(p == 1 ? CSpineNode::kBifurcationLeftAngle : CSpineNode::kBifurcationRightAngle);
                const float a = Clamp(fSide + 0.5f * fForkAngle + afAngleJitter[p - 1], 0.0f, 0.5f);
                frame.RotateX(p == 1 ? a * 180.0f : -a * 180.0f);
            }
            part[static_cast<size_t>(j)].m_vPosition = vPoint;
            if (p == 0 && j == nFork)
                forkFrame = frame;

            const float fJinkDraw = jinkStream.Next();
            const float fJink = fJinkFrequency * m_records.Profile(CSpineNode::kSpineJinkFrequency, t) > fJinkDraw
                                    ? fJinkAmount * m_records.Profile(CSpineNode::kSpineJinkAmount, t)
                                    : 0.0f;

            // A fork eases from the main spine's frame into its own.
            if (p > 0 && j >= nFork && bForkAngleCurve)
            {
                const float c = m_records.Profile(CSpineNode::kBifurcationAngle,
                                                  static_cast<float>(j - nFork) / static_cast<float>(nPoints - nFork));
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
                    if (entry.m_pForce == nullptr || !m_node.IsForceActive(entry))
                        continue;
                    ZelVector3 vChange;
                    entry.m_pForce->ApplyForce(m_node.ForceStrength(entry, t), m_node.m_vecPosition, growthFrame,
                                               vPoint, frame, vInitialDirection, vStartDirection, vChange);
                    vSum += vChange;
                }
                TurnFrameBetween(frame, vOldDirection, Normalised(vSum), 0.0001f);
            }
            if (fRoll != 0.0f)
                frame.RotateZ((m_records.Profile(CSpineNode::kSpineRoll, t) - fRollStart) * fRoll * 180.0f);
            part[static_cast<size_t>(j)].m_mFrame = frame;

            BendFrame(frame, fDisturbance, m_records.Profile(CSpineNode::kSpineDisturbance, t), fJink,
                      disturbanceStream, jinkStream);

            ZelVector3 vDirection = frame.Column(2);
            ZelVector3 vNext = vPoint + vDirection * fStep;

            if (!forces.empty() && !bStopped)
            {
                const float fRadius =
                    std::max(m_records.Profile(CSpineNode::kBranchRadius, t) *
                                 (bGrowth ? m_node.m_growth.m_fGrowthRadius : m_node.m_shape.m_fStartRadius),
                             0.0f);
                const ZelVector3 vBefore = vDirection;
                CollisionStep step;
                for (size_t i = 0; i < forces.size(); ++i)
                {
                    const NodeForceProperty& entry = forces[i];
                    if (entry.m_pForce == nullptr || !m_node.IsForceActive(entry))
                        continue;
                    const int nResult = entry.m_pForce->TestCollision(vOldDirection, vPoint, vDirection, fStep, fRadius,
                                                                      fTipRadius, static_cast<float>(j) * fStep);
                    if (!step.Take(m_node.GetHostServices(), nResult, m_node.GetName()))
                        continue;
                    if (step.m_bRemoved)
                    {
                        m_node.ResetSkeleton();
                        return;
                    }
                    if (nResult != CNodeForce::kCollisionNone)
                    {
                        collided[i] = 1;
                        if (RemovesNodeOnHit(*entry.m_pForce))
                        {
                            m_node.ResetSkeleton();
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
                if (step.m_bCut && m_node.m_shape.m_afCutPercent[p] < 0.0f)
                {
                    // The part ends at its own cut (the resampling applies it);
                    // the length the parts share is shortened by the first cut
                    // only, or a fork's cuts would compound.
                    m_node.m_shape.m_afCutPercent[p] = t;
                    if (!bShortened)
                        m_node.m_shape.m_fSpineLength *= t;
                    bShortened = true;
                    m_node.m_shape.m_fLength = p < 2
                                                   ? m_node.m_shape.m_fSpineLength
                                                   : std::min(m_node.m_shape.m_fLength, m_node.m_shape.m_fSpineLength);
                }
            }
            vPoint = vNext;
        }
        vPoint = vPartStart;
        frame = partStartFrame;
    }

    // A cut main part ends before the fork, or both forks end too close to it.
    if (m_node.m_shape.IsBifurcated())
    {
        if (m_node.m_shape.m_afCutPercent[0] > -1.0f &&
            m_node.m_shape.m_fBifurcationPercent > m_node.m_shape.m_afCutPercent[0])
            m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
        else if (m_node.m_shape.m_afCutPercent[1] > -1.0f && m_node.m_shape.m_afCutPercent[2] > -1.0f &&
                 6.0f * m_node.m_shape.m_fStartRadius >
                     std::fabs(std::min(m_node.m_shape.m_afCutPercent[1], m_node.m_shape.m_afCutPercent[2]) -
                               m_node.m_shape.m_fBifurcationPercent) *
                         fUncutLength)
            m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
    }

    // Mesh forces that keep only the nodes they hit.
    int nKept = 0;
    bool bKeepHitsOnly = false;
    for (size_t i = 0; i < forces.size(); ++i)
    {
        const NodeForceProperty& entry = forces[i];
        if (entry.m_pForce == nullptr || !m_node.IsForceActive(entry) ||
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
        m_node.ResetSkeleton();
        return;
    }

    const float r1 = bifurcationStream.Next();
    const float r2 = bifurcationStream.Next();
    ApplyBreaks(anStop, r2, r1);

    if (m_node.m_shape.IsBifurcated())
    {
        const std::vector<SpineVertex>& main = *m_node.m_shape.m_apSkeleton[0];
        if (m_node.m_shape.m_afCutPercent[0] != -1.0f &&
            m_node.m_shape.m_fBifurcationPercent > m_node.m_shape.m_afCutPercent[0])
            m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
        else
            m_node.m_shape.m_afCutPercent[0] = -1.0f;
        if (m_node.m_shape.m_nBifurcationIndex == static_cast<int32_t>(main.size()) - 1)
        {
            m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
        }
        else if (m_node.m_shape.IsBifurcated())
        {
            ZelVector3 avFirst[SpineShape::kPartCount];
            for (int p = 0; p < SpineShape::kPartCount; ++p)
            {
                const std::vector<SpineVertex>& part = *m_node.m_shape.m_apSkeleton[p];
                const size_t b = static_cast<size_t>(m_node.m_shape.m_nBifurcationIndex);
                avFirst[p] = Normalised(part[b + 1].m_vPosition - part[b].m_vPosition);
            }
            m_node.m_shape.m_afForkAlignment[0] = std::max(0.0f, Dot(avFirst[1], avFirst[2]));
            m_node.m_shape.m_afForkAlignment[1] = std::max(0.0f, Dot(avFirst[0], avFirst[1]));
            m_node.m_shape.m_afForkAlignment[2] = std::max(0.0f, Dot(avFirst[0], avFirst[2]));
        }
    }
}

// --- length, radius, start angle -------------------------------------------------------------------

float SpineSkeletonGrowth::ComputeLength() const
{
    const CNode* pParent = m_node.GetParentNode();
    if (m_records.Option(CSpineNode::kSpineLengthStyle) == 1 && pParent != nullptr)
    {
        const float fParentLength =
            std::max(pParent->GetLength() * std::fabs(m_records.Float(CSpineNode::kSpineLengthPercent)), 0.0f);
        const float fParentSize = pParent->GetSizeScalar();
        float fValue = fParentSize != 0.0f ? fParentLength / fParentSize : 0.0f;
        if (m_records.Bool(CSpineNode::kSpineLimitLength))
            fValue = std::min(fValue, std::fabs(m_records.Float(CSpineNode::kSpineLength)));
        return fValue;
    }
    return std::fabs(m_records.Float(CSpineNode::kSpineLength));
}

float SpineSkeletonGrowth::ComputeRadius()
{
    const float fRadius = m_records.Float(CSpineNode::kBranchRadius);
    float fResult = 0.0f;
    if (m_records.Option(CSpineNode::kBranchRadiusStyle) == 1 && m_node.m_fParentRadius != -1.0f)
    {
        const float k = m_node.GetEditValue(&NodeEditRecord::m_pSize) + m_node.m_fLocalSizeScalar;
        fResult = k * fRadius * m_node.m_fParentRadius;
        m_node.m_growth.m_fGrowthRadius = k * m_node.m_fParentRadiusAux * fRadius;
    }
    else
    {
        fResult = fRadius * m_node.GetSizeScalar();
        m_node.m_growth.m_fGrowthRadius = fResult;
    }
    if (m_records.Bool(CSpineNode::kBranchClampRadius))
    {
        if (m_node.m_fParentRadius >= 0.0f)
            fResult = std::min(fResult, m_node.m_fParentRadius);
        if (m_node.m_fParentRadiusAux >= 0.0f)
            m_node.m_growth.m_fGrowthRadius = std::min(m_node.m_growth.m_fGrowthRadius, m_node.m_fParentRadiusAux);
    }
    return fResult;
}

float SpineSkeletonGrowth::ComputeStartAngle() const
{
    const float fAngle = m_records.Float(CSpineNode::kSpineStartAngle) * 180.0f;
    if (!m_node.m_shape.IsGrowthMode())
        return fAngle;

    float p = 0.0f;
    const CNode* pParent = m_node.GetParentNode();
    if (m_records.Option(CSpineNode::kGrowthSyncWith) == 2 && pParent != nullptr && m_node.m_pGenerator != nullptr &&
        m_node.m_pGenerator->GetLevel() > 1)
    {
        p = pParent->GetSpineScale();
    }
    else if (m_node.m_growth.m_nGrowthAge > 0)
    {
        const CNodeTreeModel* pModel = m_node.GetTreeModel();
        const float fRate = pModel != nullptr ? pModel->GetGrowthBranchRate() : 0.0f;
        const float g =
            m_records.Float(CSpineNode::kGrowthSpeedScale) * static_cast<float>(m_node.m_growth.m_nGrowthAge) * fRate;
        const float fGrown = m_node.m_shape.m_fLength > g ? Clamp(g / m_node.m_shape.m_fLength, 0.0f, 1.0f) : 1.0f;
        p = Clamp(m_records.Profile(CSpineNode::kGrowthSpeedScale, fGrown), 0.0f, 1.0f);
    }
    const float s = m_records.Float(CSpineNode::kGrowthStartAngle) * fAngle;
    return s + (fAngle - s) * m_records.Profile(CSpineNode::kGrowthStartAngle, p);
}

// --- welding ---------------------------------------------------------------------------------------

void SpineSkeletonGrowth::UpdateBuildFlags()
{
    bool bWelding = m_records.Bool(CSpineNode::kWeldingEnabled) && m_records.Bool(CSpineNode::kGeometryTypesBranch);
    if (const ModelComputeState* pState = m_node.GetModelComputeState())
        bWelding = bWelding && pState->AllowsWelding();
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagWelding, bWelding);
    if (m_records.Option(CSpineNode::kWeldingStyle) != 0)
    {
        UpdateWeldDistanceByRatio();
        return;
    }
    if (!bWelding)
        return;
    const float fParentReach = m_node.m_fParentRadiusAux != -1.0f ? m_node.m_fParentRadiusAux / kRadiusShare : 0.0f;
    m_node.m_mesh.m_fWeldDistance =
        m_records.Float(CSpineNode::kWeldingDistance) * m_node.GetSizeScalar() + fParentReach;
    if (m_node.m_mesh.m_fWeldDistance > m_node.m_shape.m_fSpineLength)
        m_node.m_shape.SetSpineFlag(SpineShape::kFlagWelding, false);
}

void SpineSkeletonGrowth::UpdateWeldDistanceByRatio()
{
    if ((m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) == 0)
        return;
    const float x = std::fabs(m_records.Float(CSpineNode::kSpineStartAngle) - 0.5f) * 2.0f;
    m_node.m_mesh.m_fWeldDistance =
        m_records.Float(CSpineNode::kWeldingRatio) * m_node.m_fParentRadiusAux * 2.0f * (1.0f + 1.5f * x * x);
}

// --- breaks ----------------------------------------------------------------------------------------

void SpineSkeletonGrowth::ApplyBreaks(const int32_t anStop[3], float fDrawLeft, float fDrawRight)
{
    SpineBreakInput input;
    for (int p = 0; p < SpineBreakInput::kPartCount; ++p)
    {
        input.anStop[p] = anStop[p];
        input.anCount[p] =
            m_node.m_shape.m_apSkeleton[p] ? static_cast<int32_t>(m_node.m_shape.m_apSkeleton[p]->size()) : 0;
    }
    input.bBifurcated = m_node.m_shape.IsBifurcated();
    input.nBifurcationIndex = m_node.m_shape.m_nBifurcationIndex;
    input.fBifurcationPercent = m_node.m_shape.m_fBifurcationPercent;
    input.uiSeed = m_records.Seed(CSpineNode::kSpineBreakSeed);
    input.nBrokenEdit = m_records.EditInt(CSpineNode::kSpineBroken);
    input.fChance = m_records.Float(CSpineNode::kSpineBreakChance);
    input.fSpot = m_records.Float(CSpineNode::kSpineBreakSpot);
    input.fParentRadius = m_node.m_fParentRadius;
    input.fSpineLength = m_node.m_shape.m_fSpineLength;
    input.nForkStyle = m_records.Option(CSpineNode::kBifurcationBreakStyle);
    input.afForkSpot[0] = m_records.Float(CSpineNode::kBifurcationLeftBreakSpot);
    input.afForkSpot[1] = m_records.Float(CSpineNode::kBifurcationRightBreakSpot);
    input.fDrawLeft = fDrawLeft;
    input.fDrawRight = fDrawRight;

    const SpineBreakResult result = ChooseSpineBreaks(input);
    for (int p = 0; p < SpineBreakInput::kPartCount; ++p)
        m_node.m_shape.m_aBreaks[p] = result.aBreaks[p];
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, result.bBifurcated);
}
