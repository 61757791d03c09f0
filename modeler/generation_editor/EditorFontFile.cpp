/*
 * Locates the editor's font file and loads it into a byte buffer, keeping the bytes only after a
 * trial parse as a bitmap font. The size is found by seeking to the end, then the file is rewound,
 * read in one go and parsed. The parsed font is dropped again; the caller receives the raw bytes.
 */
#include "generation_editor/EditorFontFile.h"

#include "ZelBitmapFont.h"
#include "ZelSysApp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{
struct FileCloser
{
    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
    // fclose.
    void operator()(FILE* pFile) const { std::fclose(pFile); }
};
} // namespace

std::string EditorFontPath(const std::string& strAppDirectory)
{
    return strAppDirectory + "/../app_data/verdana_large.fnt";
}

bool ReadEditorFontFile(const std::string& strPath, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    ZelSysApp* pApp = ZelSysApp::Instance();
    const char* pPath = strPath.c_str();
    std::unique_ptr<FILE, FileCloser> file(std::fopen(pPath, "rb"));
    if (!file)
    {
        ZelPrintf(pApp, "<error>Font load failure - failed to load file '%s' [%s]\n", pPath, std::strerror(errno));
        return false;
    }
    // Stays -1 when the seek fails, so the one test below covers a failed seek, a failed ftell and
    // an empty file.
    long nSize = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        nSize = std::ftell(file.get());
    if (nSize <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
    {
        // An empty file is no system error and sets no errno, so EINVAL is reported for it.
        ZelPrintf(pApp, "<error>Font load failure - file seek failed on '%s' [%s]\n", pPath,
                  std::strerror(nSize == 0 ? EINVAL : errno));
        return false;
    }
    try
    {
        bytes.resize(static_cast<size_t>(nSize));
    }
    catch (const std::bad_alloc&)
    {
        bytes.clear();
        ZelPrintf(pApp, "<error>Font load failure - only read %d of %d from %s [%s]\n", 0, static_cast<int>(nSize),
                  pPath, std::strerror(ENOMEM));
        return false;
    }
    const size_t nRead = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (nRead != bytes.size())
    {
        ZelPrintf(pApp, "<error>Font load failure - only read %d of %d from %s [%s]\n", static_cast<int>(nRead),
                  static_cast<int>(nSize), pPath, std::strerror(errno));
        bytes.clear();
        return false;
    }
    // A file that is no bitmap font would otherwise be refused without a word.
    ZelBitmapFont font;
    std::string strReason;
    if (font.Parse(bytes.data(), bytes.size(), &strReason) != ZelBitmapFont::PARSE_OK)
    {
        ZelPrintf(pApp, "<error>Font load failure - '%s' is not a bitmap font [%s]\n", pPath, strReason.c_str());
        bytes.clear();
        return false;
    }
    return true;
}
