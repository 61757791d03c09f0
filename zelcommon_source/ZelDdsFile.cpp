/*
 * Reads the layout of a DDS texture and turns its pixel data upside down. Parse checks the header,
 * picks a format and records where each mip level lies; it copies no pixels, so the caller has to
 * keep the data to use those offsets. The flip functions change level bytes in place and share
 * LevelByteCount with Parse, so both agree on how large a level is.
 */
#include "ZelDdsFile.h"

#include <algorithm>
#include <cstring>

namespace
{
const uint32_t DDSCAPS2_CUBEMAP = 0x200;
const uint32_t DDPF_ALPHAPIXELS = 0x1;
const uint32_t DDPF_FOURCC = 0x4;
const uint32_t DDPF_LUMINANCE = 0x20000;

// Offsets count from the start of the file, including the four magic bytes. Height is stored
// before width.
const size_t OFFSET_HEIGHT = 12;
const size_t OFFSET_WIDTH = 16;
const size_t OFFSET_MIPMAP_COUNT = 28;
const size_t OFFSET_PIXEL_FLAGS = 80;
const size_t OFFSET_FOURCC = 84;
const size_t OFFSET_CAPS2 = 112;

uint32_t ReadU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool Refuse(std::string* pError, const char* pReason)
{
    if (pError != nullptr)
        *pError = pReason;
    return false;
}

// Levels of a full chain down to 1 x 1.
uint32_t FullChainLength(uint32_t uiWidth, uint32_t uiHeight)
{
    // Only the larger side matters, because the smaller one stays at 1 once it gets there. 256 x
    // 64 gives 9 levels: 256, 128, 64, 32, 16, 8, 4, 2, 1.
    uint32_t uiSize = std::max(uiWidth, uiHeight);
    uint32_t uiLevels = 1;
    while (uiSize > 1)
    {
        uiSize >>= 1;
        ++uiLevels;
    }
    return uiLevels;
}

void SwapBytes(unsigned char* pBytes, int a, int b)
{
    std::swap(pBytes[a], pBytes[b]);
}

// Four 12-bit rows of 3-bit alpha indices, packed little-endian in 6 bytes.
void FlipDxt5AlphaRows(unsigned char* pBits)
{
    // A 12-bit row straddles byte boundaries, so the six bytes are joined into one number before
    // rows can be moved whole.
    uint64_t ulBits = 0;
    for (int i = 0; i < 6; ++i)
        ulBits |= static_cast<uint64_t>(pBits[i]) << (8 * i);
    uint64_t ulFlipped = 0;
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        const uint64_t ulRow = (ulBits >> (12 * nRow)) & 0xFFFu;
        // Row 0 moves from bits 0-11 to bits 36-47, and row 1 trades places with row 2. The order
        // of indices within a row is unchanged.
        ulFlipped |= ulRow << (12 * (3 - nRow));
    }
    for (int i = 0; i < 6; ++i)
        pBits[i] = static_cast<unsigned char>(ulFlipped >> (8 * i));
}
} // namespace

bool ZelDdsFile::IsCompressed() const
{
    return m_eFormat == FORMAT_DXT1 || m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5;
}

bool ZelDdsFile::HasAlpha() const
{
    // The answer follows from the format alone, without looking at pixels, so DXT1 counts as
    // having none.
    return m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5 || m_eFormat == FORMAT_LUMINANCE_ALPHA ||
           m_eFormat == FORMAT_BGRA;
}

uint32_t ZelDdsFile::GetBlockSize() const
{
    switch (m_eFormat)
    {
    case FORMAT_DXT1:
        return 8;
    case FORMAT_DXT3:
    case FORMAT_DXT5:
        return 16;
    default:
        // Uncompressed formats have no blocks. GetComponents likewise gives 0 for the compressed
        // ones, so callers choose between the two with IsCompressed.
        return 0;
    }
}

uint32_t ZelDdsFile::GetComponents() const
{
    switch (m_eFormat)
    {
    case FORMAT_LUMINANCE_ALPHA:
        return 2;
    case FORMAT_LUMINANCE:
        return 1;
    case FORMAT_BGRA:
        return 4;
    case FORMAT_BGR:
        return 3;
    default:
        return 0;
    }
}

