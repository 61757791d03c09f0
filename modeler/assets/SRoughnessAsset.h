#pragma once

#include <string>
#include <vector>

// A displacement map ("Roughness" in model files): one channel of a
// grey-scale image, sampled by the generators. The pixels are the record's
// own, so copies are independent.
struct SRoughnessAsset
{
    std::string Name;
    int ID = -1;
    std::string FileName;
    // Image channel read into the pixels.
    int Channel = 0;
    // Smoothing applied to the pixels.
    float Smooth = 0.0f;
    // Width x Height values, row by row; not stored in files.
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
