/*
 * Builds, multiplies and inverts 4x4 transforms, and converts their rotation part to and from
 * quaternions and axis-angle form. Rotations and the camera view are first formed as matrices of
 * their own and then applied through Multiply, which puts this matrix on the left. The axis-angle
 * conversion goes through the quaternion one. Slerp stands apart from the class and blends two
 * quaternions.
 */
#include "ZelMatrix4.h"

#include "ZelLu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The rotation about an unnormalised axis embedded in an identity; the unit
// axes take the four-element elementary form.
ZelMatrix4 BuildRotation(float x, float y, float z, float fAngleDegrees)
{
    const float fRadians = fAngleDegrees * ZelMatrix4::DEG_TO_RAD;
    const float s = std::sin(fRadians);
    const float c = std::cos(fRadians);
    // The constructor makes this an identity, so the branches write only rotation cells and the
    // fourth row and column stay those of an affine matrix.
    ZelMatrix4 r;
    // The comparisons are exact: an axis such as (-1, 0, 0), or one slightly off through rounding,
    // goes to the general formula below.
    if (x == 1.0f && y == 0.0f && z == 0.0f)
    {
        r.At(1, 1) = c;
        r.At(2, 2) = c;
        r.At(2, 1) = s;
        r.At(1, 2) = -s;
    }
    else if (x == 0.0f && y == 1.0f && z == 0.0f)
    {
        r.At(0, 0) = c;
        r.At(2, 2) = c;
        r.At(0, 2) = s;
        r.At(2, 0) = -s;
    }
    else if (x == 0.0f && y == 0.0f && z == 1.0f)
    {
        r.At(0, 0) = c;
        r.At(1, 1) = c;
        r.At(1, 0) = s;
        r.At(0, 1) = -s;
    }
    else
    {
        const float t = 1.0f - c;
        r.At(0, 0) = x * x * t + c;
        r.At(0, 1) = x * y * t - z * s;
        r.At(0, 2) = x * z * t + y * s;
        r.At(1, 0) = x * y * t + z * s;
        r.At(1, 1) = y * y * t + c;
        r.At(1, 2) = y * z * t - x * s;
        r.At(2, 0) = x * z * t - y * s;
        r.At(2, 1) = y * z * t + x * s;
        r.At(2, 2) = z * z * t + c;
    }
    return r;
}

}

ZelMatrix4::ZelMatrix4()
{
    SetIdentity();
}

// The projective flag is left as it was. Products stay right either way, because an identity's
// bottom row is 0 0 0 1.
void ZelMatrix4::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m_af[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

ZelMatrix4& ZelMatrix4::Multiply(ZelMatrix4& out, const ZelMatrix4& b) const
{
    float aResult[16];
    // With the flag clear, the stored bottom row is not read; the result's bottom row is written
    // as 0 0 0 1 after the loop.
    const int nFullRows = m_bProjective ? 4 : 3;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < nFullRows; ++r)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 4; ++k)
                fSum += At(r, k) * b.At(k, c);
            aResult[c * 4 + r] = fSum;
        }
    }
    if (!m_bProjective)
    {
        aResult[3] = 0.0f;
        aResult[7] = 0.0f;
        aResult[11] = 0.0f;
        aResult[15] = 1.0f;
    }
    // Copied only once all sums are done, which is what lets out be this matrix or b.
    std::memcpy(out.m_af, aResult, sizeof(aResult));
    out.m_bProjective = false;
    return out;
}

void ZelMatrix4::RotateAxis(const ZelVector3& axis, float fAngleDegrees)
{
    const ZelMatrix4 rotation = BuildRotation(axis.x, axis.y, axis.z, fAngleDegrees);
    ZelMatrix4 product;
    Multiply(product, rotation);
    *this = product;
}

void ZelMatrix4::RotateAxisAngle(const ZelAxisAngle& axisAngle)
{
    RotateAxis(ZelVector3(axisAngle.x, axisAngle.y, axisAngle.z), axisAngle.angle);
}

