#pragma once

#include <pugixml.hpp>
#include <zlib.h>

// Streams the serialised document into an open gzip file. Write errors are
// remembered so that a save can report them.
class GzipXmlWriter : public pugi::xml_writer
{
public:
    explicit GzipXmlWriter(gzFile file);

    void write(const void* data, size_t size) override;
    bool Failed() const { return m_bFailed; }

private:
    void WriteRun(const char* data, size_t size);

    gzFile m_hFile;
    bool m_bFailed;
};
