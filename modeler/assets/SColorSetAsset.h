#pragma once

#include <cstdint>
#include <string>

// The lighting parameters a material takes from its colour set (ColorID).
// Colours are packed 32-bit values with alpha in the top byte. The record
// sets no values of its own: a library's add operation or the model file
// gives every field.
struct SColorSetAsset
{
    std::string Name;
    // 0 is the built-in "None" set; library sets have ids of 1 and above.
    int ID = -1;
    uint32_t Diffuse = 0;
    float LightScalar = 0.0f;
    float DiffuseAlphaScalar = 0.0f;
    // Used while LinkedAmbient is false.
    uint32_t ActualAmbient = 0;
    // The ambient follows Diffuse.
    bool LinkedAmbient = false;
    float Contrast = 0.0f;
    bool UseSpecular = false;
    uint32_t Specular = 0;
    float Shininess = 0.0f;
    // Back lighting.
    bool UseTransmission = false;
    uint32_t Transmission = 0;
    float TransmissionViewDependence = 0.0f;
    float TransmissionShadowLightness = 0.0f;
    // Face culling mode handed to the material binding: 1 culls back faces.
    int Culling = 0;
};
