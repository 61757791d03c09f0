/*
 * Grows a spine node's skeleton as polylines of framed points: a main part and, when it forks, two
 * more that begin as copies of it. Grow runs the steps in a fixed order: the fork is drawn, radius
 * and length are computed, the start frame is oriented, welding is settled, the fork is placed and
 * the parts are walked point by point through forces and collisions. Walk carries the point, frame
 * and random streams between the steps, while results go straight into the node's shape.
 * Afterwards cuts, mesh forces and breaks can still drop the fork or the whole skeleton.
 */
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

// What the growth steps share: the settings read once, the walk's point and
// frame, and what the parts leave for the steps after them.
struct SpineSkeletonGrowth::OrientedStart
{
    ZelMatrix3 frame;
    ZelMatrix3 growthFrame; // what the forces take as the start frame
    // The roll setting and its profile at 0. The start frame already holds that first roll, so the
    // walk turns by the profile's difference from it.
    float fRoll = 0.0f;
    float fRollStart = 0.0f;
};

struct SpineSkeletonGrowth::Walk
{
    // Both streams follow from one seed, so a seed repeats its draws; the product wraps as
    // unsigned.
    explicit Walk(uint32_t uiDisturbanceSeed)
        : disturbanceStream(uiDisturbanceSeed)
        , jinkStream(7u * uiDisturbanceSeed)
    {
    }

    bool bGrowth = false;
    int nPoints = 2;
    float fStep = 0.0f;
    float fTipRadius = 0.0f;

    ZelVector3 vPoint;
    ZelMatrix3 frame;
    ZelMatrix3 growthFrame;
    float fRoll = 0.0f;
    float fRollStart = 0.0f;

    float fDisturbance = 0.0f;
    float fJinkAmount = 0.0f;
    float fJinkFrequency = 0.0f;
    RandomStream disturbanceStream;
    RandomStream jinkStream;

    // At -1 no point index matches, so the fork steps in GrowPart never run.
    int nFork = -1;
    float fForkAngle = 0.0f;
    float afAngleJitter[2] = {0.0f, 0.0f};
    bool bForkAngleCurve = false;
    ZelMatrix3 forkFrame; // the main frame at the fork, before its forces

    ZelVector3 vStartDirection;
    ZelVector3 vInitialDirection;
    // One entry per force property, under the same index as the node's force list;
    // KeptByMeshForces relies on that.
    std::vector<char> collided;
    // The index of the point after the one where a collision stopped the part; -1 for no stop.
    int32_t anStop[SpineShape::kPartCount] = {-1, -1, -1};
    bool bShortened = false; // a cut has shortened the spine length
};

