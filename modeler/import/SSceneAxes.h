#pragma once

// The axis system a scene file declares: which file axis (0 x, 1 y, 2 z) with
// which sign is up, front and right ("coord"), and the file's unit in
// centimetres. The defaults are the system's own: Z up, front -Y, right +X
// (right-handed).
struct SSceneAxes
{
    int UpAxis = 2;
    int UpSign = 1;
    int FrontAxis = 1;
    int FrontSign = -1;
    int CoordAxis = 0;
    int CoordSign = 1;
    double UnitScale = 1.0;
};
