#pragma once

#include "geometry/CutoutPoint.h"

#include <cstdint>
#include <vector>

class ZelTexture;
struct SPreviewFit;

// The mesh dialog's view, apart from its widget: on a checker, the image
// fitted by sFit (margins darkened), the card's triangles as cyan lines
// (indices naming no point are skipped) and the pivot as a ringed dot.
void DrawCutoutCardView(int nWidth, int nHeight, const ZelTexture& image, const SPreviewFit& sFit,
                        const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices, float fPivotX,
                        float fPivotY);
