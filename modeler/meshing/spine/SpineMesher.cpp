/*
 * Turns a spine's skeleton into branch, cap and frond skins for its levels of detail. Resample
 * comes first: it samples each level, trims it to its growth and assigns wind. Mesh then decides
 * what each level drops, builds the surfaces and fronds, and finishes with the steps that span
 * levels. Settings and input records are only read; changing state lives in the output record,
 * which the constructor seeds, so a later stage or level sees what an earlier one left, such as a
 * cleared fork or welding flag.
 */
#include "meshing/spine/SpineMesher.h"

#include "HostConsole.h"
#include "ZelBezierSpline.h"
#include "assets/SMeshAsset.h"
#include "meshing/BranchWindData.h"
#include "meshing/FlarePlacement.h"
#include "meshing/FlareProfile.h"
#include "meshing/ScopedMeshPhase.h"
#include "meshing/spine/BifurcationWeb.h"
#include "meshing/spine/BranchFaces.h"
#include "meshing/spine/BranchRings.h"
#include "meshing/spine/BranchTexCoords.h"
#include "meshing/spine/BranchWeld.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/FrondIndices.h"
#include "meshing/spine/FrondMeshes.h"
#include "meshing/spine/FrondNormals.h"
#include "meshing/spine/FrondReplication.h"
#include "meshing/spine/FrondStrip.h"
#include "meshing/spine/LevelCaps.h"
#include "meshing/spine/SpineGrowth.h"
#include "meshing/spine/SpineLevelRecords.h"
#include "meshing/spine/SpineLevelSkins.h"
#include "meshing/spine/SpineLevels.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpineMeshInput.h"
#include "meshing/spine/SpineMeshOutput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/SpinePartSamples.h"
#include "meshing/spine/SpineResampling.h"
#include "meshing/spine/SpineThinning.h"
#include "meshing/spine/SpineWind.h"
#include "meshing/spine/WeldSurface.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
float Clamp01(float f)
{
    return std::min(std::max(f, 0.0f), 1.0f);
}

// The slope of a curve at x over a step of 0.001, taken backwards where
// there is room.
float CurveSlope(ZelBezierSpline& curve, float x)
{
    // At x = 0.5 the slope is taken between 0.499 and 0.5, at x = 0 between 0 and 0.001, so an x
    // within the curve's range is not stepped below 0.
    const float h = 0.001f;
    if (x > h)
        return (curve.Evaluate(x) - curve.Evaluate(x - h)) / h;
    return (curve.Evaluate(x + h) - curve.Evaluate(x)) / h;
}
} // namespace

SpineMesher::SpineMesher(const SpineMeshSettings& settings, const SpineMeshInput& input, std::vector<SpineLod>& lods,
                         SpineMeshOutput& output)
    : m_settings(settings)
    , m_input(input)
    , m_lods(lods)
    , m_output(output)
{
    // Copies in the values that stages both read and change. The bounds and the skin,
    // first-level-branch and radius-scaled flags are not set here, so they start as the caller's
    // record holds them.
    m_output.m_bForked = input.m_bForked;
    m_output.m_bWelding = input.m_bWelding;
    std::copy(std::begin(input.m_aBreaks), std::end(input.m_aBreaks), std::begin(m_output.m_aBreaks));
    m_output.m_fStartRadius = input.m_fStartRadius;
    m_output.m_fGrowthFactor = input.m_fGrowthFactor;
    m_output.m_fGrowthRadiusFactor = input.m_fGrowthRadiusFactor;
    std::copy(std::begin(input.m_afWindData), std::end(input.m_afWindData), std::begin(m_output.m_afWindData));
    m_output.m_nWindLevel = input.m_nWindLevel;
    m_output.m_nFrondMesh = input.m_nFrondMesh;
}

int SpineMesher::VisitedPartCount() const
{
    // Reads the output's flag rather than the input's, so the count falls from 3 to 1 once
    // resampling has cleared the fork.
    return m_output.m_bForked ? SpineLod::kPartCount : 1;
}

// --- the compute -----------------------------------------------------------------------------------

void SpineMesher::Resample()
{
    const int nLevels = static_cast<int>(m_lods.size());
    const float fLevelStep = nLevels > 1 ? 1.0f / static_cast<float>(nLevels - 1) : 0.0f;
    ScopedMeshPhase phase(MeshPhase::kResampling);
    // Levels must run in ascending order: level 0 works out the wind values that the others reuse,
    // and a fork lost at one level stays lost for those after it.
    for (int n = 0; n < nLevels; ++n)
        ResampleLevel(n, static_cast<float>(n) * fLevelStep);
}

