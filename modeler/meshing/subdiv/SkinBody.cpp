// The body patches of a subdivision branch's control skin: one quad per
// ring segment between consecutive rings.

#include "meshing/subdiv/SkinBody.h"

#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fills the corner and its face index together, so the corner's values and the control vertex the
// face names stay the same point.
void SetCornerVertex(SkinPatch& patch, SubDivFace& face, int nCorner, const SubDivPoint& point, int32_t nIndex)
{
    CopyVertexToCorner(point, patch.m_aCorners[nCorner]);
    face.m_anVertices[nCorner] = nIndex;
}
} // namespace

bool BuildSkinBody(const SkinBodyInput& input, std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces,
                   SkinBody& body)
{
    const std::vector<SpineVertex>& spine = input.spine;
    if (spine.size() < 2)
        return false;
    const size_t n = spine.size();
    // Ring 0's count stands for every ring, and a negative count is treated as 0.
    const size_t K = static_cast<size_t>(std::max(spine[0].m_nRingVertexCount, 0));
    if (K == 0 || input.controlVertices.size() < K * n || input.seamVertices.size() < n)
        return false;
    // The control skin takes its ring size from the base ring, so J = K.
    const size_t J = input.nBaseRing == K ? K : 0;
    // Assigning drops whatever the lists held before. Default patches are inactive, so the front
    // slots stay so until junction patches fill them. With J = K = 4 and 3 rings there are 4 + 8 =
    // 12 slots.
    patches.assign(J + K * (n - 1), SkinPatch());
    faces.assign(patches.size(), SubDivFace());
    body.nJunctionSlots = J;

    // Each ring's pair is worked out once, since the rows above and below an inner ring both read
    // it.
    std::vector<float> windPairs(2 * n);
    for (size_t j = 0; j < n; ++j)
        WindPairOf(spine[j].m_afWind, &windPairs[2 * j]);

    // Body rows between ring r and ring r + 1.
    size_t p = J;
    for (size_t r = 0; r + 1 < n; ++r)
    {
        // The last row lies between rings n - 2 and n - 1; with J = K = 4 and 3 rings the rows
        // start at 4 and 8, so 8 is stored.
        if (r + 2 == n)
            body.nLastRowPatch = static_cast<int32_t>(p);
        const size_t S0 = static_cast<size_t>(spine[r].m_nFirstRingVertex);
        const size_t S1 = static_cast<size_t>(spine[r + 1].m_nFirstRingVertex);
        for (size_t c = 0; c < K; ++c, ++p)
        {
            const size_t next = c + 1 < K ? c + 1 : 0;
            SkinPatch& patch = patches[p];
            SubDivFace& face = faces[p];
            const std::vector<SubDivPoint>& vertices = input.controlVertices;
            // With K = 4, rings starting at 0 and 4 and the last column c = 3, next is 0 and the
            // four corners take vertices 4, 7, 3 and 0.
            SetCornerVertex(patch, face, 0, vertices[S1 + next], static_cast<int32_t>(S1 + next));
            SetCornerVertex(patch, face, 1, vertices[S1 + c], static_cast<int32_t>(S1 + c));
            SetCornerVertex(patch, face, 2, vertices[S0 + c], static_cast<int32_t>(S0 + c));
            SetCornerVertex(patch, face, 3, vertices[S0 + next], static_cast<int32_t>(S0 + next));
            if (next == 0)
            {
                // The closing column ends at the seam's U, not at vertex 0's.
                const float* pTop = input.seamVertices[r + 1].m_afValues;
                const float* pBottom = input.seamVertices[r].m_afValues;
                // Only U is replaced: position, V and face index still come from vertex 0, so the
                // surface stays closed. With 2 repeats over 4 columns the closing column runs from
                // 1.5 to 2 rather than from 1.5 back to 0.
                patch.m_aCorners[0].m_afBaseTexCoord[0] = pTop[SubDivPoint::kBaseTexCoord];
                patch.m_aCorners[0].m_afDetailTexCoord[0] = pTop[SubDivPoint::kDetailTexCoord];
                patch.m_aCorners[3].m_afBaseTexCoord[0] = pBottom[SubDivPoint::kBaseTexCoord];
                patch.m_aCorners[3].m_afDetailTexCoord[0] = pBottom[SubDivPoint::kDetailTexCoord];
            }
            for (int k = 0; k < 4; ++k)
            {
                SkinPatchCorner& corner = patch.m_aCorners[k];
                corner.m_fBlendWeight = 1.0f;
                const float* afPair = &windPairs[2 * (k < 2 ? r + 1 : r)];
                corner.m_afWindPair[0] = afPair[0];
                corner.m_afWindPair[1] = afPair[1];
            }
            patch.m_iSurface = 0;
            patch.m_bActive = 1;
            patch.m_bBody = 1;
        }
    }
    return true;
}

// Keeps the parts that WindPairOf drops. Truncation goes towards zero, so the fraction keeps its
// sign: 12.25 gives 0.25 and -12.25 gives -0.25.
void RootWindOf(const float afWind[4], float afRoot[4])
{
    afRoot[0] = afWind[0] - std::trunc(afWind[0]);
    afRoot[1] = afWind[1];
    afRoot[2] = afWind[2] - std::trunc(afWind[2]);
    afRoot[3] = afWind[3];
}
