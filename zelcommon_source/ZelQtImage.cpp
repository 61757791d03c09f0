/*
 * Loads image files through Qt into plain byte arrays and rescales such arrays, with pixels stored
 * as blue, green, red and, with four channels, alpha. Loading decodes, flips, converts and
 * optionally widens the image, while scaling wraps the caller's pixels; both end in CopyOut, which
 * packs the rows without gaps. The resulting array comes from new[] and passes to the caller, to
 * be released with delete[].
 */
#include "ZelQtImage.h"

#include "ZelImage.h"

#include <QImage>
#include <QSysInfo>

#include <cstdint>
#include <cstring>
#include <new>

namespace
{
// Copies a QImage of format BGR888 (3 channels) or ARGB32 (4 channels) into a
// new array, first scan line first. Null when memory cannot be had.
unsigned char* CopyOut(const QImage& image, int nChannels)
{
    const int nWidth = image.width();
    const int nHeight = image.height();
    const size_t nRowBytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nChannels);
    unsigned char* pPixels = new (std::nothrow) unsigned char[nRowBytes * static_cast<size_t>(nHeight)];
    if (pPixels == nullptr)
        return nullptr;
    // Rows are copied one by one because QImage aligns its scan lines to 4 bytes: a row 5 pixels
    // wide with 3 channels uses 15 bytes but occupies 16.
    for (int y = 0; y < nHeight; ++y)
    {
        unsigned char* pOut = pPixels + static_cast<size_t>(y) * nRowBytes;
        if (nChannels == 3)
        {
            // BGR888 already holds blue, green, red in memory order.
            std::memcpy(pOut, image.constScanLine(y), nRowBytes);
            continue;
        }
        // Channels are extracted by value, so the output order does not depend on the machine's
        // byte order.
        const QRgb* pIn = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < nWidth; ++x, pOut += 4)
        {
            pOut[0] = static_cast<unsigned char>(qBlue(pIn[x]));
            pOut[1] = static_cast<unsigned char>(qGreen(pIn[x]));
            pOut[2] = static_cast<unsigned char>(qRed(pIn[x]));
            pOut[3] = static_cast<unsigned char>(qAlpha(pIn[x]));
        }
    }
    return pPixels;
}

bool SizeFits(int nWidth, int nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= ZelImage::MAX_DIMENSION && nHeight <= ZelImage::MAX_DIMENSION;
}
} // namespace

bool ZelQtLoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                    unsigned char*& pPixels)
{
    if (pPath == nullptr || pPath[0] == '\0')
        return false;
    QImage image;
    if (!image.load(QString::fromUtf8(pPath)) || image.isNull())
        return false;
    image = image.mirrored(false, true); // first row at the bottom

    const bool bAlpha = image.hasAlphaChannel();
    const int nOutChannels = bAlpha ? 4 : 3;
    image = image.convertToFormat(bAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    if (image.isNull() || !SizeFits(image.width(), image.height()))
        return false;

    if (bPadRows)
    {
        // The image is stretched, not filled with blank columns, until a row is a multiple of 16
        // bytes. A width of 100 grows to 112 with 3 channels (336 bytes) but stays with 4 (400
        // bytes).
        int nPaddedWidth = image.width();
        while ((nPaddedWidth * nOutChannels) % 16 != 0)
            ++nPaddedWidth;
        if (nPaddedWidth != image.width())
        {
            image = image.scaled(nPaddedWidth, image.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(bAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
            // Widening can push the width past MAX_DIMENSION, so the size is tested again.
            if (image.isNull() || !SizeFits(image.width(), image.height()))
                return false;
        }
    }

    unsigned char* pOut = CopyOut(image, nOutChannels);
    if (pOut == nullptr)
        return false;
    // Outputs are written only once everything has succeeded; a failed load leaves them untouched.
    nWidth = image.width();
    nHeight = image.height();
    nChannels = nOutChannels;
    pPixels = pOut;
    return true;
}

unsigned char* ZelQtScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels, int nNewWidth,
                               int nNewHeight)
{
    if (pPixels == nullptr || (nChannels != 3 && nChannels != 4) || !SizeFits(nWidth, nHeight) ||
        !SizeFits(nNewWidth, nNewHeight))
        return nullptr;
    // B, G, R, A bytes read as a QRgb only on little-endian machines.
    if (nChannels == 4 && QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return nullptr;
    // The rows are wrapped with their true length (no 32-bit scan-line
    // alignment), and 3-channel pixels as BGR888 so blue stays blue.
    const QImage::Format eFormat = (nChannels == 3) ? QImage::Format_BGR888 : QImage::Format_ARGB32;
    // This constructor does not copy, so pPixels must stay valid until scaling is done.
    const QImage wrapped(pPixels, nWidth, nHeight, static_cast<qsizetype>(nWidth) * nChannels, eFormat);
    const QImage scaled = wrapped.scaled(nNewWidth, nNewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(eFormat);
    if (scaled.isNull() || scaled.width() != nNewWidth || scaled.height() != nNewHeight)
        return nullptr;
    // The result is a new array even when the size is unchanged, so it never shares memory with
    // pPixels.
    return CopyOut(scaled, nChannels);
}
