#pragma once

// Image decoding and scaling through QImage, in the pixel layout of ZelImage
// (rows bottom first; B, G, R or B, G, R, A per pixel; no row padding). The
// programs answer ZelSysApp::LoadImage and ZelSysApp::ScaleImage with these.

// Loads any format Qt reads (with the image-format plugins: TIFF and more).
// Pictures with an alpha channel give 4 channels, others 3. With bPadRows the
// picture is rescaled to the next width whose row is a multiple of 16 bytes.
// The caller owns the new[] array. False (outputs untouched) when the file
// cannot be decoded.
bool ZelQtLoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                    unsigned char*& pPixels);

// A smoothly rescaled copy (new[]; the caller owns it) of 3- or 4-channel
// pixels; the input is not released. Null for a bad size or channel count.
unsigned char* ZelQtScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels, int nNewWidth,
                               int nNewHeight);
