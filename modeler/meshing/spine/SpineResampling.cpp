/*
 * Turns the skeleton of a spine and its forks into the samples of one level of detail. A segment
 * count drives the length distribution, whose curve points become a list of fractions along the
 * skeleton; the list is edited for the weld, the fork, a break or cut and the fronds, in that
 * order, and the skeleton is then interpolated at what remains. The fork and frond positions
 * travel in the list as indices, so an insertion or removal has to keep them in step. The parts
 * share the fork flag: a fork that cannot be filled clears it, which ends the loop over the parts.
 */
#include "meshing/spine/SpineResampling.h"

#include "ZelBox.h"
#include "meshing/spine/SpineSampleList.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Children sit 0.85 of the parent's radius deep.
const float kRadiusShare = 0.85f;
// Beyond this count the distribution's step is finer than its curve's table.
const float kMaxCount = 1000000.0f;

// Turns every row of the frame about a model-space axis (row vector times
// the rotation).
void TurnRows(ZelMatrix3& frame, const ZelVector3& vAxis, float fDegrees)
{
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateAxis(vAxis, fDegrees);
    for (int i = 0; i < 3; ++i)
        frame.SetColumn(i, turn * frame.Column(i));
}

// Loops call this again on each pass, so clearing m_bForked midway stops them after the current
// part.
int VisitedPartCount(const SpineSamples& samples)
{
    return samples.m_bForked ? 3 : 1;
}

// The samples the level asks for, at least one segment (two on a forked
// spine), at most kMaxCount: the count only sets the step of the length
// distribution, whose samples its curve's table bounds. A NaN count falls
// back to the least count.
unsigned CountSamples(const SpineMeshSettings& settings, const SpineResampleInput& input, bool bForked)
{
    const float u = input.m_fLevel;
    const float fLengthCurve = settings.m_lodLengthSegments.At(u);
    float fMultiplier = settings.m_fSampleMultiplier * settings.m_lodSegmentMultiplier.At(u);
    fMultiplier *= settings.m_fInteractiveSampleScalar;
    const float fLeast = bForked ? 2.0f : 1.0f;
    float fCount = 0.0f;
    const int32_t nStyle = settings.m_nSegmentsStyle;
    // Styles 2 and 3 take a segment count directly, whatever the spine's length; the other styles
    // derive one from the length.
    if (nStyle == 2 || nStyle == 3)
    {
        fCount = static_cast<float>(settings.m_nLengthSegments) * fLengthCurve * fMultiplier;
    }
    else
    {
        const float fSize = input.m_fSizeScalar;
        float fMeasure = input.m_fSpineLength;
        // A parent radius of 1.7 takes 1.7 / 0.85 = 2 off the length. The result may go negative
        // on a short spine; the least count below catches that.
        if (input.m_bGrowth && input.m_fParentRadiusAux != -1.0f)
            fMeasure -= input.m_fParentRadiusAux / kRadiusShare;
        fMeasure = fSize != 0.0f ? fMeasure / fSize : 0.0f;
        // A length of 100 at size 1 with 5 length segments and neutral curve and multipliers gives
        // 5 * 100 * 0.04 = 20.
        fCount = settings.m_fLengthSegments * fMeasure * 0.04f * fLengthCurve * fMultiplier;
    }
    // The argument order matters: std::max returns its first argument when the comparison fails,
    // so a NaN fCount yields fLeast. Swapped, the NaN would reach the cast to unsigned, which is
    // undefined.
    return static_cast<unsigned>(std::min(std::max(fLeast, fCount), kMaxCount));
}