void SpineMesher::Mesh(const SpineLevelInput& levels, float fBasisRadius)
{
    if (!m_settings.m_bBranch)
        SpineLevelRecords::ClearBranches(m_lods, m_output.m_bForked);
    if (!m_settings.m_bFronds)
        SpineLevelRecords::ClearFronds(m_lods, VisitedPartCount());
    // All levels are decided before any is built, because building a level reads the next level's
    // drop flags.
    const bool bFrondsDrop = SpineLevels::DecideAll(m_settings, levels, m_lods, VisitedPartCount());
    m_bHasBasis = levels.m_bHasBasis;
    m_fBasisRadius = fBasisRadius;

    const int nLevels = static_cast<int>(m_lods.size());
    const float fLevelStep = nLevels > 1 ? 1.0f / static_cast<float>(nLevels - 1) : 0.0f;
    const float fSizeScalar = m_settings.m_fLodFrondSizeScalar;
    for (int n = 0; n < nLevels; ++n)
    {
        SpineLod& lod = m_lods[static_cast<size_t>(n)];
        const float h = static_cast<float>(n) * fLevelStep;
        // The next level's value, at most 1. With three levels, n = 1 has h = 0.5 and l = 1, and
        // the last level also gets 1.
        float l = std::min(static_cast<float>(n + 1) * fLevelStep, 1.0f);
        if (bFrondsDrop)
            l = -1.0f;

        if (!m_settings.m_bBranch || lod.m_bNoBranch)
            SpineLevelRecords::DropBranchSkins(lod, VisitedPartCount());
        else
            BuildBranchSurface(n, h);

        // Leaving out the fronds does not touch the branch surface built just above; the two are
        // dropped independently.
        if (!m_settings.m_bFronds || lod.m_bNoFronds)
        {
            SpineLevelRecords::DropFrondSkins(lod, VisitedPartCount());
            continue;
        }
        // No level scales its fronds when any level drops them.
        const float fScale = bFrondsDrop ? 1.0f : 1.0f + h * (fSizeScalar - 1.0f);
        // With a size scalar of 3 and three levels, level 0 gets scale 1 and next scale 2, and
        // level 1 gets 2 and 3. A level's next-level positions thus meet the size the following
        // level is built at.
        const float fNextScale = bFrondsDrop ? 1.0f : 1.0f + l * (fSizeScalar - 1.0f);
        ScopedMeshPhase phase(MeshPhase::kFronds);
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            if (!BuildFronds(n, h, p))
            {
                // The level goes without fronds rather than with a part of them.
                ZelPrintf(m_input.m_pConsole, "<warning> node '%s' has too many frond segments to build its fronds.\n",
                          m_input.m_pName);
                for (int q = 0; q < VisitedPartCount(); ++q)
                {
                    for (SpineVertex& sample : lod.m_apParts[q]->m_vSpine)
                    {
                        // The samples outlive the frond skins dropped below, so their vertex
                        // ranges are reset rather than left pointing into skins that are gone.
                        sample.m_nFrondFirstVertex = -1;
                        sample.m_nFrondVertexCount = 0;
                    }
                }
                SpineLevelRecords::DropFrondSkins(lod, VisitedPartCount());
                break;
            }
            SpineLevelSkins::ScaleFronds(*lod.m_apParts[p], fScale, fNextScale, m_settings.m_fronds.m_bLeafStyle,
                                         m_input.m_capBuild.m_bDropSavedAmbientOcclusion);
        }
    }

    // Both steps need every level finished: the first compares each level's caps with those of the
    // next, and the sink shifts all the skins together.
    SpineLevelSkins::SetNextLevelPositions(m_lods, VisitedPartCount(), m_input.m_capBuild.m_bDropSavedAmbientOcclusion);
    SpineLevelSkins::ApplySink(m_input.m_fSink, m_lods, VisitedPartCount(), m_output.m_bounds);
}

// --- resampling, growth trimming and wind ------------------------------------------------------------

