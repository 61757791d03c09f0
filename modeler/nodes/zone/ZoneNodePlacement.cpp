// Where children of a zone start: the scored triangle list built with the
// mesh skins, the disc and surface placements, the placement masks and the
// zone's answers to the generation modes.
//
// Surface draws read the shared random table at cursors computed from the
// child's start, angle and seed id, so a child lands on the same point
// whatever thread computes it and in whatever order.

#include "nodes/zone/ZoneNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelDisplayObject.h"
#include "HostServices.h"
#include "assets/SMaskAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeForceProperty.h"
#include "nodes/zone/ZoneFrameRotation.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kTwoPi = 6.2831855f;
// Smallest angle in degrees at which surface adhesion still turns a child's frame; with normals
// closer than this, their cross product gives no dependable axis.
const float kMinimumTilt = 0.001f;
// Cursor adds 1 to the remainder, so cursors run from 1 to RandomTableSize - 1 and entry 0 is not
// a starting point.
const uint32_t kCursorModulus = RandomTableSize - 1;

// Vertex codes of the mask filter.
const int kCodeHigh = 0;
const int kCodeLow = 1;
const int kCodePass = 2;

// trunc(f x 2^31) as an unsigned 32-bit number, wrapping below 0; a NaN or
// a value beyond the 64-bit range gives 0.
uint32_t CursorBase(float f)
{
    // A start of 0.5 gives 1073741824 and 1.0 gives 2147483648, which would no longer fit a signed
    // 32-bit number. -0.5 wraps to 3221225472.
    const double x = static_cast<double>(f) * 2147483648.0;
    // The comparison is negated so that a NaN, which fails it, also takes the exit; 9.2e18 lies
    // just below the int64_t limit.
    if (!(std::fabs(x) < 9.2e18))
        return 0;
    // The step through int64_t is needed because converting a negative floating-point value
    // straight to an unsigned type is undefined.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

// A cursor position 1..9999 from a base and the attempt.
uint32_t Cursor(uint32_t uiBase, uint32_t uiAttempt)
{
    // Each further attempt reads the next table entry and wraps at the end: with positions
    // 1..9999, base 9998 gives 9999 for attempt 0 and 1 for attempt 1.
    return (uiBase + uiAttempt) % kCursorModulus + 1;
}

// The running sums of the candidates' areas.
void SumAreas(const std::vector<ZoneCandidate>& candidates, std::vector<float>& sums)
{
    // Each sum includes its own candidate, so areas 2, 3, 5 become 2, 5, 10. The indices of both
    // lists must stay in step, since PlaceOnMesh uses a position found in the sums as an index
    // into the candidates.
    sums.resize(candidates.size());
    float fSum = 0.0f;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        fSum += candidates[i].m_fArea;
        sums[i] = fSum;
    }
}

// A generator property's scalar: a curve property's value, else the plain value.
float ScalarOf(const CNode::GeneratorProperties& properties, int nIndex)
{
    // An index outside the list and a null property both read as 0.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= properties.size() ||
        properties[static_cast<size_t>(nIndex)] == nullptr)
        return 0.0f;
    const ZelProperty* pProperty = properties[static_cast<size_t>(nIndex)];
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
        return pCurve->GetCurveValue();
    return static_cast<float>(pProperty->GetFloat());
}

// The elevation band of a mask: its limits and the height over which fuzz
// spreads. The relative band maps onto the zone's height range, widened
// first by fWiden.
void ElevationBand(const SMaskAsset& mask, float fMinHeight, float fMaxHeight, float fWiden, float& fLow,
                   float& fHigh, float& fRange)
{
    if (mask.UseRelative)
    {
        // With heights 2 to 10, elevations 0.25 to 0.5 and fWiden 0.1, the span is 8 and the band
        // runs from 3.2 to 6.8. Swapped limits are put in order first.
        const float fSpan = fMaxHeight - fMinHeight;
        fLow = fMinHeight + (std::min(mask.MinElevation, mask.MaxElevation) - fWiden) * fSpan;
        fHigh = fMinHeight + (std::max(mask.MinElevation, mask.MaxElevation) + fWiden) * fSpan;
        fRange = fSpan;
    }
    else
    {
        // Absolute limits are heights above the zone plane and ignore fWiden; fuzz spreads here
        // over the band's own height rather than the zone's.
        fLow = std::min(mask.AbsMinElevation, mask.AbsMaxElevation);
        fHigh = std::max(mask.AbsMinElevation, mask.AbsMaxElevation);
        fRange = fHigh - fLow;
    }
}

