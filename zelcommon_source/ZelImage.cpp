/*
 * Loads, holds and rescales pictures as one unpadded pixel array that the image owns. Loading
 * tries the built-in Targa decoder first for a "tga" extension, then hands the path to the
 * application's loader. The decoder checks the header and sizes before allocating, expands the
 * pixels in file order, then mirrors columns and rows where the descriptor asks for it. Pixel
 * arrays enter the image through Adopt, which frees the previous array and sets the sizes with it,
 * so pixels and sizes stay in step.
 */
#include "ZelImage.h"

#include "ZelFileBytes.h"
#include "ZelSysApp.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace
{
const size_t TGA_HEADER_SIZE = 18;

enum TgaImageType : uint8_t
{
    TGA_TRUE_COLOR = 2,
    TGA_GREY = 3,
    TGA_RLE_TRUE_COLOR = 10,
    TGA_RLE_GREY = 11
};

// Bits of the header's descriptor byte. With both clear, the file's pixel order is already the one
// the image keeps, and nothing is mirrored.
const uint8_t TGA_RIGHT_TO_LEFT = 0x10;
const uint8_t TGA_TOP_TO_BOTTOM = 0x20;

// The text after the last dot in lower case, so "a.b.TGA" gives "tga"; without a dot the result is
// empty. The cast to unsigned char is needed because tolower is undefined for negative values
// other than EOF.
std::string LowerCaseExtension(const char* pPath)
{
    const char* pDot = std::strrchr(pPath, '.');
    std::string strExtension = (pDot != nullptr) ? std::string(pDot + 1) : std::string();
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension;
}

// Always answers false, so a caller can record the reason and leave in one return statement; a
// null pError drops the reason.
bool Refuse(std::string* pError, const char* pReason)
{
    if (pError != nullptr)
        *pError = pReason;
    return false;
}

// Writes one stored pixel to the output, widening a grey byte to three.
inline void PutPixel(unsigned char* pOut, const unsigned char* pIn, int nStride, int nChannels)
{
    if (nStride == 1)
        pOut[0] = pOut[1] = pOut[2] = pIn[0];
    else
        std::memcpy(pOut, pIn, static_cast<size_t>(nChannels));
}
} // namespace

ZelImage::ZelImage() = default;

ZelImage::~ZelImage() = default;

size_t ZelImage::GetByteCount() const
{
    // Widened before multiplying, since the product can exceed an int; an empty image gives 0.
    return static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight) * static_cast<size_t>(m_nChannels);
}

bool ZelImage::Allocate(int nWidth, int nHeight, int nChannels)
{
    // Freed before the size is checked, so a refused size also leaves the image empty, and the old
    // and new arrays never exist together.
    Free();
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_DIMENSION || nHeight > MAX_DIMENSION || nChannels < 1 ||
        nChannels > 4)
        return false;
    // The largest size accepted, 65535 x 65535 x 4, is about 17.2 billion bytes and would overflow
    // 32 bits.
    const uint64_t ulBytes = static_cast<uint64_t>(nWidth) * static_cast<uint64_t>(nHeight) *
                             static_cast<uint64_t>(nChannels);
    unsigned char* pPixels = new (std::nothrow) unsigned char[ulBytes];
    if (pPixels == nullptr)
        return false;
    Adopt(pPixels, nWidth, nHeight, nChannels);
    return true;
}

void ZelImage::Free()
{
    m_pPixels.reset();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nChannels = 0;
}

// The array must come from new[], because the unique_ptr releases it with delete[]. Sizes are
// taken as given; callers check them first.
void ZelImage::Adopt(unsigned char* pPixels, int nWidth, int nHeight, int nChannels)
{
    m_pPixels.reset(pPixels);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nChannels = nChannels;
}