void SpineMesher::ResampleLevel(int nLevel, float h)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    SpineResampleInput input;
    input.m_fLevel = h;
    input.m_bFirstLevel = nLevel == 0;
    for (int p = 0; p < SpineLod::kPartCount; ++p)
    {
        input.m_apSkeleton[p] = m_input.m_apSkeleton[p];
        input.m_afCutPercent[p] = m_input.m_afCutPercent[p];
    }
    input.m_bGrowth = m_input.m_bGrowth;
    // Taken from the output like the start radius below, so a level after the first sees the
    // radius as the previous level's growth trimming left it.
    input.m_bWelding = m_output.m_bWelding;
    input.m_fSpineLength = m_input.m_fSpineLength;
    input.m_fWeldDistance = m_input.m_fWeldDistance;
    input.m_fParentRadiusAux = m_input.m_fParentRadiusAux;
    input.m_fSizeScalar = m_input.m_fSizeScalar;
    input.m_fStartRadius = m_output.m_fStartRadius;
    input.m_nBifurcationIndex = m_input.m_nBifurcationIndex;
    input.m_fBifurcationPercent = m_input.m_fBifurcationPercent;
    // Resampling takes just the trunk's alignment with each fork. Slot 0, between the two forks,
    // is used later when the trunk's end ring is spread.
    input.m_afForkAlignment[0] = m_input.m_afForkAlignment[1];
    input.m_afForkAlignment[1] = m_input.m_afForkAlignment[2];

    // The parts' sample vectors move through the stage and back, keeping
    // their storage from compute to compute.
    SpineSamples samples;
    for (int p = 0; p < SpineLod::kPartCount; ++p)
    {
        samples.m_aParts[p].m_bPresent = lod.m_apParts[p] != nullptr;
        if (lod.m_apParts[p])
            SwapSamples(*lod.m_apParts[p], samples.m_aParts[p]);
        samples.m_aBreaks[p] = m_output.m_aBreaks[p];
    }
    samples.m_nWeldSamples = lod.m_nWeldSamples;
    samples.m_fBifurcationRadius = lod.m_fBifurcationRadius;
    samples.m_vBifurcationAxis = lod.m_vBifurcationAxis;
    samples.m_bForked = m_output.m_bForked;

    // A failure is only reported. The samples still move back into the parts, and the level goes
    // on through growth and wind.
    if (!SpineResampling::Resample(m_settings, input, samples, m_output.m_bounds))
        ZelPrintf(m_input.m_pConsole, "<warning> node '%s' has too many weld segments to resample its spine.\n",
                  m_input.m_pName);

    // The second swap hands the samples back. Without it they would be destroyed with the local
    // record, and the parts would keep whatever vectors that record started with.
    for (int p = 0; p < SpineLod::kPartCount; ++p)
    {
        if (lod.m_apParts[p])
            SwapSamples(*lod.m_apParts[p], samples.m_aParts[p]);
        m_output.m_aBreaks[p] = samples.m_aBreaks[p];
    }
    lod.m_nWeldSamples = samples.m_nWeldSamples;
    lod.m_fBifurcationRadius = samples.m_fBifurcationRadius;
    lod.m_vBifurcationAxis = samples.m_vBifurcationAxis;
    // One level that loses its fork ends it for the whole node: later levels resample as unforked,
    // and Mesh visits part 0 alone at every level.
    if (!samples.m_bForked)
        m_output.m_bForked = false;

    // Growth goes before wind, so that the wind is assigned to the trimmed samples.
    ApplyGrowth(nLevel);
    AssignWind(nLevel);
}

// Gives the share of the part that has grown. The distance grown is speed times age times rate;
// its share of the length goes through the speed curve, which then fills the range between the
// start size and 1.
float SpineMesher::GrowthFraction(float fPartLength) const
{
    // A synced spine takes its parent's share as it stands; its own age, speed and start size play
    // no part.
    if (m_settings.m_nGrowthSyncWith == 2 && m_input.m_bParentSync)
        return m_input.m_fParentSpineScale;
    const float fStartSize = m_settings.m_fGrowthStartSize;
    if (m_input.m_nGrowthAge <= 0)
        return fStartSize;
    if (fStartSize >= 1.0f)
        return 1.0f;
    const float x = m_settings.m_fGrowthSpeed * static_cast<float>(m_input.m_nGrowthAge) * m_input.m_fGrowthRate;
    // Speed 2, age 5 and rate 0.5 give x = 5, so a length of 20 gives f = 0.25. If the curve
    // returns 0.25 too, a start size of 0.2 leads to 0.8 * 0.25 + 0.2 = 0.4. A part no longer than
    // x counts as fully grown and skips the division.
    const float f = fPartLength > x ? Clamp01(x / fPartLength) : 1.0f;
    const float c = m_settings.m_growthSpeed.At(f);
    return Clamp01((1.0f - fStartSize) * c + fStartSize);
}

