#pragma once

#include "ZelImmediateModeBuffer.h"
#include "ZelVector3.h"

// One selection point of the leaf and spine overlays: white at fAlpha, the
// constant attributes, the four wind values on layer 6, then the position.
inline void EmitSelectionPoint(ZelImmediateModeBuffer& buffer, float fAlpha, const ZelVector3& vPoint,
                               const float* pWind)
{
    buffer.Color4(1.0f, 1.0f, 1.0f, fAlpha);
    buffer.Normal3(0.0f, 0.0f, 1.0f);
    buffer.TexCoord4(0, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3(1, 1.0f, 0.0f, 0.0f);
    buffer.TexCoord3(2, 0.0f, 1.0f, 0.0f);
    buffer.TexCoord2(3, 0.0f, 0.0f);
    buffer.TexCoord4v(6, pWind);
    buffer.TexCoord4(7, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3(4, 0.0f, 0.0f, 0.0f);
    buffer.AddIndex(buffer.GetVertexCount());
    buffer.Vertex3(vPoint.x, vPoint.y, vPoint.z);
}
