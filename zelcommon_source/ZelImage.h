#pragma once

#include <cstddef>
#include <memory>
#include <string>

// An 8-bit-per-channel picture in the layout every texture upload expects:
// rows from the bottom of the picture to the top, pixels left to right, bytes
// B, G, R (3 channels) or B, G, R, A (4 channels), no row padding.
//
// Targa files are decoded here; every other format goes through the
// application's image loader (ZelSysApp::LoadImage).
class ZelImage
{
public:
    // Largest width or height accepted; texture sizes are kept in 16 bits.
    static const int MAX_DIMENSION = 65535;

    ZelImage();
    virtual ~ZelImage();

    ZelImage(const ZelImage&) = delete;
    ZelImage& operator=(const ZelImage&) = delete;

    // Frees the old pixels and allocates width * height * channels bytes (not
    // cleared). False, and the image left empty, for a size that is not
    // positive, a dimension over MAX_DIMENSION, channels outside 1 to 4, or
    // memory that cannot be had.
    bool Allocate(int nWidth, int nHeight, int nChannels);
    // Frees the pixels; the sizes become 0.
    void Free();

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetChannels() const { return m_nChannels; }
    unsigned char* GetPixels() { return m_pPixels.get(); }
    const unsigned char* GetPixels() const { return m_pPixels.get(); }
    // width * height * channels.
    size_t GetByteCount() const;

    // A path ending in ".tga" (any case) is decoded by LoadTga; anything else,
    // or a Targa file LoadTga refuses, is handed to ZelSysApp::LoadImage with
    // the pad-rows flag. False (image empty) when neither loads it.
    bool Load(const char* pPath, bool bPadRows);
    // Decodes a Targa file held in memory: uncompressed or run-length true
    // colour (24 or 32 bits) and greyscale (8 bits, widened to 3 channels).
    // Refuses, with a reason, anything else and any file whose pixel data is
    // short or whose run-length packets run past the image; the image is left
    // empty then.
    bool LoadTga(const unsigned char* pData, size_t nSize, std::string* pError = nullptr);
    // Replaces the pixels by a copy rescaled by ZelSysApp::ScaleImage. False
    // (image unchanged) without pixels, for a bad size or when scaling fails.
    bool Resize(int nNewWidth, int nNewHeight);

private:
    // Takes ownership of a new[] array of the given layout.
    void Adopt(unsigned char* pPixels, int nWidth, int nHeight, int nChannels);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nChannels = 0;
    std::unique_ptr<unsigned char[]> m_pPixels;
};

// The file-dialog filter of the image formats the loaders understand.
const char* ZelImageFileFilter();