// Keeps an untrimmed copy of part 0's samples, trims the live ones to the grown share and derives
// the radius factor from it. The copy is refreshed before the early return, so it also exists for
// a spine that is not trimmed.
void SpineMesher::ApplyGrowth(int nLevel)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    if (!lod.m_apParts[0])
        return;
    SpinePart& part = *lod.m_apParts[0];
    // Copy-constructed, so the kept samples start without growth velocity.
    part.m_vFullSpine.clear();
    part.m_vFullSpine.insert(part.m_vFullSpine.end(), part.m_vSpine.begin(), part.m_vSpine.end());

    const float fRate = m_input.m_fGrowthRate;
    if (!m_input.m_bGrowth || fRate < 0.0f)
        return;

    SpineGrowthInput input;
    input.m_fFraction = GrowthFraction(part.m_fLength);
    const float g = input.m_fFraction;
    // At full growth no new slope is taken, so the growth factor keeps the value it had. A missing
    // curve counts as slope 1.
    if (g < 1.0f)
    {
        // The slope of the property's own curve, not the node edit's.
        ZelBezierSpline* pCurve =
            m_settings.m_pGrowthSpeed != nullptr ? m_settings.m_pGrowthSpeed->GetCurve() : nullptr;
        m_output.m_fGrowthFactor = pCurve != nullptr ? CurveSlope(*pCurve, g) : 1.0f;
        input.m_fSpeed = m_settings.m_fGrowthSpeed;
    }
    input.m_fSlope = m_output.m_fGrowthFactor;
    input.m_fRate = fRate;
    input.m_vOffset = m_input.m_vGrowthOffset;
    SpineSamples::Part samples;
    SwapSamples(part, samples);
    SpineGrowth::Trim(input, samples, part.m_EndVertex);
    SwapSamples(part, samples);
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    // Velocities are paired by index up to the shorter list, since trimming can leave a different
    // number of samples than the full copy holds.
    for (size_t j = 0; j < spine.size() && j < part.m_vFullSpine.size(); ++j)
        part.m_vFullSpine[j].m_vGrowthVelocity = spine[j].m_vGrowthVelocity;

    float fFactor = m_settings.m_growthRadius.At(g);
    const float fWeld = m_input.m_fWeldDistance;
    // Thins a welded spine while it is shorter than twice the weld distance. With a distance of 4,
    // a grown length of 5 gives x = 0.25 and halves the factor; at 4 or less the radius is zero,
    // and at 8 the factor is whole again, so there is no jump.
    if (m_output.m_bWelding && 2.0f * fWeld > part.m_fGrownLength)
    {
        const float x = fWeld != 0.0f ? Clamp01((part.m_fGrownLength - fWeld) / fWeld) : 0.0f;
        fFactor *= std::sqrt(x);
    }
    m_output.m_fGrowthRadiusFactor = fFactor;
    // The skeleton's radius times this level's factor: another level or a
    // later compute does not multiply it again.
    m_output.m_bStartRadiusScaled = true;
    m_output.m_fStartRadius = m_input.m_fStartRadius * fFactor;
}

void SpineMesher::AssignWind(int nLevel)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    const int nParentLevel = m_input.m_nParentWindLevel;
    const bool bFirstLevel = nLevel == 0;
    if (bFirstLevel)
        m_output.m_nWindLevel = nParentLevel;

    // Here the spine takes the parent's wind values as they are and the output keeps the parent's
    // level, set above. This holds when it may not start a level, when the parent is already at 2
    // or deeper, and for leaf-style fronds.
    if (!m_settings.m_bWindApply || nParentLevel >= 2 || m_settings.m_fronds.m_bLeafStyle)
    {
        SpineWind::Assign(m_settings, m_input.m_afParentWind, -1, VisitedPartCount(), lod);
        return;
    }
    // The node's own values come from its first level; every level uses them.
    if (bFirstLevel)
    {
        // The parent's level is below 2 here, so the node's own is at most 2. The direction is
        // read from level 0's samples, and the later levels use the stored result so that they do
        // not sway differently.
        m_output.m_nWindLevel = nParentLevel + 1;
        SetBranchWindData(m_output.m_nWindLevel, m_input.m_afParentWind, m_settings.m_fWindWeight,
                          SpineWind::Direction(m_settings, lod), m_output.m_afWindData);
    }
    SpineWind::Assign(m_settings, m_output.m_afWindData, m_output.m_nWindLevel == 1 ? 0 : 2, VisitedPartCount(), lod);
}

// --- the branch surface ------------------------------------------------------------------------------