// Only the first three elements of the first three columns change; the translation and the bottom
// row are kept.
void ZelMatrix4::Orthonormalize()
{
    ZelVector3 a = ZelVector3::Load(m_af);
    ZelVector3 b = ZelVector3::Load(m_af + 4);
    ZelVector3 c = ZelVector3::Load(m_af + 8);
    Orthonormalise(a, b, c);
    a.Store(m_af);
    b.Store(m_af + 4);
    c.Store(m_af + 8);
}

// The view's rows are the side, true up and backward axes. From (0, 0, 5) towards the origin with
// up (0, 1, 0), f is (0, 0, -1), s is (1, 0, 0) and uPrime is (0, 1, 0), so the target lands at z
// = -5. The up vector must not be parallel to the view direction, as their cross product is then
// zero and gives no side axis.
void ZelMatrix4::LookAt(const ZelVector3& viewpoint, const ZelVector3& target, const ZelVector3& up)
{
    const ZelVector3 f = Normalised(target - viewpoint);
    const ZelVector3 u = Normalised(up);
    // The side axis is normalised too: with an up vector oblique to the view
    // the cross product is shorter than 1 and the view would scale x and y.
    const ZelVector3 s = Normalised(Cross(f, u));
    // Needs no normalising: s and f are perpendicular unit vectors.
    const ZelVector3 uPrime = Cross(s, f);

    ZelMatrix4 view;
    view.At(0, 0) = s.x;
    view.At(0, 1) = s.y;
    view.At(0, 2) = s.z;
    view.At(1, 0) = uPrime.x;
    view.At(1, 1) = uPrime.y;
    view.At(1, 2) = uPrime.z;
    view.At(2, 0) = -f.x;
    view.At(2, 1) = -f.y;
    view.At(2, 2) = -f.z;

    ZelMatrix4 translation;
    translation.m_af[12] = -viewpoint.x;
    translation.m_af[13] = -viewpoint.y;
    translation.m_af[14] = -viewpoint.z;

    // V * T is affine, so forming it first keeps a projective matrix exact:
    // only the one product with this matrix on the left uses its flag.
    ZelMatrix4 viewTranslation;
    view.Multiply(viewTranslation, translation);
    ZelMatrix4 product;
    Multiply(product, viewTranslation);
    *this = product;
}

// For a pure rotation fTrace is 4w², so the first case divides by a multiple of w. At a half turn
// w is 0, and the other cases start from the component with the largest diagonal element instead.
// A diagonal of -1, -1, 1 gives fTrace 0 and reaches the last case, where s is 4 and q.z is 1.
void ZelMatrix4::ToQuaternion(ZelQuaternion& q) const
{
    const float fTrace = 1.0f + At(0, 0) + At(1, 1) + At(2, 2);
    if (fTrace > 0.0f)
    {
        const float s = 0.5f / std::sqrt(fTrace);
        q.x = (At(2, 1) - At(1, 2)) * s;
        q.y = (At(0, 2) - At(2, 0)) * s;
        q.z = (At(1, 0) - At(0, 1)) * s;
        q.w = 0.25f / s;
    }
    else if (At(0, 0) > At(1, 1) && At(0, 0) > At(2, 2))
    {
        const float s = 2.0f * std::sqrt(1.0f + At(0, 0) - At(1, 1) - At(2, 2));
        q.x = s / 4.0f;
        q.y = (At(0, 1) + At(1, 0)) / s;
        q.z = (At(0, 2) + At(2, 0)) / s;
        q.w = (At(2, 1) - At(1, 2)) / s;
    }
    else if (At(1, 1) > At(2, 2))
    {
        const float s = 2.0f * std::sqrt(1.0f + At(1, 1) - At(0, 0) - At(2, 2));
        q.x = (At(0, 1) + At(1, 0)) / s;
        q.y = s / 4.0f;
        q.z = (At(1, 2) + At(2, 1)) / s;
        q.w = (At(0, 2) - At(2, 0)) / s;
    }
    else
    {
        const float s = 2.0f * std::sqrt(1.0f + At(2, 2) - At(0, 0) - At(1, 1));
        q.x = (At(0, 2) + At(2, 0)) / s;
        q.y = (At(1, 2) + At(2, 1)) / s;
        q.z = s / 4.0f;
        q.w = (At(1, 0) - At(0, 1)) / s;
    }

    const float fLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (fLength != 0.0f)
    {
        q.x /= fLength;
        q.y /= fLength;
        q.z /= fLength;
        q.w /= fLength;
    }
}

