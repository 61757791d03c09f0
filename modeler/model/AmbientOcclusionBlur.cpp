/*
 * Smooths the accumulated records of all point sets with one shared Gaussian. Run derives the
 * constants from the box, then either sums over every pair of points or fills an octree and
 * gathers from it. Both paths read m_vAccumulated of all sets and write only m_vBlurred, so no
 * point picks up a neighbour that is already blurred. The accumulated records must be final before
 * Run starts.
 */
#include "model/AmbientOcclusionBlur.h"

#include <algorithm>
#include <cmath>

namespace
{
// 2 pi to the power 1.5.
const float kGaussianNorm = 248.05023f;

// The weighted sum into a mean: unit bent normal (unchanged when zero), the
// occlusion divided by the weight sum (0 for a negligible sum).
void FinishRecord(float afRecord[4], float fWeights)
{
    // The bent normal needs no division by the weight sum, because normalising removes any common
    // scale.
    const ZelVector3 vBent = ZelVector3::Load(afRecord);
    if (vBent.x != 0.0f || vBent.y != 0.0f || vBent.z != 0.0f)
        Normalised(vBent).Store(afRecord);
    afRecord[3] = fWeights < 1e-6f ? 0.0f : afRecord[3] / fWeights;
}

// Both paths add into these records, so they must start at zero. Once filled, they are also what
// GetResults hands out.
void StartBlurred(std::vector<AmbientOcclusionPointSet>& sets)
{
    for (AmbientOcclusionPointSet& set : sets)
        set.m_vBlurred.assign(4 * set.GetCount(), 0.0f);
}
} // namespace

CAmbientOcclusionOctree::GatherConstants AmbientOcclusionBlur::MakeConstants(const ZelBox& box, float fBlur)
{
    const ZelVector3 vExtent = box.m_vMax - box.m_vMin;
    // With extents 2, 3 and 10 and a blur of 0.01, sigma is 0.1 and the factor -50. The cutoff of
    // -10 then drops points at a squared distance of 0.2 or more, about 4.5 sigma. Sigma is a
    // divisor, so it has to be above zero.
    const float fSigma = fBlur * std::max({vExtent.x, vExtent.y, vExtent.z});
    CAmbientOcclusionOctree::GatherConstants constants;
    constants.m_fScale = 1.0f / (std::sqrt(kGaussianNorm) * fSigma);
    constants.m_fFactor = -1.0f / (2.0f * fSigma * fSigma);
    constants.m_fCutoff = -10.0f;
    return constants;
}

bool AmbientOcclusionBlur::ReachesWholeBox(const ZelBox& box, const CAmbientOcclusionOctree::GatherConstants& constants)
{
    // The diagonal is the longest distance between two points of the box, so if it passes the
    // cutoff, every pair inside does. For a unit cube (squared diagonal 3) that takes a sigma
    // above about 0.387.
    return DistanceSquared(box.m_vMin, box.m_vMax) * constants.m_fFactor > constants.m_fCutoff;
}

void AmbientOcclusionBlur::Run(std::vector<AmbientOcclusionPointSet>& sets, const ZelBox& box, float fBlur)
{
    const CAmbientOcclusionOctree::GatherConstants constants = MakeConstants(box, fBlur);
    if (ReachesWholeBox(box, constants))
        RunExhaustive(sets, constants);
    else
        RunWithOctree(sets, box, constants);
}

void AmbientOcclusionBlur::RunExhaustive(std::vector<AmbientOcclusionPointSet>& sets,
                                         const CAmbientOcclusionOctree::GatherConstants& constants)
{
    StartBlurred(sets);
    for (AmbientOcclusionPointSet& target : sets)
    {
        const long n = static_cast<long>(target.GetCount());
#pragma omp parallel for schedule(dynamic, 64)
        // Each pass writes only its own four floats, so the threads need no lock.
        for (long i = 0; i < n; ++i)
        {
            const size_t u = static_cast<size_t>(i);
            const float* pPosition = &target.m_vPositions[3 * u];
            float* pOut = &target.m_vBlurred[4 * u];
            float fWeights = 0.0f;
            // The sources include the target's own set, so a point also counts itself, at distance
            // 0 and with the full weight m_fScale.
            for (const AmbientOcclusionPointSet& source : sets)
            {
                const size_t m = source.GetCount();
                for (size_t q = 0; q < m; ++q)
                {
                    const float* pOther = &source.m_vPositions[3 * q];
                    const float dx = pPosition[0] - pOther[0];
                    const float dy = pPosition[1] - pOther[1];
                    const float dz = pPosition[2] - pOther[2];
                    const float x = (dx * dx + dy * dy + dz * dz) * constants.m_fFactor;
                    if (x <= constants.m_fCutoff)
                        continue;
                    const float fWeight = constants.m_fScale * std::exp(x);
                    const float* pValue = &source.m_vAccumulated[4 * q];
                    for (int k = 0; k < 4; ++k)
                        pOut[k] += fWeight * pValue[k];
                    fWeights += fWeight;
                }
            }
            FinishRecord(pOut, fWeights);
        }
    }
}

void AmbientOcclusionBlur::RunWithOctree(std::vector<AmbientOcclusionPointSet>& sets, const ZelBox& box,
                                         const CAmbientOcclusionOctree::GatherConstants& constants)
{
    CAmbientOcclusionOctree root(box);
    for (const AmbientOcclusionPointSet& set : sets)
    {
        const size_t n = set.GetCount();
        for (size_t i = 0; i < n; ++i)
            root.Insert(&set.m_vPositions[3 * i], &set.m_vAccumulated[4 * i], 0);
    }
    // Gather tests the centres and radii set here, so this must come after the last Insert and
    // before the parallel loop.
    root.ComputeCentres();
    StartBlurred(sets);
    for (AmbientOcclusionPointSet& target : sets)
    {
        const long n = static_cast<long>(target.GetCount());
#pragma omp parallel for schedule(dynamic, 64)
        for (long i = 0; i < n; ++i)
        {
            const size_t u = static_cast<size_t>(i);
            float* pOut = &target.m_vBlurred[4 * u];
            // Gather adds to pOut instead of overwriting it, and relies on the zeros from
            // StartBlurred.
            const float fWeights = root.Gather(&target.m_vPositions[3 * u], constants, pOut);
            FinishRecord(pOut, fWeights);
        }
    }
}