void SpineMesher::BuildBranchSurface(int nLevel, float h)
{
    // The steps build on one another: rings for all parts, the fork's end ring, the weld,
    // thinning, texture coordinates, the cap decision, faces, caps and finally the webs between
    // the forks. Moving one means checking what it reads from those before it.
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    const bool bForked = m_output.m_bForked;
    const int nParts = VisitedPartCount();
    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        // Parts go in ascending order because a fork takes its ring size from the trunk's last
        // ring.
        for (int p = 0; p < nParts; ++p)
        {
            if (BuildRings(nLevel, h, p))
                continue;
            // The level goes without a branch surface rather than with a part of one.
            ZelPrintf(m_input.m_pConsole,
                      "<warning> node '%s' has too many branch segments to build its branch surface.\n",
                      m_input.m_pName);
            for (int q = 0; q < nParts; ++q)
            {
                for (SpineVertex& sample : lod.m_apParts[q]->m_vSpine)
                {
                    // The fronds are built from these same samples, so the ring references are
                    // cleared before the skins they point into are dropped.
                    sample.m_nFirstRingVertex = -1;
                    sample.m_nRingVertexCount = 0;
                }
            }
            SpineLevelRecords::DropBranchSkins(lod, nParts);
            return;
        }
        if (bForked)
        {
            // Needs the rings of all three parts, since the trunk's end ring is pulled towards the
            // forks.
            BifurcationWeb::SpreadEndRing(m_settings, m_input.m_afForkAlignment[0], lod);
            BifurcationWeb::SetJoinPoints(lod);
        }
    }
    // Comes before thinning and texture coordinates because a failed weld clears the welding flag,
    // which both of them read.
    if (m_output.m_bWelding)
    {
        ScopedMeshPhase phase(MeshPhase::kWelding);
        Weld(nLevel, h);
    }

    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        SpineThinning::Thin(m_settings, h, m_output.m_bWelding, nParts, lod);
        // A converted spine's reference side has set its roll alignment by now.
        if (nLevel == 0)
            m_output.m_bFirstLevelBranch = true;

        // The trunk goes first here too: a fork's coordinates are given the trunk's last sample to
        // work from.
        for (int p = 0; p < nParts; ++p)
            BuildTexCoords(nLevel, p);
        if (bForked)
            BifurcationWeb::ShapeWebs(m_settings, lod);
    }
    {
        ScopedMeshPhase phase(MeshPhase::kCaps);
        CapSetupInput input;
        input.m_fLevel = h;
        input.m_bForked = bForked;
        input.m_fStartRadius = m_output.m_fStartRadius;
        input.m_fSizeScalar = m_input.m_fSizeScalar;
        input.m_bHasBasis = m_bHasBasis;
        input.m_fBasisRadius = m_bHasBasis ? m_fBasisRadius : 0.0f;
        LevelCaps::Decide(m_settings, input, lod, nParts);
    }
    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        BranchFaces::Build(m_settings, lod, nParts, *m_input.m_pConsole);
    }
    {
        // The cap skins are anchored at the node's start.
        ScopedMeshPhase phase(MeshPhase::kCaps);
        // Works on a copy because the node's input is read-only, while the growth scale is known
        // only after trimming.
        CapBuildInput input = m_input.m_capBuild;
        input.m_fGrowthScale = m_output.m_fGrowthRadiusFactor;
        LevelCaps::Build(input, m_input.m_vPosition, lod, nParts, m_output.m_bounds);
    }
    if (bForked)
    {
        ScopedMeshPhase phase(MeshPhase::kWelding);
        // Looks ahead to whether the next level has a branch surface to blend into; the last level
        // has no next one and passes false.
        const bool bNextDrops =
            static_cast<size_t>(nLevel) + 1 < m_lods.size() && m_lods[static_cast<size_t>(nLevel) + 1].m_bNoBranch;
        BifurcationWeb::Complete(lod, bNextDrops, *m_input.m_pConsole, m_input.m_pName);
    }
    if (nLevel == 0)
        m_output.m_bHasSkin = true;
}

bool SpineMesher::BuildRings(int nLevel, float h, int nPart)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    SpinePart& part = *lod.m_apParts[nPart];
    // An existing skin is used again; a new one is made just for a part that has none.
    if (!part.m_pBranchSkin)
        part.m_pBranchSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pBranchSkin;
    skin.SetAnchor(m_input.m_vPosition, false);
    if (m_output.m_fStartRadius == 0.0f)
        m_output.m_bHasSkin = false;

    // The same seed at every level and recompute: the same flares.
    RandomStream stream(m_settings.m_uiFlareSeed);
    PlaceFlareList(stream, m_settings.m_flareCurves, m_settings.m_flares, part.m_vFlares);
    // Only the spine itself is flared, not the forks.
    std::vector<SkinFlare> vFlares;
    if (nPart == 0)
        for (const Flare& flare : part.m_vFlares)
            vFlares.push_back(ToSkinFlare(flare));

    const bool bForked = m_output.m_bForked;
    BranchRingInput input;
    input.m_nPart = nPart;
    input.m_fLevel = h;
    input.m_bForked = bForked;
    input.m_bGrowth = m_input.m_bGrowth;
    input.m_fStartRadius = m_output.m_fStartRadius;
    input.m_fGrowthRadius = m_input.m_fGrowthRadius;
    input.m_fSizeScalar = m_input.m_fSizeScalar;
    input.m_fSpineLength = m_input.m_fSpineLength;
    // The jitter array holds forks only, so part 1 reads slot 0 and part 2 slot 1. The trunk gets
    // none.
    input.m_fForkRadiusJitter = nPart > 0 ? m_input.m_afForkRadiusJitter[nPart - 1] : 0.0f;
    input.m_fGrownLength = part.m_fGrownLength;
    const SpinePart* pMain = lod.m_apParts[0].get();
    // Lets a fork match the trunk's end ring vertex for vertex. An empty trunk leaves the count at
    // its default.
    if (nPart > 0 && pMain != nullptr && !pMain->m_vSpine.empty())
        input.m_nForkRingCount = pMain->m_vSpine.back().m_nRingVertexCount;
    if (!BranchRings::Build(m_settings, input, vFlares, part.m_vSpine, skin, m_output.m_bounds))
        return false;

    const std::vector<SpineVertex>& spine = part.m_vSpine;
    // Puts the fork point beyond the trunk's end along the bifurcation axis. A radius of 0.5 and a
    // distance of 2 place it 1 unit past the last sample.
    if (bForked && nPart == 0 && !spine.empty())
        lod.m_vBifurcationPoint = spine.back().m_vPosition +
                                  lod.m_vBifurcationAxis * lod.m_fBifurcationRadius * m_settings.m_fBifurcationDistance;
    return true;
}

