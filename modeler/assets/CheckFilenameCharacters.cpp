/*
 * Walks the path to its terminating zero and stops at the first byte outside printable ASCII, so a
 * bad path prints one message; null passes.
 */
#include "assets/CheckFilenameCharacters.h"

#include "ZelSysApp.h"

bool CheckFilenameCharacters(const char* pPath)
{
    if (pPath == nullptr)
        return true;
    for (const char* p = pPath; *p != '\0'; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c > 126)
        {
            ZelPrintf(ZelSysApp::Instance(), "<error>Filename [%s] contains invalid characters\n", pPath);
            return false;
        }
    }
    return true;
}
