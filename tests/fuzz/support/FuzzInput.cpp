/*
 * Turns raw fuzz bytes into the forms the harnesses feed to the code under test: a file on disk, a
 * length-prefixed zlib buffer or a gzip stream. Files go to one scratch folder shared by the whole
 * process, while the packers work purely in memory. The packers report failure as an empty string,
 * which the XML loader turns into false before the parser is reached.
 */
#include "FuzzInput.h"

#include "ZelMasterXMLInterface.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzz
{
namespace
{
// A private folder, in memory where the system offers one: millions of
// small files are written and replaced during a run.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        std::string strPattern = (base / "verdaxion_fuzz_XXXXXX").string();
        // mkdtemp rewrites the X characters in place, so the pattern holds the real path only
        // after success. On failure the member stays empty and the destructor removes nothing.
        if (mkdtemp(strPattern.data()) != nullptr)
            m_strPath = strPattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath, ec);
    }
    std::string File(const char* pName) const { return m_strPath + "/" + pName; }

private:
    std::string m_strPath;
};

// Created on the first call and destroyed at normal process exit, which deletes the folder.
ScratchFolder& ScratchDir()
{
    static ScratchFolder s_folder;
    return s_folder;
}
} // namespace

std::string WriteScratchFile(const char* pName, const uint8_t* pData, size_t nSize)
{
    const std::string strPath = ScratchDir().File(pName);
    // A new file each time: truncating one in place can make the file
    // system flush it to disk on close.
    std::remove(strPath.c_str());
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile != nullptr)
    {
        if (nSize > 0)
            std::fwrite(pData, 1, nSize, pFile);
        std::fclose(pFile);
    }
    return strPath;
}

std::string PackXmlBuffer(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || nSize > 0x7FFFFFFFu)
        return std::string();
    // In: the room available. Out: the bytes compress2 wrote, used for the final trim.
    uLongf nBound = compressBound(static_cast<uLong>(nSize));
    std::string strOut(4 + static_cast<size_t>(nBound), '\0');
    // Most significant byte first: a size of 0x00012345 is stored as 00 01 23 45.
    strOut[0] = static_cast<char>(nSize >> 24);
    strOut[1] = static_cast<char>(nSize >> 16);
    strOut[2] = static_cast<char>(nSize >> 8);
    strOut[3] = static_cast<char>(nSize);
    if (compress2(reinterpret_cast<Bytef*>(&strOut[4]), &nBound, pData, static_cast<uLong>(nSize), 1) != Z_OK)
        return std::string();
    strOut.resize(4 + static_cast<size_t>(nBound));
    return strOut;
}

std::string GzipBytes(const uint8_t* pData, size_t nSize)
{
    z_stream zs{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    std::string strOut(deflateBound(&zs, static_cast<uLong>(nSize)) + 32, '\0');
    zs.next_in = const_cast<Bytef*>(pData);
    zs.avail_in = static_cast<uInt>(nSize);
    zs.next_out = reinterpret_cast<Bytef*>(&strOut[0]);
    zs.avail_out = static_cast<uInt>(strOut.size());
    const int nResult = deflate(&zs, Z_FINISH);
    strOut.resize(zs.total_out);
    deflateEnd(&zs);
    // One deflate call must finish the stream; any other result means incomplete output. Empty
    // input still gives a valid, non-empty gzip stream.
    return nResult == Z_STREAM_END ? strOut : std::string();
}

bool LoadXmlText(ZelMasterXMLInterface& xml, const uint8_t* pData, size_t nSize)
{
    const std::string strPacked = PackXmlBuffer(pData, nSize);
    if (strPacked.empty())
        return false;
    return xml.LoadFromBuffer(strPacked.data(), static_cast<int>(strPacked.size()));
}
} // namespace fuzz
