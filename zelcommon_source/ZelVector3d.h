#pragma once

// Three doubles: a point worked on in double precision (imported control
// points while they are deformed). Converted to ZelVector3 once done.
struct ZelVector3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    ZelVector3d() = default;
    ZelVector3d(double dX, double dY, double dZ) : x(dX), y(dY), z(dZ) {}

    ZelVector3d operator+(const ZelVector3d& b) const { return ZelVector3d(x + b.x, y + b.y, z + b.z); }
    ZelVector3d operator-(const ZelVector3d& b) const { return ZelVector3d(x - b.x, y - b.y, z - b.z); }
    ZelVector3d operator*(double d) const { return ZelVector3d(x * d, y * d, z * d); }
    ZelVector3d& operator+=(const ZelVector3d& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
};
