// The resampling of a spine node's skeleton into one level of detail: how
// many samples each part gets, where along the spine they fall (the
// "Segments:Length" distribution with extra samples at the weld zone, the
// bifurcation, a break, a collision cut and the frond ends), and the
// interpolated samples with their distances, percents and aligned frames.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The sorted spine parameters of one part's samples while they are chosen,
// with the sample indices the later steps need.
struct CSpineNode::SampleList
{
    std::vector<float> m_vParams;
    int m_nBifurcation = -1; // the bifurcation sample, -1 without one
    int m_nFrondStart = -1;
    int m_nFrondEnd = -1;
    float m_fFrondStart = 0.0f; // "Frond:Start" as the frond range uses it
    float m_fFrondEnd = 0.0f;   // "Frond:End" likewise

    int Size() const { return static_cast<int>(m_vParams.size()); }
    float At(int i) const { return m_vParams[static_cast<size_t>(i)]; }
    void Insert(int i, float f) { m_vParams.insert(m_vParams.begin() + i, f); }
    void Remove(int i) { m_vParams.erase(m_vParams.begin() + i); }
    // An entry inserted at or before the bifurcation sample moves that
    // sample up by one, so that the main part still ends at the fork.
    void InsertBeforeFork(int i, float f)
    {
        Insert(i, f);
        if (m_nBifurcation >= i)
            ++m_nBifurcation;
    }
    // Keeps the entries up to and including index i.
    void CutAfter(int i) { m_vParams.resize(static_cast<size_t>(i) + 1); }
    // The first index whose entry is greater than f; Size() when none is.
    int FirstAbove(float f) const
    {
        return static_cast<int>(std::upper_bound(m_vParams.begin(), m_vParams.end(), f) - m_vParams.begin());
    }
};

namespace
{
// Children sit 0.85 of the parent's radius deep.
const float kRadiusShare = 0.85f;
// Sample counts beyond this are not meaningful for a spine and would only
// exhaust memory.
const float kMaxSampleCount = 1000000.0f;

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
} // namespace

void CSpineNode::ResampleSpine(SpineLod& lod, float u)
{
    if (IsFirstLevel(lod))
        m_computeBounds.SetEmpty();
    for (int p = 0; p < VisitedPartCount(); ++p)
    {
        if (lod.m_apParts[p])
            lod.m_apParts[p]->m_vSpine.clear();
    }

    SampleList list;
    for (int p = 0; p < VisitedPartCount(); ++p)
    {
        if (!lod.m_apParts[p])
            continue;
        list = SampleList();
        ChooseSampleParameters(lod, p, u, list);
        FillPartSamples(lod, p, list);
    }

    if (IsBifurcated() && (!lod.m_apParts[1] || !lod.m_apParts[2]))
        SetSpineFlag(kFlagBifurcated, false);
    if (IsBifurcated())
    {
        const std::vector<SpineVertex>& left = lod.m_apParts[1]->m_vSpine;
        const std::vector<SpineVertex>& right = lod.m_apParts[2]->m_vSpine;
        if (left.size() < 2 || right.size() < 2)
            SetSpineFlag(kFlagBifurcated, false);
        else
            lod.m_vBifurcationAxis = Normalised((left[1].m_vPosition - left[0].m_vPosition) +
                                                (right[1].m_vPosition - right[0].m_vPosition));
    }
    ApplyGrowth(lod);
    AssignWindData(lod);
}

// --- sample parameters -----------------------------------------------------------------------------