// False when the weld zone's samples would make more than
// SpineResampling::kMaxSamples.
bool PlaceWeldSamples(const SpineMeshSettings& settings, const SpineResampleInput& input, SpineSamples& samples,
                      SpineSampleList& list)
{
    const int32_t nWeld = settings.m_nWeldSegments;
    const float fSpine = input.m_fSpineLength;
    const float fWeld = input.m_fWeldDistance;
    if (!input.m_bWelding || nWeld <= 0 || !(fWeld > 0.0f) || !(fSpine > 0.0f))
        return true;
    // Counted wide: the weld count is the user's and reaches 32 bits.
    const bool bFits = static_cast<int64_t>(list.Size()) + nWeld <= SpineResampling::kMaxSamples;
    // The weld zone as a fraction of the spine, and 15% of it as the closest a following sample
    // may lie. A spine of 10 with a weld distance of 2 gives t = 0.2 and fGap = 0.03.
    const float t = std::min(1.0f, fWeld / fSpine);
    const float fGap = 0.15f * fWeld / fSpine;

    if (settings.m_nWeldingStyle > 0)
    {
        // Growth friendly: the zone's samples replace those inside it; in
        // growth mode the list stays as it is, so samples do not jump.
        if (!input.m_bGrowth)
        {
            if (!bFits)
                return false;
            std::vector<float>& params = list.m_vParams;
            std::vector<float> placed;
            placed.reserve(params.size() + static_cast<size_t>(nWeld));
            placed.push_back(params.front());
            for (int k = 1; k <= nWeld; ++k)
                placed.push_back(static_cast<float>(k) / static_cast<float>(nWeld) * t);
            // The first and last entries are kept apart from this loop, so the list keeps its
            // ends. With two weld segments, t = 0.2 and a gap of 0.03, the list 0, 0.1, 0.22, 0.5,
            // 1 becomes 0, 0.1, 0.2, 0.5, 1: 0.22 goes because it lies within the gap.
            for (size_t i = 1; i + 1 < params.size(); ++i)
            {
                if (!(params[i] <= t + fGap))
                    placed.push_back(params[i]);
            }
            placed.push_back(params.back());
            params.swap(placed);
        }
        samples.m_nWeldSamples = nWeld;
        return true;
    }

    // Classic: the weld end becomes a sample, and the zone up to it is
    // spread evenly over at least nWeld samples.
    int w = -1;
    for (int i = 0; i < list.Size() - 1; ++i)
    {
        if (list.At(i) == t)
        {
            w = i;
            break;
        }
        if (list.At(i) < t && t < list.At(i + 1))
        {
            list.Insert(i + 1, t);
            w = i + 1;
            break;
        }
    }
    // No interval holds t, for example when the weld distance covers the whole spine and t equals
    // the last entry. The list then stays as it is.
    if (w < 0)
        return true;
    // Too few samples lie before the weld end, so zeros are put in front to move it to index
    // nWeld; the loop below overwrites them. With w = 1, nWeld = 4 and t = 0.2, three zeros go in
    // and the zone becomes 0, 0.05, 0.1, 0.15, 0.2. This also makes w at least 1 before it is used
    // as a divisor.
    if (w < nWeld)
    {
        if (!bFits)
            return false;
        list.m_vParams.insert(list.m_vParams.begin(), static_cast<size_t>(nWeld - w), 0.0f);
        w = nWeld;
    }
    for (int j = 0; j < w; ++j)
        list.m_vParams[static_cast<size_t>(j)] = static_cast<float>(j) / static_cast<float>(w) * t;
    samples.m_nWeldSamples = w;
    // The entry just past the weld end goes when it would leave a sliver of a segment; the bound
    // on w keeps the list's last entry from being the one removed.
    if (w < list.Size() - 2 && list.At(w + 1) - list.At(w) < fGap)
        list.Remove(w + 1);
    return true;
}