uint64_t ZelDdsFile::LevelByteCount(Format eFormat, uint32_t uiWidth, uint32_t uiHeight)
{
    // A throwaway object carries the format so that the member queries can be reused here.
    ZelDdsFile probe;
    probe.m_eFormat = eFormat;
    if (probe.IsCompressed())
        return ((static_cast<uint64_t>(uiWidth) + 3) / 4) * ((static_cast<uint64_t>(uiHeight) + 3) / 4) *
               probe.GetBlockSize();
    return static_cast<uint64_t>(uiWidth) * uiHeight * probe.GetComponents();
}

bool ZelDdsFile::Parse(const unsigned char* pData, size_t nSize, std::string* pError)
{
    *this = ZelDdsFile();
    if (pData == nullptr || nSize < HEADER_SIZE)
        return Refuse(pError, "the file is shorter than a DDS header");
    if (std::memcmp(pData, "DDS ", 4) != 0)
        return Refuse(pError, "not a DDS file");
    if ((ReadU32(pData + OFFSET_CAPS2) & DDSCAPS2_CUBEMAP) != 0)
        return Refuse(pError, "cube maps are not supported");

    const uint32_t uiFlags = ReadU32(pData + OFFSET_PIXEL_FLAGS);
    Format eFormat;
    // The FourCC flag is tested first and decides alone; the luminance and alpha flags count only
    // without it.
    if ((uiFlags & DDPF_FOURCC) != 0)
    {
        const unsigned char* pFourCc = pData + OFFSET_FOURCC;
        if (std::memcmp(pFourCc, "DXT1", 4) == 0)
            eFormat = FORMAT_DXT1;
        else if (std::memcmp(pFourCc, "DXT3", 4) == 0)
            eFormat = FORMAT_DXT3;
        else if (std::memcmp(pFourCc, "DXT5", 4) == 0)
            eFormat = FORMAT_DXT5;
        else
            return Refuse(pError, "unsupported compression (FourCC)");
    }
    else if ((uiFlags & DDPF_LUMINANCE) != 0)
        eFormat = (uiFlags & DDPF_ALPHAPIXELS) != 0 ? FORMAT_LUMINANCE_ALPHA : FORMAT_LUMINANCE;
    else
        eFormat = (uiFlags & DDPF_ALPHAPIXELS) != 0 ? FORMAT_BGRA : FORMAT_BGR;

    const uint32_t uiWidth = ReadU32(pData + OFFSET_WIDTH);
    const uint32_t uiHeight = ReadU32(pData + OFFSET_HEIGHT);
    if (uiWidth == 0 || uiHeight == 0)
        return Refuse(pError, "zero width or height");
    if (uiWidth > MAX_DIMENSION || uiHeight > MAX_DIMENSION)
        return Refuse(pError, "width or height over 65535");

    const uint32_t uiStoredCount = ReadU32(pData + OFFSET_MIPMAP_COUNT);
    // A stored count of 0 still means one level, the full-size image. The stored number itself is
    // kept unchanged for m_uiStoredMipMapCount.
    const uint32_t uiLevelCount = std::max<uint32_t>(uiStoredCount, 1);
    // This also bounds the reserve and the loop below: with sides of at most 65535 there can be no
    // more than 16 levels.
    if (uiLevelCount > FullChainLength(uiWidth, uiHeight))
        return Refuse(pError, "more mip map levels than the size allows");

    std::vector<Level> levels;
    levels.reserve(uiLevelCount);
    uint64_t ulOffset = HEADER_SIZE;
    uint32_t uiLevelWidth = uiWidth;
    uint32_t uiLevelHeight = uiHeight;
    for (uint32_t i = 0; i < uiLevelCount; ++i)
    {
        const uint64_t ulBytes = LevelByteCount(eFormat, uiLevelWidth, uiLevelHeight);
        // The offset never exceeds the data size, since each earlier level passed this same test,
        // so the subtraction cannot wrap.
        if (ulBytes > nSize - ulOffset)
            return Refuse(pError, "a mip level runs past the end of the data");
        Level level;
        level.uiWidth = uiLevelWidth;
        level.uiHeight = uiLevelHeight;
        level.nOffset = static_cast<size_t>(ulOffset);
        level.nSize = static_cast<size_t>(ulBytes);
        levels.push_back(level);
        ulOffset += ulBytes;
        // Sides halve rounding down but stop at 1, so 5 x 2 is followed by 2 x 1 and then 1 x 1.
        uiLevelWidth = std::max<uint32_t>(uiLevelWidth / 2, 1);
        uiLevelHeight = std::max<uint32_t>(uiLevelHeight / 2, 1);
    }

    // Members are set only after every level has been checked, so a refused file leaves the object
    // in its cleared state.
    m_eFormat = eFormat;
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_uiStoredMipMapCount = uiStoredCount;
    m_vLevels.swap(levels);
    return true;
}