void CSpineNode::ChooseSampleParameters(SpineLod& lod, int nPart, float u, SampleList& list)
{
    const bool bBifurcated = IsBifurcated();
    const float fLengthCurve = RecordProfile(kLodLengthSegments, u);
    float fMultiplier = RecordFloat(kSegmentsMultiplier) * RecordProfile(kLodSegmentMultiplier, u);
    if (const ModelComputeState* pState = GetModelComputeState())
    {
        if (pState->m_bInteractionInProgress && pState->m_bDegradationEnabled)
            fMultiplier *= pState->m_fInteractiveSegmentsScalar;
    }
    const float fLeast = bBifurcated ? 2.0f : 1.0f;
    float fCount = 0.0f;
    const int32_t nStyle = RecordOption(kSegmentsStyle);
    if (nStyle == 2 || nStyle == 3)
    {
        fCount = static_cast<float>(RecordInt(kSegmentsLength)) * fLengthCurve * fMultiplier;
    }
    else
    {
        const float fSize = GetSizeScalar();
        float fMeasure = m_fSpineLength;
        if (IsGrowthMode() && m_fParentRadiusAux != -1.0f)
            fMeasure -= m_fParentRadiusAux / kRadiusShare;
        fMeasure = fSize != 0.0f ? fMeasure / fSize : 0.0f;
        fCount = RecordFloat(kSegmentsLength) * fMeasure * 0.04f * fLengthCurve * fMultiplier;
    }
    // A NaN count falls back to the least count.
    fCount = std::min(std::max(fLeast, fCount), kMaxSampleCount);
    const unsigned nCount = static_cast<unsigned>(fCount);

    std::vector<float>& params = list.m_vParams;
    params.clear();
    if (const NodePropertyRecord* pRecord = GetPropertyRecord(kSegmentsLength))
        pRecord->GetCurvePoints(GetHostServices(), nCount, params);
    if (params.size() < 2)
        params = {0.0f, 1.0f};

    PlaceWeldSamples(lod, list);
    if (bBifurcated)
        PlaceBifurcationSamples(lod, list);
    PlaceBreakAndCutSamples(nPart, list);
    PlaceFrondSamples(list);
}

