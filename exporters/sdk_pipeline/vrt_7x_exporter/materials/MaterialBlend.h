#pragma once

#include <cstdint>

struct SRawMaterial;

// Edits that fold one material (the other) into another (into) when two
// materials become one.

// The per-channel mean of two packed colours, each of the four 8-bit
// channels truncated toward zero.
uint32_t AverageColor(uint32_t uiFirst, uint32_t uiSecond);
// Averages diffuse and ambient colours, light and alpha scalars and the
// contrast value, and the specular or transmission values when both use them.
void AverageValues(SRawMaterial& sInto, const SRawMaterial& sOther);
// The merged material takes over what either had: the other's specular,
// transmission and branch seam blending where it lacks them, and its shadow
// settings; then the values are averaged.
void MergeUp(SRawMaterial& sInto, const SRawMaterial& sOther);
// The merged material keeps only what both had: contrast, specular,
// transmission and branch seam blending go off where the other's are off;
// then the values are averaged.
void MergeDown(SRawMaterial& sInto, const SRawMaterial& sOther);
