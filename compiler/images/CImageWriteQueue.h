#pragma once

#include "images/SImageWrite.h"

#include <string>
#include <unordered_map>
#include <vector>

class CCompileState;
class QImage;

// Rendered images waiting to be written: filled on the GUI thread while a
// compile renders, written all at once by an OpenMP team at the end of each
// atlas. The compile uses the process-wide queue through QueueImageWrite and
// FlushImageWrites.
class CImageWriteQueue
{
public:
    // The process-wide queue.
    static CImageWriteQueue& Instance();

    // Checks the image and appends a copy of it (converted to
    // Format_RGBA8888 when it has another format).
    //
    // A side that is neither 1 nor a power of two prints a warning naming the
    // destination and the image is queued all the same; for the extension
    // "gxt" (exactly) it prints an error naming the source and nothing is
    // queued. An empty image, or a destination already in the queue (two
    // sources of one file name), is refused with a message naming both.
    void Queue(const QImage& image, const std::string& strDestination, const std::string& strSource, int nLayer,
               bool bOpaque);
    // Writes every entry with WriteQueuedImage in one OpenMP parallel region
    // (static schedule), then runs the console converters of the DDS files
    // written, one at a time on the calling thread, and empties the queue,
    // written or not. (Converters are processes; starting them from the
    // calling thread keeps Qt's process machinery off the OpenMP workers.)
    // The workers read the compile's cancel flag in the state.
    void Flush(bool bBoostMipmapAlpha, CCompileState& state);

    size_t GetCount() const { return m_vEntries.size(); }
    const std::vector<SImageWrite>& GetEntries() const { return m_vEntries; }

private:
    std::vector<SImageWrite> m_vEntries;
    // Destination path -> index of its entry.
    std::unordered_map<std::string, size_t> m_destinations;
};

// CImageWriteQueue::Queue on the process-wide queue.
void QueueImageWrite(const QImage& image, const std::string& strDestination, const std::string& strSource, int nLayer,
                     bool bOpaque);
// CImageWriteQueue::Flush on the process-wide queue; bBoostMipmapAlpha is
// "Default:Boost mipmap alpha" of the Textures settings.
void FlushImageWrites(bool bBoostMipmapAlpha, CCompileState& state);

// Writes one entry, the body of the flush's loop; safe on worker threads, no
// GL. Nothing at all while the state's cancel flag is set. The upper-cased
// extension picks the writer: "TGA" the Targa writer; the DDS family (DDS,
// DDSA, DDS3, DDSN and the console formats) the DDS writer, with an alpha
// boost of 1.275 on layer 0 when bBoostMipmapAlpha; anything else the Qt
// image writer, top row first, without alpha when opaque. Failures print
// "<error>Could not save texture [%s]\n" with the destination. True when a
// console format's DDS file was written and waits for its converter
// (ConvertDdsFile with DdsFileFor of the destination).
bool WriteQueuedImage(const SImageWrite& entry, bool bBoostMipmapAlpha, CCompileState& state);
