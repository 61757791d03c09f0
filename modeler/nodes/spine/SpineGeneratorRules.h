#pragma once

#include "node/DefaultGeneratorRules.h"

// What a spine kind answers its generator about the generator's properties.
class SpineGeneratorRules : public DefaultGeneratorRules
{
public:
    // Template indices the rules share with the node's edit rules.
    enum SharedIndex
    {
        kTexCoordLayer = 17,      // "Texture Coordinates:Layer"
        kSegmentsCap = 55,        // "Segments:Cap"
        kSegmentsFrondShape = 72, // "Segments:Frond shape"
        kPhysicsBones = 96,       // "Physics:Bones"
        kEditGlobalWind = 179,    // "Wind:Edit global wind"
        kToggleHandDrawn = 181,   // "Hand Drawn:Toggle hand drawn"
        kTwoSided = 183           // "Frond:Normals:Two sided"
    };
    // "Segments:Style" options.
    enum SegmentsStyle
    {
        kSegmentsLengthRelative = 1,
        kSegmentsRadialRelative = 2
    };

    // --- listing (SpineListingRules on the generator side) ----------------------------------------
    // Both set the editable flags of switch-dependent properties.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
    // Spine and LOD seeds always, branch and frond seeds with their geometry;
    // an unknown seed is listed after an internal error line.
    bool IsSeedShown(int nSeed, const GeneratorProperties& properties, HostServices& host) const override;
    // "Physics:Cap override".
    bool IsSpecialGeneratorProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    // "Wind:Edit global wind" and "Hand Drawn:Toggle hand drawn".
    bool IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const override;
    // "Materials:Sync index" on with several branch rows and several frond
    // or cap rows.
    bool ReusesFirstMaterialRow(const GeneratorProperties& properties) const override;

    // --- changes and resets ---------------------------------------------------------------------
    // Rounding and ranges of the segment and bone counts by "Segments:Style"
    // and "Physics:Bone style".
    void OnGeneratorPropertyChanged(const GeneratorProperties& properties) const override;
    // The curve settings back to their defaults (bifurcation, alignment,
    // jaggedness, level-of-detail and segment curves, styles).
    void ResetGeneratorProperties(const GeneratorProperties& properties) const override;
    // "Wind:Weight", "Wind:Rotation" and "Wind:Fronds:Ripple scale" back to
    // their defaults.
    void ResetGeneratorCurves(const GeneratorProperties& properties) const override;
    // "Lightmap:Scale" back to 1 with its default curves.
    void ResetGeneratorCurve(const GeneratorProperties& properties) const override;
    // "Spine:Perturbance" goes off.
    void ConvertToHandDrawn(const GeneratorProperties& properties) const override;

    // --- wind wizard ----------------------------------------------------------------------------
    // Leaf-style fronds count as leaves.
    bool HasWindShape(const GeneratorProperties& properties) const override;
    // The wind group and the weight curve the wizard's group gives.
    void NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties) const override;
    // "Wind:Apply".
    bool GetGeneratorToggle(const GeneratorProperties& properties) const override;
    void SetGeneratorToggle(bool bValue, const GeneratorProperties& properties) const override;

    // --- placement (SpineGeneratorFrameRange.cpp) ------------------------------------------------
    // From the first parent generator's frames, the timeline's branch rate
    // and the start, length and speed settings; (0, 0) without a parent
    // generator.
    void GetCountRange(const GeneratorProperties& properties, CNodeGenerator* pGenerator, uint32_t& uiLow,
                       uint32_t& uiHigh) const override;
};
