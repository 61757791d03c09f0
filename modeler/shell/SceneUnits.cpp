/*
 * Holds the metres per unit and derives each conversion from that one table, so no pair of units
 * needs a factor of its own.
 */
#include "shell/SceneUnits.h"

#include <cstddef>

const std::array<SceneUnit, 7> kSceneUnits = {{{"Inches", 0.0254f},
                                               {"Feet", 0.3048f},
                                               {"Yards", 0.9144f},
                                               {"Miles", 1609.344f},
                                               {"Centimeters", 0.01f},
                                               {"Meters", 1.0f},
                                               {"Kilometers", 1000.0f}}};

float SceneUnitConversionFactor(int nFrom, int nTo)
{
    const int nCount = static_cast<int>(kSceneUnits.size());
    if (nFrom < 0 || nTo < 0 || nFrom >= nCount || nTo >= nCount)
        return 1.0f;
    // Feet to inches, indices 1 and 0, gives 0.3048 / 0.0254, about 12; swapping the indices gives
    // the inverse.
    return kSceneUnits[static_cast<std::size_t>(nFrom)].m_fMetres / kSceneUnits[static_cast<std::size_t>(nTo)].m_fMetres;
}
