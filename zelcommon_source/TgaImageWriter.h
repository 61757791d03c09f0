#pragma once

#include <string>

class QImage;

// Writes an image of the write queue's layout (Format_RGBA8888, bottom row
// first) as an uncompressed true-colour Targa file: the 18-byte header, then
// the rows bottom first, tightly packed, B, G, R per pixel when opaque and
// B, G, R, A otherwise. The file appears only when complete. False when the
// image is empty, wider or taller than 65535 pixels, or the file cannot be
// written.
bool WriteTgaImage(const QImage& image, bool bOpaque, const std::string& strPath);
