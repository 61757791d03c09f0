// The Compiler's console in the window's Output dock: its tags, its
// render timing, saving, threads, and the reset before a compile.

#include "WindowFixture.h"

#include "CConsoleView.h"
#include "ZelProperty.h"
#include "app/CompilerConsoleTags.h"
#include "settings/CSettingsGeneral.h"

#include <QDockWidget>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <omp.h>

namespace
{
// Prints through the main window and checks what the console view then shows, counts and saves.
// Printed text waits for a render, so Print forces one, and Lines reads the result back as trimmed
// lines that keep their leading "> ". SetUp leaves the console empty, so expected strings hold
// only what a test printed. Tests of the render timing, nested prints and threads call
// PrintConsole directly and decide themselves when to render. One test feeds the tag reader alone,
// without a window.
class ConsoleTest : public CompilerWindowTest
{
protected:
    void SetUp() override
    {
        CompilerWindowTest::SetUp();
        // Text still waiting from start-up is rendered first, so that the reset has it to clear.
        Console().UpdateConsole();
        Console().Reset();
    }
    CConsoleView& Console() { return *Form().m_pwOutputText; }
    // The shown lines, non-breaking spaces as blanks (the text edit keeps
    // some of them), without the blank the newline leaves at a line's end.
    QStringList Lines()
    {
        QStringList lines;
        for (QString strLine : Console().toPlainText().split(QChar::LineSeparator).join('\n').split('\n'))
        {
            strLine.replace(QChar(0xA0), QLatin1Char(' '));
            while (strLine.endsWith(' '))
                strLine.chop(1);
            // Empty lines are dropped, so a test that reads through Lines can't notice an extra
            // blank line.
            if (!strLine.isEmpty())
                lines << strLine;
        }
        return lines;
    }
    void Print(const char* pText)
    {
        m_pWindow->PrintConsole(pText);
        Console().UpdateConsole();
    }
};

TEST_F(ConsoleTest, AWarningLineIsMarkedColouredCountedAndShowsTheOutput)
{
    ShowWindow();
    // Hidden first, so that its being visible after the print can only come from the warning.
    Form().dockOutput->hide();
    ASSERT_FALSE(Form().dockOutput->isVisible());
    Print("<warning>Texture is missing\n");
    EXPECT_TRUE(Form().dockOutput->isVisible());
    EXPECT_EQ(Lines().join('|').toStdString(), "> [WARNING] Texture is missing");
    const QString strHtml = Console().toHtml().toLower();
    const qsizetype nWarning = strHtml.indexOf("[warning]");
    ASSERT_GE(nWarning, 0);
    // Searching backwards from the tag, the colour must come after the nearest span opening, so it
    // belongs to the span holding the tag and not to an earlier one.
    EXPECT_GE(strHtml.lastIndexOf("#e0990a", nWarning), strHtml.lastIndexOf("<span", nWarning));
    EXPECT_EQ(Console().GetWarningCount(), 1);
    // All three lines count as errors, but only the alert opens a message box, hence three errors
    // and one message.
    Print("<error>e\n<alert>a\n<fatal>relayed by an exporter\n");
    EXPECT_EQ(Console().GetErrorCount(), 3);
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "Alert");
    EXPECT_TRUE(m_pMessages->m_vExitCodes.empty()) << "a fatal text never ends the Compiler";
    EXPECT_TRUE(Lines().last().contains("[FATAL ERROR]"));
    Console().ResetErrors();
    EXPECT_EQ(Console().GetWarningCount(), 0);
    EXPECT_EQ(Console().GetErrorCount(), 0);
}

TEST(CompilerConsoleTags, MarkTheLineAndColourTheWarning)
{
    CConsoleTagReader reader(CompilerConsoleTags(), true);
    reader.Feed("<warning>w\n<fc>x<pb_s>\n");
    // The colour tag without a value and the progress tag leave no trace in the HTML, and the
    // second line adds nothing to the warning count.
    EXPECT_EQ(reader.GetHtml(), "<br/>&gt;&nbsp;<font color=\"#E0990A\">[WARNING]</font>&nbsp;w\n<br/>&gt;&nbsp;x\n");
    EXPECT_EQ(reader.GetWarningCount(), 1);
}

TEST_F(ConsoleTest, TextPrintedWhileAnAlertBoxIsOpenIsShown)
{
    // Runs while the alert's box is being shown, so this print arrives in the middle of the render
    // that Print started.
    m_pMessages->m_onShow = [this]() { m_pWindow->PrintConsole("relayed meanwhile\n"); };
    Print("<alert>Disk full\n");
    m_pMessages->m_onShow = nullptr;
    // A second render, since the nested print may still be waiting when the first one ends.
    Console().UpdateConsole();
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
    EXPECT_EQ(Lines().join('|').toStdString(), "> [ALERT] Disk full|> relayed meanwhile");
}

