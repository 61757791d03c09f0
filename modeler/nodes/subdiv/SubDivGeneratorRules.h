#pragma once

#include "node/DefaultGeneratorRules.h"

// What a subdivision kind answers its generator about the generator's
// properties.
class SubDivGeneratorRules : public DefaultGeneratorRules
{
public:
    // SubDivEnableRules on the generator's values; properties that are not
    // the generator's own are listed.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
    // "Hand Drawn:Toggle hand drawn".
    bool IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    // "Physics:Bones" is rounded unless "Physics:Bone style" is relative.
    void OnGeneratorPropertyChanged(const GeneratorProperties& properties) const override;
    // The weight rises from the base and follows the length along the
    // parent; the rotation is free.
    void ResetGeneratorCurves(const GeneratorProperties& properties) const override;
    // Perturbance goes off.
    void ConvertToHandDrawn(const GeneratorProperties& properties) const override;
    // Sets "Wind:Apply"; the getter keeps the default answer (false).
    void SetGeneratorToggle(bool bValue, const GeneratorProperties& properties) const override;
};
