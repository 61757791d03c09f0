/*
 * Collects images and writes them later on several threads. Queue checks an image, refuses a
 * second one for the same destination and stores an RGBA copy; Flush runs WriteQueuedImage over
 * the entries in parallel, then converts console textures one by one and empties the queue.
 * m_destinations maps a cleaned path to an index in m_vEntries, so the two must change together.
 * Neither Queue nor Flush takes a lock, so calls to them must not overlap.
 */
#include "images/CImageWriteQueue.h"

#include "ZelSysApp.h"
#include "compile_state/CCompileState.h"
#include "images/DdsImageWriter.h"
#include "images/ImagePaths.h"
#include "images/TextureConverter.h"
#include "TgaImageWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{
const float kMipmapAlphaBoost = 1.275f;

bool IsPowerOfTwo(int nSide)
{
    // A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64. Zero needs its own
    // test because 0 & -1 is 0 as well.
    return nSide > 0 && (nSide & (nSide - 1)) == 0;
}

bool IsNormalMapLayer(int nLayer)
{
    return nLayer == 1 || nLayer == 4;
}

// Why a write that cleared errno first failed: the system's reason, else the
// image's.
std::string WriteFailureReason(const QImage& image)
{
    if (errno != 0)
        return std::strerror(errno);
    if (image.isNull())
        return "the image is empty";
    return "the image of " + std::to_string(image.width()) + " x " + std::to_string(image.height()) +
           " pixels cannot be written in this format";
}
} // namespace

CImageWriteQueue& CImageWriteQueue::Instance()
{
    static CImageWriteQueue s_queue;
    return s_queue;
}

void CImageWriteQueue::Queue(const QImage& image, const std::string& strDestination, const std::string& strSource,
                             int nLayer, bool bOpaque)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (image.isNull())
    {
        ZelPrintf(pApp, "<error>The image [%s] from [%s] is empty and is not written.\n", strDestination.c_str(),
                  strSource.c_str());
        return;
    }
    if (!IsPowerOfTwo(image.width()) || !IsPowerOfTwo(image.height()))
    {
        // Only a GXT destination is refused for its size; other formats go on after the warning.
        if (FileExtension(strDestination) == "gxt")
        {
            ZelPrintf(pApp, "<error>The image [%s] is not a power of two in size. It cannot be saved as GXT.\n",
                      strSource.c_str());
            return;
        }
        ZelPrintf(pApp, "<warning>The image [%s] is not a power of two in size.\n", strDestination.c_str());
    }

    // A copied texture whose output is its own source file (the output
    // folder holds the model's textures) would replace what the model uses;
    // the source stays and is what the run-time file names.
    if (!strSource.empty())
    {
        // canonicalFilePath resolves links and relative parts, so two spellings of one file match.
        // It is empty for a missing file, and without the isEmpty test a missing source and a
        // missing destination would pass for the same file.
        const QString strSourceFile = QFileInfo(QString::fromStdString(strSource)).canonicalFilePath();
        if (!strSourceFile.isEmpty() &&
            strSourceFile == QFileInfo(QString::fromStdString(strDestination)).canonicalFilePath())
        {
            ZelPrintf(pApp, "<warning>The image [%s] is not written: it is its own source, which is kept.\n",
                      strDestination.c_str());
            return;
        }
    }

    // Two threads must never write one file: the first image of a name wins.
    const std::string strKey = QDir::cleanPath(QString::fromStdString(strDestination)).toStdString();
    // The stored index is the one the new entry gets from push_back below, so nothing may return
    // between a successful insertion and that call. Cleaning makes "out/./a.tga" and "out/a.tga"
    // one key.
    const auto inserted = m_destinations.emplace(strKey, m_vEntries.size());
    if (!inserted.second)
    {
        ZelPrintf(pApp, "<warning>The image [%s] from [%s] is not written: [%s] is written there already.\n",
                  strDestination.c_str(), strSource.c_str(), m_vEntries[inserted.first->second].m_strSource.c_str());
        return;
    }

    SImageWrite entry;
    // copy() detaches the pixels, so the caller may change or free its image before the flush.
    // Both branches leave the entry in RGBA8888, the one format the writers get to see.
    entry.m_image = image.format() == QImage::Format_RGBA8888 ? image.copy()
                                                              : image.convertToFormat(QImage::Format_RGBA8888);
    entry.m_strDestination = strDestination;
    entry.m_strSource = strSource;
    entry.m_nLayer = nLayer;
    entry.m_bOpaque = bOpaque;
    m_vEntries.push_back(std::move(entry));
}