void SpineSkeletonGrowth::Grow()
{
    // Runs before the disabled test, so a disabled node loses the skeleton it had.
    ClearSkeleton();
    if (m_node.IsDisabled())
        return;

    const bool bGrowth = m_node.m_shape.IsGrowthMode();
    // At least two points, because the step length and t divide by nPoints - 1.
    const int nPoints = std::max(m_records.Int(CSpineNode::kSegmentsAccuracy), 2);
    // One stream serves the fork choice, the fork jitters and, after the walk, the two break
    // draws; adding or moving a draw changes the results that follow it.
    RandomStream bifurcationStream(m_records.Seed(CSpineNode::kBifurcationSeed));
    float afAngleJitter[2] = {0.0f, 0.0f};
    const bool bBifurcated = ChooseBifurcation(bGrowth, bifurcationStream, afAngleJitter);

    // Must be set before the tip radius, the fork radius and the collision radius, which scale it.
    m_node.m_shape.m_fStartRadius = ComputeRadius();
    const float fTipRadius =
        std::max(m_records.Profile(CSpineNode::kBranchRadius, 1.0f) * m_node.m_shape.m_fStartRadius, 0.0f);

    const float fLength = m_node.GetSizeScalar() * ComputeLength();
    m_node.m_shape.m_fSpineLength = fLength;
    // Stops here with empty parts; going on would make PlaceFork divide by a zero spine length.
    if (fLength == 0.0f)
    {
        m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
        return;
    }
    // Keeps the length without the crossing, which goes into m_fSpineLength alone: a parent radius
    // of 1.7 adds 1.7 / 0.85 = 2. A radius of -1 means there is none to cross.
    m_node.m_shape.m_fLength = fLength;
    // The spine also crosses the parent's radius.
    if (!bGrowth && m_node.m_fParentRadiusAux != -1.0f)
        m_node.m_shape.m_fSpineLength = fLength + m_node.m_fParentRadiusAux / kRadiusShare;
    // Cut percents are fractions of this length, which a cut shortens.
    const float fUncutLength = m_node.m_shape.m_fSpineLength;

    OrientedStart start = OrientStartFrame(bGrowth);
    Walk walk(m_records.Seed(CSpineNode::kSpineDisturbanceSeed));
    walk.bGrowth = bGrowth;
    walk.nPoints = nPoints;
    // The points span nPoints - 1 steps, so a length of 10 over 5 points gives steps of 2.5.
    walk.fStep = m_node.m_shape.m_fSpineLength / static_cast<float>(nPoints - 1);
    walk.fTipRadius = fTipRadius;
    walk.vPoint = m_node.m_vecPosition;
    walk.frame = start.frame;
    walk.growthFrame = start.growthFrame;
    walk.fRoll = start.fRoll;
    walk.fRollStart = start.fRollStart;
    walk.afAngleJitter[0] = afAngleJitter[0];
    walk.afAngleJitter[1] = afAngleJitter[1];
    ReadPerturbance(walk);

    // Needs the spine length, which it compares with the weld distance, and must come before
    // PlaceFork, which reads the welding flag and that distance.
    UpdateBuildFlags();

    if (bBifurcated)
        PlaceFork(walk);

    // The start direction is the node's own axis before the tilt; the initial direction is the
    // axis after tilt, alignment and roll.
    walk.vStartDirection = m_node.m_matFrame.Column(2);
    walk.vInitialDirection = walk.frame.Column(2);
    walk.collided.assign(m_node.Forces().GetForceProperties().size(), 0);
    // Forks ease into their angle only when that property has a curve; otherwise they take the
    // full turn at the fork point.
    const NodePropertyRecord* pForkAngleRecord = m_node.Records().GetPropertyRecord(CSpineNode::kBifurcationAngle);
    walk.bForkAngleCurve = pForkAngleRecord != nullptr &&
                           (pForkAngleRecord->GetCurve() != nullptr || pForkAngleRecord->GetEditCurve() != nullptr);
    // Overwritten when the main part reaches the fork, before a fork part reads it.
    walk.forkFrame = walk.frame;

    const int nParts = bBifurcated ? SpineShape::kPartCount : 1;
    // The main part has to come first, since the forks copy their beginning from it.
    for (int p = 0; p < nParts; ++p)
    {
        if (!GrowPart(walk, p))
        {
            m_node.ResetSkeleton();
            return;
        }
    }

    // Needs the length from before the cuts, as m_fSpineLength may by now be shortened.
    DropForkCutShort(fUncutLength);
    if (!KeptByMeshForces(walk.collided))
    {
        m_node.ResetSkeleton();
        return;
    }

    // Both draws are taken whether or not the spine forks. The second goes to the left fork and
    // the first to the right.
    const float r1 = bifurcationStream.Next();
    const float r2 = bifurcationStream.Next();
    ApplyBreaks(walk.anStop, r2, r1);
    // Comes last because the breaks can still clear the fork flag and the main part's cut decides
    // what remains.
    SettleFork();
}

// Sets the built flag before anything is grown, so a disabled or zero-length node also counts as
// built. The vectors keep their allocation for the next growth.
void SpineSkeletonGrowth::ClearSkeleton()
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
}

bool SpineSkeletonGrowth::ChooseBifurcation(bool bGrowth, RandomStream& stream, float afAngleJitter[2])
{
    // Drawn, or forced by the node edit (1 yes, 2 no).
    const int32_t nForkEdit = m_records.EditInt(CSpineNode::kBifurcationBifurcated);
    bool bBifurcated = false;
    // The chance is drawn only without an edit, so forcing a fork shifts the jitter and break
    // draws by one.
    if (nForkEdit == 0)
        bBifurcated = m_records.Float(CSpineNode::kBifurcationChance) > stream.Next();
    else
        bBifurcated = nForkEdit == 1;
    // Growth mode overrides even a forced fork, after the draw has been taken.
    if (bGrowth)
        bBifurcated = false;
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, bBifurcated);
    // Later steps clear kFlagBifurcated when a fork is dropped, but leave this flag, which keeps
    // the first choice.
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcationChosen, bBifurcated);

    if (bBifurcated)
    {
        const float fRadiusVariance = m_records.Variance(CSpineNode::kBifurcationRadiusScale);
        const float fAngleVariance = m_records.Variance(CSpineNode::kBifurcationAngle);
        // Maps a draw to a signed share of the variance: a variance of 0.2 and a draw of 0.75 give
        // 0.2 * 0.5 = 0.1. The order of the four draws is part of the result.
        m_node.m_shape.m_afForkRadiusJitter[0] = fRadiusVariance * (2.0f * stream.Next() - 1.0f);
        m_node.m_shape.m_afForkRadiusJitter[1] = fRadiusVariance * (2.0f * stream.Next() - 1.0f);
        afAngleJitter[0] = fAngleVariance * (2.0f * stream.Next() - 1.0f);
        afAngleJitter[1] = fAngleVariance * (2.0f * stream.Next() - 1.0f);
    }
    return bBifurcated;
}

