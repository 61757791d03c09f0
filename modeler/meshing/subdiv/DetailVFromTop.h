#pragma once

#include "meshing/TexCoordSettings.h"
#include "meshing/subdiv/SubDivMeshSettings.h"
#include "meshing/subdiv/SkinPatch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Detail V measured from the tip down every column of K patches: from the
// inner lip row (nTopRowPatch) down to the first row, each corner's V is
// 1 + V offset less the path walked so far times the V scale (V tile over
// the spine's length for an absolute layer, 0 without length; V tile x
// 0.075 for a relative one), then clamped by the layer. Rows past the
// patch list are skipped.
void MeasureDetailVFromTop(const TexCoordSettings& detailLayer, float fSpineLength, size_t K, int32_t nTopRowPatch,
                           std::vector<SkinPatch>& patches);