bool ZelImage::Load(const char* pPath, bool bPadRows)
{
    Free();
    if (pPath == nullptr || pPath[0] == '\0')
        return false;

    // Stays empty for other extensions, so the message at the end appears only for a Targa file
    // that the application's loader could not load either.
    std::string strTgaError;
    if (LowerCaseExtension(pPath) == "tga")
    {
        std::vector<unsigned char> bytes;
        if (!ZelReadFileBytes(pPath, bytes, &strTgaError))
            strTgaError = "cannot read the file (" + strTgaError + ")";
        else if (LoadTga(bytes.data(), bytes.size(), &strTgaError))
            return true;
    }

    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr)
    {
        int nWidth = 0;
        int nHeight = 0;
        int nChannels = 0;
        unsigned char* pPixels = nullptr;
        if (pApp->LoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels) && pPixels != nullptr)
        {
            // Trust no more than the layout promises: a size the textures
            // cannot hold is refused rather than truncated later.
            if (nWidth > 0 && nHeight > 0 && nWidth <= MAX_DIMENSION && nHeight <= MAX_DIMENSION &&
                (nChannels == 3 || nChannels == 4))
            {
                Adopt(pPixels, nWidth, nHeight, nChannels);
                return true;
            }
            // The loader's array belongs to this function once returned, so a refused layout must
            // release it here.
            delete[] pPixels;
        }
    }

    if (!strTgaError.empty())
        ZelPrintf(pApp, "<error> Targa image [%s] refused: %s\n", pPath, strTgaError.c_str());
    return false;
}

