#pragma once

#include "meshing/Flare.h"

#include <cstdint>
#include <vector>

class CNodeGenerator;
class CSplineProperty;
class RandomStream;

// The generator's three flare dimension curves ("Branch:Flares:Length",
// "Width" and "Height"), whose values and variances every flare draws from.
struct FlareCurves
{
    const CSplineProperty* m_pLength = nullptr;
    const CSplineProperty* m_pWidth = nullptr;
    const CSplineProperty* m_pHeight = nullptr;
};

// The node's own flare settings.
struct FlareSettings
{
    int32_t m_nCount = 0;
    float m_fBalance = 0.0f;   // 1 spaces the flares evenly, 0 at random
    float m_fWidthEdit = 0.0f; // the node edit of the width, 0 without one
    float m_fHeight = 0.0f;    // the node's height, already size-scaled
    float m_fLength = 0.0f;    // the node's length
    float m_fSizeScalar = 1.0f;
};

// Finds the three curves among the generator's properties at the given
// indices; prints the flare error line with the node's name and answers
// false when one is missing or not a curve.
bool FindFlareCurves(const CNodeGenerator* pGenerator, int nLength, int nWidth, int nHeight, const char* pNodeName,
                     FlareCurves& curves);

// The flares drawn from the stream: the base rotation, every flare's free
// position, then each flare's width, height and length, and the angles from
// the sorted positions and the balance. Shared by the spine meshing and the
// subdivision skin.
void PlaceFlareList(RandomStream& stream, const FlareCurves& curves, const FlareSettings& settings,
                    std::vector<Flare>& flares);
