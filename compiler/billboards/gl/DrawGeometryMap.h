#pragma once

#include "tree/SCompilerColorSet.h"
#include "tree/SCompilerGeometry.h"
#include "tree/SCompilerMaterial.h"

#include <cstdint>
#include <vector>

class ZelMatrix3;

// Draws every block of one geometry map of a loaded tree with immediate
// mode, in ascending material index, for a draw layer of
// DrawTreeForBillboard:
//   0 diffuse: Diffuse layer (the shared white texture without one) and, out
//     of the coverage pass, the Detail layer on unit 1; program 6 in the
//     coverage pass, 1 with a Detail layer, else 0; vertex colour the ambient
//     occlusion times the colour set's diffuse colour.
//   1 normal: the Normal layer (or the flat normal) with program 3, the
//     vertex frame in view space on units 1 to 3 and the normal as colour.
//   6 preview: layer 0 with program 4, grey 1.0 for highlighted materials
//     and 0.2 for the others.
// The normal matrix takes vectors to the view (row vectors, then (x, z, -y));
// the facing matrix, when given, turns each vertex's offset from its anchor.
// A material index without a material, a triangle with an index past its
// block's vertices are skipped; a colour-set index without a record reads
// the default record. Needs a current context with the fragment programs
// loaded.
void DrawGeometryMap(int32_t nLayer, const CompilerGeometryMap& map, const std::vector<SCompilerMaterial>& vMaterials,
                     const std::vector<SCompilerColorSet>& vColorSets, const ZelMatrix3& normalMatrix,
                     float fAlphaExponent, const ZelMatrix3* pFacingMatrix, const std::vector<uint32_t>* pHighlighted,
                     bool bUnified, bool bCoverage);