// Outside growth mode the forces' start frame is a copy of the finished frame. In growth mode it
// starts from the node's start frame and takes only the tilt and the fixed half turn, not
// alignment or roll.
SpineSkeletonGrowth::OrientedStart SpineSkeletonGrowth::OrientStartFrame(bool bGrowth)
{
    OrientedStart start;
    ZelMatrix3& frame = start.frame;
    ZelMatrix3& growthFrame = start.growthFrame;
    frame = m_node.m_matFrame;
    if (bGrowth)
        growthFrame = m_node.m_matStartFrame;
    else
        growthFrame.SetIdentity();

    // Tilt, unified orientation, half turn, alignment, roll.
    const float fStartAngle = ComputeStartAngle();
    frame.RotateX(-fStartAngle);
    if (bGrowth)
        growthFrame.RotateX(-fStartAngle);
    // Cleared first, so a flip from an earlier compute doesn't linger when unifying is off or no
    // longer needed.
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagOrientationFlipped, false);
    if (m_records.Bool(CSpineNode::kSpineUnifyOrientation))
    {
        // The reference takes the node's rotation about Z back out: an edit and start percent
        // adding up to 0.25 turn it by -90 degrees. A spine axis pointing away from the
        // reference's second axis flips the frame.
        ZelMatrix3 reference = m_node.m_matFrame;
        reference.RotateZ(-360.0f *
                          (m_node.Edits().GetEditValue(&NodeEditRecord::m_pRotation) + m_node.m_fAngleStartPercent));
        if (Dot(frame.Column(2), reference.Column(1)) < 0.0f)
        {
            m_node.m_shape.SetSpineFlag(SpineShape::kFlagOrientationFlipped, true);
            frame.RotateZ(180.0f);
        }
    }
    frame.RotateZ(180.0f);
    if (bGrowth)
        growthFrame.RotateZ(180.0f);
    // A flipped frame faces the other way round, so alignment and roll change sign with it.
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
            // The angle doesn't tell which way to turn, so both are tried and the one leaving the
            // side axis nearer Z wins. An angle of 40 with an alignment of 0.5 tries 20 and -20
            // degrees; a tie keeps the first.
            ZelMatrix3 first = frame;
            first.RotateZ(fAlpha * fAlignment * fSign);
            ZelMatrix3 second = frame;
            second.RotateZ(-fAlpha * fAlignment * fSign);
            frame = AngleDegrees(second.Column(0), kAxisZ) < AngleDegrees(first.Column(0), kAxisZ) ? second : first;
        }
    }
    start.fRoll = m_records.Float(CSpineNode::kSpineRoll);
    start.fRollStart = m_records.Profile(CSpineNode::kSpineRoll, 0.0f);
    if (start.fRoll != 0.0f)
        frame.RotateZ(start.fRoll * 180.0f * start.fRollStart * fSign);
    if (!bGrowth)
        growthFrame = frame;
    return start;
}

void SpineSkeletonGrowth::ReadPerturbance(Walk& walk) const
{
    // When perturbance is off the amounts stay 0, so the walk still takes its draws but gets no
    // jink from them.
    if (!m_records.Bool(CSpineNode::kSpinePerturbance))
        return;
    walk.fDisturbance = m_records.Float(CSpineNode::kSpineDisturbance) * 45.0f;
    walk.fJinkAmount = m_records.Float(CSpineNode::kSpineJinkAmount) * 90.0f;
    walk.fJinkFrequency = m_records.Float(CSpineNode::kSpineJinkFrequency);
}

