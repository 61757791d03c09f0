/*
 * Runs SplitOptionsText over two tables of option texts. The first pairs each text that splits
 * with the words it must give, and the second pairs each text with an open quote with the phrase
 * its problem message must contain.
 */
#include "dialogs/SplitOptionsText.h"

#include <gtest/gtest.h>

namespace
{

TEST(SplitOptionsText, SplitsAsAShellWouldWithoutRunningOne)
{
    struct SCase
    {
        const char* m_pText;
        QStringList m_vWords;
    };
    const SCase kCases[] = {
        {"", {}},
        {"   ", {}},
        {"-O3 \"a b\"", {"-O3", "a b"}},
        {"  -D  X=1\t-g ", {"-D", "X=1", "-g"}},
        {"'a b' c", {"a b", "c"}},
        {"\"\" x", {"", "x"}},
        {"pre\"fix suf\"fix", {"prefix suffix"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"\\\"bare", {"\"bare"}},
        // Backslashes that escape no quote stay: Windows paths pass whole.
        {"-I C:\\work\\fx", {"-I", "C:\\work\\fx"}},
        {"'single \\' x", {"single \\", "x"}},
        {"\"it's\"", {"it's"}},
        {"$HOME `ls` ; rm", {"$HOME", "`ls`", ";", "rm"}},
    };
    for (const SCase& c : kCases)
    {
        // Both outputs start stale, so a split has to replace the old words and clear the old
        // problem to pass.
        QStringList vWords{"stale"};
        QString strProblem{"stale"};
        EXPECT_TRUE(SplitOptionsText(QString::fromUtf8(c.m_pText), vWords, strProblem)) << c.m_pText;
        EXPECT_EQ(vWords, c.m_vWords) << c.m_pText;
        EXPECT_TRUE(strProblem.isEmpty()) << c.m_pText;
    }
}

TEST(SplitOptionsText, AnUnmatchedQuoteIsAProblemAndGivesNoWords)
{
    struct SCase
    {
        const char* m_pText;
        const char* m_pNamed;
    };
    // In the last row the backslash escapes the second quote, so the first one is still open at
    // the end.
    const SCase kCases[] = {
        {"-O3 \"a b", "double quote"},
        {"\"a\" \"", "double quote"},
        {"-D 'x", "single quote"},
        {"\"a \\\"", "double quote"},
    };
    for (const SCase& c : kCases)
    {
        QStringList vWords;
        QString strProblem;
        EXPECT_FALSE(SplitOptionsText(QString::fromUtf8(c.m_pText), vWords, strProblem)) << c.m_pText;
        EXPECT_TRUE(vWords.isEmpty()) << c.m_pText;
        EXPECT_TRUE(strProblem.contains(QString::fromLatin1(c.m_pNamed)))
            << c.m_pText << ": " << strProblem.toStdString();
        // The dialog's pane shows this message as a single line, so it carries no line break of
        // its own.
        EXPECT_FALSE(strProblem.contains(u'\n')) << c.m_pText;
    }
}

} // namespace