const float* LayerCoordinates(const SMaskAsset& mask, const float afTexCoord[2], const float afDetailTexCoord[2])
{
    return mask.Layer == 0 ? afTexCoord : afDetailTexCoord;
}
} // namespace

// --- the candidate list --------------------------------------------------------------------------

void CZoneNode::BuildCandidates()
{
    // Needs the skins, m_matFrame and m_vecCenter of the current compute. Without skins the
    // previous list, plane and area stay as they are.
    if (m_vSkins.empty())
        return;
    // The cached lists copy candidates whose indices point into the earlier skin, so they must go
    // before a new list is used. The map is cleared outside the lock MaskCandidates takes, so no
    // child may be placing itself on this zone at this time.
    m_mapMaskCandidates.clear();
    const ZelVector3 x = m_matFrame.Column(0);
    const ZelVector3 y = m_matFrame.Column(1);
    const ZelVector3 vPlaneNormal = Normalised(Cross((m_vecCenter + x) - m_vecCenter, (m_vecCenter + y) - m_vecCenter));
    vPlaneNormal.Store(m_afPlane);
    // Chosen so that the centre has height 0: with normal (0, 0, 1) and a centre at z = 5, d is -5
    // and a point at z = 7 has elevation 2.
    m_afPlane[3] = -Dot(vPlaneNormal, m_vecCenter);

    const NodeSkin& skin = m_vSkins[0];
    const uint32_t nTriangles = skin.GetTriangleCount();
    m_vCandidates.assign(nTriangles, ZoneCandidate());
    m_vCandidateAreaSums.clear();
    m_fArea = 0.0f;
    // An empty mesh leaves both lists empty and the area 0, which makes PlaceOnMesh refuse
    // children.
    if (nTriangles == 0)
        return;

    // Decides two things below: whether triangles are scored by the forces, and whether the lowest
    // scores are cut off after sorting.
    bool bForces = false;
    for (const NodeForceProperty& entry : Forces().GetForceProperties())
        bForces = bForces || (entry.m_pForce != nullptr && Forces().IsForceActive(entry));

    const ZelVector3 vUp(0.0f, 0.0f, 1.0f);
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t* pIndices = skin.GetIndices();
    const ZelVector3& vAnchor = skin.GetAnchor();
    float fLargest = 0.0f;
    for (uint32_t t = 0; t < nTriangles; ++t)
    {
        ZoneCandidate& candidate = m_vCandidates[t];
        // Sorting and trimming move candidates around, so this index is the one link back to the
        // triangle in the skin.
        candidate.m_nFirstIndex = static_cast<int32_t>(3 * t);
        // Skin positions are relative to the anchor; without adding it, the centroid given to the
        // forces would be displaced.
        const ZelVector3 p0 = ZelVector3::Load(pVertices[pIndices[3 * t]].m_afPosition) + vAnchor;
        const ZelVector3 p1 = ZelVector3::Load(pVertices[pIndices[3 * t + 1]].m_afPosition) + vAnchor;
        const ZelVector3 p2 = ZelVector3::Load(pVertices[pIndices[3 * t + 2]].m_afPosition) + vAnchor;
        const ZelVector3 vCentroid = (p0 + p1 + p2) * 0.3333f;
        const ZelVector3 vEdgeA = p1 - p0;
        const ZelVector3 vEdgeB = p2 - p0;
        const ZelVector3 n = Normalised(Cross(vEdgeA, vEdgeB));
        candidate.m_fScore = 0.0f;
        if (bForces)
        {
            const ZelVector3 e = Normalised(vEdgeA);
            const ZelVector3 w = Normalised(Cross(n, e));
            ZelMatrix3 frame;
            // A frame standing on the triangle: its first edge is column 1 and its normal column
            // 2. Negating w makes it right-handed, as column 0 x column 1 then gives n.
            frame.SetColumn(0, -1.0f * w);
            frame.SetColumn(1, e);
            frame.SetColumn(2, n);
            ZelVector3 vSum;
            for (const NodeForceProperty& entry : Forces().GetForceProperties())
            {
                if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry) ||
                    entry.m_pForce->GetForceType() == CNodeForce::kForceTypeMesh)
                    continue;
                ZelVector3 vChange;
                entry.m_pForce->ApplyForce(Forces().ForceStrength(entry, 1.0f), vCentroid, frame, vCentroid, frame, vUp,
                                           vUp, vChange);
                vSum += vChange;
            }
            // The score is the cosine between the summed change and the face normal, 1 for a
            // triangle facing along it and -1 for one facing against it. Strengths weigh the
            // forces against each other but do not scale the score.
            candidate.m_fScore = Dot(Normalised(vSum), n);
        }
        candidate.m_fArea = 0.5f * Length(Cross(vEdgeA, vEdgeB));
        // Counts each triangle of the mesh, also those trimmed below, so GetLength does not depend
        // on the influence of forces.
        m_fArea += candidate.m_fArea;
        fLargest = std::max(fLargest, candidate.m_fArea);
    }

    // Adds the area as a share of the largest one: a triangle a quarter as large gains about 0.25,
    // the largest gains 1. The test for 0 prevents a division by zero on a mesh of degenerate
    // triangles.
    if (RecordBool(kAreaInfluence) && fLargest != 0.0f)
    {
        for (ZoneCandidate& candidate : m_vCandidates)
            candidate.m_fScore = ((candidate.m_fArea / fLargest) - 1.0f) + 1.0f + candidate.m_fScore;
    }
    // Equal scores keep the triangles' order.
    std::stable_sort(m_vCandidates.begin(), m_vCandidates.end(),
                     [](const ZoneCandidate& a, const ZoneCandidate& b) { return a.m_fScore > b.m_fScore; });
    if (bForces && m_vCandidates.size() > 1)
    {
        // The list is sorted best first, so shortening it drops the worst scores. With 101
        // candidates and an influence of 0.75, 100 x 0.25 keeps 25; an influence of 1 or more
        // still keeps the best one.
        const float fKeep = std::min(std::max(1.0f - RecordFloat(kInfluenceOfForces), 0.0f), 1.0f);
        const size_t nKeep = static_cast<size_t>(static_cast<float>(m_vCandidates.size() - 1) * fKeep);
        m_vCandidates.resize(std::max<size_t>(nKeep, 1));
    }
    // Must follow the sort and the trim, as the sums belong to the final order and length.
    SumAreas(m_vCandidates, m_vCandidateAreaSums);
}

