#pragma once

#include "node/NodeGeneratorRules.h"

// The generator rules of a kind that answers nothing: every property and
// seed listed, no special properties or buttons, nothing changed by the
// resets, no wind shape or switch, placement scale 1 and growth frames
// (0, 0). Kinds derive from it and override what they answer.
class DefaultGeneratorRules : public NodeGeneratorRules
{
public:
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
    bool IsSeedShown(int nSeed, const GeneratorProperties& properties, HostServices& host) const override;
    bool IsSpecialGeneratorProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    bool IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    bool ReusesFirstMaterialRow(const GeneratorProperties& properties) const override;

    void OnGeneratorPropertyChanged(const GeneratorProperties& properties) const override;
    void ResetGeneratorProperties(const GeneratorProperties& properties) const override;
    void ResetGeneratorCurves(const GeneratorProperties& properties) const override;
    void ResetGeneratorCurve(const GeneratorProperties& properties) const override;
    void ConvertToHandDrawn(const GeneratorProperties& properties) const override;
    void ApplyDroppedMesh(const GeneratorProperties& properties) const override;
    void ApplyDroppedMaterial(const GeneratorProperties& properties) const override;

    bool HasWindShape(const GeneratorProperties& properties) const override;
    void NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties) const override;
    bool GetGeneratorToggle(const GeneratorProperties& properties) const override;
    void SetGeneratorToggle(bool bValue, const GeneratorProperties& properties) const override;

    float GetPlacementScale(const GeneratorProperties& properties) const override;
    void GetCountRange(const GeneratorProperties& properties, CNodeGenerator* pGenerator, uint32_t& uiLow,
                       uint32_t& uiHigh) const override;

    // The one object of the kinds that answer nothing.
    static const DefaultGeneratorRules& Instance();
};