void ZelDdsFile::FlipBlock(Format eFormat, unsigned char* pBlock)
{
    switch (eFormat)
    {
    case FORMAT_DXT1:
        // Two colours, then one index byte per texel row.
        SwapBytes(pBlock, 4, 7);
        SwapBytes(pBlock, 5, 6);
        break;
    case FORMAT_DXT3:
        // Four 16-bit rows of explicit alpha, colours, four index bytes.
        SwapBytes(pBlock, 0, 6);
        SwapBytes(pBlock, 1, 7);
        SwapBytes(pBlock, 2, 4);
        SwapBytes(pBlock, 3, 5);
        SwapBytes(pBlock, 12, 15);
        SwapBytes(pBlock, 13, 14);
        break;
    case FORMAT_DXT5:
        // Two alpha values, 48 bits of alpha indices, colours, index bytes.
        FlipDxt5AlphaRows(pBlock + 2);
        SwapBytes(pBlock, 12, 15);
        SwapBytes(pBlock, 13, 14);
        break;
    default:
        break;
    }
}

void ZelDdsFile::FlipLevel(Format eFormat, unsigned char* pLevel, size_t nSize, uint32_t uiWidth, uint32_t uiHeight)
{
    // A buffer too small for the stated size is left untouched, without any report to the caller.
    if (pLevel == nullptr || LevelByteCount(eFormat, uiWidth, uiHeight) > nSize)
        return;

    ZelDdsFile probe;
    probe.m_eFormat = eFormat;
    if (!probe.IsCompressed())
    {
        const size_t nRowBytes = static_cast<size_t>(uiWidth) * probe.GetComponents();
        // Rows are swapped in pairs from the outside in. With an odd height the middle row is
        // already in place.
        for (uint32_t a = 0, b = uiHeight - 1; a < b; ++a, --b)
            std::swap_ranges(pLevel + a * nRowBytes, pLevel + (a + 1) * nRowBytes, pLevel + b * nRowBytes);
        return;
    }

    if (uiHeight < 8 || uiWidth < 4)
        return;
    // A row holds every block of the level's width, partial ones included,
    // so the offsets stay right for widths and heights that are not
    // multiples of 4.
    const size_t nBlockSize = probe.GetBlockSize();
    const size_t nBlocksPerRow = (static_cast<size_t>(uiWidth) + 3) / 4;
    const size_t nBlockRows = (static_cast<size_t>(uiHeight) + 3) / 4;
    const size_t nRowBytes = nBlocksPerRow * nBlockSize;
    for (size_t a = 0, b = nBlockRows - 1; a < b; ++a, --b)
    {
        unsigned char* pTop = pLevel + a * nRowBytes;
        unsigned char* pBottom = pLevel + b * nRowBytes;
        for (size_t k = 0; k < nBlocksPerRow; ++k)
        {
            // Swapping block rows only moves blocks of four texel rows, so the rows inside each
            // block have to be reversed as well.
            FlipBlock(eFormat, pTop + k * nBlockSize);
            FlipBlock(eFormat, pBottom + k * nBlockSize);
        }
        std::swap_ranges(pTop, pTop + nRowBytes, pBottom);
    }
}
