/*
 * Loads a file in binary mode by appending fixed-size chunks until a short read, and turns each
 * failure into false, an empty buffer and an optional reason.
 */
#include "ZelFileBytes.h"

#include <cstdio>
#include <new>
#include <stdexcept>

bool ZelReadFileBytes(const char* pPath, std::vector<unsigned char>& bytes, std::string* pError)
{
    bytes.clear();
    auto fail = [&](const char* pReason) {
        bytes.clear();
        if (pError != nullptr)
            *pError = pReason;
        return false;
    };
    if (pPath == nullptr || pPath[0] == '\0')
        return fail("empty path");

    std::FILE* pFile = std::fopen(pPath, "rb");
    if (pFile == nullptr)
        return fail("cannot open the file");
    // Closes the file on every way out below, including the returns from the catch blocks.
    struct Closer
    {
        std::FILE* p;
        ~Closer() { std::fclose(p); }
    } closer{pFile};

    // Read in chunks instead of trusting a size query, so pipes and files
    // that change while being read are handled alike.
    unsigned char aBuffer[65536];
    try
    {
        for (;;)
        {
            const size_t nRead = std::fread(aBuffer, 1, sizeof(aBuffer), pFile);
            bytes.insert(bytes.end(), aBuffer, aBuffer + nRead);
            // A short read means end of file or an error, told apart by ferror after the loop. A
            // file of 70000 bytes arrives as 65536 and 4464; an empty file succeeds with an empty
            // buffer.
            if (nRead < sizeof(aBuffer))
                break;
        }
    }
    catch (const std::bad_alloc&)
    {
        return fail("the file is too large to load");
    }
    catch (const std::length_error&)
    {
        return fail("the file is too large to load");
    }
    if (std::ferror(pFile))
        return fail("read error");
    return true;
}
