// Flushing the image write queue: 16 opaque images of 1024 x 1024 written by
// the OpenMP team as Targa files and as DXT1 DDS files. Reports megabytes of
// image (R, G, B, A bytes) per second and, as the machine's own limit measured
// in the same run, the ratio against writing the same output bytes plainly
// from the same number of threads (1.0 would mean the conversion costs
// nothing).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "compile_state/CCompileState.h"
#include "images/CImageWriteQueue.h"

namespace
{
// The queueing, the read-back and the plain write all loop to this count, so index i means the
// same image in each of them.
const int kImages = 16;
const int kSide = 1024;

// The seed shifts only the red channel. With seeds 0, 17, ... 255 the shift differs for each of
// the 16 images even after the cast wraps at 256 (x = 250 with seed 17 gives 267, stored as 11).
QImage MakeImage(int nSeed)
{
    QImage image(kSide, kSide, QImage::Format_RGBA8888);
    for (int y = 0; y < kSide; ++y)
    {
        unsigned char* pRow = image.scanLine(y);
        for (int x = 0; x < kSide; ++x)
        {
            pRow[4 * x + 0] = static_cast<unsigned char>(x + nSeed);
            pRow[4 * x + 1] = static_cast<unsigned char>((y * 3) ^ x);
            // The product reaches 1023 * 1023 >> 6 = 16352, of which the cast keeps the low byte,
            // 224.
            pRow[4 * x + 2] = static_cast<unsigned char>((x * y) >> 6);
            pRow[4 * x + 3] = 255;
        }
    }
    return image;
}

const std::vector<QImage>& Images()
{
    // Built on the first call and kept until the program ends, so both benchmarks and their
    // repeated runs share one set.
    static const std::vector<QImage> s_vImages = [] {
        std::vector<QImage> vImages;
        for (int i = 0; i < kImages; ++i)
            vImages.push_back(MakeImage(i * 17));
        return vImages;
    }();
    return s_vImages;
}

// Both the queueing and ReadOutputs get their paths here, so the names agree, such as image3.tga.
std::string Destination(const QTemporaryDir& folder, int nImage, const char* pExtension)
{
    return folder.filePath(QStringLiteral("image%1.%2").arg(nImage).arg(QLatin1String(pExtension))).toStdString();
}

// The files a flush wrote, read back.
std::vector<QByteArray> ReadOutputs(const QTemporaryDir& folder, const char* pExtension)
{
    std::vector<QByteArray> vFiles;
    for (int i = 0; i < kImages; ++i)
    {
        QFile file(QString::fromStdString(Destination(folder, i, pExtension)));
        // A file that does not open leaves an empty entry, which keeps the indices aligned and
        // adds nothing to the output size.
        vFiles.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return vFiles;
}

// Seconds to write the same bytes plainly from an OpenMP team, median of 5.
double MedianSecondsOfPlainWrite(const QTemporaryDir& folder, const std::vector<QByteArray>& vFiles)
{
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
#pragma omp parallel for schedule(static)
        // Each index has its own QFile and its own path, and vFiles is only read, so the threads
        // share nothing they write. The file closes at the end of its iteration, inside the
        // measured time.
        for (int i = 0; i < kImages; ++i)
        {
            QFile file(folder.filePath(QStringLiteral("plain%1.bin").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(vFiles[static_cast<size_t>(i)]);
        }
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void FlushImages(benchmark::State& state, const char* pExtension)
{
    // Deletes the folder when it goes out of scope, so it has to outlive the read-back and the
    // plain writes below.
    QTemporaryDir folder;
    if (!folder.isValid())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    CCompileState compileState;
    // Fetched ahead of the loop so that making the images is not timed.
    const std::vector<QImage>& vImages = Images();
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        // Queueing is kept out of both clocks: the benchmark's own, which the MB/s rate divides
        // by, and dSeconds, which the ratio uses.
        state.PauseTiming();
        for (int i = 0; i < kImages; ++i)
            QueueImageWrite(vImages[static_cast<size_t>(i)], Destination(folder, i, pExtension), "", 0, true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        FlushImageWrites(false, compileState);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // 16 * 1024 * 1024 * 4 = 67,108,864 bytes, about 67.1 MB per iteration.
    const double dImageBytes = static_cast<double>(kImages) * kSide * kSide * 4.0;
    state.counters["MB/s"] = benchmark::Counter(dImageBytes * static_cast<double>(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    const std::string strOutputExtension = std::string(pExtension) == "tga" ? "tga" : "dds";
    const std::vector<QByteArray> vOutputs = ReadOutputs(folder, strOutputExtension.c_str());
    double dOutputBytes = 0.0;
    for (const QByteArray& bytes : vOutputs)
        dOutputBytes += static_cast<double>(bytes.size());
    state.counters["output_MB"] = dOutputBytes / 1e6;
    // Plain time over mean flush time: 0.02 s plain against 10 flushes in 0.4 s gives 0.5. The
    // guard avoids dividing by zero.
    if (state.iterations() > 0 && dSeconds > 0.0)
        state.counters["vs_plain_write"] =
            MedianSecondsOfPlainWrite(folder, vOutputs) * static_cast<double>(state.iterations()) / dSeconds;
}

void FlushTga(benchmark::State& state)
{
    FlushImages(state, "tga");
}
// Real time is used because the team's threads do the work, which the main thread's CPU time would
// not fully count.
BENCHMARK(FlushTga)->Unit(benchmark::kMillisecond)->UseRealTime();

void FlushDxt1(benchmark::State& state)
{
    FlushImages(state, "dds");
}
BENCHMARK(FlushDxt1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