// --- masks ---------------------------------------------------------------------------------------

int CZoneNode::MaskVertexCode(const SMaskAsset& mask, const ZelVector3& vPosition, const ZelVector3& vNormal,
                              const float afTexCoord[2], const float afDetailTexCoord[2]) const
{
    if (mask.Type == 0)
    {
        float fLow = 0.0f;
        float fHigh = 0.0f;
        float fRange = 0.0f;
        // Fuzziness widens a relative band here so that triangles reachable by a fuzzy point test
        // are kept; an absolute band is taken as it stands.
        ElevationBand(mask, m_fMinHeight, m_fMaxHeight, mask.UseRelative ? mask.Fuzziness : 0.0f, fLow, fHigh,
                      fRange);
        const float e = Dot(ZelVector3::Load(m_afPlane), vPosition) + m_afPlane[3];
        // Height is judged before slope, and both share the same two codes, so a vertex that is
        // too high and one that is too steep count as the same side.
        if (e > fHigh)
            return kCodeHigh;
        if (e < fLow)
            return kCodeLow;
        // Maps the angle to the zone's normal onto 0..1 for unit normals: 0 when facing the same
        // way, 0.5 at a right angle, 1 when opposite.
        const float fSlope = (1.0f - Dot(m_matFrame.Column(2), vNormal)) * 0.5f;
        const float fMinSlope = std::max(mask.MinSlope - mask.Fuzziness, 0.0f);
        const float fMaxSlope = std::min(mask.MaxSlope + mask.Fuzziness, 1.0f);
        if (fSlope > fMaxSlope)
            return kCodeHigh;
        if (fSlope < fMinSlope)
            return kCodeLow;
        return kCodePass;
    }
    const float* pUv = LayerCoordinates(mask, afTexCoord, afDetailTexCoord);
    const float f = mask.Fuzziness;
    // Low is tested first, so a vertex below the range in U and above it in V is coded low.
    if (pUv[0] < mask.MinU - f || pUv[1] < mask.MinV - f)
        return kCodeLow;
    if (pUv[0] > mask.MaxU + f || pUv[1] > mask.MaxV + f)
        return kCodeHigh;
    return kCodePass;
}

