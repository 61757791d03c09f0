/*
 * Rewrites the detail V of rows of K patches by walking each column from the given top row back to
 * the first row of the list. Each column keeps one running edge length for its left side and one
 * for its right, and both turn into V through the same start value and scale.
 */
#include "meshing/subdiv/DetailVFromTop.h"

#include "meshing/subdiv/SkinPatchCornerFill.h"

void MeasureDetailVFromTop(const TexCoordSettings& detailLayer, float fSpineLength, size_t K, int32_t nTopRowPatch,
                           std::vector<SkinPatch>& patches)
{
    if (K == 0)
        return;
    const TexCoordSettings& detail = detailLayer;
    // A spine without length has no path to measure along.
    const float fScale = detail.vAbsolute ? (fSpineLength > 0.0f ? detail.vTile / fSpineLength : 0.0f)
                                          : detail.vTile * kSubDivVPerLength;
    const float fTop = 1.0f + detail.vOffset;
    std::vector<float> left(K, 0.0f);
    std::vector<float> right(K, 0.0f);
    // The signed index lets the last step fall below zero and end the loop; with K = 4 and a top
    // row at 8 the rows start at 8, 4 and 0.
    for (int64_t r = nTopRowPatch; r >= 0; r -= static_cast<int64_t>(K))
    {
        for (size_t c = 0; c < K; ++c)
        {
            const size_t nPatch = static_cast<size_t>(r) + c;
            if (nPatch >= patches.size())
                continue;
            SkinPatchCorner* aCorners = patches[nPatch].m_aCorners;
            // Upper corners use the length before this patch's edges are added and lower ones the
            // length after. With offset 0, scale 0.1 and left edges of 2 and 3, the left V runs 1,
            // 0.8, 0.5.
            aCorners[1].m_afDetailTexCoord[1] = fTop - fScale * left[c];
            aCorners[0].m_afDetailTexCoord[1] = fTop - fScale * right[c];
            left[c] += Distance(CornerPosition(aCorners[1]), CornerPosition(aCorners[2]));
            right[c] += Distance(CornerPosition(aCorners[0]), CornerPosition(aCorners[3]));
            aCorners[2].m_afDetailTexCoord[1] = fTop - fScale * left[c];
            aCorners[3].m_afDetailTexCoord[1] = fTop - fScale * right[c];
            for (int k = 0; k < 4; ++k)
                aCorners[k].m_afDetailTexCoord[1] = detail.ClampedV(aCorners[k].m_afDetailTexCoord[1]);
        }
    }
}
