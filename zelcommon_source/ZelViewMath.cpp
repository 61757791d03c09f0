/*
 * Builds and applies 4x4 view matrices in double precision, stored column by column: row r of
 * column c is at c * 4 + r, and a translation sits in elements 12 to 14. The matrix builders start
 * from Identity, and PickMatrix, Perspective and Ortho return just that when their arguments
 * describe no usable volume. Project takes a point through modelview and projection to window
 * coordinates. UnProject goes the other way with the inverse of the combined matrix. No state is
 * kept between calls; results go into the caller's arrays.
 */
#include "ZelViewMath.h"

#include <cmath>
#include <cstring>

namespace
{
const double kPi = 3.14159265358979323846;

// out = m x in for a column-major matrix, in the order of the utility library.
void Transform(const double adMatrix[16], const double adIn[4], double adOut[4])
{
    // Each pass reads all of adIn after earlier passes have written to adOut, so the two must be
    // different arrays.
    for (int i = 0; i < 4; ++i)
        adOut[i] = adIn[0] * adMatrix[0 * 4 + i] + adIn[1] * adMatrix[1 * 4 + i] + adIn[2] * adMatrix[2 * 4 + i] +
                   adIn[3] * adMatrix[3 * 4 + i];
}

// The general inverse by cofactors, as the utility library computes it;
// false for a singular matrix.
bool Invert(const double adIn[16], double adOut[16])
{
    // Collecting the cofactors in a local array leaves adOut untouched for a singular matrix and
    // lets the caller pass one array as both input and output.
    double adInv[16];
    adInv[0] = adIn[5] * adIn[10] * adIn[15] - adIn[5] * adIn[11] * adIn[14] - adIn[9] * adIn[6] * adIn[15] +
               adIn[9] * adIn[7] * adIn[14] + adIn[13] * adIn[6] * adIn[11] - adIn[13] * adIn[7] * adIn[10];
    // Each entry is a signed 3x3 minor, already transposed. This one leaves out column 0 (elements
    // 0 to 3) and row 1 (1, 5, 9, 13), so it is the cofactor of adIn[1], negative because row plus
    // column is odd.
    adInv[4] = -adIn[4] * adIn[10] * adIn[15] + adIn[4] * adIn[11] * adIn[14] + adIn[8] * adIn[6] * adIn[15] -
               adIn[8] * adIn[7] * adIn[14] - adIn[12] * adIn[6] * adIn[11] + adIn[12] * adIn[7] * adIn[10];
    adInv[8] = adIn[4] * adIn[9] * adIn[15] - adIn[4] * adIn[11] * adIn[13] - adIn[8] * adIn[5] * adIn[15] +
               adIn[8] * adIn[7] * adIn[13] + adIn[12] * adIn[5] * adIn[11] - adIn[12] * adIn[7] * adIn[9];
    adInv[12] = -adIn[4] * adIn[9] * adIn[14] + adIn[4] * adIn[10] * adIn[13] + adIn[8] * adIn[5] * adIn[14] -
                adIn[8] * adIn[6] * adIn[13] - adIn[12] * adIn[5] * adIn[10] + adIn[12] * adIn[6] * adIn[9];
    adInv[1] = -adIn[1] * adIn[10] * adIn[15] + adIn[1] * adIn[11] * adIn[14] + adIn[9] * adIn[2] * adIn[15] -
               adIn[9] * adIn[3] * adIn[14] - adIn[13] * adIn[2] * adIn[11] + adIn[13] * adIn[3] * adIn[10];
    adInv[5] = adIn[0] * adIn[10] * adIn[15] - adIn[0] * adIn[11] * adIn[14] - adIn[8] * adIn[2] * adIn[15] +
               adIn[8] * adIn[3] * adIn[14] + adIn[12] * adIn[2] * adIn[11] - adIn[12] * adIn[3] * adIn[10];
    adInv[9] = -adIn[0] * adIn[9] * adIn[15] + adIn[0] * adIn[11] * adIn[13] + adIn[8] * adIn[1] * adIn[15] -
               adIn[8] * adIn[3] * adIn[13] - adIn[12] * adIn[1] * adIn[11] + adIn[12] * adIn[3] * adIn[9];
    adInv[13] = adIn[0] * adIn[9] * adIn[14] - adIn[0] * adIn[10] * adIn[13] - adIn[8] * adIn[1] * adIn[14] +
                adIn[8] * adIn[2] * adIn[13] + adIn[12] * adIn[1] * adIn[10] - adIn[12] * adIn[2] * adIn[9];
    adInv[2] = adIn[1] * adIn[6] * adIn[15] - adIn[1] * adIn[7] * adIn[14] - adIn[5] * adIn[2] * adIn[15] +
               adIn[5] * adIn[3] * adIn[14] + adIn[13] * adIn[2] * adIn[7] - adIn[13] * adIn[3] * adIn[6];
    adInv[6] = -adIn[0] * adIn[6] * adIn[15] + adIn[0] * adIn[7] * adIn[14] + adIn[4] * adIn[2] * adIn[15] -
               adIn[4] * adIn[3] * adIn[14] - adIn[12] * adIn[2] * adIn[7] + adIn[12] * adIn[3] * adIn[6];
    adInv[10] = adIn[0] * adIn[5] * adIn[15] - adIn[0] * adIn[7] * adIn[13] - adIn[4] * adIn[1] * adIn[15] +
                adIn[4] * adIn[3] * adIn[13] + adIn[12] * adIn[1] * adIn[7] - adIn[12] * adIn[3] * adIn[5];
    adInv[14] = -adIn[0] * adIn[5] * adIn[14] + adIn[0] * adIn[6] * adIn[13] + adIn[4] * adIn[1] * adIn[14] -
                adIn[4] * adIn[2] * adIn[13] - adIn[12] * adIn[1] * adIn[6] + adIn[12] * adIn[2] * adIn[5];
    adInv[3] = -adIn[1] * adIn[6] * adIn[11] + adIn[1] * adIn[7] * adIn[10] + adIn[5] * adIn[2] * adIn[11] -
               adIn[5] * adIn[3] * adIn[10] - adIn[9] * adIn[2] * adIn[7] + adIn[9] * adIn[3] * adIn[6];
    adInv[7] = adIn[0] * adIn[6] * adIn[11] - adIn[0] * adIn[7] * adIn[10] - adIn[4] * adIn[2] * adIn[11] +
               adIn[4] * adIn[3] * adIn[10] + adIn[8] * adIn[2] * adIn[7] - adIn[8] * adIn[3] * adIn[6];
    adInv[11] = -adIn[0] * adIn[5] * adIn[11] + adIn[0] * adIn[7] * adIn[9] + adIn[4] * adIn[1] * adIn[11] -
                adIn[4] * adIn[3] * adIn[9] - adIn[8] * adIn[1] * adIn[7] + adIn[8] * adIn[3] * adIn[5];
    adInv[15] = adIn[0] * adIn[5] * adIn[10] - adIn[0] * adIn[6] * adIn[9] - adIn[4] * adIn[1] * adIn[10] +
                adIn[4] * adIn[2] * adIn[9] + adIn[8] * adIn[1] * adIn[6] - adIn[8] * adIn[2] * adIn[5];

    // Expands the determinant along column 0 with cofactors computed above. For a diagonal of 2,
    // 2, 2, 1, adInv[0] is 4 and the sum is 2 * 4 = 8.
    const double dDet = adIn[0] * adInv[0] + adIn[1] * adInv[4] + adIn[2] * adInv[8] + adIn[3] * adInv[12];
    // Only an exact 0 counts as singular; a nearly singular matrix goes on and gets very large
    // entries.
    if (dDet == 0.0)
        return false;
    const double dInvDet = 1.0 / dDet;
    for (int i = 0; i < 16; ++i)
        adOut[i] = adInv[i] * dInvDet;
    return true;
}

void Normalise(double adV[3])
{
    const double dLength = std::sqrt(adV[0] * adV[0] + adV[1] * adV[1] + adV[2] * adV[2]);
    // A zero vector stays zero instead of turning into NaN.
    if (dLength == 0.0)
        return;
    adV[0] /= dLength;
    adV[1] /= dLength;
    adV[2] /= dLength;
}

void Cross(const double adA[3], const double adB[3], double adOut[3])
{
    // The inputs are still read after the first write, so adOut must be neither adA nor adB.
    adOut[0] = adA[1] * adB[2] - adA[2] * adB[1];
    adOut[1] = adA[2] * adB[0] - adA[0] * adB[2];
    adOut[2] = adA[0] * adB[1] - adA[1] * adB[0];
}
}