// A coarse test that discards a triangle only when its corners agree on being outside. Exclusive
// masks must skip it, because PlaceOnMesh inverts their point test and the triangles outside the
// range are then the wanted ones.
bool CZoneNode::TrianglePassesMask(const SMaskAsset& mask, const ZoneCandidate& candidate) const
{
    // Images and exclusive masks are judged point by point only.
    if (mask.Type == 2 || mask.Exclusive)
        return true;
    // Other type numbers are left to the point test, which answers false for them.
    if (mask.Type != 0 && mask.Type != 1)
        return true;
    const NodeSkin& skin = m_vSkins[0];
    int anCodes[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
    {
        const NodeSkinVertex& v = skin.GetVertices()[skin.GetIndices()[candidate.m_nFirstIndex + c]];
        anCodes[c] = MaskVertexCode(mask, ZelVector3::Load(v.m_afPosition) + skin.GetAnchor(),
                                    ZelVector3::Load(v.m_afNormal), v.m_afTexCoord, v.m_afDetailTexCoord);
        if (anCodes[c] == kCodePass)
            return true;
    }
    // Mixed codes keep the triangle: with one corner above the band and two below, the band can
    // still cross its inside.
    return !(anCodes[0] == anCodes[1] && anCodes[1] == anCodes[2]);
}

const ZoneMaskCache& CZoneNode::MaskCandidates(const std::vector<unsigned>& ids)
{
    // The result leaves the critical block through this pointer, since OpenMP does not allow a
    // return from inside it. Using the reference after the lock is sound because inserting into a
    // std::map does not move existing entries; it becomes invalid once BuildCandidates or
    // RefreshMaskOptions clears the map.
    const ZoneMaskCache* pEntry = nullptr;
    // One lock for every zone: the only write children make to their parent.
#pragma omp critical(ZoneMaskCandidates)
    {
        // The ids are compared in order, so (3, 7) and (7, 3) get separate entries. An empty id
        // list is a valid key as well and caches a full copy of the candidates.
        auto it = m_mapMaskCandidates.find(ids);
        if (it == m_mapMaskCandidates.end())
        {
            ZoneMaskCache cache;
            cache.m_vMaskIds = ids;
            CNodeTreeModel* pModel = GetTreeModel();
            AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
            // Looked up for this filter only; the entry outlives the records'
            // places in the library.
            std::vector<const SMaskAsset*> masks;
            for (unsigned uiId : ids)
            {
                const SMaskAsset* pMask = pAssets != nullptr ? pAssets->GetMask(static_cast<int>(uiId)) : nullptr;
                // An id without a mask in the library is passed over and so filters nothing;
                // PlaceOnMesh treats it the same way.
                if (pMask != nullptr)
                    masks.push_back(pMask);
            }
            for (const ZoneCandidate& candidate : m_vCandidates)
            {
                bool bPass = true;
                for (const SMaskAsset* pMask : masks)
                    bPass = bPass && TrianglePassesMask(*pMask, candidate);
                if (bPass)
                    cache.m_vCandidates.push_back(candidate);
            }
            // The filtered list needs its own sums, as its indices and total area differ from the
            // full list's.
            SumAreas(cache.m_vCandidates, cache.m_vAreaSums);
            it = m_mapMaskCandidates.emplace(ids, std::move(cache)).first;
        }
        pEntry = &it->second;
    }
    return *pEntry;
}

bool CZoneNode::PointPassesMask(const SMaskAsset& mask, const ZelVector3& vPosition, const ZelVector3& vNormal,
                                const float afTexCoord[2], const float afDetailTexCoord[2], uint32_t& uiCursor) const
{
    switch (mask.Type)
    {
    case 0:
    {
        // A signed offset: fuzziness 0.2 and a table value of 0.25 give -0.1. The one draw serves
        // both tests below, shifting the height by f times the range and widening the slope limits
        // by its absolute value.
        const float f = mask.Fuzziness * (2.0f * RandomTableNext(uiCursor) - 1.0f);
        float fLow = 0.0f;
        float fHigh = 0.0f;
        float fRange = 0.0f;
        ElevationBand(mask, m_fMinHeight, m_fMaxHeight, 0.0f, fLow, fHigh, fRange);
        const float e = Dot(ZelVector3::Load(m_afPlane), vPosition) + m_afPlane[3] + fRange * f;
        if (e > fHigh || e < fLow)
            return false;
        const float fSlope = (1.0f - Dot(m_matFrame.Column(2), vNormal)) * 0.5f;
        return std::max(mask.MinSlope - std::fabs(f), 0.0f) <= fSlope &&
               fSlope <= std::min(mask.MaxSlope + std::fabs(f), 1.0f);
    }
    case 1:
    {
        // Unsigned here, so fuzz can only enlarge the UV rectangle, by the same amount on its four
        // sides.
        const float f = mask.Fuzziness * RandomTableNext(uiCursor);
        const float* pUv = LayerCoordinates(mask, afTexCoord, afDetailTexCoord);
        return mask.MinU - f <= pUv[0] && pUv[0] <= mask.MaxU + f && mask.MinV - f <= pUv[1] &&
               pUv[1] <= mask.MaxV + f;
    }
    case 2:
    {
        const float f = mask.Fuzziness * (2.0f * RandomTableNext(uiCursor) - 1.0f);
        const float* pUv = LayerCoordinates(mask, afTexCoord, afDetailTexCoord);
        CNodeTreeModel* pModel = GetTreeModel();
        const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
        // The sampled value must exceed 0.5 moved by the fuzz. Without a model or library the
        // image cannot be read and the point fails.
        return pAssets != nullptr && pAssets->SampleMask(mask, pUv[0], pUv[1]) > f + 0.5f;
    }
    default:
        return false;
    }
}

void CZoneNode::RefreshMaskOptions()
{
#pragma omp critical(ZoneMaskCandidates)
    m_mapMaskCandidates.clear();
    // Stays outside the critical section, which covers the clear alone: child zones take the same
    // named lock, and a thread that entered it twice would deadlock.
    CNode::RefreshMaskOptions();
}

// --- placement -----------------------------------------------------------------------------------

bool CZoneNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                  ZelMatrix3& matStartFrame, float& fRadius, PlacementContext*, uint32_t uiSeedId,
                                  CNodeGenerator* pGenerator, bool bOnSurface)
{
    // The mesh path has no radius to report and leaves fRadius as the caller set it.
    if (IsMeshActive() && bOnSurface)
        return PlaceOnMesh(fStart, fAngle, uiSeedId, pGenerator, vPosition, matFrame, matStartFrame);
    return PlaceOnDisc(fStart, fAngle, vPosition, matFrame, matStartFrame, fRadius);
}