void CImageWriteQueue::Flush(bool bBoostMipmapAlpha, CCompileState& state)
{
    const int nCount = static_cast<int>(m_vEntries.size());
    // One char per entry lets threads store neighbouring results at the same time; a vector<bool>
    // would pack them into shared bits and make that a data race.
    std::vector<char> vConvert(m_vEntries.size(), 0);
#pragma omp parallel for schedule(static)
    for (int i = 0; i < nCount; ++i)
        vConvert[static_cast<size_t>(i)] = WriteQueuedImage(m_vEntries[static_cast<size_t>(i)], bBoostMipmapAlpha, state) ? 1 : 0;
    // Conversion waits until the parallel loop has ended and runs on the calling thread, only for
    // entries whose intermediate DDS file was written.
    for (size_t i = 0; i < m_vEntries.size(); ++i)
    {
        if (vConvert[i] == 0)
            continue;
        const std::string& strDestination = m_vEntries[i].m_strDestination;
        ConvertDdsFile(UpperCase(FileExtension(strDestination)), strDestination, DdsFileFor(strDestination));
    }
    // Images left unwritten by a cancelled flush are dropped here too. The index map goes with the
    // entries, since its positions would otherwise point into an empty list.
    m_vEntries.clear();
    m_destinations.clear();
}

void QueueImageWrite(const QImage& image, const std::string& strDestination, const std::string& strSource, int nLayer,
                     bool bOpaque)
{
    CImageWriteQueue::Instance().Queue(image, strDestination, strSource, nLayer, bOpaque);
}

void FlushImageWrites(bool bBoostMipmapAlpha, CCompileState& state)
{
    CImageWriteQueue::Instance().Flush(bBoostMipmapAlpha, state);
}

// The result says whether the entry still needs ConvertDdsFile, not whether it was written: false
// covers a cancelled or failed write as well as a finished one that needs no conversion.
bool WriteQueuedImage(const SImageWrite& entry, bool bBoostMipmapAlpha, CCompileState& state)
{
    if (state.IsCancelled())
        return false;
    ZelSysApp* pApp = ZelSysApp::Instance();
    const std::string strExtension = UpperCase(FileExtension(entry.m_strDestination));
    // Queued images hold their bottom row first, and the Targa writer takes them in that order, so
    // this branch comes before the mirroring.
    if (strExtension == "TGA")
    {
        errno = 0;
        if (!WriteTgaImage(entry.m_image, entry.m_bOpaque, entry.m_strDestination))
            ZelPrintf(pApp, "<error>Could not save texture [%s]: %s\n", entry.m_strDestination.c_str(),
                      WriteFailureReason(entry.m_image).c_str());
        return false;
    }

    // Everything else is written top row first.
    const QImage topDown = entry.m_image.mirrored(false, true);
    if (IsDdsFamilyExtension(strExtension))
    {
        // The boost applies to layer 0 alone and only on request; other images pass 1.0.
        const float fBoost = bBoostMipmapAlpha && entry.m_nLayer == 0 ? kMipmapAlphaBoost : 1.0f;
        // The compressor reads B, G, R, A bytes.
        const bool bWritten = WriteDdsImage(topDown.rgbSwapped(), entry.m_strDestination, strExtension,
                                            entry.m_bOpaque, fBoost, IsNormalMapLayer(entry.m_nLayer), state);
        return bWritten && IsConsoleTextureFormat(strExtension);
    }
    // Converting to RGB888 drops the alpha channel of an opaque image; others keep theirs.
    const QImage written = entry.m_bOpaque ? topDown.convertToFormat(QImage::Format_RGB888) : topDown;
    const QByteArray format = QByteArray(strExtension.c_str()).toLower();
    errno = 0;
    // Qt lists its formats in lower case, so "PNG" must be looked up as "png". Asking first gives
    // an unknown format a message of its own instead of a general save failure.
    if (!QImageWriter::supportedImageFormats().contains(format))
        ZelPrintf(pApp, "<error>Could not save texture [%s]: no image writer for the format [%s]\n",
                  entry.m_strDestination.c_str(), format.constData());
    else if (!written.save(QString::fromStdString(entry.m_strDestination), strExtension.c_str()))
        ZelPrintf(pApp, "<error>Could not save texture [%s]: %s\n", entry.m_strDestination.c_str(),
                  WriteFailureReason(written).c_str());
    return false;
}