void ZelViewMath::Identity(double adOut[16])
{
    // Multiples of 5 (0, 5, 10, 15) are the diagonal.
    for (int i = 0; i < 16; ++i)
        adOut[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// Gives A x B, which applies B to a point first and A second. adOut is filled while both inputs
// are still being read, so it must be a separate array.
void ZelViewMath::Multiply(const double adA[16], const double adB[16], double adOut[16])
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            adOut[c * 4 + r] = adA[0 * 4 + r] * adB[c * 4 + 0] + adA[1 * 4 + r] * adB[c * 4 + 1] +
                               adA[2 * 4 + r] * adB[c * 4 + 2] + adA[3 * 4 + r] * adB[c * 4 + 3];
}

bool ZelViewMath::Project(const double adObject[3], const double adModelview[16], const double adProjection[16],
                          const int aiViewport[4], double adWindow[3])
{
    // The fourth component 1 makes the matrix's translation act on the point.
    const double adIn[4] = {adObject[0], adObject[1], adObject[2], 1.0};
    double adEye[4];
    double adClip[4];
    Transform(adModelview, adIn, adEye);
    Transform(adProjection, adEye, adClip);
    // With a matrix from Perspective this component is minus the eye-space z, so it is 0 for a
    // point level with the eye. A point behind the eye has a negative one and is still projected.
    if (adClip[3] == 0.0)
        return false;
    // Divides by w and maps -1..1 to 0..1. With x = 2 and w = 4 this gives 0.5 * 0.5 + 0.5 = 0.75,
    // which is 600 in a viewport 800 wide starting at 0.
    for (int i = 0; i < 3; ++i)
        adClip[i] = adClip[i] / adClip[3] * 0.5 + 0.5;
    adWindow[0] = adClip[0] * aiViewport[2] + aiViewport[0];
    adWindow[1] = adClip[1] * aiViewport[3] + aiViewport[1];
    adWindow[2] = adClip[2];
    return true;
}

bool ZelViewMath::UnProject(const double adWindow[3], const double adModelview[16], const double adProjection[16],
                            const int aiViewport[4], double adObject[3])
{
    double adProduct[16];
    double adInverse[16];
    // The projection goes on the left because the modelview acts first on a point.
    Multiply(adProjection, adModelview, adProduct);
    if (!Invert(adProduct, adInverse))
        return false;
    double adIn[4] = {adWindow[0], adWindow[1], adWindow[2], 1.0};
    // Undoes the viewport step of Project, so width and height must not be 0. For a viewport 800
    // wide at 0, 600 becomes 0.75, and the loop below makes that 0.5.
    adIn[0] = (adIn[0] - aiViewport[0]) / aiViewport[2];
    adIn[1] = (adIn[1] - aiViewport[1]) / aiViewport[3];
    for (int i = 0; i < 3; ++i)
        adIn[i] = adIn[i] * 2.0 - 1.0;
    double adOut[4];
    Transform(adInverse, adIn, adOut);
    // A w of 0 stands for a point at infinity, which has no object coordinates; adObject is not
    // written in that case.
    if (adOut[3] == 0.0)
        return false;
    adObject[0] = adOut[0] / adOut[3];
    adObject[1] = adOut[1] / adOut[3];
    adObject[2] = adOut[2] / adOut[3];
    return true;
}

void ZelViewMath::PickMatrix(double dX, double dY, double dWidth, double dHeight, const int aiViewport[4],
                             double adOut[16])
{
    Identity(adOut);
    // Without a region of positive size the identity stays, so the view is not narrowed.
    if (dWidth <= 0.0 || dHeight <= 0.0)
        return;
    // A translation of the region's centre to the origin, then a scale of the
    // region to the whole clip range.
    adOut[0] = aiViewport[2] / dWidth;
    adOut[5] = aiViewport[3] / dHeight;
    // The result works on clip coordinates and so belongs to the left of the projection. For a
    // viewport 800 wide at 0 and a region 10 wide around x = 200, the scale is 80 and this offset
    // 40: window x 200 is clip -0.5, and -0.5 * 80 + 40 = 0, the centre.
    adOut[12] = (aiViewport[2] - 2.0 * (dX - aiViewport[0])) / dWidth;
    adOut[13] = (aiViewport[3] - 2.0 * (dY - aiViewport[1])) / dHeight;
}

void ZelViewMath::Perspective(double dFovYDegrees, double dAspect, double dNear, double dFar, double adOut[16])
{
    Identity(adOut);
    // Half the full vertical angle, in radians: 90 degrees gives 45, whose cotangent is 1.
    const double dRadians = dFovYDegrees / 2.0 * kPi / 180.0;
    const double dDeltaZ = dFar - dNear;
    const double dSine = std::sin(dRadians);
    if (dDeltaZ == 0.0 || dSine == 0.0 || dAspect == 0.0)
        return;
    const double dCotangent = std::cos(dRadians) / dSine;
    adOut[0] = dCotangent / dAspect;
    adOut[5] = dCotangent;
    // Together with element 14 this puts the near plane at depth -1 and the far plane at 1. For
    // near 1 and far 3 the two are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 =
    // 1.
    adOut[10] = -(dFar + dNear) / dDeltaZ;
    adOut[11] = -1.0;
    adOut[14] = -2.0 * dNear * dFar / dDeltaZ;
    // Clears the 1 left by Identity, so that w is exactly -z.
    adOut[15] = 0.0;
}

void ZelViewMath::Ortho(double dLeft, double dRight, double dBottom, double dTop, double dNear, double dFar,
                        double adOut[16])
{
    Identity(adOut);
    // Only equal bounds are refused, as they would divide by zero; swapped bounds pass and mirror
    // their axis.
    if (dLeft == dRight || dBottom == dTop || dNear == dFar)
        return;
    adOut[0] = 2.0 / (dRight - dLeft);
    adOut[5] = 2.0 / (dTop - dBottom);
    // Negative because the eye looks along -z: near 1 and far 3 give scale -1 and offset -2, so z
    // = -3 lands at 1.
    adOut[10] = -2.0 / (dFar - dNear);
    adOut[12] = -(dRight + dLeft) / (dRight - dLeft);
    adOut[13] = -(dTop + dBottom) / (dTop - dBottom);
    adOut[14] = -(dFar + dNear) / (dFar - dNear);
}

void ZelViewMath::Ortho2D(double dLeft, double dRight, double dBottom, double dTop, double adOut[16])
{
    // With these planes depth is just -z, so geometry drawn at z = 0 lies in the middle of the
    // depth range.
    Ortho(dLeft, dRight, dBottom, dTop, -1.0, 1.0, adOut);
}

void ZelViewMath::LookAt(const double adEye[3], const double adCenter[3], const double adUp[3], double adOut[16])
{
    double adForward[3] = {adCenter[0] - adEye[0], adCenter[1] - adEye[1], adCenter[2] - adEye[2]};
    double adUpIn[3] = {adUp[0], adUp[1], adUp[2]};
    Normalise(adForward);
    double adSide[3];
    Cross(adForward, adUpIn, adSide);
    // adUp need be neither of unit length nor perpendicular to the view, since this step restores
    // the length. If it is zero or exactly along the view, the side and up axes become zero and
    // the matrix cannot be inverted.
    Normalise(adSide);
    double adUpOut[3];
    // Needs no Normalise: side and forward are already perpendicular unit vectors.
    Cross(adSide, adForward, adUpOut);

    Identity(adOut);
    for (int i = 0; i < 3; ++i)
    {
        // The axes become the rows of the matrix, the transpose and so the inverse of the camera's
        // rotation. For an eye at (0, 0, 5) looking at the origin with up (0, 1, 0), the rotation
        // is the identity and the translation below is (0, 0, -5), which puts the origin 5 units
        // ahead along -z.
        adOut[i * 4 + 0] = adSide[i];
        adOut[i * 4 + 1] = adUpOut[i];
        adOut[i * 4 + 2] = -adForward[i];
    }
    // The rotation times the translation by -eye.
    for (int r = 0; r < 3; ++r)
        adOut[12 + r] = -(adOut[0 + r] * adEye[0] + adOut[4 + r] * adEye[1] + adOut[8 + r] * adEye[2]);
}
