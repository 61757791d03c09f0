/*
 * Builds one mip level from the level above it by averaging 2 x 2 blocks, in double precision so
 * that only the final store truncates. Each pixel is averaged, then boosted in alpha, then
 * normalised in colour. When a caller feeds the result back in, alpha is boosted again at each
 * level below the threshold, so the effect accumulates.
 */
#include "images/DownsampleMip.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace
{
// Channels are kept on the byte scale (0..255), where the average of four
// bytes is exact; this truncates one into a byte.
unsigned char ToByte(double dValue)
{
    return static_cast<unsigned char>(std::clamp(std::floor(dValue), 0.0, 255.0));
}
} // namespace

QImage DownsampleMip(const QImage& image, float fAlphaBoost, int nBoostThreshold, bool bNormalMap)
{
    if (image.isNull() || image.depth() != 32)
        return QImage();
    const int nSourceWidth = image.width();
    const int nSourceHeight = image.height();
    const int nWidth = std::max(1, nSourceWidth / 2);
    const int nHeight = std::max(1, nSourceHeight / 2);
    QImage result(nWidth, nHeight, image.format());
    if (result.isNull())
        return QImage();
    // Tested on the result, not the source: with a threshold of 64, going from 128 x 128 to 64 x
    // 64 is not boosted, from 64 x 64 to 32 x 32 it is.
    const bool bBoost = nWidth < nBoostThreshold || nHeight < nBoostThreshold;

    for (int y = 0; y < nHeight; ++y)
    {
        // A side of 1 reads its one row or column twice.
        const unsigned char* pRow0 = image.constScanLine(std::min(2 * y, nSourceHeight - 1));
        const unsigned char* pRow1 = image.constScanLine(std::min(2 * y + 1, nSourceHeight - 1));
        unsigned char* pTarget = result.scanLine(y);
        for (int x = 0; x < nWidth; ++x, pTarget += 4)
        {
            // Byte offsets of the two source columns. An odd width drops its last column: 5 pixels
            // give 2, read from columns 0 to 3.
            const int x0 = 4 * std::min(2 * x, nSourceWidth - 1);
            const int x1 = 4 * std::min(2 * x + 1, nSourceWidth - 1);
            double adChannel[4];
            for (int c = 0; c < 4; ++c)
            {
                const int nSum = pRow0[x0 + c] + pRow0[x1 + c] + pRow1[x0 + c] + pRow1[x1 + c];
                adChannel[c] = nSum / 4.0;
            }
            if (bBoost)
                adChannel[3] = std::min(255.0, adChannel[3] * static_cast<double>(fAlphaBoost));
            if (bNormalMap)
            {
                double adNormal[3];
                double dLengthSquared = 0.0;
                for (int c = 0; c < 3; ++c)
                {
                    adNormal[c] = 2.0 * adChannel[c] / 255.0 - 1.0;
                    dLengthSquared += adNormal[c] * adNormal[c];
                }
                // An average of 127.5 gives a component of 0; when all three are 0 there is no
                // direction to keep, and scaling would divide by zero.
                if (dLengthSquared > 0.0)
                {
                    const double dScale = 1.0 / std::sqrt(dLengthSquared);
                    for (int c = 0; c < 3; ++c)
                        adChannel[c] = (adNormal[c] * dScale + 1.0) / 2.0 * 255.0;
                }
            }
            for (int c = 0; c < 4; ++c)
                pTarget[c] = ToByte(adChannel[c]);
        }
    }
    return result;
}