void PlaceBifurcationSamples(const SpineMeshSettings& settings, const SpineResampleInput& input, SpineSamples& samples,
                             SpineSampleList& list)
{
    const std::vector<SpineVertex>* pSkeleton = input.m_apSkeleton[0];
    const size_t nPoints = pSkeleton != nullptr ? pSkeleton->size() : 0;
    const float b = nPoints > 0 ? static_cast<float>(input.m_nBifurcationIndex) / static_cast<float>(nPoints) : 0.0f;
    // The radius at the fork is the branch radius curve at b scaled by the start radius, held at
    // zero or above because the gap below is built from it.
    const float r = settings.m_branchRadius.At(b) * input.m_fStartRadius;
    samples.m_fBifurcationRadius = r < 0.0f ? 0.0f : r;

    int B = list.FirstAbove(b);
    list.Insert(B, b);
    const float fSpine = input.m_fSpineLength;
    const float fSpread = std::min(input.m_afForkAlignment[0], input.m_afForkAlignment[1]);
    // The gap is the stretch left free beyond the fork, in fractions of the spine. With a
    // bifurcation distance of 0, a fork radius of 1 and a spine of 20, an alignment of 0 gives 1 *
    // 2 * 1 / 20 = 0.1, while an alignment of 0.5 makes the sine 1 and closes the gap to 0.
    const float fGap =
        fSpine != 0.0f
            ? std::fabs((settings.m_fBifurcationDistance + 1.0f - std::fabs(std::sin(fSpread * 3.14159265f))) * 2.0f *
                        samples.m_fBifurcationRadius / fSpine)
            : 0.0f;
    // Entries inside the gap go, even the last one, and a sample at the gap's end takes their
    // place. From here on B and B + 1 are a pair: the fork point and the first sample past it.
    while (B + 1 < list.Size() && list.At(B + 1) - list.At(B) < fGap)
        list.Remove(B + 1);
    list.Insert(B + 1, std::min(1.0f, list.At(B) + fGap));

    // Half the average spacing, so 0.05 for 10 entries: neighbours closer than this are merged.
    // The floor keeps the merge away from the start, since B - 1 is then at least 1, or at least
    // the weld segment count on a welding spine. Removing the entry before B moves the fork down
    // one index.
    const float s = 0.5f / static_cast<float>(list.Size());
    const int nFloor = input.m_bWelding ? settings.m_nWeldSegments : 1;
    if (B > nFloor && list.At(B) - list.At(B - 1) < s)
    {
        list.Remove(B - 1);
        --B;
    }
    if (B + 1 < list.Size() - 1 && list.At(B + 2) - list.At(B + 1) < s)
        list.Remove(B + 2);
    list.m_nBifurcation = B;
}

void PlaceBreakAndCutSamples(const SpineResampleInput& input, int nPart, SpineSamples& samples, SpineSampleList& list)
{
    const int B = list.m_nBifurcation;
    SpineBreak& spineBreak = samples.m_aBreaks[nPart];
    if (spineBreak.m_bBroken)
    {
        const float L = spineBreak.m_fBreakPercent;
        if (samples.m_bForked && nPart > 0 && B >= 0 && B + 1 < list.Size() && L < list.At(B + 1))
        {
            // A fork broken before the sample just past the fork point.
            list.CutAfter(B + 1);
        }
        else
        {
            // The break becomes a sample and the list ends there. The entry before it is dropped
            // if it is too close, but not among the first two, so a short stub keeps its shape
            // near the base.
            const float s = 0.5f / static_cast<float>(list.Size());
            const int l = list.FirstAbove(L);
            list.Insert(l, L);
            if (l < list.Size() - 1)
                list.CutAfter(l);
            if (2 < l && l < list.Size() && list.At(l) - list.At(l - 1) < s)
                list.Remove(l - 1);
        }
    }

    // A cut at or past the list's end changes nothing, for example when a break has already
    // shortened the part further.
    const float c = input.m_afCutPercent[nPart];
    if (c == -1.0f || !(c < list.m_vParams.back()))
        return;
    // The break lay on the stretch that the cut takes away, so the part no longer counts as
    // broken. FillPartSamples then divides the percents by the part's own length instead of the
    // spine's.
    if (spineBreak.m_bBroken && spineBreak.m_fBreakPercent > c)
        spineBreak.m_bBroken = false;
    const float s = 0.5f / static_cast<float>(list.Size());
    int j = list.FirstAbove(c);
    list.Insert(j, c);
    // An index of at least 1 leaves two samples after the cut, the fewest FillPartSamples accepts.
    j = std::max(j, 1);
    if (j < list.Size() - 1)
        list.CutAfter(j);
    if (2 < j && j < list.Size() && list.At(j) - list.At(j - 1) < s)
        list.Remove(j - 1);
}

