#pragma once

#include <cstdint>

class AssetLibrary;
class HostConsole;

// What the model gives the build of one end cap.
struct CapBuildInput
{
    HostConsole* m_pConsole = nullptr;       // faults go here; required
    const AssetLibrary* m_pAssets = nullptr; // samples the displacement; none reads 0.5
    int32_t m_nSource = 0;                   // the displacement source
    int32_t m_nMaterial = 0;                 // the cap material
    bool m_bGrowth = false;                  // the model grows: the growth scale applies
    float m_fGrowthScale = 1.0f;
    bool m_bQuads = false; // the model draws branches as quads
    bool m_bDropSavedAmbientOcclusion = false;
};
