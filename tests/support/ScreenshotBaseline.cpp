/*
 * Converts both pictures to one pixel format, counts the pixels whose worst channel differs by
 * more than the tolerance, and checks that count against the caller's allowance. In rewrite mode
 * the picture is stored instead and nothing is compared.
 */
#include "ScreenshotBaseline.h"
#include "BaselineRewrite.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int kTolerance = 8;

QString BaselinePath(const char* pFolder, const char* pName)
{
    const char* pData = std::getenv("VERDAXION_TEST_DATA");
    return QString(pData != nullptr ? pData : ".") + "/" + pFolder + "/" + pName + ".png";
}

} // namespace

void ExpectMatchesBaseline(const QImage& image, const char* pFolder, const char* pName, int nAllowedPixels)
{
    // A fixed 32-bit layout lets the loop read scan lines as QRgb.
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (RewritesBaselines())
    {
        ASSERT_TRUE(actual.save(BaselinePath(pFolder, pName)));
        return;
    }
    const QImage expected = QImage(BaselinePath(pFolder, pName)).convertToFormat(QImage::Format_ARGB32);
    // A failed ASSERT returns from the function, so the loop below can index both pictures by the
    // actual one's width and height.
    ASSERT_FALSE(expected.isNull()) << "no baseline " << BaselinePath(pFolder, pName).toStdString();
    ASSERT_EQ(actual.size(), expected.size()) << pName;
    int nWorst = 0;
    int nBadPixels = 0;
    for (int y = 0; y < actual.height(); ++y)
    {
        const QRgb* pActual = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* pExpected = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x)
        {
            // Channel differences of 3, 9, 0 and 1 score 9, which exceeds 8 and counts the pixel
            // once.
            const int nDiff = std::max({std::abs(qRed(pActual[x]) - qRed(pExpected[x])),
                                        std::abs(qGreen(pActual[x]) - qGreen(pExpected[x])),
                                        std::abs(qBlue(pActual[x]) - qBlue(pExpected[x])),
                                        std::abs(qAlpha(pActual[x]) - qAlpha(pExpected[x]))});
            nWorst = std::max(nWorst, nDiff);
            nBadPixels += nDiff > kTolerance ? 1 : 0;
        }
    }
    // Saved for any count above zero, even one the allowance accepts.
    if (nBadPixels > 0)
        actual.save(QString("%1_actual.png").arg(pName));
    EXPECT_LE(nBadPixels, nAllowedPixels) << pName << ": worst channel difference " << nWorst;
}
