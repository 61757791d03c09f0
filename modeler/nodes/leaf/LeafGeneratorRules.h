#pragma once

#include "node/DefaultGeneratorRules.h"

// What a leaf kind answers its generator about the generator's properties.
class LeafGeneratorRules : public DefaultGeneratorRules
{
public:
    // Not listed: the per-node distance, spread, card offsets, camera facing,
    // start rotation, keep override, growth and season; the distances give
    // way to the surface adhesion on a welded leaf; orientation and global
    // style choose their dependent properties.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
    // "Placement:Edit leaf collision..." and "Wind:Edit global wind".
    bool IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    // "Wind:Scalar" back to 1 with its default curves.
    void ResetGeneratorCurves(const GeneratorProperties& properties) const override;
    // "Lightmap:Scale" to 0 with the default parent curve.
    void ResetGeneratorCurve(const GeneratorProperties& properties) const override;
    // Leaves always take part in leaf wind.
    bool HasWindShape(const GeneratorProperties& properties) const override;
    // The wind group and the scalar curve the wizard's group gives.
    void NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties) const override;
    // |max(max distance, min distance) - min distance| + 1.
    float GetPlacementScale(const GeneratorProperties& properties) const override;

    // Growth and season properties, which neither the node nor the generator
    // lists.
    static bool IsGrowthOrSeason(const ZelProperty& property);
};
