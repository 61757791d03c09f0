#pragma once

#include "tree/SCompilerColorSet.h"
#include "tree/SCompilerMaterial.h"
#include "tree/SEffectLod.h"

#include <string>
#include <utility>
#include <vector>

// The window-free rules of the effect-LOD choice: which effects a material
// can have at all, the presets, and the record list a material shows for a
// tree's LOD count.

// The choices of the effect dialog's preset box, in box order; the first is
// the box's heading.
enum EEffectPreset
{
    EFFECT_PRESET_HEADING,
    EFFECT_PRESET_STANDARD,
    EFFECT_PRESET_MAXIMUM,
    EFFECT_PRESET_MINIMUM
};

// The effect levels of a preset for nLodCount LODs (the wind levels are the
// default's and never read); an empty list for the heading, an unknown index
// or no LODs.
std::vector<SEffectLod> EffectPreset(int nPreset, int nLodCount);

// Whether the material can have the effect at level 1: Specular and
// Transmission need its colour set's use of them, Detail a Detail texture,
// branch seam smoothing the blending of branch intersections. A material
// whose colour set index is out of range counts as using both.
bool IsEffectAvailable(const SCompilerMaterial& material, const std::vector<SCompilerColorSet>& vColorSets,
                       int nEffect);
// Sets every unavailable effect to 0 at every LOD of the material.
void ForceUnavailableEffects(SCompilerMaterial& material, const std::vector<SCompilerColorSet>& vColorSets);

// The material's records cut or grown to nLodCount, grown with
// SEffectLod::LowerLodDefault(): a hand-edited settings file can leave a
// material more or fewer records than its tree has LODs.
void FitEffectLods(std::vector<SEffectLod>& vLods, int nLodCount);

// The labels of the face-culling slider (level 1 first) for a colour set's
// culling mode: none gives "None", "Back"; front faces "Front", "None"; back
// faces and any other value "Back", "None".
std::pair<std::string, std::string> FaceCullingLabels(int nCulling);
