#pragma once

#include <cstdint>
#include <vector>

class CNodeGenerator;
class HostServices;
class ZelProperty;

// What a node kind answers a generator about the generator's own properties:
// which the property bar lists, which are buttons, how dependent properties
// follow a change, and the resets and switches the wizards and asset drops
// apply. The answers read and write only the generator's properties (and the
// generator where one is passed), never a node, so one object per kind serves
// every generator of the kind. CNode::GetGeneratorRules hands it out.
class NodeGeneratorRules
{
public:
    // The generator's own properties in template order.
    using GeneratorProperties = std::vector<ZelProperty*>;

    virtual ~NodeGeneratorRules() = default;

    // --- listing --------------------------------------------------------------------------------
    // Enable rule of a generator property; may set or clear the editable flag
    // of properties whose editing depends on a switch.
    virtual bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties,
                                 bool bHandDrawn) const = 0;
    // Enable rule of seed i; an unknown seed is reported to the host.
    virtual bool IsSeedShown(int nSeed, const GeneratorProperties& properties, HostServices& host) const = 0;
    virtual bool IsSpecialGeneratorProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const = 0;
    // The property is one of the generator's push buttons (the node runs it).
    virtual bool IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const = 0;
    // Later material groups reuse the first group's row.
    virtual bool ReusesFirstMaterialRow(const GeneratorProperties& properties) const = 0;

    // --- changes and resets ---------------------------------------------------------------------
    // Re-derives dependent generator properties after a change.
    virtual void OnGeneratorPropertyChanged(const GeneratorProperties& properties) const = 0;
    virtual void ResetGeneratorProperties(const GeneratorProperties& properties) const = 0;
    // The wind curves back to their defaults.
    virtual void ResetGeneratorCurves(const GeneratorProperties& properties) const = 0;
    // The lightmap scale curve back to its default.
    virtual void ResetGeneratorCurve(const GeneratorProperties& properties) const = 0;
    // The generator's nodes become hand drawn.
    virtual void ConvertToHandDrawn(const GeneratorProperties& properties) const = 0;
    virtual void ApplyDroppedMesh(const GeneratorProperties& properties) const = 0;
    virtual void ApplyDroppedMaterial(const GeneratorProperties& properties) const = 0;

    // --- wind wizard ----------------------------------------------------------------------------
    // The generator's nodes take part in leaf wind.
    virtual bool HasWindShape(const GeneratorProperties& properties) const = 0;
    // The wizard put the generator into wind group nGroup (individually).
    virtual void NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties) const = 0;
    // The generator's branch-wind switch.
    virtual bool GetGeneratorToggle(const GeneratorProperties& properties) const = 0;
    virtual void SetGeneratorToggle(bool bValue, const GeneratorProperties& properties) const = 0;

    // --- placement ------------------------------------------------------------------------------
    // Factor read by every generation algorithm.
    virtual float GetPlacementScale(const GeneratorProperties& properties) const = 0;
    // The growth frames the generator's nodes start and end in.
    virtual void GetCountRange(const GeneratorProperties& properties, CNodeGenerator* pGenerator, uint32_t& uiLow,
                               uint32_t& uiHigh) const = 0;
};