void ZelMatrix4::ToAxisAngle(ZelAxisAngle& out) const
{
    ZelQuaternion q;
    ToQuaternion(q);
    // Rounding can push a unit quaternion's w just past 1, where acos and the
    // square root below would give NaN.
    const float w = std::clamp(q.w, -1.0f, 1.0f);
    // w is the cosine of half the angle and d its sine, which scales the quaternion's vector part
    // to a unit axis.
    float fAngle = 2.0f * std::acos(w) * RAD_TO_DEG;
    float d = std::sqrt(1.0f - w * w);
    // Near a zero turn the axis is undefined; dividing by 1 then returns a vector close to zero
    // rather than NaN.
    if (std::fabs(d) < 1.0e-6f)
        d = 1.0f;
    out.x = q.x / d;
    out.y = q.y / d;
    out.z = q.z / d;
    // A negative w gives more than a half turn: -0.5 yields 240 degrees, reported as -120 about
    // the same axis.
    if (fAngle > 180.0f)
        fAngle -= 360.0f;
    out.angle = fAngle;
}

// The flag needs no change, since the inverse of an affine matrix is affine too.
bool ZelMatrix4::Invert()
{
    return LuInvert(m_af, 4);
}

// A quarter turn about z has z = w = 0.7071, so zz and wz are 0.5; At(0, 0) becomes 0 and At(1, 0)
// becomes 1, taking x to y.
void ZelMatrix4::FromQuaternion(const ZelQuaternion& q)
{
    SetIdentity();
    m_bProjective = false;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    At(0, 0) = 1.0f - 2.0f * (yy + zz);
    At(0, 1) = 2.0f * (xy - wz);
    At(0, 2) = 2.0f * (xz + wy);
    At(1, 0) = 2.0f * (xy + wz);
    At(1, 1) = 1.0f - 2.0f * (xx + zz);
    At(1, 2) = 2.0f * (yz - wx);
    At(2, 0) = 2.0f * (xz - wy);
    At(2, 1) = 2.0f * (yz + wx);
    At(2, 2) = 1.0f - 2.0f * (xx + yy);
}

ZelQuaternion Slerp(const ZelQuaternion& a, const ZelQuaternion& b, float t)
{
    float fCos = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    ZelQuaternion end = b;
    // A quaternion and its negative are the same rotation; negating b here makes the blend take
    // the shorter way round.
    if (fCos < 0.0f)
    {
        fCos = -fCos;
        end = ZelQuaternion{-b.x, -b.y, -b.z, -b.w};
    }
    float fA = 1.0f - t;
    float fB = t;
    // For nearly equal inputs fSin approaches 0 and rounding may lift fCos above 1, where acos
    // gives NaN, so the plain linear weights stay in use.
    if (fCos < 0.9999f)
    {
        const float fAngle = std::acos(fCos);
        const float fSin = std::sin(fAngle);
        fA = std::sin((1.0f - t) * fAngle) / fSin;
        fB = std::sin(t * fAngle) / fSin;
    }
    ZelQuaternion q{fA * a.x + fB * end.x, fA * a.y + fB * end.y, fA * a.z + fB * end.z, fA * a.w + fB * end.w};
    // Linear weights cut the corner of the arc and leave the result slightly short, so the length
    // is restored.
    const float fLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (fLength != 0.0f)
    {
        q.x /= fLength;
        q.y /= fLength;
        q.z /= fLength;
        q.w /= fLength;
    }
    return q;
}
