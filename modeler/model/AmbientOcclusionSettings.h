#pragma once

// The values of the ambient-occlusion dialog. The tree model keeps one record
// (saved with the model); the main window keeps another as the dialog's
// copy-and-paste buffer.
struct AmbientOcclusionSettings
{
    int m_nSamples = 10;
    float m_fBlur = 0.01f; // a fraction, not a percentage
    float m_fGlobalOffset = 0.1f;
    float m_fSkyInfluence = 0.25f;
    float m_fGroundEffect = 0.1f;
    float m_fGroundHeight = 0.125f;
};

// Sets the record to the dialog's initial values and returns it.
inline AmbientOcclusionSettings& InitAmbientOcclusionSettings(AmbientOcclusionSettings& settings)
{
    settings = AmbientOcclusionSettings();
    return settings;
}

// Every float field that is not finite or is negative (values read from a
// file) goes back to the dialog's initial value; answers whether any did.
bool RepairAmbientOcclusionSettings(AmbientOcclusionSettings& settings);
