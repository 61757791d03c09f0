#pragma once

#include "node/DefaultGeneratorRules.h"

// What a zone kind answers its generator about the generator's properties.
class ZoneGeneratorRules : public DefaultGeneratorRules
{
public:
    // The mesh settings only with the meshes on, the occlusion values only
    // with the meshes included in the model, never the per-node distance;
    // sets the editable flags of the switch-dependent properties.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
    // A dropped mesh turns the meshes on.
    void ApplyDroppedMesh(const GeneratorProperties& properties) const override;
    // A dropped material includes the meshes in the model.
    void ApplyDroppedMaterial(const GeneratorProperties& properties) const override;
    // "Lightmap:Scale" back to 1 with the default parent curve.
    void ResetGeneratorCurve(const GeneratorProperties& properties) const override;
    // (max(max distance, min distance) - min distance) + 1.
    float GetPlacementScale(const GeneratorProperties& properties) const override;
};