void SpineSkeletonGrowth::PlaceFork(Walk& walk)
{
    // With a weld distance of 2 on a spine of 10, a spot of 0.1 moves out to 1.25 * 2 / 10 = 0.25.
    float fSpot = m_records.Float(CSpineNode::kBifurcationSpot);
    // Not inside the weld zone.
    if ((m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0 &&
        1.25f * m_node.m_mesh.m_fWeldDistance > fSpot * m_node.m_shape.m_fSpineLength)
        fSpot = 1.25f * m_node.m_mesh.m_fWeldDistance / m_node.m_shape.m_fSpineLength;
    // Of 10 points, a spot of 0.5 gives index 5 and one of 0.05 is raised to 2. The upper bound is
    // applied last, so the index stays on an existing point even with two points. The stored
    // percent keeps the spot before this clamp.
    walk.nFork = static_cast<int>(
        std::min(std::max(fSpot * static_cast<float>(walk.nPoints), 2.0f), static_cast<float>(walk.nPoints - 1)));
    m_node.m_shape.m_nBifurcationIndex = walk.nFork;
    m_node.m_shape.m_fBifurcationPercent = fSpot;
    walk.fForkAngle = m_records.Float(CSpineNode::kBifurcationAngle);
}

// Walks one part and returns false when a force removes the node, leaving the caller to reset the
// skeleton. At each point the order is fork turn, easing, forces, roll, storing the frame,
// bending, then the collision test of the next step. On success the walk's point and frame return
// to their start values.
bool SpineSkeletonGrowth::GrowPart(Walk& walk, int p)
{
    walk.anStop[p] = -1;
    if (!m_node.m_shape.m_apSkeleton[p])
        m_node.m_shape.m_apSkeleton[p] = std::make_unique<std::vector<SpineVertex>>();
    std::vector<SpineVertex>& part = *m_node.m_shape.m_apSkeleton[p];
    part.resize(static_cast<size_t>(walk.nPoints));
    const ZelVector3 vPartStart = walk.vPoint;
    const ZelMatrix3 partStartFrame = walk.frame;
    // References, because the helpers turn the frame through walk and the loop must see the
    // result.
    ZelVector3& vPoint = walk.vPoint;
    ZelMatrix3& frame = walk.frame;
    const int nPoints = walk.nPoints;
    const int nFork = walk.nFork;

    int nFirst = 0;
    if (p > 0)
    {
        // A fork starts as a copy of the main part up to the fork.
        const std::vector<SpineVertex>& main = *m_node.m_shape.m_apSkeleton[0];
        // Copies the points before the fork; the fork point itself is walked again with the fork's
        // own turn.
        std::copy(main.begin(), main.begin() + nFork, part.begin());
        vPoint = main[static_cast<size_t>(nFork)].m_vPosition;
        // The main part's stored frame already includes the forces and roll at the fork, unlike
        // forkFrame, which is taken before them.
        frame = main[static_cast<size_t>(nFork)].m_mFrame;
        nFirst = nFork;
    }

    const bool bForces = !m_node.Forces().GetForceProperties().empty();
    bool bStopped = false;
    for (int j = nFirst; j < nPoints; ++j)
    {
        const float t = static_cast<float>(j) / static_cast<float>(nPoints - 1);
        if (p > 0 && j == nFork)
            TurnIntoFork(walk, p, t);
        part[static_cast<size_t>(j)].m_vPosition = vPoint;
        if (p == 0 && j == nFork)
            walk.forkFrame = frame;

        // Drawn before the test, even at frequency 0. A frequency of 0.5 with a profile of 0.4
        // sets the limit at 0.2, so a draw of 0.1 jinks and one of 0.3 doesn't.
        const float fJinkDraw = walk.jinkStream.Next();
        const float fJink = walk.fJinkFrequency * m_records.Profile(CSpineNode::kSpineJinkFrequency, t) > fJinkDraw
                                ? walk.fJinkAmount * m_records.Profile(CSpineNode::kSpineJinkAmount, t)
                                : 0.0f;

        // A fork eases from the main spine's frame into its own.
        if (p > 0 && j >= nFork && walk.bForkAngleCurve)
            EaseForkFrame(walk, j);

        // Taken before the forces turn the frame, as the collision tests want the incoming
        // direction.
        const ZelVector3 vOldDirection = frame.Column(2);
        // A stopped part ignores forces and collisions from then on but is still walked to its
        // end, so its points are all filled; anStop tells the breaks where it stopped.
        if (bForces && !bStopped)
            TurnByForces(walk, t);
        // The frame carries over between points, so these turns add up along the part. With a roll
        // of 1, a start of 0.5 and a profile of 0.75, this point adds 45 degrees.
        if (walk.fRoll != 0.0f)
            frame.RotateZ((m_records.Profile(CSpineNode::kSpineRoll, t) - walk.fRollStart) * walk.fRoll * 180.0f);
        // Stored before the bend, so disturbance and jink act on the step to the next point and
        // show in that point's frame.
        part[static_cast<size_t>(j)].m_mFrame = frame;

        BendFrame(frame, walk.fDisturbance, m_records.Profile(CSpineNode::kSpineDisturbance, t), fJink,
                  walk.disturbanceStream, walk.jinkStream);

        ZelVector3 vNext = vPoint + frame.Column(2) * walk.fStep;
        if (bForces && !bStopped)
        {
            if (!Collide(walk, p, j, t, vOldDirection, bStopped, vNext))
                return false;
        }
        vPoint = vNext;
    }
    vPoint = vPartStart;
    frame = partStartFrame;
    return true;
}

// Expects p to be 1 or 2, as it indexes the jitters. The fork radius is the same for both sides,
// since both are turned at the same t.
void SpineSkeletonGrowth::TurnIntoFork(Walk& walk, int p, float t)
{
    m_node.m_shape.m_fBifurcationRadius =
        std::max(m_records.Profile(CSpineNode::kBranchRadius, t) * m_node.m_shape.m_fStartRadius, 0.0f);
    const float fSide = m_records.Float(p == 1 ? CSpineNode::kBifurcationLeftAngle : CSpineNode::kBifurcationRightAngle);
    // A side angle of 0.1, a fork angle of 0.3 and a jitter of 0.05 give 0.1 + 0.15 + 0.05 = 0.3,
    // or 54 degrees. The clamp limits each side to 90 degrees, and the right fork turns the
    // opposite way.
    const float a = Clamp(fSide + 0.5f * walk.fForkAngle + walk.afAngleJitter[p - 1], 0.0f, 0.5f);
    walk.frame.RotateX(p == 1 ? a * 180.0f : -a * 180.0f);
}

void SpineSkeletonGrowth::EaseForkFrame(Walk& walk, int j) const
{
    // The divisor is at least 1, as the fork index stays below nPoints. With 10 points and a fork
    // at 6, the last point reads the curve at 3 / 4, not at 1.
    const float c = m_records.Profile(CSpineNode::kBifurcationAngle,
                                      static_cast<float>(j - walk.nFork) / static_cast<float>(walk.nPoints - walk.nFork));
    if (c == 1.0f)
        return;
    ZelMatrix3& frame = walk.frame;
    // A curve value of 0 gives the main frame at the fork and 1 the fork's own. The result is
    // written back to the walk, so the next point eases from an already eased frame.
    for (int i = 0; i < 9; ++i)
        frame.m_af[i] = walk.forkFrame.m_af[i] + (frame.m_af[i] - walk.forkFrame.m_af[i]) * c;
    // Blending element by element doesn't keep the axes unit length and square, so they are
    // restored here.
    frame.Orthonormalize();
}

// Sums what the active forces add to the current direction and turns the frame once at the end,
// rather than after each force.
void SpineSkeletonGrowth::TurnByForces(Walk& walk, float t) const
{
    ZelMatrix3& frame = walk.frame;
    const ZelVector3 vOldDirection = frame.Column(2);
    ZelVector3 vSum = vOldDirection;
    for (const NodeForceProperty& entry : m_node.Forces().GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !m_node.Forces().IsForceActive(entry))
            continue;
        ZelVector3 vChange;
        entry.m_pForce->ApplyForce(m_node.Forces().ForceStrength(entry, t), m_node.m_vecPosition, walk.growthFrame,
                                   walk.vPoint, frame, walk.vInitialDirection, walk.vStartDirection, vChange);
        vSum += vChange;
    }
    TurnFrameBetween(frame, vOldDirection, Normalised(vSum), 0.0001f);
}

