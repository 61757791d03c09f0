/*
 * Feeds tagged console text to the reader and compares the HTML, alerts and requests it gathers.
 * Text goes in through Feed in pieces of any size, HTML accumulates until Clear, and the Take
 * calls hand over what has gathered since the last one. The reader keeps its tag, line and
 * emphasis state between calls, so several tests reuse one reader and depend on the order of their
 * feeds.
 */
#include "ConsoleTagReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Expected at the start of each output line, followed by one kLevel per open <t+>.
const std::string kLine = "<br/>&gt;&nbsp;";
const std::string kLevel = "&nbsp;&nbsp;&nbsp;";

std::string Read(const std::string& strText)
{
    CConsoleTagReader reader;
    reader.Feed(strText);
    return reader.GetHtml();
}

struct SHtmlCase
{
    const char* pText;
    std::string strHtml;
};

TEST(ConsoleTagReader, TurnsTaggedTextIntoHtml)
{
    // A line's prefix appears with its first output, so a <t-> right after a newline still lowers
    // that line, and empty input gives no prefix at all. A '>' that breaks off a tag is escaped,
    // as in "<war>", while a '>' in plain text stays as it is.
    const std::vector<SHtmlCase> cases = {
        {"a < b", kLine + "a &lt; b"},
        {"<t+><t+>y", kLine + kLevel + kLevel + "y"},
        {"<t+>a\n<t->b\n<t->c", kLine + kLevel + "a\n" + kLine + "b\n" + kLine + "c"},
        {"<u>", kLine + "&lt;u&gt;"},
        {"<ul>x<ul>", kLine + "<u>x</u>"},
        {"<b><i>x<i><b>", kLine + "<b><i>x</i></b>"},
        {"<fc00ff00>green", kLine + "green"},
        {"<bc1>x", kLine + "x"},
        // Nine characters after "fc" is no colour tag any more.
        {"<fc0000ff00>x", kLine + "&lt;fc0000ff00>x"},
        {"<war>x", kLine + "&lt;war&gt;x"},
        {"<warning>w", kLine + "<font color=\"#E0990A\">[WARNING]</font>&nbsp;w"},
        {"<error>e", kLine + "<font color=\"#C80A0A\">[ERROR]</font>&nbsp;e"},
        {"<>x", kLine + "&lt;&gt;x"},
        // A broken tag ends where it broke: the '<' opens the next tag, the
        // newline ends the line.
        {"<wx<b>y", kLine + "&lt;wx<b>y"},
        {"<e\nz", kLine + "&lt;e\n" + kLine + "z"},
        {"a&amp;b>", kLine + "a&amp;b>"},
        {"", ""},
    };
    for (const SHtmlCase& c : cases)
        EXPECT_EQ(Read(c.pText), c.strHtml) << c.pText;
}

TEST(ConsoleTagReader, PiecesReadLikeTheWhole)
{
    const std::string strText = "<t+><warning>one <b>two<b>\n<fc00ff00><alert>three\n<t->a < b<flush>";
    const std::string strWhole = Read(strText);
    // Pieces of 1 to 5 characters cut the tags and the text at many different places, so a tag
    // begun in one Feed has to be finished by a later one.
    for (std::size_t nPiece = 1; nPiece < 6; ++nPiece)
    {
        CConsoleTagReader reader;
        for (std::size_t i = 0; i < strText.size(); i += nPiece)
            reader.Feed(strText.substr(i, nPiece));
        EXPECT_EQ(reader.GetHtml(), strWhole) << nPiece;
        EXPECT_EQ(reader.TakeAlerts(), std::vector<std::string>{"three"});
    }
}

TEST(ConsoleTagReader, GathersRequests)
{
    CConsoleTagReader reader;
    reader.Feed("plain\n");
    EXPECT_FALSE(reader.TakeShowOutput());
    EXPECT_FALSE(reader.TakeFlush());
    EXPECT_TRUE(reader.TakeAlerts().empty());

    reader.Feed("<alert>Disk <b>full<b>\nnext <alert>unfinished");
    EXPECT_TRUE(reader.TakeShowOutput());
    // Taking the request also resets it, so a second call without new input reports false.
    EXPECT_FALSE(reader.TakeShowOutput());
    // Only completed lines are alerts; the open one waits for its newline.
    EXPECT_EQ(reader.TakeAlerts(), std::vector<std::string>{"Disk full"});
    reader.Feed(" now\n<flush>");
    EXPECT_EQ(reader.TakeAlerts(), std::vector<std::string>{"unfinished now"});
    EXPECT_TRUE(reader.TakeFlush());
    EXPECT_FALSE(reader.IsFatal());

    reader.Feed("<fatal>gone");
    EXPECT_TRUE(reader.IsFatal());
    EXPECT_NE(reader.GetHtml().find("[FATAL ERROR]"), std::string::npos);
}

TEST(ConsoleTagReader, OpenEmphasisCarriesOverACut)
{
    CConsoleTagReader reader;
    reader.Feed("<b>bold <ul>both");
    EXPECT_EQ(reader.GetOpenEmphasis(), "<b><u>");
    reader.Clear();
    // Clear drops the HTML but not the state: the line is still open, so no prefix is written, and
    // this <ul> closes the underline opened before the cut.
    reader.Feed("<ul> bold");
    EXPECT_EQ(reader.GetHtml(), "</u> bold");
    EXPECT_EQ(reader.GetOpenEmphasis(), "<b>");
}

TEST(ConsoleTagReader, AnotherProgramsTable)
{
    // The given table replaces the built-in one, so <warning> is plain text here.
    const std::vector<SConsoleTag> tags = {{"note", EConsoleTagKind::Marker, "[NOTE] "}};
    CConsoleTagReader reader(tags);
    reader.Feed("<note>n <warning>w");
    EXPECT_EQ(reader.GetHtml(), kLine + "[NOTE] n &lt;warning>w");
}
} // namespace