void PlaceFrondSamples(const SpineMeshSettings& settings, const SpineResampleInput& input, bool bForked,
                       SpineSampleList& list)
{
    // A reference, so that shifts of the fork index made while removing entries reach the list
    // and, through it, FillPartSamples.
    int& B = list.m_nBifurcation;
    int nStart = -1;
    int nEnd = -1;
    float fStart = settings.m_fFrondStart;
    float fEnd = settings.m_fFrondEnd;
    const bool bGrowth = input.m_bGrowth;

    bool bAdjust = bForked && settings.m_bAdjustFrondStart;
    if (!bAdjust)
    {
        // Frond geometry starting at or before the fork is moved to the fork: a start of 0
        // together with bAdjust selects sample B + 1 below, unless the weld zone first raises the
        // start above 0.
        if (settings.m_bFrondGeometry && fStart <= input.m_fBifurcationPercent)
        {
            fStart = 0.0f;
            bAdjust = true;
        }
    }
    list.m_fFrondStart = fStart;
    list.m_fFrondEnd = fEnd;
    if (!(fEnd > fStart) || !settings.m_bFronds)
        return;
    // Fronds on a welded branch start no earlier than the end of the weld zone.
    if (settings.m_bBranch && settings.m_bWeldingEnabled && input.m_fSpineLength > 0.0f)
        fStart = std::max(fStart, input.m_fWeldDistance / input.m_fSpineLength);
    if (bAdjust && B != -1)
    {
        // Start and end become fractions of the stretch beyond the fork.
        const float fFork = list.At(B);
        // With the fork at 0.4, a start of 0.5 becomes 0.6 * 0.5 + 0.4 = 0.7, and an end of 1
        // stays 1.
        if (fStart != 0.0f)
            fStart = (1.0f - fFork) * fStart + fFork;
        else
            nStart = B + 1;
        fEnd = (1.0f - fFork) * fEnd + fFork;
    }
    list.m_fFrondStart = fStart;
    list.m_fFrondEnd = fEnd;

    if (nStart == -1)
    {
        for (int i = 0; i < list.Size(); ++i)
        {
            if (list.At(i) == fStart)
            {
                nStart = i;
                break;
            }
            if (list.At(i) > fStart)
            {
                if (bGrowth)
                {
                    nStart = std::max(i - 1, 0);
                }
                else
                {
                    list.InsertBeforeFork(i, fStart);
                    nStart = i;
                }
                break;
            }
        }
        // The list ends before the start, as it can on a broken or cut part, so no frond range is
        // recorded.
        if (nStart == -1)
            return;
    }

    if (bGrowth)
    {
        // No insertions while growing: the range snaps to existing samples.
        nEnd = list.Size() - 1;
        // The end snaps back to the last sample not beyond fEnd. With samples at 0, 0.25, 0.5,
        // 0.75 and 1, a range of 0.3 to 0.8 becomes indices 1 and 3, that is 0.25 to 0.75.
        for (int i = nStart; i < list.Size(); ++i)
        {
            if (list.At(i) == fEnd)
            {
                nEnd = i;
                break;
            }
            if (list.At(i) > fEnd)
            {
                nEnd = std::max(i - 1, 0);
                break;
            }
        }
        list.m_nFrondStart = nStart;
        list.m_nFrondEnd = nEnd;
        return;
    }

    const float s = 0.5f / static_cast<float>(list.Size());
    // The fork pair is exempt from merging because FillPartSamples cuts the parts at B and needs a
    // sample after it.
    auto isFork = [&B](int i) { return i == B || i == B + 1; };
    // Removing an entry before the bifurcation sample moves it down by one.
    auto removeAt = [&list, &B](int i, bool bShiftsFork) {
        list.Remove(i);
        if (bShiftsFork)
            --B;
    };
    // Neighbours crowding the frond start are merged into it. The index bounds spare the list's
    // first entry here and its last entry in the next test.
    if (nStart >= 2 && !isFork(nStart - 1) && list.At(nStart) - list.At(nStart - 1) < s)
    {
        removeAt(nStart - 1, nStart < B);
        --nStart;
    }
    if (nStart + 1 < list.Size() - 1 && !isFork(nStart + 1) && list.At(nStart + 1) - list.At(nStart) < s)
        removeAt(nStart + 1, nStart + 1 < B);

    for (int i = 0; i < list.Size(); ++i)
    {
        if (list.At(i) == fEnd)
        {
            nEnd = i;
            break;
        }
        if (list.At(i) > fEnd)
        {
            list.InsertBeforeFork(i, fEnd);
            nEnd = i;
            break;
        }
    }
    // nEnd is still -1 when the list ends before fEnd. Both merges are then skipped, and the range
    // functions take the part's last sample as the end.
    if (nEnd > 0 && !isFork(nEnd - 1) && list.At(nEnd) - list.At(nEnd - 1) < s)
    {
        removeAt(nEnd - 1, nEnd < B);
        --nEnd;
    }
    if (nEnd > 0 && nEnd + 1 < list.Size() - 1 && !isFork(nEnd + 1) && list.At(nEnd + 1) - list.At(nEnd) < s)
        removeAt(nEnd + 1, nEnd + 1 < B);
    list.m_nFrondStart = nStart;
    list.m_nFrondEnd = nEnd;
}