TEST_F(ConsoleTest, TagsAndCharactersShowAsTheCompilerShowsThem)
{
    struct SCase
    {
        const char* pText;
        const char* pShown;
    };
    // One indent adds three blanks to the usual one, and an outdent at zero stays at zero.
    // Backslashes are doubled and braces gain one, so \{ shows as \\\{. A colour of nine digits is
    // no tag and shows as typed.
    const SCase cases[] = {
        {"a < b\n", "> a < b"},
        {"<t+>in\n<t->out\n<t->zero\n", ">    in|> out|> zero"},
        {"<pb_s>50<pb_a><pb_e>\n", "> 50"},
        {"C:\\trees\\{oak}\n", "> C:\\\\trees\\\\\\{oak\\}"},
        {"<b>bold<b> <fc00ff00>green<fc>\n", "> bold green"},
        {"<fc123456789>x\n", "> <fc123456789>x"},
        {"<unknown>x\n", "> <unknown>x"},
    };
    for (const SCase& c : cases)
    {
        Console().Reset();
        Print(c.pText);
        EXPECT_EQ(Lines().join('|').toStdString(), c.pShown) << c.pText;
    }
}

TEST_F(ConsoleTest, PrintsCloseTogetherRenderOnceAndAFlushRendersAtOnce)
{
    // Each change of the text counts as one render, so two prints sharing a render give a count of
    // 1.
    QSignalSpy renders(&Console(), &QTextEdit::textChanged);
    m_pWindow->PrintConsole("first\n");
    // The event loop runs between the two, as between two lines of a run;
    // a fixed wait here outlasted the render interval on a loaded machine.
    QCoreApplication::processEvents();
    m_pWindow->PrintConsole("second\n");
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(WaitFor([this]() { return Lines().size() == 2; }));
    EXPECT_EQ(renders.count(), 1);

    // No UpdateConsole follows: the tag itself must render within the print call.
    m_pWindow->PrintConsole("now<flush>\n");
    EXPECT_EQ(Lines().size(), 3);
}

TEST_F(ConsoleTest, SavesPlainTextForTxtAndHtmlOtherwiseThroughTheChooser)
{
    QTemporaryDir folder;
    Print("<b>saved<b> line\n");
    struct SCase
    {
        const char* pName;
        bool bHtml;
    };
    // The ending is compared with its case, so c.TXT is saved as HTML.
    for (const SCase& c : {SCase{"a.txt", false}, SCase{"b.htm", true}, SCase{"c.TXT", true}})
    {
        m_pChooser->m_vAnswers = {folder.filePath(c.pName)};
        Console().Save();
        QFile file(folder.filePath(c.pName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.pName;
        const QString strSaved = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(strSaved.contains("saved")) << c.pName;
        EXPECT_EQ(strSaved.contains("<html"), c.bHtml) << c.pName;
    }
    // The key is built from the filter text, which must match the one Save uses exactly.
    EXPECT_EQ(CompilerStore().value(CFileChooser::FolderKey("Text files (*.txt);;HTML files (*.htm *.html);;")).toString(),
              folder.path());
}

TEST_F(ConsoleTest, TextsFromEightThreadsNeverInterleave)
{
    const int nLines = 100;
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < 8 * nLines; ++i)
    {
        // The letter follows the line number, not the thread: i = 10 gives thirty times 'c'.
        const std::string strLine = "<b>" + std::string(30, static_cast<char>('a' + i % 8)) + "<b>\n";
        m_pWindow->PrintConsole(strLine.c_str());
    }
    QCoreApplication::processEvents();
    Console().UpdateConsole();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 8 * nLines);
    // The first letter stands after "> ", at index 2, and the rest must be thirty of it. The order
    // of the lines is left open.
    for (const QString& strLine : lines)
        EXPECT_EQ(strLine.mid(2).toStdString(), std::string(30, strLine[2].toLatin1()));
}

TEST_F(ConsoleTest, ACompileEmptiesTheConsoleFirstOnlyWhenAskedTo)
{
    for (const bool bClear : {true, false})
    {
        Console().Reset();
        Print("earlier text\n");
        m_pWindow->GetDocument().GetGeneral().GetPropertyByNumber(CSettingsGeneral::CLEAR_OUTPUT)->SetBool(bClear);
        // No output folder: the compile stops at once, after the reset.
        EXPECT_FALSE(m_pWindow->CompileAtlases(true));
        Console().UpdateConsole();
        EXPECT_EQ(Console().toPlainText().contains("earlier text"), !bClear) << bClear;
        // Expected in both rounds: a reset after the compile's own message would have wiped it.
        EXPECT_TRUE(Console().toPlainText().contains("No output directory set")) << bClear;
    }
}
} // namespace