bool CZoneNode::PlaceOnDisc(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                            ZelMatrix3& matStartFrame, float& fRadius) const
{
    // Until the node has a valid position its centre and frame cannot be used; the outputs are
    // then left untouched.
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition))
        return false;
    const float fTurn = fAngle * 360.0f;
    const float fRadians = fTurn * 0.017453292f;
    // fStart is a share of the radius and fAngle a share of a full turn: start 0.5 and angle 0.25
    // on a radius of 4 give a point 2 units from the centre along column 1.
    vPosition = m_vecCenter +
                fStart * m_fRadius * (std::cos(fRadians) * m_matFrame.Column(0) + std::sin(fRadians) * m_matFrame.Column(1));
    matFrame = m_matFrame;
    matFrame.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fTurn);
    fRadius = m_fParentRadius;
    matStartFrame = matFrame;
    return true;
}

bool CZoneNode::PlaceOnMesh(float fStart, float fAngle, uint32_t uiSeedId, CNodeGenerator* pGenerator,
                            ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame)
{
    if (m_vSkins.empty())
        return false;
    // Scratch lists kept per thread: every placement of a compute reuses
    // their storage instead of allocating.
    thread_local std::vector<int> ids;
    thread_local std::vector<unsigned> maskIds;
    thread_local std::vector<const SMaskAsset*> masks;
    // The lists outlive the call, so they still hold the ids and masks of the thread's previous
    // placement.
    ids.clear();
    maskIds.clear();
    masks.clear();
    if (pGenerator != nullptr)
    {
        pGenerator->GetMaskIds(ids);
        maskIds.assign(ids.begin(), ids.end());
    }
    const bool bAdapt = RecordBool(kAdaptToMasks);
    const std::vector<ZoneCandidate>* pCandidates = &m_vCandidates;
    const std::vector<float>* pSums = &m_vCandidateAreaSums;
    if (bAdapt)
    {
        // With adaptation on, triangles that the masks rule out are not drawn at all, which leaves
        // more of the attempts for promising ones.
        const ZoneMaskCache& cache = MaskCandidates(maskIds);
        pCandidates = &cache.m_vCandidates;
        pSums = &cache.m_vAreaSums;
    }
    const std::vector<ZoneCandidate>& candidates = *pCandidates;
    if (candidates.empty())
        return false;
    CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    // The masks are needed even after filtering, because a kept triangle may lie partly outside
    // them and each point is still tested.
    for (unsigned uiId : maskIds)
    {
        const SMaskAsset* pMask = pAssets != nullptr ? pAssets->GetMask(static_cast<int>(uiId)) : nullptr;
        if (pMask != nullptr)
            masks.push_back(pMask);
    }

    const float fAdhesion = RecordFloat(kSurfaceAdhesion);
    // The count is compared as a float first so that no value reaches an
    // undefined conversion.
    int nAttempts = 1;
    if (bAdapt)
    {
        // An iteration scale of 0.5 with 40 candidates gives 20 attempts. A product below 1 gives
        // none, and the placement fails. Without adaptation a child has a single attempt.
        const float fAttempts = RecordFloat(kIterationScale) * static_cast<float>(candidates.size());
        nAttempts = fAttempts >= 1.0f ? (fAttempts < 2.0e9f ? static_cast<int>(fAttempts) : 2000000000) : 0;
    }
    const bool bByArea = RecordBool(kAreaInfluence);
    const float fTotal = pSums->empty() ? 0.0f : pSums->back();
    const uint32_t uiBaseA = CursorBase(fStart);
    const uint32_t uiBaseB = CursorBase(fAngle);
    const NodeSkin& skin = m_vSkins[0];
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t* pIndices = skin.GetIndices();
    const ZelVector3& vAnchor = skin.GetAnchor();
    const ZelVector3 N = m_matFrame.Column(2);

    ZelVector3 vPoint;
    bool bPlaced = false;
    for (int n = 0; n < nAttempts && !bPlaced; ++n)
    {
        const uint32_t uiAttempt = static_cast<uint32_t>(n);
        uint32_t uiCursorA = Cursor(uiBaseA, uiAttempt);
        uint32_t uiCursorB = Cursor(uiBaseB, uiAttempt);
        const uint32_t uiCursorS = Cursor(uiSeedId, uiAttempt);
        // Three table values, from start, angle and seed id, are added and wrapped: 0.7 + 0.6 +
        // 0.4 = 1.7 gives 0.7. No generator state is involved, so the order in which threads place
        // children has no effect.
        const float r = std::fmod(RandomTable[uiCursorA] + RandomTable[uiCursorB] + RandomTable[uiCursorS], 1.0f);

        size_t i = 0;
        if (bByArea)
        {
            // Picks triangles in proportion to their area: with sums 2, 5, 10 and r = 0.4, the
            // target 4 falls to index 1. upper_bound passes over zero-area entries, whose sum
            // equals the one before, and a target that reaches the total takes the last candidate.
            const auto it = std::upper_bound(pSums->begin(), pSums->end(), r * fTotal);
            i = it == pSums->end() ? candidates.size() - 1 : static_cast<size_t>(it - pSums->begin());
        }
        else
        {
            // Picks by position in the list, whatever the area: with 11 candidates and r = 0.34,
            // 3.4 + 0.5 truncates to 3.
            i = static_cast<size_t>(static_cast<float>(candidates.size() - 1) * r + 0.5f);
            i = std::min(i, candidates.size() - 1);
        }

        // The attempt number is left out, so the weights within a triangle depend on the angle
        // alone and a retry changes the triangle, not the relative point.
        uiCursorA = uiBaseB % kCursorModulus + 1;
        float l = RandomTable[uiCursorA];
        float l2 = RandomTableNext(uiCursorA);
        // Folds the far half of the unit square back into the triangle: 0.8 and 0.6 become 0.2 and
        // 0.4, leaving 0.4 for the third corner. Otherwise o would be negative and the point
        // outside the triangle.
        if (l + l2 > 1.0f)
        {
            l = 1.0f - l;
            l2 = 1.0f - l2;
        }
        const float o = 1.0f - l - l2;
        const int32_t nFirst = candidates[i].m_nFirstIndex;
        const NodeSkinVertex& v0 = pVertices[pIndices[nFirst]];
        const NodeSkinVertex& v1 = pVertices[pIndices[nFirst + 1]];
        const NodeSkinVertex& v2 = pVertices[pIndices[nFirst + 2]];
        const ZelVector3 p0 = ZelVector3::Load(v0.m_afPosition) + vAnchor;
        const ZelVector3 p1 = ZelVector3::Load(v1.m_afPosition) + vAnchor;
        const ZelVector3 p2 = ZelVector3::Load(v2.m_afPosition) + vAnchor;
        vPoint = l * p0 + l2 * p1 + o * p2;
        const ZelVector3 vNormal = l * ZelVector3::Load(v0.m_afNormal) + l2 * ZelVector3::Load(v1.m_afNormal) +
                                   o * ZelVector3::Load(v2.m_afNormal);
        float afUv[2];
        float afDetailUv[2];
        for (int c = 0; c < 2; ++c)
        {
            afUv[c] = l * v0.m_afTexCoord[c] + l2 * v1.m_afTexCoord[c] + o * v2.m_afTexCoord[c];
            afDetailUv[c] = l * v0.m_afDetailTexCoord[c] + l2 * v1.m_afDetailTexCoord[c] + o * v2.m_afDetailTexCoord[c];
        }
        // The geometric normal steers only the adhesion; the masks and the slope sink use the
        // blended vertex normal.
        const ZelVector3 vFaceNormal = Normalised(Cross(p1 - p0, p2 - p0));

        // Held by reference so that the masks tested on one point share a cursor and each draw
        // continues from it.
        uint32_t& uiMaskCursor = (n % 2 == 0) ? uiCursorB : uiCursorA;
        bool bPass = true;
        for (const SMaskAsset* pMask : masks)
        {
            bool bMaskPass = PointPassesMask(*pMask, vPoint, vNormal, afUv, afDetailUv, uiMaskCursor);
            // An exclusive mask admits points outside its range. All masks must agree, so the
            // first refusal ends the test and the next attempt begins.
            if (pMask->Exclusive)
                bMaskPass = !bMaskPass;
            if (!bMaskPass)
            {
                bPass = false;
                break;
            }
        }
        if (!bPass)
            continue;

        matFrame = m_matFrame;
        if (fAdhesion != 0.0f)
        {
            // Adhesion is the share of the tilt applied: at 0.5 a face tilted by 40 degrees turns
            // the frame by 20. The axis is built from the face normal toward N, hence the minus
            // sign to turn the frame the other way.
            const float fTilt = AngleDegrees(vFaceNormal, N);
            const ZelVector3 k = Normalised(Cross(vFaceNormal, N));
            if (fTilt > kMinimumTilt && LengthSquared(k) != 0.0f)
                RotateFrameInModelSpace(matFrame, k, -fTilt * fAdhesion);
            matFrame.Orthonormalize();
        }
        float fSink = RecordFloat(kConstantSink);
        const float fSlopeSink = RecordFloat(kSlopeSink);
        // The slope term runs from 0 on a face along N to half the setting at a right angle, so a
        // slope sink of 0.2 adds 0.1 there. The point moves along the zone's normal, not the
        // face's, and after the masks have judged it.
        if (fSlopeSink > 0.0f)
            fSink += (Dot(N, vNormal) - 1.0f) * -0.5f * fSlopeSink;
        if (fSink != 0.0f)
            vPoint -= fSink * N;
        bPlaced = true;
    }
    // Written on failure too, with the last point tried, so callers must go by the return value;
    // both frames keep their former contents in that case.
    vPosition = vPoint;
    if (bPlaced)
        matStartFrame = matFrame;
    return bPlaced;
}

