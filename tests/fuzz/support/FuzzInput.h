#pragma once

// Helpers the fuzz harnesses share: files written from the input bytes in a
// private scratch folder, and the two packed forms the XML reader takes.

#include <cstddef>
#include <cstdint>
#include <string>

class ZelMasterXMLInterface;

namespace fuzz
{
// Writes the bytes to a file of that name in the process's scratch folder
// (removed at exit) and answers its path.
std::string WriteScratchFile(const char* pName, const uint8_t* pData, size_t nSize);

// The text as the XML interface's compressed buffer: 4-byte big-endian
// length, then a zlib stream. Empty for an empty text.
std::string PackXmlBuffer(const uint8_t* pData, size_t nSize);

// The text gzip-compressed, as a compressed file holds it.
std::string GzipBytes(const uint8_t* pData, size_t nSize);

// Parses the text into the document through a compressed buffer (no file):
// the cursor stands on the root when it answers true.
bool LoadXmlText(ZelMasterXMLInterface& xml, const uint8_t* pData, size_t nSize);
} // namespace fuzz
