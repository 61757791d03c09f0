#pragma once

#include <string>

struct SMeshAsset;
struct SMeshLod;

// Copies the generated card (level 0 of the dialog's working mesh; nothing
// when it has no vertices) into a level of a mesh asset at unit size: the
// largest extent becomes 1 and OrigScale keeps the generated size. An empty
// or flat-to-a-point card keeps OrigScale 1.
void StoreCutoutLod(const SMeshAsset& generated, bool bGenerated, SMeshLod& target);

// The covered fraction (0..1) as the dialog shows it: six significant
// digits and "%".
std::string CoverageText(float fCoveredFraction);
