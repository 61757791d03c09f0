#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The GL-free half of DDS loading: reads and checks the header of a DDS file
// held in memory, lays out its mip levels and turns levels upside down in
// place. The upload is ZelLoadDdsFromMemory (GL library).
//
// Accepted: 2D textures in DXT1, DXT3 or DXT5 (4x4 blocks of 8 or 16 bytes)
// or uncompressed luminance, luminance-alpha, BGR and BGRA bytes. Every size
// is computed in 64 bits and every level must lie inside the data.
class ZelDdsFile
{
public:
    static const size_t HEADER_SIZE = 128;
    // Largest width or height accepted; texture sizes are kept in 16 bits.
    static const uint32_t MAX_DIMENSION = 65535;

    enum Format
    {
        FORMAT_NONE,
        FORMAT_DXT1,
        FORMAT_DXT3,
        FORMAT_DXT5,
        FORMAT_LUMINANCE_ALPHA,
        FORMAT_LUMINANCE,
        FORMAT_BGRA,
        FORMAT_BGR
    };

    // One stored mip level: its size in texels and where its bytes lie.
    struct Level
    {
        uint32_t uiWidth = 0;
        uint32_t uiHeight = 0;
        size_t nOffset = 0;
        size_t nSize = 0;
    };

    // False with a reason (and nothing kept) for data shorter than the header,
    // a wrong magic, a cube map, an unknown FourCC, a zero size or one over
    // MAX_DIMENSION, more levels than the size allows, or a level that runs
    // past the end of the data.
    bool Parse(const unsigned char* pData, size_t nSize, std::string* pError = nullptr);

    Format GetFormat() const { return m_eFormat; }
    bool IsCompressed() const;
    // DXT3, DXT5, luminance-alpha and BGRA carry an alpha channel.
    bool HasAlpha() const;
    // Bytes per 4x4 block of the compressed formats, 0 otherwise.
    uint32_t GetBlockSize() const;
    // Bytes per texel of the uncompressed formats, 0 otherwise.
    uint32_t GetComponents() const;
    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    // The mip map count as stored; 0 means one level without mip maps.
    uint32_t GetStoredMipMapCount() const { return m_uiStoredMipMapCount; }
    const std::vector<Level>& GetLevels() const { return m_vLevels; }

    // Bytes of one level of the format: blocks for the compressed formats,
    // texels times components otherwise. 64-bit, cannot overflow for sizes
    // up to 2^32.
    static uint64_t LevelByteCount(Format eFormat, uint32_t uiWidth, uint32_t uiHeight);
    // Turns one level upside down in place. Uncompressed: the rows are
    // swapped. Compressed: the block rows are swapped in pairs from the
    // outside in, each block flipped internally; a level under 8 texels high
    // or 4 wide is left as stored, as is the middle block row of an odd count.
    // Nothing happens when nSize is smaller than the level.
    static void FlipLevel(Format eFormat, unsigned char* pLevel, size_t nSize, uint32_t uiWidth, uint32_t uiHeight);
    // Flips the four texel rows of one compressed block.
    static void FlipBlock(Format eFormat, unsigned char* pBlock);

private:
    Format m_eFormat = FORMAT_NONE;
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiStoredMipMapCount = 0;
    std::vector<Level> m_vLevels;
};