// --- generation answers --------------------------------------------------------------------------

float CZoneNode::GetLength() const
{
    return std::sqrt(m_fArea);
}

float CZoneNode::GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const
{
    // Reads the generator's properties rather than this node's records, since the answer is for
    // the generator as a whole.
    const bool bMeshes = static_cast<size_t>(kMeshesEnable) < properties.size() &&
                         properties[kMeshesEnable] != nullptr && properties[kMeshesEnable]->GetBool();
    if (!bMeshes)
    {
        const float r = ScalarOf(properties, kRadius);
        // A radius of 2 gives the root of 4 x 6.283, about 5.01.
        return std::sqrt(r * r * kTwoPi);
    }
    if (pGenerator == nullptr)
        return 0.0f;
    const std::vector<CNode*>& nodes = pGenerator->GetNodes();
    if (nodes.empty())
        return 0.0f;
    // A null node adds 0 but still counts in the divisor.
    float fSum = 0.0f;
    for (const CNode* pNode : nodes)
        fSum += pNode != nullptr ? pNode->GetLength() : 0.0f;
    return fSum / static_cast<float>(nodes.size());
}

void CZoneNode::PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties)
{
    // The entry is created before the early returns, so GetLodBasis finds a range even when the
    // size property is unusable; an existing range is then kept.
    std::array<float, 2>& basis = m_mapLodBasis[pGenerator]; // made (0, 0) when missing
    if (static_cast<size_t>(kMeshesSize) >= properties.size())
        return;
    auto* pSize = dynamic_cast<CSplineProperty*>(properties[kMeshesSize]);
    if (pSize == nullptr)
        return;
    ZelBezierSpline* pCurve = pSize->EnableParentSpline();
    if (pCurve == nullptr)
        return;
    // The curve's table is brought up to date before its maximum and minimum are read below.
    if (pCurve->IsTableDirty())
        pCurve->BuildTable(true);
    const float c = pSize->GetCurveValue();
    const float fVariance = std::fabs(pSize->GetVariance());
    // The larger bound comes first: a value of 2, a curve from 0.5 to 1 and a variance of 0.3 give
    // 2.3 and 0.7.
    basis[0] = c * pCurve->GetMaximum() + fVariance;
    basis[1] = c * pCurve->GetMinimum() - fVariance;
}

const float* CZoneNode::GetLodBasis(CNodeGenerator* pGenerator) const
{
    // PrepareGeneratorCompute must have run for this generator first. The pointer leads into the
    // map's own entry, so a later prepare changes the values the caller sees through it.
    const auto it = m_mapLodBasis.find(pGenerator);
    if (it != m_mapLodBasis.end())
        return it->second.data();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - %s]Failed to find LOD basis data for generator '%s'.\n",
              GetName(), pObject != nullptr ? pObject->GetName() : "");
    return nullptr;
}