// Returns false when the node must go. Otherwise a deflection turns the frame and replaces vNext,
// a stop sets bStopped, and a cut is recorded in the shape.
bool SpineSkeletonGrowth::Collide(Walk& walk, int p, int j, float t, const ZelVector3& vOldDirection, bool& bStopped,
                                  ZelVector3& vNext)
{
    const std::vector<NodeForceProperty>& forces = m_node.Forces().GetForceProperties();
    ZelMatrix3& frame = walk.frame;
    const ZelVector3& vPoint = walk.vPoint;
    ZelVector3 vDirection = frame.Column(2);
    const float fRadius = std::max(m_records.Profile(CSpineNode::kBranchRadius, t) *
                                       (walk.bGrowth ? m_node.m_growth.m_fGrowthRadius : m_node.m_shape.m_fStartRadius),
                                   0.0f);
    // Kept because the tests may change vDirection, and the turn below needs the direction from
    // before them.
    const ZelVector3 vBefore = vDirection;
    CollisionStep step;
    for (size_t i = 0; i < forces.size(); ++i)
    {
        const NodeForceProperty& entry = forces[i];
        if (entry.m_pForce == nullptr || !m_node.Forces().IsForceActive(entry))
            continue;
        // The last argument is the distance walked along the part: point 4 with steps of 2.5 is at
        // 10.
        const int nResult = entry.m_pForce->TestCollision(vOldDirection, vPoint, vDirection, walk.fStep, fRadius,
                                                          walk.fTipRadius, static_cast<float>(j) * walk.fStep);
        if (!step.Take(m_node.GetHostServices(), nResult, m_node.GetName()))
            continue;
        if (step.m_bRemoved)
            return false;
        if (nResult != CNodeForce::kCollisionNone)
        {
            walk.collided[i] = 1;
            if (RemovesNodeOnHit(*entry.m_pForce))
                return false;
        }
        if (step.m_bStopped)
        {
            bStopped = true;
            // Of 10 points, a stop at index 4 records 5. A stop at the last point records -1, as
            // nothing follows it.
            walk.anStop[p] = j + 1 == walk.nPoints ? -1 : j + 1;
        }
    }
    // One turn from the direction before the tests to the final one.
    if (step.m_bDeflected)
    {
        // The point's frame is already stored, so the turn shows from the next point on; vNext is
        // recomputed to follow it.
        TurnFrameBetween(frame, vBefore, vDirection, 0.0f);
        vNext = vPoint + frame.Column(2) * walk.fStep;
    }
    // A part keeps its first cut, since a recorded percent is no longer negative.
    if (step.m_bCut && m_node.m_shape.m_afCutPercent[p] < 0.0f)
    {
        // The part ends at its own cut (the resampling applies it); the
        // length the parts share is shortened by the first cut only, or a
        // fork's cuts would compound.
        m_node.m_shape.m_afCutPercent[p] = t;
        // On a length of 12, a main cut at 0.5 leaves 6; a fork cut at 0.8 afterwards doesn't
        // shorten it again.
        if (!walk.bShortened)
            m_node.m_shape.m_fSpineLength *= t;
        walk.bShortened = true;
        m_node.m_shape.m_fLength =
            p < 2 ? m_node.m_shape.m_fSpineLength : std::min(m_node.m_shape.m_fLength, m_node.m_shape.m_fSpineLength);
    }
    return true;
}

