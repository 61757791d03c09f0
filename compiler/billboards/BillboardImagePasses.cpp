/*
 * Per-pixel passes over 32-bit images that move coverage into alpha, spread colour outward past
 * covered pixels and record covered pixels in a cutout mask. The parallel passes share one
 * pattern: check that the images match, take raw row pointers, then let each iteration write only
 * its own pixel. The two bleeding passes leave the spreading to BleedImage, run on copies, and use
 * Mix to blend its result back under the original pixels.
 */
#include "billboards/BillboardImagePasses.h"

#include "billboards/BleedImage.h"
#include "settings/SBillboardCutout.h"

#include <QImage>

#include <algorithm>

namespace
{
// Pixel rows taken before a parallel loop (QImage's accessors count
// detaches, which no two threads may do at once).
struct SConstRows
{
    const uchar* m_pBits;
    qsizetype m_nStride;
    int m_nWidth;

    explicit SConstRows(const QImage& image)
        : m_pBits(image.constBits()), m_nStride(image.bytesPerLine()), m_nWidth(image.width())
    {
    }
    // The row offset uses the stride, since rows may be padded. With a width of 10, pixel 23 is
    // row 2, column 3, at 2 * stride + 12.
    const uchar* At(int nPixel) const { return m_pBits + m_nStride * (nPixel / m_nWidth) + 4 * (nPixel % m_nWidth); }
};

struct SRows
{
    uchar* m_pBits;
    qsizetype m_nStride;
    int m_nWidth;

    // bits() detaches a shared image, so this must be built before the threads start; the pointer
    // holds only while the image is not detached or reassigned.
    explicit SRows(QImage& image) : m_pBits(image.bits()), m_nStride(image.bytesPerLine()), m_nWidth(image.width()) {}
    uchar* At(int nPixel) const { return m_pBits + m_nStride * (nPixel / m_nWidth) + 4 * (nPixel % m_nWidth); }
};

bool SameSize(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.depth() == 32 && b.depth() == 32 && !a.isNull();
}

uchar Mix(int nOwn, int nOther, int nWeight)
{
    // Weight 255 keeps nOwn and weight 0 takes nOther. Own 200, other 100, weight 51 gives (10200
    // + 20400) / 255 = 120.
    return static_cast<uchar>(std::min(255, (nOwn * nWeight + nOther * (255 - nWeight)) / 255));
}
} // namespace

int32_t BillboardBleedRadius(int32_t nWidth, int32_t nHeight)
{
    // Integer division: 512 x 256 gives 128, and sides below 4 give 0.
    return std::max(nWidth, nHeight) / 4;
}

void CopyRedIntoAlpha(const QImage& source, QImage& target)
{
    if (!SameSize(source, target))
        return;
    const SConstRows from(source);
    const SRows to(target);
    const int nPixels = target.width() * target.height();
#pragma omp parallel for schedule(static)
    for (int i = 0; i < nPixels; ++i)
        to.At(i)[3] = from.At(i)[0];
}

QImage BleedDiffuseColours(const QImage& image, int32_t nRadius)
{
    QImage own = image.copy();
    QImage bled = image.copy();
    BleedImage(bled, nRadius);
    if (!SameSize(own, bled))
        return own;
    const SRows result(own);
    const SConstRows spread(bled);
    const int nPixels = own.width() * own.height();
#pragma omp parallel for schedule(static)
    for (int i = 0; i < nPixels; ++i)
    {
        uchar* p = result.At(i);
        const uchar* q = spread.At(i);
        // Alpha is left out of the loop because p[3] is the weight for all three colours.
        for (int c = 0; c < 3; ++c)
            p[c] = Mix(p[c], q[c], p[3]);
    }
    return own;
}

void BleedNormalImage(QImage& image, const QImage& coverage, int32_t nRadius)
{
    if (!SameSize(image, coverage))
        return;
    // Two copies are needed because coverage takes over the alpha byte in both, so the image's own
    // alpha has to travel in the colour bytes of the second.
    QImage normals = image.copy();
    QImage alphas = image.copy();
    const int nPixels = image.width() * image.height();
    {
        const SConstRows cover(coverage);
        const SConstRows own(image);
        const SRows n(normals);
        const SRows a(alphas);
#pragma omp parallel for schedule(static)
        for (int i = 0; i < nPixels; ++i)
        {
            const uchar c = cover.At(i)[0];
            n.At(i)[3] = c;
            uchar* pAlpha = a.At(i);
            const uchar uiOwnAlpha = own.At(i)[3];
            pAlpha[0] = uiOwnAlpha;
            pAlpha[1] = uiOwnAlpha;
            pAlpha[2] = uiOwnAlpha;
            pAlpha[3] = c;
        }
    }
    BleedImage(normals, nRadius);
    BleedImage(alphas, nRadius);

    // Row pointers are taken afresh, as BleedImage was free to modify or replace the copies.
    const SConstRows cover(coverage);
    const SConstRows n(normals);
    const SConstRows a(alphas);
    const SRows result(image);
#pragma omp parallel for schedule(static)
    for (int i = 0; i < nPixels; ++i)
    {
        uchar* p = result.At(i);
        const int c = cover.At(i)[0];
        for (int k = 0; k < 3; ++k)
            p[k] = Mix(p[k], n.At(i)[k], c);
        p[3] = Mix(p[3], a.At(i)[0], c);
    }
}

void MarkCutoutCoverage(const QImage& image, SBillboardCutout& cutout)
{
    if (image.isNull() || image.depth() != 32 || cutout.m_nWidth <= 0 || cutout.m_nHeight <= 0)
        return;
    const QImage grid = image.size() == QSize(cutout.m_nWidth, cutout.m_nHeight)
                            ? image
                            : image.scaled(cutout.m_nWidth, cutout.m_nHeight, Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
    // A bit vector packs bits into shared words, so this loop stays serial.
    for (int y = 0; y < cutout.m_nHeight; ++y)
    {
        const uchar* pRow = grid.constScanLine(y);
        for (int x = 0; x < cutout.m_nWidth; ++x)
        {
            // Bits are only set, never cleared, so marks from earlier images accumulate. The mask
            // must already hold width * height entries; with a width of 8, x 3 and y 2 is entry
            // 19.
            if (pRow[4 * x + 3] != 0)
                cutout.m_vMask[static_cast<size_t>(x) + static_cast<size_t>(cutout.m_nWidth) * static_cast<size_t>(y)] =
                    true;
        }
    }
}