void SpineMesher::BuildTexCoords(int nLevel, int nPart)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    SpinePart& part = *lod.m_apParts[nPart];
    if (!part.m_pBranchSkin)
        return;
    BranchTexCoordInput input;
    input.m_nPart = nPart;
    input.m_bGrowth = m_input.m_bGrowth;
    input.m_bWelded = m_output.m_bWelding;
    input.m_bNextLevelDropsBranch =
        static_cast<size_t>(nLevel) + 1 < m_lods.size() && m_lods[static_cast<size_t>(nLevel) + 1].m_bNoBranch;
    input.m_fStartRadius = m_output.m_fStartRadius;
    input.m_fGrowthRadius = m_input.m_fGrowthRadius;
    input.m_fSpineLength = m_input.m_fSpineLength;
    input.m_fSizeScalar = m_input.m_fSizeScalar;
    // The grown share comes from level 0 at every level, so the texture is pulled alike on all of
    // them. A length of zero leaves the default and avoids the division.
    const SpinePart* pFirst = m_lods.empty() ? nullptr : m_lods[0].m_apParts[0].get();
    if (pFirst != nullptr && pFirst->m_fLength > 0.0f)
        input.m_fGrownFraction = pFirst->m_fGrownLength / pFirst->m_fLength;
    const SpinePart* pMain = lod.m_apParts[0].get();
    // This points into the trunk's sample vector, so that vector must not be resized before the
    // build call below has returned.
    if (nPart > 0 && pMain != nullptr && !pMain->m_vSpine.empty())
        input.m_pSpineEnd = &pMain->m_vSpine.back();
    input.m_nMaterial = m_input.m_nBranchMaterial;
    BranchTexCoords::Build(m_settings, input, part.m_vSpine, *part.m_pBranchSkin);
}

void SpineMesher::Weld(int nLevel, float h)
{
    if (m_input.m_pWeldSurface == nullptr)
        return;
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    SpinePart* pPart = lod.m_apParts[0].get();
    BranchWeldInput input = m_input.m_weld;
    input.m_nWeldSamples = lod.m_nWeldSamples;
    input.m_fWeldDistance = m_input.m_fWeldDistance;
    input.m_fParentRadius = m_input.m_fParentRadiusAux;
    input.m_vStart = m_input.m_vPosition;
    input.m_fSpineLength = m_input.m_fSpineLength;
    WeldSurface& surface = *m_input.m_pWeldSurface;
    surface.SetLevel(h);
    // The frond range goes through a local copy and is written back after a successful weld, so a
    // failed one leaves the part's range unchanged.
    BranchWeld::FrondRange fronds;
    bool bWelded = false;
    if (pPart != nullptr && pPart->m_pBranchSkin)
    {
        fronds.m_nStart = pPart->m_nFrondStart;
        fronds.m_nEnd = pPart->m_nFrondEnd;
        bWelded = BranchWeld::Weld(m_settings, input, surface, pPart->m_vSpine, *pPart->m_pBranchSkin,
                                   m_output.m_bounds, fronds);
    }
    if (!bWelded)
    {
        // Clears the flag for the whole node: later levels do not try to weld, while levels welded
        // earlier keep their own mark. A missing part or branch skin counts as a failure too.
        m_output.m_bWelding = false;
        lod.m_bWelded = false;
        return;
    }
    pPart->m_nFrondStart = fronds.m_nStart;
    pPart->m_nFrondEnd = fronds.m_nEnd;
    lod.m_bWelded = m_output.m_bWelding;
}