// False when the part would take more than SpineResampling::kMaxSamples samples.
bool ChooseSampleParameters(const SpineMeshSettings& settings, const SpineResampleInput& input, unsigned nCount,
                            int nPart, SpineSamples& samples, SpineSampleList& list)
{
    const bool bForked = samples.m_bForked;
    std::vector<float>& params = list.m_vParams;
    params.clear();
    if (settings.m_pLengthDistribution != nullptr)
        settings.m_pLengthDistribution->GetCurvePoints(*settings.m_pConsole, nCount, params);
    // Later steps read the first and last entries without checking, so a missing distribution or a
    // curve with too few points falls back to one segment.
    if (params.size() < 2)
        params = {0.0f, 1.0f};

    // The order matters. The weld works on indices counted from the base, before a fork index
    // exists; the break test needs that fork index; and the frond indices come last because no
    // later step would correct them.
    if (!PlaceWeldSamples(settings, input, samples, list))
        return false;
    if (bForked)
        PlaceBifurcationSamples(settings, input, samples, list);
    PlaceBreakAndCutSamples(input, nPart, samples, list);
    PlaceFrondSamples(settings, input, samples.m_bForked, list);
    return true;
}

// --- frond ranges ------------------------------------------------------------------------------

// A part's frond range from sample indices of its full sample list.
void SetFrondRange(const SpineResampleInput& input, bool bForked, SpineSamples::Part& part, int nBifurcation,
                   int nStart, int nEnd, float fStart, float fEnd)
{
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int nLast = static_cast<int>(spine.size()) - 1;
    // An index of -1 means no frond start was found; the part then keeps the empty range its
    // caller set.
    if (nStart < 0 || nStart > nLast)
        return;
    const float fRangeLength = (fEnd - fStart) * input.m_fSpineLength;
    float fLength = 0.0f;
    if (bForked)
    {
        // Part 0 stops at the fork, so fronds that start there or beyond belong to the forks
        // alone.
        if (nStart >= nBifurcation)
            return;
        part.m_nFrondStart = nStart;
        part.m_fFrondStartDistance = spine[static_cast<size_t>(nStart)].m_fDistance;
        if (nEnd == -1)
        {
            part.m_nFrondEnd = std::min(nLast, nBifurcation);
            fLength = fRangeLength;
        }
        else if (nEnd <= nBifurcation && nEnd <= nLast)
        {
            part.m_nFrondEnd = nEnd;
            fLength = spine[static_cast<size_t>(nEnd)].m_fDistance - part.m_fFrondStartDistance;
        }
        else
        {
            // The indices stop at the fork but the length covers the whole range: 0.2 to 0.9 on a
            // spine of 10 gives 7, including what continues on the forks.
            part.m_nFrondEnd = std::min(nLast, nBifurcation);
            fLength = fRangeLength;
        }
    }
    else
    {
        part.m_nFrondStart = nStart;
        part.m_fFrondStartDistance = spine[static_cast<size_t>(nStart)].m_fDistance;
        if (nEnd != -1 && nEnd <= nLast)
        {
            part.m_nFrondEnd = nEnd;
            fLength = spine[static_cast<size_t>(nEnd)].m_fDistance - part.m_fFrondStartDistance;
        }
        else
        {
            part.m_nFrondEnd = nLast;
            fLength = fRangeLength;
        }
    }
    part.m_fFrondLength = fLength;
    part.m_fFrondLength2 = fLength;
}