void SpineSkeletonGrowth::DropForkCutShort(float fUncutLength)
{
    // A cut main part ends before the fork, or both forks end too close to it.
    if (!m_node.m_shape.IsBifurcated())
        return;
    // With a start radius of 1, a fork at 0.5 and fork cuts at 0.6 and 0.7 on an uncut length of
    // 20, the nearer cut is 0.1 * 20 = 2 past the fork. That is under 6 radii, so the fork goes.
    const auto& afCut = m_node.m_shape.m_afCutPercent;
    if (afCut[0] > -1.0f && m_node.m_shape.m_fBifurcationPercent > afCut[0])
        m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
    else if (afCut[1] > -1.0f && afCut[2] > -1.0f &&
             6.0f * m_node.m_shape.m_fStartRadius >
                 std::fabs(std::min(afCut[1], afCut[2]) - m_node.m_shape.m_fBifurcationPercent) * fUncutLength)
        m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
}

bool SpineSkeletonGrowth::KeptByMeshForces(const std::vector<char>& collided) const
{
    // Mesh forces that keep only the nodes they hit.
    const std::vector<NodeForceProperty>& forces = m_node.Forces().GetForceProperties();
    // A mesh force counts as keeping the node when its collisions are off, when it keeps
    // everything, or when it keeps hits and was hit.
    int nKept = 0;
    bool bKeepHitsOnly = false;
    for (size_t i = 0; i < forces.size(); ++i)
    {
        const NodeForceProperty& entry = forces[i];
        if (entry.m_pForce == nullptr || !m_node.Forces().IsForceActive(entry) ||
            entry.m_pForce->GetForceType() != CNodeForce::kForceTypeMesh)
            continue;
        const bool bCollisions = entry.m_pForce->AreCollisionsOn();
        const int nKeep = entry.m_pForce->GetKeepAction();
        if (!bCollisions || nKeep == CNodeForce::kKeepAll || (nKeep == CNodeForce::kKeepHits && collided[i] != 0))
            ++nKept;
        if (bCollisions && nKeep == CNodeForce::kKeepHits)
            bKeepHitsOnly = true;
    }
    // Without a keep-hits force the node stays. With two of them a single hit is enough, and with
    // none hit another mesh force that keeps the node still saves it.
    return !bKeepHitsOnly || nKept != 0;
}

