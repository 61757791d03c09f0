#pragma once

#include "node/DefaultGeneratorRules.h"

// What the root "Tree" kind answers its generator about the generator's
// properties.
class StartGeneratorRules : public DefaultGeneratorRules
{
public:
    // Hides the generator properties the tree window or nothing uses.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
    // "Random Seeds:Physics" is never listed.
    bool IsSeedShown(int nSeed, const GeneratorProperties& properties, HostServices& host) const override;
    // The six leaf-collision and proxy buttons.
    bool IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    // Dependent enabling of the tree-wide properties.
    void OnGeneratorPropertyChanged(const GeneratorProperties& properties) const override;
};