// The same for a fork, before its samples up to the fork go: the indices come
// out relative to the bifurcation sample.
void SetForkFrondRange(const SpineResampleInput& input, SpineSamples::Part& part, int nBifurcation, int nStart,
                       int nEnd, float fStart, float fEnd)
{
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int nCount = static_cast<int>(spine.size());
    // Fronds that end before the fork leave this part without a range.
    if ((nEnd >= 0 && nEnd < nBifurcation) || nStart < 0 || nStart >= nCount)
        return;
    // With the fork at 4, a range of 6 to 9 becomes 2 to 5, and a start before the fork becomes 0.
    // The start distance is still read at the original index, so it counts from the base of the
    // spine.
    part.m_nFrondStart = nStart < nBifurcation ? 0 : nStart - nBifurcation;
    part.m_fFrondStartDistance = spine[static_cast<size_t>(nStart)].m_fDistance;
    float fLength = 0.0f;
    if (nEnd != -1 && nEnd < nCount)
    {
        part.m_nFrondEnd = nEnd - nBifurcation;
        fLength = spine[static_cast<size_t>(nEnd)].m_fDistance - part.m_fFrondStartDistance;
    }
    else
    {
        part.m_nFrondEnd = nCount - nBifurcation - 1;
        fLength = (fEnd - fStart) * input.m_fSpineLength;
    }
    part.m_fFrondLength = fLength;
    part.m_fFrondLength2 = fLength;
}

// --- samples -----------------------------------------------------------------------------------