bool ZelImage::LoadTga(const unsigned char* pData, size_t nSize, std::string* pError)
{
    Free();
    if (pData == nullptr || nSize < TGA_HEADER_SIZE)
        return Refuse(pError, "the header is incomplete");

    const size_t nIdLength = pData[0];
    const uint8_t uiColorMapType = pData[1];
    const uint8_t uiImageType = pData[2];
    // Sizes are stored low byte first: bytes 0x80 and 0x02 give 128 + 512 = 640.
    const int nWidth = pData[12] | (pData[13] << 8);
    const int nHeight = pData[14] | (pData[15] << 8);
    const int nBitsPerPixel = pData[16];
    const uint8_t uiDescriptor = pData[17];

    if (uiColorMapType != 0)
        return Refuse(pError, "colour-mapped images are not supported");
    const bool bGrey = (uiImageType == TGA_GREY || uiImageType == TGA_RLE_GREY);
    const bool bRle = (uiImageType == TGA_RLE_TRUE_COLOR || uiImageType == TGA_RLE_GREY);
    if (!bGrey && uiImageType != TGA_TRUE_COLOR && uiImageType != TGA_RLE_TRUE_COLOR)
        return Refuse(pError, "unsupported image type");
    if (nWidth == 0 || nHeight == 0)
        return Refuse(pError, "zero width or height");

    int nChannels = nBitsPerPixel / 8;
    // Taken before grey is widened: a 10 x 10 grey image reads 100 bytes but fills 300.
    const int nStride = nChannels; // bytes per stored pixel
    if (bGrey)
    {
        if (nChannels != 1)
            return Refuse(pError, "unsupported greyscale depth");
        nChannels = 3;
    }
    else if (nChannels != 3 && nChannels != 4)
        return Refuse(pError, "unsupported pixel depth");

    // Pixel data follows the ID field directly, as colour-mapped files were refused above; an ID
    // of 10 bytes puts it at offset 28.
    size_t nOffset = TGA_HEADER_SIZE + nIdLength;
    if (nOffset > nSize)
        return Refuse(pError, "the image ID field runs past the end of the file");

    // Both factors are below 2^16, so the count and the byte sizes fit easily
    // in 64 bits.
    const uint64_t ulPixelCount = static_cast<uint64_t>(nWidth) * static_cast<uint64_t>(nHeight);
    // The subtraction cannot wrap, because the offset was just checked against the size.
    if (!bRle && ulPixelCount * static_cast<uint64_t>(nStride) > nSize - nOffset)
        return Refuse(pError, "the pixel data is truncated");
    // A packet of at least two bytes gives at most 128 pixels, so a header
    // claiming more than that bound is refused before any memory is taken.
    if (bRle && ulPixelCount > static_cast<uint64_t>(nSize - nOffset) * 128u)
        return Refuse(pError, "the run-length data is truncated");

    if (!Allocate(nWidth, nHeight, nChannels))
        return Refuse(pError, "out of memory");
    unsigned char* pOut = m_pPixels.get();
    const size_t nOutChannels = static_cast<size_t>(nChannels);

    if (!bRle)
    {
        for (uint64_t i = 0; i < ulPixelCount; ++i, nOffset += static_cast<size_t>(nStride))
            PutPixel(pOut + i * nOutChannels, pData + nOffset, nStride, nChannels);
    }
    else
    {
        uint64_t ulPixel = 0;
        while (ulPixel < ulPixelCount)
        {
            if (nOffset >= nSize)
            {
                Free();
                return Refuse(pError, "the run-length data ends before the image is complete");
            }
            const uint8_t uiHeader = pData[nOffset++];
            const bool bRun = (uiHeader & 0x80) != 0;
            // The low seven bits hold the count less one. A run header 0x83 gives 131 - 127 = 4
            // copies of one stored pixel; a raw header 0x03 gives 4 pixels stored one after
            // another.
            const uint64_t ulCount = bRun ? static_cast<uint64_t>(uiHeader) - 127u : uiHeader + 1u;
            // Compared with the pixels still missing from the whole image, not from the row, so a
            // packet may cross row ends but never write past the array.
            if (ulCount > ulPixelCount - ulPixel)
            {
                Free();
                return Refuse(pError, "a run-length packet runs past the end of the image");
            }
            // A run stores its pixel once, whatever its length; a raw packet stores every pixel.
            const uint64_t ulSourceBytes = bRun ? static_cast<uint64_t>(nStride) : ulCount * nStride;
            if (ulSourceBytes > nSize - nOffset)
            {
                Free();
                return Refuse(pError, "the run-length data is truncated");
            }
            for (uint64_t k = 0; k < ulCount; ++k, ++ulPixel)
            {
                const unsigned char* pIn = pData + nOffset + (bRun ? 0 : k * static_cast<uint64_t>(nStride));
                PutPixel(pOut + ulPixel * nOutChannels, pIn, nStride, nChannels);
            }
            nOffset += static_cast<size_t>(ulSourceBytes);
        }
    }

    const size_t nRowBytes = static_cast<size_t>(nWidth) * nOutChannels;
    if ((uiDescriptor & TGA_RIGHT_TO_LEFT) != 0)
    {
        // Swaps pixels from both ends inwards: a width of 5 swaps 0 with 4 and 1 with 3, and
        // leaves 2 in place.
        for (int y = 0; y < nHeight; ++y)
        {
            unsigned char* pRow = pOut + static_cast<size_t>(y) * nRowBytes;
            for (int a = 0, b = nWidth - 1; a < b; ++a, --b)
                std::swap_ranges(pRow + static_cast<size_t>(a) * nOutChannels,
                                 pRow + static_cast<size_t>(a + 1) * nOutChannels,
                                 pRow + static_cast<size_t>(b) * nOutChannels);
        }
    }
    if ((uiDescriptor & TGA_TOP_TO_BOTTOM) != 0)
    {
        // Rows stored from the top are exchanged in pairs, because the image keeps its bottom row
        // first.
        for (int a = 0, b = nHeight - 1; a < b; ++a, --b)
            std::swap_ranges(pOut + static_cast<size_t>(a) * nRowBytes, pOut + static_cast<size_t>(a + 1) * nRowBytes,
                             pOut + static_cast<size_t>(b) * nRowBytes);
    }
    return true;
}

bool ZelImage::Resize(int nNewWidth, int nNewHeight)
{
    // Unlike Allocate, nothing is freed before success, so each failure keeps the current picture.
    if (!m_pPixels || nNewWidth <= 0 || nNewHeight <= 0 || nNewWidth > MAX_DIMENSION ||
        nNewHeight > MAX_DIMENSION)
        return false;
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp == nullptr)
        return false;
    unsigned char* pScaled = pApp->ScaleImage(m_nWidth, m_nHeight, m_nChannels, m_pPixels.get(), nNewWidth, nNewHeight);
    if (pScaled == nullptr)
        return false;
    // The old pixels are the scaler's input, so they are released only here, after it has
    // returned.
    Adopt(pScaled, nNewWidth, nNewHeight, m_nChannels);
    return true;
}

const char* ZelImageFileFilter()
{
    return "Images (*.tga *.png *.tif *.tiff *.bmp *.jpg *.jpeg *.gif);;Targa (*.tga);;PNG (*.png);;"
           "TIFF (*.tif *.tiff);;Bitmap (*.bmp);;JPEG (*.jpg *.jpeg);;Compuserve GIF (*.gif);;All (*.*);;";
}
