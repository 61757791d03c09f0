#pragma once

#include <string>
#include <vector>

// A mask that generators sample to limit where they place geometry. The
// pixels are the record's own, so copies are independent. Apart from the
// pixels the record sets no values of its own: a library's add operation or
// the model file gives every field.
struct SMaskAsset
{
    std::string Name;
    int ID = -1;
    // Excludes instead of includes.
    bool Exclusive = false;
    // Softness of the edges.
    float Fuzziness = 0.0f;
    int Type = 0;
    // Relative elevation range.
    float MinElevation = 0.0f;
    float MaxElevation = 0.0f;
    float MinSlope = 0.0f;
    float MaxSlope = 0.0f;
    // Ranges of the two texture coordinates.
    float MinU = 0.0f;
    float MaxU = 0.0f;
    float MinV = 0.0f;
    float MaxV = 0.0f;
    std::string FileName;
    // Image channel used.
    int Channel = 0;
    // Absolute elevation range.
    float AbsMinElevation = 0.0f;
    float AbsMaxElevation = 0.0f;
    // The relative range applies, not the absolute one.
    bool UseRelative = false;
    int Layer = 0;
    // Width x Height values of the image channel, row by row; not stored in files.
    std::vector<float> Pixels;
    int Width = 0;
    int Height = 0;

    // Drops the pixels and their size.
    void ReleasePixels()
    {
        std::vector<float>().swap(Pixels);
        Width = 0;
        Height = 0;
    }
};
