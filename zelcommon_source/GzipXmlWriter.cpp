/*
 * Hands serialised text to zlib in runs between carriage returns. The first failed write sets a
 * flag that ends both loops and makes later calls do nothing; a null file sets it from the start.
 * The gzip file stays open, so closing it is left to the owner.
 */
#include "GzipXmlWriter.h"

#include <climits>

GzipXmlWriter::GzipXmlWriter(gzFile file)
    : m_hFile(file)
    , m_bFailed(file == nullptr)
{
}

void GzipXmlWriter::write(const void* data, size_t size)
{
    // Carriage returns from text content become character references, as in
    // StringXmlWriter, so both outputs carry the same text.
    const char* p = static_cast<const char*>(data);
    const char* end = p + size;
    while (p < end && !m_bFailed)
    {
        const char* run = p;
        while (p < end && *p != '\r')
            ++p;
        WriteRun(run, static_cast<size_t>(p - run));
        if (p < end)
        {
            WriteRun("&#13;", 5);
            ++p;
        }
    }
}

void GzipXmlWriter::WriteRun(const char* data, size_t size)
{
    while (size > 0 && !m_bFailed)
    {
        // gzwrite reports its count as an int, so one call gets at most INT_MAX bytes.
        const unsigned part = size > static_cast<size_t>(INT_MAX) ? static_cast<unsigned>(INT_MAX) : static_cast<unsigned>(size);
        const int written = gzwrite(m_hFile, data, part);
        if (written <= 0)
        {
            m_bFailed = true;
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}