void CSpineNode::PlaceWeldSamples(SpineLod& lod, SampleList& list) const
{
    const int32_t nWeld = RecordInt(kSegmentsWeld);
    const float fSpine = m_fSpineLength;
    const float fWeld = m_fWeldDistance;
    if ((m_uSpineFlags & kFlagWelding) == 0 || nWeld <= 0 || !(fWeld > 0.0f) || !(fSpine > 0.0f))
        return;
    const float t = std::min(1.0f, fWeld / fSpine);
    const float fGap = 0.15f * fWeld / fSpine;

    if (RecordOption(kWeldingStyle) > 0)
    {
        // Growth friendly: the zone's samples replace those inside it; in
        // growth mode the list stays as it is, so samples do not jump.
        if (!IsGrowthMode())
        {
            for (int i = 1; i < list.Size() - 1;)
            {
                if (list.At(i) <= t + fGap)
                    list.Remove(i);
                else
                    ++i;
            }
            for (int k = 1; k <= nWeld; ++k)
                list.Insert(k, static_cast<float>(k) / static_cast<float>(nWeld) * t);
        }
        lod.m_nWeldSamples = nWeld;
        return;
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
    if (w < 0)
        return;
    for (; w < nWeld; ++w)
        list.Insert(0, 0.0f);
    for (int j = 0; j < w; ++j)
        list.m_vParams[static_cast<size_t>(j)] = static_cast<float>(j) / static_cast<float>(w) * t;
    lod.m_nWeldSamples = w;
    if (w < list.Size() - 2 && list.At(w + 1) - list.At(w) < fGap)
        list.Remove(w + 1);
}

void CSpineNode::PlaceBifurcationSamples(SpineLod& lod, SampleList& list) const
{
    const size_t nPoints = m_apSkeleton[0] ? m_apSkeleton[0]->size() : 0;
    const float b = nPoints > 0 ? static_cast<float>(m_nBifurcationIndex) / static_cast<float>(nPoints) : 0.0f;
    const float r = RecordProfile(kBranchRadius, b) * m_fStartRadius;
    lod.m_fBifurcationRadius = r < 0.0f ? 0.0f : r;

    int B = list.FirstAbove(b);
    list.Insert(B, b);
    const float fSpine = m_fSpineLength;
    const float fSpread = std::min(m_afForkAlignment[1], m_afForkAlignment[2]);
    const float fGap =
        fSpine != 0.0f ? std::fabs((RecordFloat(kBifurcationDistance) + 1.0f -
                                    std::fabs(std::sin(fSpread * 3.14159265f))) *
                                   2.0f * lod.m_fBifurcationRadius / fSpine)
                       : 0.0f;
    while (B + 1 < list.Size() && list.At(B + 1) - list.At(B) < fGap)
        list.Remove(B + 1);
    list.Insert(B + 1, std::min(1.0f, list.At(B) + fGap));

    const float s = 0.5f / static_cast<float>(list.Size());
    const int nFloor = (m_uSpineFlags & kFlagWelding) != 0 ? RecordInt(kSegmentsWeld) : 1;
    if (B > nFloor && list.At(B) - list.At(B - 1) < s)
    {
        list.Remove(B - 1);
        --B;
    }
    if (B + 1 < list.Size() - 1 && list.At(B + 2) - list.At(B + 1) < s)
        list.Remove(B + 2);
    list.m_nBifurcation = B;
}

void CSpineNode::PlaceBreakAndCutSamples(int nPart, SampleList& list)
{
    const int B = list.m_nBifurcation;
    SpineBreak& spineBreak = m_aBreaks[nPart];
    if (spineBreak.m_bBroken)
    {
        const float L = spineBreak.m_fBreakPercent;
        if (IsBifurcated() && nPart > 0 && B >= 0 && B + 1 < list.Size() && L < list.At(B + 1))
        {
            // A fork broken before the sample just past the fork point.
            list.CutAfter(B + 1);
        }
        else
        {
            const float s = 0.5f / static_cast<float>(list.Size());
            const int l = list.FirstAbove(L);
            list.Insert(l, L);
            if (l < list.Size() - 1)
                list.CutAfter(l);
            if (2 < l && l < list.Size() && list.At(l) - list.At(l - 1) < s)
                list.Remove(l - 1);
        }
    }

    const float c = m_afCutPercent[nPart];
    if (c == -1.0f || !(c < list.m_vParams.back()))
        return;
    if (spineBreak.m_bBroken && spineBreak.m_fBreakPercent > c)
        spineBreak.m_bBroken = false;
    const float s = 0.5f / static_cast<float>(list.Size());
    int j = list.FirstAbove(c);
    list.Insert(j, c);
    j = std::max(j, 1);
    if (j < list.Size() - 1)
        list.CutAfter(j);
    if (2 < j && j < list.Size() && list.At(j) - list.At(j - 1) < s)
        list.Remove(j - 1);
}

void CSpineNode::PlaceFrondSamples(SampleList& list) const
{
    int& B = list.m_nBifurcation;
    int nStart = -1;
    int nEnd = -1;
    float fStart = RecordFloat(kFrondStart);
    float fEnd = RecordFloat(kFrondEnd);
    const bool bGrowth = IsGrowthMode();

    bool bAdjust = IsBifurcated() && RecordBool(kBifurcationAdjustFrondStart);
    if (!bAdjust)
    {
        const NodePropertyRecord* pFrond = GetPropertyRecord(kMaterialsFrond);
        if (pFrond != nullptr && pFrond->GetSecondIndex() != 0 && fStart <= m_fBifurcationPercent)
        {
            fStart = 0.0f;
            bAdjust = true;
        }
    }
    list.m_fFrondStart = fStart;
    list.m_fFrondEnd = fEnd;
    if (!(fEnd > fStart) || !RecordBool(kGeometryTypesFrond))
        return;
    if (RecordBool(kGeometryTypesBranch) && RecordBool(kWeldingEnabled) && m_fSpineLength > 0.0f)
        fStart = std::max(fStart, m_fWeldDistance / m_fSpineLength);
    if (bAdjust && B != -1)
    {
        // Start and end become fractions of the stretch beyond the fork.
        const float fFork = list.At(B);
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
        if (nStart == -1)
            return;
    }

    if (bGrowth)
    {
        // No insertions while growing: the range snaps to existing samples.
        nEnd = list.Size() - 1;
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
    auto isFork = [&B](int i) { return i == B || i == B + 1; };
    // Removing an entry before the bifurcation sample moves it down by one.
    auto removeAt = [&list, &B](int i, bool bShiftsFork) {
        list.Remove(i);
        if (bShiftsFork)
            --B;
    };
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

// --- samples ---------------------------------------------------------------------------------------

bool CSpineNode::FillPartSamples(SpineLod& lod, int nPart, const SampleList& list)
{
    SpinePart& part = *lod.m_apParts[nPart];
    std::vector<SpineVertex>& spine = part.m_vSpine;
    const std::vector<SpineVertex>* pSkeleton = m_apSkeleton[nPart].get();
    if (pSkeleton == nullptr || pSkeleton->empty())
        return false;
    const std::vector<SpineVertex>& skeleton = *pSkeleton;
    const int k = static_cast<int>(skeleton.size());
    const bool bFirstLevel = IsFirstLevel(lod);

    part.m_fLength = 0.0f;
    spine.clear();
    spine.resize(list.m_vParams.size());
    spine[0] = skeleton[0];
    for (size_t i = 1; i < spine.size(); ++i)
    {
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
        sample.m_mFrame.Orthonormalize();
        part.m_fLength += Distance(sample.m_vPosition, spine[i - 1].m_vPosition);
        sample.m_fDistance = part.m_fLength;
    }
    if (bFirstLevel)
    {
        for (const SpineVertex& sample : spine)
            m_computeBounds.GrowToContain(sample.m_vPosition);
    }
    if (spine.size() < 2)
    {
        spine.clear();
        if (nPart > 0)
            SetSpineFlag(kFlagBifurcated, false);
        return false;
    }

    // Percents, and frames turned onto the resampled tangent.
    const SpineBreak& spineBreak = m_aBreaks[nPart];
    const float fDivisor = spineBreak.m_bBroken ? m_fSpineLength : part.m_fLength;
    const size_t n = spine.size();
    for (size_t i = 0; i < n; ++i)
    {
        SpineVertex& sample = spine[i];
        sample.m_fPercent = fDivisor != 0.0f ? sample.m_fDistance / fDivisor : 0.0f;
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
        if (fAngle != 0.0f)
            TurnRows(sample.m_mFrame, Normalised(Cross(vAxis2, vTangent)), fAngle);
    }

    // The part's frond range, and the forks cut at the bifurcation sample.
    const int B = list.m_nBifurcation;
    part.m_nFrondStart = -1;
    part.m_nFrondEnd = -1;
    const int nStart = list.m_nFrondStart;
    const int nEnd = list.m_nFrondEnd;
    if (IsBifurcated() && nPart == 0)
    {
        SetFrondRange(part, B, nStart, nEnd, list.m_fFrondStart, list.m_fFrondEnd);
        if (B >= 0 && static_cast<size_t>(B) + 1 < spine.size())
            spine.resize(static_cast<size_t>(B) + 1);
        part.m_fLength = spine.back().m_fDistance;
    }
    else if (IsBifurcated())
    {
        if (B < 0 || static_cast<size_t>(B) > spine.size())
        {
            SetSpineFlag(kFlagBifurcated, false);
            spine.clear();
            return false;
        }
        SetArmFrondRange(part, B, nStart, nEnd, list.m_fFrondStart, list.m_fFrondEnd);
        spine.erase(spine.begin(), spine.begin() + B);
        if (spine.size() < 2)
        {
            SetSpineFlag(kFlagBifurcated, false);
            spine.clear();
            return false;
        }
        part.m_fLength -= spine[0].m_fDistance;
        spine[0].m_mFrame = spine[1].m_mFrame;
    }
    else
    {
        SetFrondRange(part, -1, nStart, nEnd, list.m_fFrondStart, list.m_fFrondEnd);
    }
    part.m_fGrownLength = part.m_fLength;

    // A part cut short before its break: percents over what is left.
    const float fCut = m_afCutPercent[nPart];
    if (fCut >= 0.0f && spineBreak.m_fBreakPercent > fCut)
    {
        const float fLast = spine.back().m_fDistance;
        for (SpineVertex& sample : spine)
            sample.m_fPercent = fLast != 0.0f ? sample.m_fDistance / fLast : 0.0f;
    }
    return true;
}

// --- frond ranges ----------------------------------------------------------------------------------

void CSpineNode::SetFrondRange(SpinePart& part, int nBifurcation, int nStart, int nEnd, float fStart,
                               float fEnd) const
{
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int nLast = static_cast<int>(spine.size()) - 1;
    if (nStart < 0 || nStart > nLast)
        return;
    const float fRangeLength = (fEnd - fStart) * m_fSpineLength;
    float fLength = 0.0f;
    if (IsBifurcated())
    {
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

void CSpineNode::SetArmFrondRange(SpinePart& part, int nBifurcation, int nStart, int nEnd, float fStart,
                                  float fEnd) const
{
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const int nCount = static_cast<int>(spine.size());
    if (!IsBifurcated() || (nEnd >= 0 && nEnd < nBifurcation) || nStart < 0 || nStart >= nCount)
        return;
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
        fLength = (fEnd - fStart) * m_fSpineLength;
    }
    part.m_fFrondLength = fLength;
    part.m_fFrondLength2 = fLength;
}
