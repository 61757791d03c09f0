#pragma once

#include <cstdint>

// What the simplify and the mesh dialogs ask of a cutout card.
struct CutoutSettings
{
    uint32_t m_eAlgorithm = 0;    // 0 "Adaptive", 1 "Grid"; other values fit nothing
    uint32_t m_eCenter = 0;       // 0 "None", 1 "Pivot", 2 "Mesh center"
    uint32_t m_eFalloffFrom = 0;  // 0 "Pivot", 1 "Mesh center", other "Texture center"
    uint32_t m_eOrientation = 0;  // 0 "XYZ", 1 "XZY", 2 "YXZ", 3 "YZX", 4 "ZXY", 5 "ZYX"
    uint32_t m_eFlip = 0;         // 0 "None", 1 "X", 2 "Y", 3 "Z", 4 "XY", 5 "XZ", 6 "YZ", 7 "XYZ"
    int32_t m_nPoints = 6;        // adaptive outline points, 4..20
    int32_t m_nWidthSteps = 3;    // grid columns, 2..20
    int32_t m_nHeightSteps = 3;   // grid rows, 2..20
    float m_fPivotX = 0.5f;       // pivot in the card square [-1, 1]
    float m_fPivotY = 0.0f;
    float m_fMinArea = 0.01f;     // smaller mesh triangles are dropped
    float m_fFalloff = 0.0f;      // height of the z bulge
    bool m_bDoubleSided = false;
    // The mesh dialog's additions; the defaults keep the simplify dialog's card.
    float m_fZOffset = 0.0f;      // added to every z before orientation
    float m_fBackUOffset = 0.0f;  // added to u of the back copies (1 keeps them on a texture of their own)
};
