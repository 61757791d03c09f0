// The text scanner on a file written from the input: the first byte picks the
// scanner's options and how lines and words are taken, the rest is the file.

#include "FuzzInput.h"
#include "ZelTextScanner.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const uint8_t uiMode = pData[0];
    const std::string strPath = fuzz::WriteScratchFile("input.txt", pData + 1, nSize - 1);

    ZelTextScanner scanner;
    if (!scanner.Open(strPath.c_str()))
        return 0;
    scanner.SetNumbersAsReals((uiMode & 1) != 0);
    scanner.SetSpaceSeparates((uiMode & 2) != 0);
    scanner.SetQuotedStrings((uiMode & 4) != 0);
    const bool bWordsOnly = (uiMode & 8) != 0;
    const bool bClassify = (uiMode & 16) != 0;

    // Every call consumes input or ends it; the bound only guards a scanner
    // that stops making progress.
    const size_t nMaxCalls = 4 * nSize + 16;
    size_t nCalls = 0;
    for (;;)
    {
        if (++nCalls > nMaxCalls)
            std::abort();
        if (!bWordsOnly)
        {
            const char* pLine = scanner.ReadLine();
            if (pLine == nullptr)
                break;
            volatile size_t nLength = std::strlen(pLine);
            (void)nLength;
            (void)scanner.IsBlankLine();
        }
        int nKind = 0;
        const char* pWord = nullptr;
        while ((pWord = scanner.NextToken(nKind, bWordsOnly, bClassify)) != nullptr)
        {
            if (++nCalls > nMaxCalls)
                std::abort();
            const int nLength = static_cast<int>(std::strlen(pWord));
            if (nLength > ZelTextScanner::kMaxWord)
                std::abort();
            ZelTextScanner::IsHexColor(pWord, nLength);
            ZelTextScanner::IsInteger(pWord, nLength);
        }
        if (bWordsOnly)
            break;
    }
    scanner.Close();
    return 0;
}
