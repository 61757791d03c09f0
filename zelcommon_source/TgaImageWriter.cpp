/*
 * Turns a four-byte-per-pixel image into a Targa file by writing a fixed header and then one
 * converted row at a time through a staged file. Each step depends on the success of the one
 * before, and the commit comes last.
 */
#include "TgaImageWriter.h"

#include "CStagedFile.h"

#include <QImage>

#include <vector>

namespace
{
// The header stores each side in two bytes, which hold at most 65535.
const int kLargestSide = 65535;
const int kHeaderSize = 18;
} // namespace

bool WriteTgaImage(const QImage& image, bool bOpaque, const std::string& strPath)
{
    const int nWidth = image.width();
    const int nHeight = image.height();
    // The row loop steps four bytes per pixel in R, G, B, A order, so any other format would be
    // misread. Checking before the file is opened means a rejected image leaves the disk
    // untouched.
    if (image.isNull() || image.format() != QImage::Format_RGBA8888 || nWidth > kLargestSide || nHeight > kLargestSide)
        return false;

    const int nBytesPerPixel = bOpaque ? 3 : 4;
    // Sizes go low byte first: a width of 1920 is 0x0780, stored as 0x80 then 0x07. The depth byte
    // becomes 24 or 32. In the last byte the top-origin bit is clear, which tells readers that the
    // bottom row comes first.
    const unsigned char aucHeader[kHeaderSize] = {0,
                                                  0,
                                                  2, // uncompressed true colour
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  static_cast<unsigned char>(nWidth & 0xFF),
                                                  static_cast<unsigned char>(nWidth >> 8),
                                                  static_cast<unsigned char>(nHeight & 0xFF),
                                                  static_cast<unsigned char>(nHeight >> 8),
                                                  static_cast<unsigned char>(8 * nBytesPerPixel),
                                                  8};

    CStagedFile file;
    if (!file.Open(strPath))
        return false;
    bool bOk = file.Write(aucHeader, kHeaderSize);

    // Scan line 0 is the bottom row already, which is the order Targa wants.
    std::vector<unsigned char> vRow(static_cast<size_t>(nWidth) * static_cast<size_t>(nBytesPerPixel));
    // A failed write clears bOk and ends the loop, so no further rows are converted.
    for (int y = 0; bOk && y < nHeight; ++y)
    {
        const unsigned char* pSource = image.constScanLine(y);
        unsigned char* pTarget = vRow.data();
        for (int x = 0; x < nWidth; ++x, pSource += 4, pTarget += nBytesPerPixel)
        {
            // Red and blue change places: source bytes 10, 20, 30 are written as 30, 20, 10.
            pTarget[0] = pSource[2];
            pTarget[1] = pSource[1];
            pTarget[2] = pSource[0];
            if (!bOpaque)
                pTarget[3] = pSource[3];
        }
        bOk = file.Write(vRow.data(), vRow.size());
    }
    // Commit is reached only when the header and every row were written.
    return bOk && file.Commit();
}
