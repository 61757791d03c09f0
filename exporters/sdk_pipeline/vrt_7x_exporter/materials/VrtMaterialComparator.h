#pragma once

#include "MaterialComparator.h"

// The material order of the run-time format: colours, scalars, culling,
// branch blending, texture paths, render-state values and then the flag bits
// "Opaque" ... "WindLeafGroup2" (a set bit first). ID, Name, user data, the
// colour adjustments, alpha textures, ImageAmbient, "FlipNormalGreen" and the
// usage marks take no part.
class CVrtMaterialComparator : public VerdaxionExporter::CMaterialComparator
{
public:
    ~CVrtMaterialComparator() override = default;
    bool Less(const SRawMaterial& sFirst, const SRawMaterial& sSecond) const override;
};

// The one comparator object of the program, handed to every de-duplication.
extern const CVrtMaterialComparator g_cVrtMaterialComparator;
