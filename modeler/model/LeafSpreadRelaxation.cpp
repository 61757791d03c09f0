/*
 * Spreads overlapping leaf spheres by repeated small moves. Run calls Iterate, which rebuilds the
 * grid from the current spheres, gathers pushes and pulls as displacements, and moves the leaves
 * at the end. Positions therefore hold still while pairs are visited, and the grid stays valid for
 * the whole iteration. Half of each displacement carries over into the next iteration.
 */
#include "model/LeafSpreadRelaxation.h"

#include "model/PassProgress.h"

#include <algorithm>
#include <cmath>
#include <utility>

LeafSpreadRelaxation::LeafSpreadRelaxation(std::vector<float> spheres, std::vector<float> weights, float fFactor)
    : m_vOriginal(std::move(spheres))
    , m_vWeights(std::move(weights))
    , m_fFactor(fFactor)
{
    // Fixes the leaf count for everything after: 12 floats are 3 leaves, so 3 weights. Absent
    // weights become 1 and surplus ones are dropped.
    m_vWeights.resize(m_vOriginal.size() / 4, 1.0f);
    m_vCurrent = m_vOriginal;
    m_vDisplacement.assign(m_vOriginal.size(), 0.0f);
    for (float fWeight : m_vWeights)
    {
        // The sign is dropped because Iterate compares the squared reach, where a negative product
        // reaches as far as a positive one.
        const float fScale = std::fabs(fWeight * m_fFactor);
        // A NaN scale must reach the grid, which then answers everything.
        m_fLargestScale = std::isnan(fScale) ? fScale : std::max(m_fLargestScale, fScale);
        if (std::isnan(m_fLargestScale))
            break;
    }
}

int LeafSpreadRelaxation::Run(PassProgress& progress)
{
    int nRun = 0;
    for (int i = 0; i < kIterations; ++i)
    {
        const float fSum = Iterate(i, progress);
        ++nRun;
        // The sum is of moves already applied, so the iteration that ends the run has moved the
        // leaves too and is counted.
        if (fSum < 0.01f || m_bCancelled)
            break;
    }
    return nRun;
}

void LeafSpreadRelaxation::BuildGrid()
{
    const size_t n = m_vWeights.size();
    m_vBoxes.resize(4 * n);
    double dExtents = 0.0;
    size_t nFinite = 0;
    for (size_t k = 0; k < n; ++k)
    {
        const float* pSphere = &m_vCurrent[4 * k];
        float* pBox = &m_vBoxes[4 * k];
        pBox[0] = pSphere[0];
        pBox[1] = pSphere[1];
        pBox[2] = pSphere[2];
        pBox[3] = std::fabs(pSphere[3]) * m_fLargestScale;
        if (std::isfinite(pBox[3]))
        {
            dExtents += pBox[3];
            ++nFinite;
        }
    }
    // Cells about as wide as a typical reach: a query then covers a few.
    const float fCell = nFinite > 0 ? static_cast<float>(2.0 * dExtents / static_cast<double>(nFinite)) : 0.0f;
    m_grid.Build(m_vBoxes.data(), n, fCell);
}

float LeafSpreadRelaxation::Iterate(int nIteration, PassProgress& progress)
{
    const size_t n = m_vWeights.size();
    const int nCount = static_cast<int>(n);
    BuildGrid();
    float* C = m_vCurrent.data();
    float* D = m_vDisplacement.data();
    const float* O = m_vOriginal.data();
    for (size_t j = 0; j < n && !m_bCancelled; ++j)
    {
        if (!progress.Step(nIteration, "Iteration %d of %d, leaf %d of %d\n", nIteration, kIterations,
                           static_cast<int>(j), nCount))
            m_bCancelled = true;
        float* Cj = C + 4 * j;
        float* Dj = D + 4 * j;
        const float fWeight = m_vWeights[j];
        m_grid.Query(Cj, std::fabs(Cj[3]) * std::fabs(fWeight * m_fFactor), m_vNear);
        // Later leaves only, in ascending order (the answer is sorted).
        for (auto it = std::upper_bound(m_vNear.begin(), m_vNear.end(), static_cast<uint32_t>(j));
             it != m_vNear.end(); ++it)
        {
            const size_t k = *it;
            const float* Ck = C + 4 * k;
            float* Dk = D + 4 * k;
            // Only the visiting leaf's weight enters, so a pair's reach depends on which of the
            // two comes first in the array.
            const float fReach = (Ck[3] + Cj[3]) * fWeight * m_fFactor;
            const float afDiff[3] = {Cj[0] - Ck[0], Cj[1] - Ck[1], Cj[2] - Ck[2]};
            const float fLength2 = afDiff[0] * afDiff[0] + afDiff[1] * afDiff[1] + afDiff[2] * afDiff[2];
            // The grid may answer leaves beyond the reach, so this test decides. Its negated form
            // also skips a pair whose distance or reach is NaN.
            if (!(fReach * fReach > fLength2))
                continue;
            const float fLength = std::sqrt(fLength2);
            if (fLength != 0.0f)
            {
                // Dividing by the length makes the difference a unit direction. With reach 1.5 and
                // distance 0.5, a is 0.3, and 0.3 x 0.5 pushes each leaf by 0.15, that is 15% of
                // the overlap.
                const float a = (fReach - fLength) * 0.15f / fLength;
                for (int c = 0; c < 3; ++c)
                {
                    // The push covers the three coordinates and not the radius, so a finite radius
                    // keeps its original value throughout.
                    Dj[c] += a * afDiff[c];
                    Dk[c] -= a * afDiff[c];
                }
            }
            else
            {
                // Coincident: no direction to push along, so a fixed one.
                for (int c = 0; c < 3; ++c)
                {
                    Dj[c] += 0.01f;
                    Dk[c] -= 0.01f;
                }
            }
        }
        // Back towards the grown position, radius included.
        for (int c = 0; c < 4; ++c)
            Dj[c] += (O[4 * j + c] - Cj[c]) * 0.1f;
    }
    float fSum = 0.0f;
    for (size_t i = 0; i < 4 * n; ++i)
    {
        fSum += D[i] * D[i];
        // Moved by the full displacement before it is halved: 0.4 moves the leaf by 0.4 now and
        // leaves 0.2 for the next iteration.
        C[i] += D[i];
        D[i] *= 0.5f;
    }
    return fSum;
}