// --- fronds ------------------------------------------------------------------------------------------

FrondInput SpineMesher::GatherFrondInput(int nLevel, float h, int nPart) const
{
    const SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    const SpineLod* pNext =
        static_cast<size_t>(nLevel) + 1 < m_lods.size() ? &m_lods[static_cast<size_t>(nLevel) + 1] : nullptr;
    const SpinePart& part = *lod.m_apParts[nPart];
    FrondInput input;
    input.m_nPart = nPart;
    input.m_fLevel = h;
    input.m_vAnchor = m_input.m_vPosition;
    input.m_fSizeScalar = m_input.m_fSizeScalar;
    input.m_fForkRadiusJitter = nPart > 0 ? m_input.m_afForkRadiusJitter[nPart - 1] : 0.0f;
    input.m_bGrowth = m_input.m_bGrowth;
    input.m_fPartLength = part.m_fLength;
    input.m_fGrownLength = part.m_fGrownLength;
    // Ripples grow with the whole spine, not with this level's part.
    const SpinePart* pFirst = m_lods[0].m_apParts[0].get();
    if (input.m_bGrowth && pFirst != nullptr && pFirst->m_fLength > 0.0f)
        input.m_fMainGrowth = pFirst->m_fGrownLength / pFirst->m_fLength;
    input.m_fGrowthFactor = m_output.m_fGrowthFactor;
    input.m_bOrientationFlipped = m_input.m_bOrientationFlipped;
    input.m_bNextLevelDrops = pNext != nullptr && pNext->m_bNoFronds;
    if (m_settings.m_fronds.m_bLeafStyle)
    {
        const SpinePart* pMain = lod.m_apParts[0].get();
        // Leaf-style fronds share one direction, from the trunk's first sample to its last, and
        // the forks use the trunk's as well. With fewer than two samples there is no such line, so
        // the node's frame side stands in.
        if (pMain != nullptr && pMain->m_vSpine.size() >= 2)
            input.m_fLeafDirection =
                PackUnitVector(Normalised(pMain->m_vSpine.back().m_vPosition - pMain->m_vSpine.front().m_vPosition));
        else
            input.m_fLeafDirection = PackUnitVector(m_input.m_vFrameSide);
    }
    input.m_nMaterial = m_input.m_nFrondMaterial;
    input.m_pMesh = m_input.m_pFrondMesh;
    input.m_vStartUp = m_input.m_vStartUp;
    // Both counts fall back to this part's own when the other level has no such part. With 8
    // fronds at level 0 and 4 at level 1, level 0 gets 8 and 4; level 1, if it is the last, also
    // gets 8 and 4.
    input.m_nFirstLevelCount = part.m_nFrondCount;
    if (m_lods[0].m_apParts[nPart])
        input.m_nFirstLevelCount = m_lods[0].m_apParts[nPart]->m_nFrondCount;
    const SpinePart* pNextPart = pNext != nullptr ? pNext->m_apParts[nPart].get() : nullptr;
    input.m_nNextLevelCount = (pNextPart != nullptr ? pNextPart : &part)->m_nFrondCount;
    return input;
}

void SpineMesher::BuildMeshFronds(int nLevel, float h, int nPart)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    SpinePart& part = *lod.m_apParts[nPart];
    const SMeshAsset* pMesh = m_input.m_pFrondMesh;
    if (pMesh == nullptr)
    {
        part.m_pFrondMeshSkin.reset();
        return;
    }
    // BuildFronds has set this to 0, so a nonzero id means that a mesh was tried in this compute.
    // It stays set even if the mapping fails below.
    m_output.m_nFrondMesh = m_input.m_nFrondMeshId;
    if (!part.m_pFrondMeshSkin)
        part.m_pFrondMeshSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pFrondMeshSkin;
    if (!part.m_pFrondSkin)
    {
        skin.SetAnchor(m_input.m_vPosition, m_settings.m_fronds.m_bLeafStyle);
        skin.Reset();
        return;
    }
    switch (FrondMeshes::Build(m_settings, GatherFrondInput(nLevel, h, nPart), *pMesh, part.m_vSpine, part,
                               *part.m_pFrondSkin, skin, part.m_vMeshVertexPercents))
    {
        // The strip served as the guide for bending the mesh. It is emptied so the two do not
        // overlap, but the skin object stays with the part.
        case FrondMeshes::Result::kBuilt:
            part.m_pFrondSkin->Reset();
            break;
        case FrondMeshes::Result::kEmpty:
            break;
        // The strip is gone after this, so BuildFronds has to test the pointer again before using
        // it.
        case FrondMeshes::Result::kStripDropped:
            part.m_pFrondSkin.reset();
            break;
        // The clearing is asked for across all levels, including those already built, not just for
        // the part that failed.
        case FrondMeshes::Result::kUnmapped:
            ZelPrintf(m_input.m_pConsole, "<warning> Failed to map mesh to frond for node '%s'.\n", m_input.m_pName);
            SpineLevelRecords::ClearFronds(m_lods, VisitedPartCount());
            break;
    }
}

