#pragma once

// What the image-output tests share: images of the write queue's layout
// filled by a rule, file reading, and a host that answers progress reports.

#include "RecordingSysApp.h"
#include "compile_state/CCompileState.h"
#include "images/CImageWriteQueue.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace image_test
{
// R, G, B, A of one pixel.
struct SRgba
{
    uint8_t r, g, b, a;
};

// A Format_RGBA8888 image whose pixel (x, y), y counted from scan line 0 (the
// bottom row), is given by the rule.
inline QImage MakeImage(int nWidth, int nHeight, const std::function<SRgba(int, int)>& fnPixel)
{
    QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
    for (int y = 0; y < nHeight; ++y)
    {
        unsigned char* pRow = image.scanLine(y);
        for (int x = 0; x < nWidth; ++x)
        {
            const SRgba pixel = fnPixel(x, y);
            pRow[4 * x + 0] = pixel.r;
            pRow[4 * x + 1] = pixel.g;
            pRow[4 * x + 2] = pixel.b;
            pRow[4 * x + 3] = pixel.a;
        }
    }
    return image;
}

// A different colour in every pixel, opaque or with varying alpha.
inline QImage MakePattern(int nWidth, int nHeight, bool bOpaque)
{
    return MakeImage(nWidth, nHeight, [bOpaque](int x, int y) {
        return SRgba{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3), static_cast<uint8_t>(x ^ y),
                     static_cast<uint8_t>(bOpaque ? 255 : (x * 3 + y * 11) & 0xFF)};
    });
}

inline std::string ReadFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline bool Exists(const QString& strPath)
{
    return QFile::exists(strPath);
}

// A recording host that also records progress reports and answers them with
// m_bGoOn (or false from the report numbered m_nCancelAt on, counted from 0).
class ProgressSysApp : public RecordingSysApp
{
public:
    bool StepProgress(int nStep, const char* pMessage) override
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_vReports.emplace_back(nStep, pMessage != nullptr ? pMessage : "");
        if (m_nCancelAt >= 0 && static_cast<int>(m_vReports.size()) > m_nCancelAt)
            return false;
        return m_bGoOn;
    }

    std::vector<std::pair<int, std::string>> Reports() const
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        return m_vReports;
    }

    bool m_bGoOn = true;
    int m_nCancelAt = -1;

private:
    mutable std::mutex m_progressMutex;
    std::vector<std::pair<int, std::string>> m_vReports;
};

// Each test starts and ends with a clear compile state and an empty queue.
class CompileStateGuard
{
public:
    CompileStateGuard() { EmptyQueue(); }
    ~CompileStateGuard() { EmptyQueue(); }

    CCompileState& GetState() { return m_state; }

private:
    // A cancelled flush writes nothing and empties the queue.
    void EmptyQueue()
    {
        m_state.SetCancelled(true);
        CImageWriteQueue::Instance().Flush(false, m_state);
        m_state.Reset();
    }

    CCompileState m_state;
};
} // namespace image_test