// The part's samples at the list's parameters, their percents and frames,
// its frond range and the fork cut; false when the part ends up without
// samples.
bool FillPartSamples(const SpineResampleInput& input, int nPart, const SpineSampleList& list, SpineSamples& samples,
                     ZelBox& bounds)
{
    SpineSamples::Part& part = samples.m_aParts[nPart];
    std::vector<SpineVertex>& spine = part.m_vSpine;
    const std::vector<SpineVertex>* pSkeleton = input.m_apSkeleton[nPart];
    if (pSkeleton == nullptr || pSkeleton->empty())
        return false;
    const std::vector<SpineVertex>& skeleton = *pSkeleton;
    const int k = static_cast<int>(skeleton.size());

    part.m_fLength = 0.0f;
    spine.clear();
    spine.resize(list.m_vParams.size());
    // The first sample is the skeleton's own first point, whatever the first parameter is; the
    // loop starts at 1 because each step measures from the sample before.
    spine[0] = skeleton[0];
    for (size_t i = 1; i < spine.size(); ++i)
    {
        // On 11 skeleton points a parameter of 0.37 gives x = 3.7, a blend of 70% from point 3 to
        // point 4. A parameter of 1 lands on the last point, where the clamp makes both ends the
        // same and f is 0.
        const float x = list.m_vParams[i] * static_cast<float>(k - 1);
        const int i0 = std::min(std::max(static_cast<int>(x), 0), k - 1);
        const int i1 = std::min(i0 + 1, k - 1);
        const float f = x - static_cast<float>(i0);
        const SpineVertex& from = skeleton[static_cast<size_t>(i0)];
        const SpineVertex& to = skeleton[static_cast<size_t>(i1)];
        SpineVertex& sample = spine[i];
        sample.m_vPosition = Lerp(from.m_vPosition, to.m_vPosition, f);
        for (int e = 0; e < 9; ++e)
            sample.m_mFrame.m_af[e] = from.m_mFrame.m_af[e] + (to.m_mFrame.m_af[e] - from.m_mFrame.m_af[e]) * f;
        // Blending two frames element by element does not keep the axes unit length or
        // perpendicular.
        sample.m_mFrame.Orthonormalize();
        // The length adds up the chords between samples, so it is that of the resampled line and
        // can fall short of the skeleton's.
        part.m_fLength += Distance(sample.m_vPosition, spine[i - 1].m_vPosition);
        sample.m_fDistance = part.m_fLength;
    }
    if (input.m_bFirstLevel)
    {
        for (const SpineVertex& sample : spine)
            bounds.GrowToContain(sample.m_vPosition);
    }
    // One sample gives no tangent. When a fork fails here the whole spine counts as unforked,
    // while a failing part 0 leaves the flag alone.
    if (spine.size() < 2)
    {
        spine.clear();
        if (nPart > 0)
            samples.m_bForked = false;
        return false;
    }

    // Percents, and frames turned onto the resampled tangent.
    const SpineBreak& spineBreak = samples.m_aBreaks[nPart];
    // A broken part keeps the percents it would have on the whole spine: broken at 6 of 10, it
    // ends at 0.6 instead of 1.
    const float fDivisor = spineBreak.m_bBroken ? input.m_fSpineLength : part.m_fLength;
    const size_t n = spine.size();
    for (size_t i = 0; i < n; ++i)
    {
        SpineVertex& sample = spine[i];
        sample.m_fPercent = fDivisor != 0.0f ? sample.m_fDistance / fDivisor : 0.0f;
        // The tangent spans both neighbours inside the part and a single segment at its ends,
        // which is why two samples are required above.
        ZelVector3 vTangent;
        if (i == 0)
            vTangent = spine[1].m_vPosition - spine[0].m_vPosition;
        else if (i + 1 == n)
            vTangent = spine[i].m_vPosition - spine[i - 1].m_vPosition;
        else
            vTangent = spine[i + 1].m_vPosition - spine[i - 1].m_vPosition;
        vTangent = Normalised(vTangent);
        const ZelVector3 vAxis2 = sample.m_mFrame.Column(2);
        const float fAngle = AngleDegrees(vAxis2, vTangent);
        // Turning about the axis perpendicular to both directions is the shortest way onto the
        // tangent and adds no extra roll. At angle 0 the cross product vanishes and gives no axis,
        // so the turn is skipped.
        if (fAngle != 0.0f)
            TurnRows(sample.m_mFrame, Normalised(Cross(vAxis2, vTangent)), fAngle);
    }

    // The part's frond range, and the forks cut at the bifurcation sample.
    const int B = list.m_nBifurcation;
    // The range functions return early without writing when there are no fronds, so the empty
    // range is set first.
    part.m_nFrondStart = -1;
    part.m_nFrondEnd = -1;
    const int nStart = list.m_nFrondStart;
    const int nEnd = list.m_nFrondEnd;
    if (samples.m_bForked && nPart == 0)
    {
        SetFrondRange(input, true, part, B, nStart, nEnd, list.m_fFrondStart, list.m_fFrondEnd);
        // The spine keeps sample B as its last, and the forks keep it as their first, so the parts
        // meet there. The percents were set before this cut and still measure the uncut path.
        if (B >= 0 && static_cast<size_t>(B) + 1 < spine.size())
            spine.resize(static_cast<size_t>(B) + 1);
        part.m_fLength = spine.back().m_fDistance;
    }
    else if (samples.m_bForked)
    {
        if (B < 0 || static_cast<size_t>(B) > spine.size())
        {
            samples.m_bForked = false;
            spine.clear();
            return false;
        }
        SetForkFrondRange(input, part, B, nStart, nEnd, list.m_fFrondStart, list.m_fFrondEnd);
        // Only the samples from the fork on stay. Their distances still count from the base, so
        // the length loses the distance at the fork: a path of 10 forking at 4 leaves 6.
        spine.erase(spine.begin(), spine.begin() + B);
        if (spine.size() < 2)
        {
            samples.m_bForked = false;
            spine.clear();
            return false;
        }
        part.m_fLength -= spine[0].m_fDistance;
        // The tangent at the fork sample was taken across the joint, from the spine's last stretch
        // into the fork, so the frame of the next sample replaces it.
        spine[0].m_mFrame = spine[1].m_mFrame;
    }
    else
    {
        SetFrondRange(input, false, part, -1, nStart, nEnd, list.m_fFrondStart, list.m_fFrondEnd);
    }
    part.m_fGrownLength = part.m_fLength;

    // A part cut short before its break: percents over what is left.
    const float fCut = input.m_afCutPercent[nPart];
    // The percents are rescaled so that the part's last sample reaches 1.
    if (fCut >= 0.0f && spineBreak.m_fBreakPercent > fCut)
    {
        const float fLast = spine.back().m_fDistance;
        for (SpineVertex& sample : spine)
            sample.m_fPercent = fLast != 0.0f ? sample.m_fDistance / fLast : 0.0f;
    }
    return true;
}
} // namespace

