#pragma once

#include <array>

// The length units of the scene unit conversion, in the order of its two
// lists, with metres per unit.
struct SceneUnit
{
    const char* m_pName;
    float m_fMetres;
};

extern const std::array<SceneUnit, 7> kSceneUnits;

// The factor that turns lengths in the first unit into the second (indices
// into kSceneUnits); 1 for an index out of range, so a broken list never
// collapses the scene.
float SceneUnitConversionFactor(int nFrom, int nTo);

// The smallest arbitrary scene scale offered: a factor of 0 would fold the
// model and the view's cameras into one point that no later scale undoes.
constexpr double kMinimumSceneScale = 0.00001;
