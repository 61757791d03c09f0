/*
 * Resolves names against the folder in VERDAXION_TEST_DATA and reads files from there, either as
 * raw bytes or as hex digits decoded in pairs. Both readers go through TestDataPath, whose empty
 * result stands for an unset or empty variable.
 */
#include "TestDataFiles.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string TestDataPath(const std::string& strRelative)
{
    const char* pFolder = std::getenv("VERDAXION_TEST_DATA");
    return pFolder == nullptr || *pFolder == '\0' ? std::string() : std::string(pFolder) + "/" + strRelative;
}

std::vector<uint8_t> ReadTestDataFile(const std::string& strRelative, std::string& strError)
{
    const std::string strPath = TestDataPath(strRelative);
    if (strPath.empty())
    {
        strError = "VERDAXION_TEST_DATA is not set";
        return {};
    }
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
    {
        strError = "cannot open " + strPath;
        return {};
    }
    std::vector<uint8_t> vBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty file also returns no bytes, so callers tell it from a failure by the cleared error
    // text.
    strError.clear();
    return vBytes;
}

bool ReadHexTestData(const std::string& strRelative, std::vector<unsigned char>& vBytes)
{
    vBytes.clear();
    const std::string strPath = TestDataPath(strRelative);
    std::ifstream file(strPath);
    if (strPath.empty() || !file)
        return false;
    std::string strLine;
    while (std::getline(file, strLine))
    {
        if (!strLine.empty() && strLine[0] == '#')
            continue;
        // Starts afresh on each line, so a pair may be split by blanks but not by a line end: "4
        // 1" gives 0x41.
        int nHigh = -1;
        for (const char c : strLine)
        {
            if (std::isspace(static_cast<unsigned char>(c)))
                continue;
            const int nDigit = HexDigit(c);
            // Bytes decoded before the bad character stay in vBytes, so its content counts only
            // when the result is true.
            if (nDigit < 0)
                return false;
            if (nHigh < 0)
                nHigh = nDigit;
            else
            {
                vBytes.push_back(static_cast<unsigned char>(nHigh * 16 + nDigit));
                nHigh = -1;
            }
        }
        if (nHigh >= 0)
            return false;
    }
    return true;
}