void SpineSkeletonGrowth::SettleFork()
{
    if (!m_node.m_shape.IsBifurcated())
        return;
    const std::vector<SpineVertex>& main = *m_node.m_shape.m_apSkeleton[0];
    // A main cut before the fork ends the spine there, so the fork goes. Otherwise the cut is
    // cleared, and the forks carry the spine on.
    if (m_node.m_shape.m_afCutPercent[0] != -1.0f &&
        m_node.m_shape.m_fBifurcationPercent > m_node.m_shape.m_afCutPercent[0])
        m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
    else
        m_node.m_shape.m_afCutPercent[0] = -1.0f;
    // A fork at the last point has no segment after it, and the direction code below reads the
    // point after the fork.
    if (m_node.m_shape.m_nBifurcationIndex == static_cast<int32_t>(main.size()) - 1)
    {
        m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, false);
        return;
    }
    if (!m_node.m_shape.IsBifurcated())
        return;
    // How far each pair of parts leaves the fork in one direction.
    ZelVector3 avFirst[SpineShape::kPartCount];
    for (int p = 0; p < SpineShape::kPartCount; ++p)
    {
        const std::vector<SpineVertex>& part = *m_node.m_shape.m_apSkeleton[p];
        const size_t b = static_cast<size_t>(m_node.m_shape.m_nBifurcationIndex);
        avFirst[p] = Normalised(part[b + 1].m_vPosition - part[b].m_vPosition);
    }
    // Cosines clamped at 0: 1 for the same direction, 0.5 at 60 degrees, 0 from a right angle on.
    m_node.m_shape.m_afForkAlignment[0] = std::max(0.0f, Dot(avFirst[1], avFirst[2]));
    m_node.m_shape.m_afForkAlignment[1] = std::max(0.0f, Dot(avFirst[0], avFirst[1]));
    m_node.m_shape.m_afForkAlignment[2] = std::max(0.0f, Dot(avFirst[0], avFirst[2]));
}

// --- length, radius, start angle -------------------------------------------------------------------

float SpineSkeletonGrowth::ComputeLength() const
{
    const CNode* pParent = m_node.GetParentNode();
    // Relative lengths need a parent; a node without one falls back to the absolute length.
    if (m_records.Option(CSpineNode::kSpineLengthStyle) == 1 && pParent != nullptr)
    {
        const float fParentLength =
            std::max(pParent->GetLength() * std::fabs(m_records.Float(CSpineNode::kSpineLengthPercent)), 0.0f);
        const float fParentSize = pParent->GetSizeScalar();
        // The parent's size is divided out because Grow multiplies by this node's own: a parent of
        // length 10 and size 2 at 0.5 gives 5 / 2 = 2.5. A size of 0 gives 0, which ends the
        // growth.
        float fValue = fParentSize != 0.0f ? fParentLength / fParentSize : 0.0f;
        if (m_records.Bool(CSpineNode::kSpineLimitLength))
            fValue = std::min(fValue, std::fabs(m_records.Float(CSpineNode::kSpineLength)));
        return fValue;
    }
    return std::fabs(m_records.Float(CSpineNode::kSpineLength));
}

