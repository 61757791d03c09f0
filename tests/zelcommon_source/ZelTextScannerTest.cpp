// Line reading, word splitting and token kinds of the text scanner.

#include "ZelTextScanner.h"

#include "RecordingSysApp.h"
#include "ZelTestScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Words = std::vector<std::string>;

// The field order matters, because the line end test fills the struct by position: Options{true,
// false, false} turns on the space separator and leaves quotes and reals off.
struct Options
{
    bool spaces = false;
    bool quotes = false;
    bool reals = false;
};

class TextScanner : public ::testing::Test
{
protected:
    // Opens a file holding the text with the given options.
    void OpenText(const std::string& text, const Options& options = Options())
    {
        // Each call takes the next number, so a test that opens several texts writes scan_0.txt,
        // then scan_1.txt, and does not overwrite the file the scanner still has open.
        const std::string path = m_dir.File("scan_" + std::to_string(m_nFiles++) + ".txt");
        ZelTestScratchDir::Write(path, text);
        // All three options are set on every call, so a setting from an earlier text in the same
        // test does not carry over into one opened with the defaults.
        m_scanner.SetSpaceSeparates(options.spaces);
        m_scanner.SetQuotedStrings(options.quotes);
        m_scanner.SetNumbersAsReals(options.reals);
        // A failed ASSERT returns from this helper alone; the calling test still runs on.
        ASSERT_TRUE(m_scanner.Open(path.c_str()));
    }

    // Every word of every line, each line as one list.
    std::vector<std::vector<std::string>> AllLines()
    {
        std::vector<std::vector<std::string>> lines;
        while (m_scanner.ReadLine())
        {
            // The list is added before any word is read, so a line without words still appears in
            // the result, as an empty list.
            lines.emplace_back();
            // NextWord(false) stays on the current line and returns null at its end, which hands
            // control back to ReadLine.
            while (const char* word = m_scanner.NextWord(false))
                lines.back().push_back(word);
        }
        return lines;
    }

    // Returns the words of the first line and drops any later ones; a text that yields no line
    // gives an empty list.
    std::vector<std::string> WordsOf(const std::string& line, const Options& options = Options())
    {
        OpenText(line, options);
        const std::vector<std::vector<std::string>> lines = AllLines();
        return lines.empty() ? std::vector<std::string>() : lines.front();
    }

    RecordingSysApp m_app;
    ZelTestScratchDir m_dir;
    ZelTextScanner m_scanner;
    int m_nFiles = 0;
};
} // namespace

TEST_F(TextScanner, SeparatorsSplitWords)
{
    struct Case
    {
        const char* line;
        bool spaces;
        Words words;
    };
    // A comma or tab closes a field even when nothing stands in it, so "a,,b" gives three words
    // and "a," gives two. Separating spaces do not: "a , b" gives two words, and spaces at either
    // end of a line add none.
    const Case cases[] = {
        {"a b,c\n", false, {"a b", "c"}},
        {"a b,c\n", true, {"a", "b", "c"}},
        {"v 1.0 2.0 3.0\n", true, {"v", "1.0", "2.0", "3.0"}},
        {"1\t2\t3\n", false, {"1", "2", "3"}},
        {",a\n", false, {"", "a"}},
        {"a,,b\n", false, {"a", "", "b"}},
        {"a,\n", false, {"a", ""}},
        {"a , b\n", true, {"a", "b"}},
        {"  lead  \n", true, {"lead"}},
        {"last", false, {"last"}},
    };
    for (const Case& c : cases)
    {
        Options options;
        options.spaces = c.spaces;
        EXPECT_EQ(WordsOf(c.line, options), c.words) << c.line;
    }
}

TEST_F(TextScanner, TokenKindsAreThePropertyTypes)
{
    struct Case
    {
        const char* word;
        int kind;
        int kindAsReals;
    };
    // The option changes kind 3 into 4 and leaves the others alone. Kind 9 needs # and six or
    // eight hex digits, so "#12345" with five falls back to 4. Kind 4 does not promise a complete
    // number either: "-" and "12a" get it too.
    const Case cases[] = {
        {"12", 3, 4},       {"-7", 3, 4},     {"1.5", 4, 4},    {"-", 4, 4},      {"1e3", 4, 4},
        {"12a", 4, 4},      {"#a0B1c2", 9, 9}, {"#a0b1c2ff", 9, 9}, {"#12345", 4, 4}, {"#12345g", 4, 4},
        {"name", 6, 6},     {"Z9", 6, 6},
    };
    for (bool reals : {false, true})
    {
        std::string line;
        for (const Case& c : cases)
            line += std::string(c.word) + ",";
        Options options;
        options.reals = reals;
        OpenText(line + "\n", options);
        ASSERT_TRUE(m_scanner.ReadLine());
        for (const Case& c : cases)
        {
            // Reset for each word, so a kind left over from the previous word cannot satisfy the
            // check.
            int kind = -1;
            const char* word = m_scanner.NextToken(kind, false, true);
            ASSERT_NE(word, nullptr) << c.word;
            EXPECT_STREQ(word, c.word);
            EXPECT_EQ(kind, reals ? c.kindAsReals : c.kind) << c.word;
        }
        // The trailing comma leaves an empty field, a string.
        int kind = -1;
        const char* last = m_scanner.NextToken(kind, false, true);
        ASSERT_NE(last, nullptr);
        EXPECT_STREQ(last, "");
        EXPECT_EQ(kind, 6);
        // The empty field is handed out once; after it the line is finished.
        EXPECT_EQ(m_scanner.NextToken(kind, false, true), nullptr);
    }
    EXPECT_TRUE(ZelTextScanner::IsInteger("0", 1));
    EXPECT_FALSE(ZelTextScanner::IsInteger("", 0));
    EXPECT_FALSE(ZelTextScanner::IsInteger("--1", 3));
    EXPECT_FALSE(ZelTextScanner::IsHexColor("#abcdeg", 7));
}

