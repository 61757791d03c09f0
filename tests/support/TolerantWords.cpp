/*
 * Splits texts at whitespace and compares them word by word, as numbers within a tolerance or else
 * as exact text. MatchesStoredWords reads the stored text and hands it to SameWords, which leaves
 * each pair of words to SameWord.
 */
#include "TolerantWords.h"

#include "BaselineRewrite.h"
#include "TestDataFiles.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

std::vector<std::string> TextWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool SameWord(const std::string& actual, const std::string& expected, float fRelative)
{
    float x = 0.0f;
    float y = 0.0f;
    const auto rx = std::from_chars(actual.data(), actual.data() + actual.size(), x);
    const auto ry = std::from_chars(expected.data(), expected.data() + expected.size(), y);
    // The actual word must be a number to its last character: 12abc parses as 12 but is compared
    // as text.
    if (rx.ec != std::errc() || ry.ec != std::errc() || rx.ptr != actual.data() + actual.size())
        return actual == expected;
    // The allowance scales with the actual value and has a floor: at fRelative 0.001, 2000 allows
    // 2 while 0.5 allows 0.001.
    return std::fabs(x - y) <= fRelative * std::fmax(1.0f, std::fabs(x));
}

::testing::AssertionResult SameWords(const std::string& actual, const std::string& expected, float fRelative)
{
    const std::vector<std::string> vActual = TextWords(actual);
    const std::vector<std::string> vExpected = TextWords(expected);
    // Equal counts keep vExpected[i] in range in the loop below.
    if (vActual.size() != vExpected.size())
    {
        return ::testing::AssertionFailure()
               << vActual.size() << " words against " << vExpected.size() << " stored:\n" << actual;
    }
    for (size_t i = 0; i < vActual.size(); ++i)
    {
        if (!SameWord(vActual[i], vExpected[i], fRelative))
            return ::testing::AssertionFailure() << "word " << i << ": " << vActual[i] << " against " << vExpected[i];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesStoredWords(const std::string& actual, const std::string& strRelative,
                                              float fRelative)
{
    const std::string strPath = TestDataPath(strRelative);
    // The temporary stream closes at the end of this statement, so its text is flushed before the
    // file is read back below.
    if (RewritesBaselines())
        std::ofstream(strPath, std::ios::binary) << actual;
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no stored file " << strPath;
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SameWords(actual, stored, fRelative);
}