// Returns the skeleton's radius and also sets the growth radius, which Collide uses in growth
// mode.
float SpineSkeletonGrowth::ComputeRadius()
{
    const float fRadius = m_records.Float(CSpineNode::kBranchRadius);
    float fResult = 0.0f;
    if (m_records.Option(CSpineNode::kBranchRadiusStyle) == 1 && m_node.m_fParentRadius != -1.0f)
    {
        // The size edit adds to the local scalar: with a sum of 1, a setting of 0.5 and a parent
        // radius of 2 give 1.
        const float k = m_node.Edits().GetEditValue(&NodeEditRecord::m_pSize) + m_node.m_fLocalSizeScalar;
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
        // The two radii have separate limits, and a parent radius of -1 sets none.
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
    // Outside growth mode the setting is used as it is: 0.25 gives 45 degrees.
    if (!m_node.m_shape.IsGrowthMode())
        return fAngle;

    float p = 0.0f;
    const CNode* pParent = m_node.GetParentNode();
    // Here the parent's spine scale sets the progress; otherwise this node's age does, and at age
    // 0 it stays 0.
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
        // Reads m_fLength, so Grow must set it before orienting the frame. A speed of 0.5, an age
        // of 10 and a rate of 0.4 grow 2, a quarter of a length of 8. At or beyond the full length
        // the fraction is 1, without dividing.
        const float fGrown = m_node.m_shape.m_fLength > g ? Clamp(g / m_node.m_shape.m_fLength, 0.0f, 1.0f) : 1.0f;
        p = Clamp(m_records.Profile(CSpineNode::kGrowthSpeedScale, fGrown), 0.0f, 1.0f);
    }
    const float s = m_records.Float(CSpineNode::kGrowthStartAngle) * fAngle;
    // Blends from the growth start angle to the final one: with a final 90 and a factor of 0.5, a
    // profile of 0 gives 45 and 1 gives 90.
    return s + (fAngle - s) * m_records.Profile(CSpineNode::kGrowthStartAngle, p);
}

// --- welding ---------------------------------------------------------------------------------------

void SpineSkeletonGrowth::UpdateBuildFlags()
{
    bool bWelding = m_records.Bool(CSpineNode::kWeldingEnabled) && m_records.Bool(CSpineNode::kGeometryTypesBranch);
    if (const ModelComputeState* pState = m_node.GetModelComputeState())
        bWelding = bWelding && pState->AllowsWelding();
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagWelding, bWelding);
    // The ratio style has its own distance and skips the comparison with the spine length below.
    if (m_records.Option(CSpineNode::kWeldingStyle) != 0)
    {
        UpdateWeldDistanceByRatio();
        return;
    }
    if (!bWelding)
        return;
    // The distance counts from inside the parent, like the spine: a setting of 1 at size 2 with a
    // parent radius of 1.7 gives 2 + 2 = 4.
    const float fParentReach = m_node.m_fParentRadiusAux != -1.0f ? m_node.m_fParentRadiusAux / kRadiusShare : 0.0f;
    m_node.m_mesh.m_fWeldDistance =
        m_records.Float(CSpineNode::kWeldingDistance) * m_node.GetSizeScalar() + fParentReach;
    // A weld zone longer than the spine turns welding off.
    if (m_node.m_mesh.m_fWeldDistance > m_node.m_shape.m_fSpineLength)
        m_node.m_shape.SetSpineFlag(SpineShape::kFlagWelding, false);
}

void SpineSkeletonGrowth::UpdateWeldDistanceByRatio()
{
    if ((m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) == 0)
        return;
    // x is 0 for a start angle of 0.5 and 1 for 0 or 1, so the factor runs from 1 to 2.5. A ratio
    // of 0.5 on a parent radius of 2 gives 2 at a right angle and 5 along the parent's axis.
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
        // A part that was never made counts as 0 points.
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
    // Already shortened by a cut, if there was one.
    input.fSpineLength = m_node.m_shape.m_fSpineLength;
    input.nForkStyle = m_records.Option(CSpineNode::kBifurcationBreakStyle);
    input.afForkSpot[0] = m_records.Float(CSpineNode::kBifurcationLeftBreakSpot);
    input.afForkSpot[1] = m_records.Float(CSpineNode::kBifurcationRightBreakSpot);
    input.fDrawLeft = fDrawLeft;
    input.fDrawRight = fDrawRight;

    const SpineBreakResult result = ChooseSpineBreaks(input);
    for (int p = 0; p < SpineBreakInput::kPartCount; ++p)
        m_node.m_shape.m_aBreaks[p] = result.aBreaks[p];
    // The break choice has the last word on the flag here, and SettleFork reads it next.
    m_node.m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, result.bBifurcated);
}
