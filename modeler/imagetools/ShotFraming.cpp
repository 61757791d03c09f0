/*
 * Computes how to place a subject upright for a shot and how much of the image the rendered
 * subject fills. FrameSubject derives a turn, a move and a zoom from a base point, a frame and a
 * box; FitFactor measures the covered pixels of an image. The two share no state.
 */
#include "imagetools/ShotFraming.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ShotFraming
{
Subject FrameSubject(const ZelVector3& vBase, const ZelMatrix3& mFrame, const ZelBox& bounds)
{
    Subject subject;
    // The frame's third column is the direction to be turned to +Y; normalised, its dot product
    // with up is the cosine of the angle.
    ZelVector3 vGrowth = mFrame.Column(2);
    const float fLength = Length(vGrowth);
    if (fLength != 0.0f)
        vGrowth = vGrowth / fLength;
    const ZelVector3 vUp(0.0f, 1.0f, 0.0f);
    const float fCos = Dot(vGrowth, vUp);
    // Rounding can push the cosine past 1 or -1, where acos gives NaN, so both ends are handled
    // apart. A zero column means no turn.
    if (fLength == 0.0f || fCos >= 1.0f)
        subject.m_fAngle = 0.0f;
    else if (fCos <= -1.0f)
        subject.m_fAngle = 180.0f;
    else
        subject.m_fAngle = std::acos(fCos) * ZelMatrix4::RAD_TO_DEG;
    // Turning about growth x up by the angle brings growth onto up: for +Z the axis is -X and the
    // angle 90 degrees.
    const ZelVector3 vAxis = Cross(vGrowth, vUp);
    const float fAxisLength = Length(vAxis);
    // Straight down the cross product vanishes: any horizontal axis turns it up.
    subject.m_vAxis = fAxisLength > 0.0f ? vAxis / fAxisLength : ZelVector3(1.0f, 0.0f, 0.0f);

    subject.m_mFrame = mFrame;
    ZelMatrix4 mTurn;
    mTurn.SetIdentity();
    if (subject.m_fAngle != 0.0f)
    {
        // The frame's axes turn in the model, as the subject does.
        ZelMatrix3 mRotation;
        mRotation.SetIdentity();
        mRotation.RotateAxis(subject.m_vAxis, subject.m_fAngle);
        for (int i = 0; i < 3; ++i)
            subject.m_mFrame.SetColumn(i, mRotation * mFrame.Column(i));
        mTurn.RotateAxis(subject.m_vAxis, subject.m_fAngle);
    }
    ZelMatrix4 mTranslation;
    mTranslation.SetIdentity();
    mTranslation[12] = -vBase.x;
    mTranslation[13] = -vBase.y;
    mTranslation[14] = -vBase.z;
    mTurn.Multiply(subject.m_mSubject, mTranslation);

    // An empty box has an infinite diagonal; it frames like a unit subject.
    if (bounds.IsValid())
    {
        // A diagonal of 8 gives a zoom of 10; the floor of 0.01 keeps a box shrunk to a point from
        // giving zero.
        const float fDiagonal = Length(bounds.m_vMin - bounds.m_vMax);
        subject.m_fZoom = std::isfinite(fDiagonal) ? std::max(1.25f * fDiagonal, 0.01f) : 1.0f;
    }
    return subject;
}

float FitFactor(const uint8_t* pBgra, int nWidth, int nHeight)
{
    // These start values mean nothing was found; nTop ends as the highest covered row index.
    int nTop = 0;
    int nLeft = nWidth;
    int nRight = 0;
    if (pBgra != nullptr)
    {
        for (int y = 0; y < nHeight; ++y)
        {
            const uint8_t* pRow = pBgra + 4 * static_cast<size_t>(y) * static_cast<size_t>(nWidth);
            for (int x = 0; x < nWidth; ++x)
            {
                if (pRow[4 * x + 3] == 0)
                    continue;
                nTop = std::max(nTop, y);
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
        }
    }
    const int nHalf = nWidth / 2;
    // A side without a usable measurement counts as 1, so an empty or null image yields 1.
    const float fTop = nTop >= 1 && nHeight >= 1 ? static_cast<float>(nTop) / static_cast<float>(nHeight) : 1.0f;
    const float fLeft =
        nLeft < nWidth && nHalf > 0 ? static_cast<float>(nHalf - nLeft) / static_cast<float>(nHalf) : 1.0f;
    const float fRight =
        nRight >= 1 && nWidth >= 1 && nHalf > 0 ? static_cast<float>(nRight - nHalf) / static_cast<float>(nHalf) : 1.0f;
    // In a 200 x 200 image covered up to row 100 and from column 60 to 130, the parts are 0.5, 0.4
    // and 0.3, giving 1.05 * 0.5 = 0.525. A side that does not reach past the centre is negative
    // and loses to the others.
    return std::clamp(1.05f * std::max({fTop, fLeft, fRight}), 0.1f, 1.0f);
}
} // namespace ShotFraming
