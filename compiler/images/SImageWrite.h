#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// One image waiting in the write queue.
struct SImageWrite
{
    // A private copy of the rendered image: QImage::Format_RGBA8888, scan
    // line 0 holding the bottom row (the order GL reads pixels in).
    QImage m_image;
    // The file to write; its extension chooses the format.
    std::string m_strDestination;
    // The texture the image was made from; empty for atlas pages.
    std::string m_strSource;
    // Atlas pages: 0 diffuse, 1 normal, 2 specular. Copied textures: 0 to 4
    // Diffuse, Normal, Specular, Detail, DetailNormal. 1 and 4 are normal maps.
    int32_t m_nLayer = 0;
    // Every pixel has alpha 255, or the producer says alpha does not matter.
    bool m_bOpaque = false;
};
