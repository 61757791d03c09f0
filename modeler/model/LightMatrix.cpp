/*
 * Turns a direction into a rotation matrix, and keeps one transposed matrix that Publish
 * overwrites and GetPublishedTranspose hands out by reference, so a reference kept by a caller
 * shows the next Publish.
 */
#include "model/LightMatrix.h"

#include "ZelVector3.h"

#include <algorithm>
#include <cmath>

namespace
{
ZelMatrix4 s_mPublishedTranspose;
} // namespace

namespace LightMatrix
{
void Publish(const ZelMatrix4& matrix)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            s_mPublishedTranspose.At(r, c) = matrix.At(c, r);
}

const ZelMatrix4& GetPublishedTranspose()
{
    return s_mPublishedTranspose;
}

ZelMatrix4 FromDirection(const ZelVector3& vDirection)
{
    // For (-1, 0, 0), atan2(0, 1) is 0 and yaw is -90; acos(0) is 90 and pitch is 180.
    const float fYaw = std::atan2(vDirection.y, -vDirection.x) * ZelMatrix4::RAD_TO_DEG - 90.0f;
    const float fPitch = 270.0f - std::acos(std::clamp(vDirection.z, -1.0f, 1.0f)) * ZelMatrix4::RAD_TO_DEG;
    ZelMatrix4 yaw;
    yaw.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fYaw);
    ZelMatrix4 pitch;
    pitch.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), fPitch);
    ZelMatrix4 result;
    pitch.Multiply(result, yaw);
    return result;
}
} // namespace LightMatrix
