#pragma once

// The built-in displacement noise: 64 x 64 floats in -0.5..0.5 (8-bit grey
// levels / 255 - 0.5), smooth and tiling seamlessly in both directions.
class DisplacementNoise
{
public:
    static const int kSize = 64;

    // Row by row; built once, then only read (safe from every thread).
    static const float* GetGrid();
};