// Builds one part's fronds in order: strip, normals, indices, the optional mesh, copies and
// sidedness. True also covers a part with nothing to build; false means that the strip or its
// indices could not be built, and Mesh then drops the fronds of the whole level.
bool SpineMesher::BuildFronds(int nLevel, float h, int nPart)
{
    SpineLod& lod = m_lods[static_cast<size_t>(nLevel)];
    SpinePart* pPart = lod.m_apParts[nPart].get();
    if (pPart == nullptr)
        return true;
    // Fork parts of an unforked spine, parts without samples and growing parts with no frond
    // length yet lose any skins left from an earlier compute.
    if ((!m_output.m_bForked && nPart != 0) || pPart->m_vSpine.empty() ||
        (m_input.m_bGrowth && pPart->m_fFrondLength2 == 0.0f))
    {
        pPart->m_pFrondSkin.reset();
        pPart->m_pFrondMeshSkin.reset();
        return true;
    }
    m_output.m_bHasSkin = true;
    // Forgets the mesh of the last compute; BuildMeshFronds sets the id again if a mesh is used.
    m_output.m_nFrondMesh = 0;

    // Without a branch surface the fronds thin the spine out themselves.
    const SpinePart* pMain = lod.m_apParts[0].get();
    // A branch skin without indices counts as no branch surface. Thinning covers all visited
    // parts, not just the one being built.
    if (!m_settings.m_bBranch || pMain == nullptr || !pMain->m_pBranchSkin ||
        pMain->m_pBranchSkin->GetIndexCount() == 0)
        SpineThinning::Thin(m_settings, h, m_output.m_bWelding, VisitedPartCount(), lod);

    const FrondInput input = GatherFrondInput(nLevel, h, nPart);
    if (!pPart->m_pFrondSkin)
        pPart->m_pFrondSkin = std::make_unique<NodeSkin>();
    if (!FrondStrip::Build(m_settings, input, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin, m_output.m_bounds,
                           lod.m_fFrondExtent))
        return false;
    // An empty strip is not a failure, but a mesh skin from before would have nothing to follow,
    // so it goes.
    if (pPart->m_pFrondSkin->GetVertexCount() == 0)
    {
        pPart->m_pFrondMeshSkin.reset();
        return true;
    }
    if (m_settings.m_fronds.m_nInvalidFlipEdit != 0)
        ZelPrintf(m_input.m_pConsole, "<error>[INTERNAL ERROR - %s] Invalid flip setting (%d).\n", m_input.m_pName,
                  m_settings.m_fronds.m_nInvalidFlipEdit);
    FrondNormals::Build(m_settings, input, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin);
    if (!FrondIndices::Build(m_settings, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin))
        return false;
    if (m_settings.m_fronds.m_nMeshRecord != 0)
        BuildMeshFronds(nLevel, h, nPart);
    else
        pPart->m_pFrondMeshSkin.reset();
    // No copies of a mesh frond that holds faces.
    const bool bMeshFaces = pPart->m_pFrondMeshSkin && pPart->m_pFrondMeshSkin->GetIndexCount() > 0;
    // The strip is tested again because the mesh step may have removed it. The count is this
    // level's own, so a level cut down to one frond makes no copies.
    if (pPart->m_nFrondCount > 1 && pPart->m_pFrondSkin && !bMeshFaces)
        FrondReplication::Build(m_settings, input, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin, m_output.m_bounds);
    // A mesh skin with vertices stands in for the strip, and the sidedness settings below are not
    // applied to it.
    if (pPart->m_pFrondMeshSkin && pPart->m_pFrondMeshSkin->GetVertexCount() > 0)
        return true;
    // A mesh that failed has taken the strip with it.
    NodeSkin* pSkin = pPart->m_pFrondSkin.get();
    if (pSkin == nullptr)
        return true;
    // Runs after the copies are made, so they are doubled or turned along with the first frond.
    // Two-sided wins over invert, since it already gives faces both ways.
    if (m_settings.m_fronds.m_bTwoSided)
        pSkin->MakeDoubleSided(*m_input.m_pConsole);
    else if (m_settings.m_fronds.m_bInvert)
        pSkin->Invert();
    return true;
}
