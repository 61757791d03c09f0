#pragma once

#include <string>

// A particle emitter, attached to materials by their ApexEmitterID. The
// record sets no values of its own: a library's add operation or the model
// file gives every field.
struct SApexEmitterAsset
{
    std::string Name;
    int ID = -1;
    // Emitter description file.
    std::string FileName;
    // The mesh emitted and its material; -1 for none.
    int MeshID = -1;
    int MaterialID = -1;
    // Particles per second.
    float SpawnRate = 0.0f;
    float MaxSpeed = 0.0f;
    float SpawnProbability = 0.0f;
    // The emitted particles replace the mesh.
    bool ReplaceMesh = false;
};