TEST_F(TextScanner, WindowsLineEndsScanLikeLineFeeds)
{
    // Covers space and comma separators, an empty line, a quoted string and a last line without a
    // line end.
    const std::string lf = "v 1 2 3\nf 1,2,3\n\nname \"quoted text\"\nlast,field";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (bool spaces : {false, true})
    {
        Options options;
        options.spaces = spaces;
        options.quotes = true;
        OpenText(lf, options);
        const auto expected = AllLines();
        OpenText(crlf, options);
        EXPECT_EQ(AllLines(), expected) << "spaces " << spaces;
    }
    // No trailing space on the last field of a line.
    EXPECT_EQ(WordsOf("x,y\r\n"), (Words{"x", "y"}));
    // With spaces not separating, a carriage return kept as a space would show up here as "x y ".
    EXPECT_EQ(WordsOf("x y\r\n"), (Words{"x y"}));
    // A carriage return not followed by a line feed reads as a space.
    EXPECT_EQ(WordsOf("a\rb\n", Options{true, false, false}), (Words{"a", "b"}));
}

TEST_F(TextScanner, CarriageReturnAtAChunkBoundaryIsStillPartOfTheLineEnd)
{
    // The reader takes 4096-byte chunks: put the CR last in the first one.
    std::string first;
    // The loop stops at 4096 characters and the resize drops the last comma. That leaves 2048
    // times x with 2047 commas between them, 4095 bytes, so the CR is byte 4096 and the LF opens
    // the next chunk.
    while (first.size() < 4095)
        first += "x,";
    first.resize(4095);
    OpenText(first + "\r\nnext\r\n");
    const std::vector<Words> lines = AllLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Words(2048, "x"));
    EXPECT_EQ(lines[1], Words{"next"});
}

TEST_F(TextScanner, LinesAreCountedAndMarkedBlank)
{
    OpenText("one\n   \t \n\nlast");
    EXPECT_EQ(m_scanner.GetLineNumber(), 0);
    // The returned line keeps its line feed; the last line of the text has none to keep.
    ASSERT_STREQ(m_scanner.ReadLine(), "one\n");
    EXPECT_FALSE(m_scanner.IsBlankLine());
    ASSERT_STREQ(m_scanner.ReadLine(), "   \t \n");
    EXPECT_TRUE(m_scanner.IsBlankLine());
    ASSERT_STREQ(m_scanner.ReadLine(), "\n");
    EXPECT_TRUE(m_scanner.IsBlankLine());
    ASSERT_STREQ(m_scanner.ReadLine(), "last");
    EXPECT_EQ(m_scanner.GetLineNumber(), 4);
    EXPECT_EQ(m_scanner.ReadLine(), nullptr);
    // Reading past the end again must go on returning null.
    EXPECT_EQ(m_scanner.ReadLine(), nullptr);
}

TEST_F(TextScanner, AdvancingCrossesLines)
{
    OpenText("a,b\nc\n");
    Words words;
    // No ReadLine comes first: NextWord(true) fetches the first line itself as well as the
    // following ones.
    while (const char* word = m_scanner.NextWord(true))
        words.push_back(word);
    EXPECT_EQ(words, (Words{"a", "b", "c"}));
    // The failed read at the end of the text does not raise the count.
    EXPECT_EQ(m_scanner.GetLineNumber(), 2);
}

TEST_F(TextScanner, ZeroByteEndsALine)
{
    // The explicit length is needed, since a string built from the bare literal would stop at the
    // zero byte.
    OpenText(std::string("ab\0cd\n", 6));
    ASSERT_STREQ(m_scanner.ReadLine(), "ab");
    EXPECT_STREQ(m_scanner.NextWord(false), "ab");
    ASSERT_STREQ(m_scanner.ReadLine(), "cd\n");
}

