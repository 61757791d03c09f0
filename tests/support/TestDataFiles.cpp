#include "TestDataFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

std::string TestDataPath(const std::string& strRelative)
{
    const char* pFolder = std::getenv("VERDAXION_TEST_DATA");
    if (!pFolder || !*pFolder)
        return std::string( );
    return std::string(pFolder) + "/" + strRelative;
}

std::vector<uint8_t> ReadTestDataFile(const std::string& strRelative, std::string& strError)
{
    const std::string strPath = TestDataPath(strRelative);
    if (strPath.empty( ))
    {
        strError = "VERDAXION_TEST_DATA is not set";
        return { };
    }
    std::ifstream cFile(strPath, std::ios::binary);
    if (!cFile)
    {
        strError = "cannot open " + strPath;
        return { };
    }
    std::vector<uint8_t> vBytes((std::istreambuf_iterator<char>(cFile)), std::istreambuf_iterator<char>( ));
    strError.clear( );
    return vBytes;
}