bool SpineResampling::Resample(const SpineMeshSettings& settings, const SpineResampleInput& input,
                               SpineSamples& samples, ZelBox& bounds)
{
    if (input.m_bFirstLevel)
        bounds.SetEmpty();
    for (int p = 0; p < VisitedPartCount(samples); ++p)
    {
        if (samples.m_aParts[p].m_bPresent)
            samples.m_aParts[p].m_vSpine.clear();
    }

    // The count is the same for every part: only a fork's own fill unforks
    // the spine, and that ends the visit.
    const unsigned nCount = CountSamples(settings, input, samples.m_bForked);
    SpineSampleList list;
    for (int p = 0; p < VisitedPartCount(samples); ++p)
    {
        if (!samples.m_aParts[p].m_bPresent)
            continue;
        // A new list per part, because the break, cut and frond edits of one part must not carry
        // over to the next.
        list = SpineSampleList();
        if (!ChooseSampleParameters(settings, input, nCount, p, samples, list))
        {
            // The level goes without samples rather than with a part of them.
            for (int q = 0; q < VisitedPartCount(samples); ++q)
                samples.m_aParts[q].m_vSpine.clear();
            samples.m_bForked = false;
            return false;
        }
        // The result is not needed here: a failed part shows as an empty spine, and a failed fork
        // also as a cleared m_bForked.
        FillPartSamples(input, p, list, samples, bounds);
    }

    if (samples.m_bForked && (!samples.m_aParts[1].m_bPresent || !samples.m_aParts[2].m_bPresent))
        samples.m_bForked = false;
    if (samples.m_bForked)
    {
        // The axis is the direction between the two forks' first segments: steps of (1, 0, 1) and
        // (-1, 0, 1) add up to (0, 0, 2), giving (0, 0, 1). Both forks need two samples for it,
        // otherwise the spine counts as unforked.
        const std::vector<SpineVertex>& left = samples.m_aParts[1].m_vSpine;
        const std::vector<SpineVertex>& right = samples.m_aParts[2].m_vSpine;
        if (left.size() < 2 || right.size() < 2)
            samples.m_bForked = false;
        else
            samples.m_vBifurcationAxis =
                Normalised((left[1].m_vPosition - left[0].m_vPosition) + (right[1].m_vPosition - right[0].m_vPosition));
    }
    // True even if a part came out empty; false is kept for a sample count over the limit.
    return true;
}