TEST_F(TextScanner, LongLinesGrowTheBufferAndLongWordsAreCut)
{
    std::string line;
    // The numbers and commas come to 13889 characters, so this one line spans several 4096-byte
    // chunks.
    for (int i = 0; i < 3000; ++i)
        line += std::to_string(i) + ",";
    // Without this the final comma would add an empty word and the count would be 3001.
    line.pop_back();
    OpenText(line + "\n" + std::string(1500, 'w') + ",tail\n");
    ASSERT_TRUE(m_scanner.ReadLine());
    int count = 0;
    std::string lastWord;
    while (const char* word = m_scanner.NextWord(false))
    {
        lastWord = word;
        ++count;
    }
    EXPECT_EQ(count, 3000);
    EXPECT_EQ(lastWord, "2999");

    // A long line gives no warning; that is kept for the long word on the next line.
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    ASSERT_TRUE(m_scanner.ReadLine());
    const std::string cut = m_scanner.NextWord(false);
    EXPECT_EQ(cut, std::string(ZelTextScanner::kMaxWord, 'w'));
    EXPECT_EQ(m_app.ConsoleLines(), Words{"<warning> Max word size of 1024 reached\n"});
}

TEST_F(TextScanner, QuotedStringsKeepSeparatorsAndWarnWhenUnclosed)
{
    Options options;
    options.spaces = true;
    options.quotes = true;
    EXPECT_EQ(WordsOf("usemtl \"bark, dark\" 2\n", options), (Words{"usemtl", "bark, dark", "2"}));
    // An empty pair of quotes is a word of its own, and the comma after it does not add a second
    // empty one.
    EXPECT_EQ(WordsOf("\"\",x\n", options), (Words{"", "x"}));

    OpenText("first\nsay \"open text\n", options);
    m_scanner.ReadLine();
    m_scanner.ReadLine();
    EXPECT_STREQ(m_scanner.NextWord(false), "say");
    int kind = -1;
    m_app.ClearRecords();
    const std::string word = m_scanner.NextToken(kind, false, true);
    // Without a closing quote the string runs to the end of the line and leaves out the line feed.
    EXPECT_EQ(word, "open text");
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(m_app.ConsoleLines(), Words{"<warning> string \"open text\" on line 2 missing closing double quotes\n"});
    EXPECT_EQ(m_scanner.NextWord(false), nullptr);
}

TEST_F(TextScanner, OpenAndCloseReportFailures)
{
    // A separate scanner that has opened nothing yet, so the failures below start from a fresh
    // state.
    ZelTextScanner scanner;
    EXPECT_FALSE(scanner.Open(nullptr));
    EXPECT_FALSE(scanner.Open(""));
    EXPECT_FALSE(scanner.Open(m_dir.File("missing.txt").c_str()));
    // A directory is refused just like a missing file.
    EXPECT_FALSE(scanner.Open(m_dir.Path().c_str()));
    EXPECT_EQ(scanner.ReadLine(), nullptr);
    EXPECT_EQ(scanner.NextWord(true), nullptr);
    EXPECT_FALSE(scanner.Close());

    const std::string path = m_dir.File("one.txt");
    ZelTestScratchDir::Write(path, "a,b\n");
    ASSERT_TRUE(scanner.Open(path.c_str()));
    ASSERT_TRUE(scanner.ReadLine());
    EXPECT_TRUE(scanner.Close());
    EXPECT_FALSE(scanner.Close());
    // Closed: no more words, and the scanner opens again from the start.
    EXPECT_EQ(scanner.NextWord(false), nullptr);
    ASSERT_TRUE(scanner.Open(path.c_str()));
    EXPECT_STREQ(scanner.NextWord(true), "a");
    EXPECT_EQ(scanner.GetLineNumber(), 1);
}

TEST_F(TextScanner, TextInMemoryScansLikeTheSameFile)
{
    // A carriage return last in the first 4096-byte piece, a lone carriage
    // return, a zero byte and a last line without a line end.
    std::string boundary;
    while (boundary.size() < 4095)
        boundary += "x,";
    boundary.resize(4095);
    const std::string texts[] = {
        boundary + "\r\nnext\r\n",
        "a,b\r\nc\rd\n\n  \nlast",
        std::string("ab\0cd\n", 6),
        "",
    };
    for (const std::string& text : texts)
    {
        OpenText(text);
        const std::vector<Words> fromFile = AllLines();
        const int fileLines = m_scanner.GetLineNumber();

        // The file is still open here: OpenMemory takes over without a Close and starts counting
        // lines from 0 again.
        ASSERT_TRUE(m_scanner.OpenMemory(text.data(), text.size()));
        EXPECT_EQ(m_scanner.GetLineNumber(), 0);
        EXPECT_EQ(AllLines(), fromFile);
        EXPECT_EQ(m_scanner.GetLineNumber(), fileLines);
        EXPECT_TRUE(m_scanner.Close());
        EXPECT_EQ(m_scanner.ReadLine(), nullptr);
        EXPECT_FALSE(m_scanner.Close());
    }

    // Only the given bytes are read, and a file opened afterwards replaces the text.
    const char text[] = "1,2\n3,4\n";
    // Four bytes are "1,2\n", so the second line of the array must not appear.
    ASSERT_TRUE(m_scanner.OpenMemory(text, 4));
    EXPECT_EQ(AllLines(), (std::vector<Words>{{"1", "2"}}));
    // A null pointer with a nonzero length is refused.
    EXPECT_FALSE(m_scanner.OpenMemory(nullptr, 3));
    OpenText("file\n");
    EXPECT_EQ(AllLines(), (std::vector<Words>{{"file"}}));
}
