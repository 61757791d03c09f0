/*
 * Tests the console widget, which takes tagged text through Print and shows it as rich text. Print
 * accepts partial lines and calls from several threads; the tests then call UpdateConsole and
 * inspect the plain text or the character formats. Alert and fatal lines reach a recording message
 * service, so their boxes and exit codes can be checked without a dialog or an exit. Saving to a
 * file and the word wrap setting are covered as well.
 */
#include "shell/ui/CConsoleView.h"

#include "PopupMenuChoice.h"
#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
class ConsoleViewTest : public ::testing::Test
{
protected:
    // Qt allows no widget before the application object exists, so this has to come before SetUp
    // creates the view.
    ConsoleViewTest() { EnsureWidgetsApplication(); }
    // The assertion returns from the function on failure, which a constructor does not allow;
    // hence the view is made here.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pView = std::make_unique<CConsoleView>();
        m_pView->SetMessageService(&m_messages);
    }

    // Members are destroyed in reverse order, so the view goes first, while the service it was
    // given a pointer to and the store still exist.
    TempSettingsStore m_store;
    RecordingMessageService m_messages;
    std::unique_ptr<CConsoleView> m_pView;
};

// The console's lines as shown, without the "> " every line begins with.
QStringList ShownLines(const CConsoleView& view)
{
    // Line separators and newlines both count as line ends, so it makes no difference whether a
    // line is a text block of its own or a break within one.
    QStringList lines = view.toPlainText().split(QChar::LineSeparator).join('\n').split('\n');
    QStringList result;
    for (const QString& strLine : lines)
    {
        // The newline itself is HTML white space: a blank at the line's end.
        QString strShown = strLine.mid(2);
        while (strShown.endsWith(' '))
            strShown.chop(1);
        // The raw line is tested, not the stripped one: a line holding only its "> " yields an
        // empty entry, a wholly empty one is dropped.
        if (!strLine.isEmpty())
            result << strShown;
    }
    return result;
}

TEST_F(ConsoleViewTest, ShowsTaggedText)
{
    // Each <t+> indents by three blanks, so two give six. <ul> both opens and closes the
    // underline, while <u> is no tag and stays as text, like the lone "<" in the first line.
    m_pView->Print("a < b\n<t+><t+>y<t-><t->\n<u> <ul>under<ul>\n<fc00ff00>green\n");
    m_pView->UpdateConsole();
    // The plain text shows the six "&nbsp;" as blanks.
    const QString strSix = QString(6, ' ');
    EXPECT_EQ(ShownLines(*m_pView).join('|').toStdString(), (QStringList{"a < b", strSix + "y", "<u> under", "green"}).join('|').toStdString());
    // "under" is underlined, "<u>" is not.
    const QString strText = m_pView->toPlainText();
    QTextCursor cursor(m_pView->document());
    // charFormat describes the character before the cursor, so the position has to be one past the
    // word's first letter.
    cursor.setPosition(static_cast<int>(strText.indexOf("under")) + 1);
    EXPECT_TRUE(cursor.charFormat().fontUnderline());
    cursor.setPosition(static_cast<int>(strText.indexOf("<u>")) + 1);
    EXPECT_FALSE(cursor.charFormat().fontUnderline());
}

TEST_F(ConsoleViewTest, RendersInPiecesAsAWhole)
{
    // Each render appends; emphasis open across a render stays open.
    const char* const apPieces[] = {"<warning>first <b>bold ", "still bold<b> plain\n", "<t+>indented<i>it",
                                    "alic<i>\n<t->", "<error>last\n"};
    std::string strWhole;
    for (const char* pPiece : apPieces)
    {
        m_pView->Print(pPiece);
        m_pView->UpdateConsole();
        strWhole += pPiece;
    }
    // A second view gets the same text in a single render. The pieces above were cut inside open
    // bold, inside open italic and within an indented block, and must not show it.
    CConsoleView whole;
    whole.Print(strWhole.c_str());
    whole.UpdateConsole();
    EXPECT_EQ(m_pView->toPlainText(), whole.toPlainText());
    const QString strText = m_pView->toPlainText();
    QTextCursor cursor(m_pView->document());
    for (const char* pWord : {"bold", "still", "it", "alic"})
    {
        cursor.setPosition(static_cast<int>(strText.indexOf(pWord)) + 1);
        // The first letter tells the two groups apart: "it" and "alic" lie in the italic part,
        // "bold" and "still" in the bold part.
        const bool bItalic = pWord[0] == 'i' || pWord[0] == 'a';
        EXPECT_EQ(cursor.charFormat().fontItalic(), bItalic) << pWord;
        EXPECT_EQ(cursor.charFormat().fontWeight() == QFont::Bold, !bItalic) << pWord;
    }
}

TEST_F(ConsoleViewTest, AlertLineOpensOneBoxAndMarkersShowTheOutput)
{
    int nShowOutput = 0;
    QObject::connect(m_pView.get(), &CConsoleView::ShowOutputRequested, [&nShowOutput]() { ++nShowOutput; });
    m_pView->Print("plain\n");
    EXPECT_EQ(nShowOutput, 0);
    m_pView->Print("<alert>Disk full");
    // The line has no newline yet, so its box has to wait; otherwise it would show "Disk full"
    // without the rest.
    EXPECT_TRUE(m_messages.m_vMessages.empty());
    m_pView->Print(" now\n<warning>w\n");
    ASSERT_EQ(m_messages.m_vMessages.size(), 1u);
    EXPECT_EQ(m_messages.m_vMessages[0].strTitle, "Alert");
    EXPECT_EQ(m_messages.m_vMessages[0].strText, "Disk full now");
    EXPECT_EQ(m_messages.m_vMessages[0].eIcon, QMessageBox::Warning);
    // One request comes from the alert and one from the warning, none from the plain line.
    EXPECT_EQ(nShowOutput, 2);
}

TEST_F(ConsoleViewTest, FatalShowsItsBoxAndExitsWithOne)
{
    m_pView->Print("<fatal>broken\n");
    m_pView->UpdateConsole();
    ASSERT_EQ(m_messages.m_vMessages.size(), 1u);
    EXPECT_EQ(m_messages.m_vMessages[0].strTitle, "Error");
    // The box has a fixed text; the printed word "broken" is not part of it.
    EXPECT_EQ(m_messages.m_vMessages[0].strText, "A fatal error has occured");
    // The exit code is only recorded, so the test goes on after a fatal line.
    EXPECT_EQ(m_messages.m_vExitCodes, std::vector<int>{1});
}

TEST_F(ConsoleViewTest, SavesPlainTextOnlyForTxt)
{
    QTemporaryDir folder;
    m_pView->Print("<b>saved<b> line\n");
    m_pView->UpdateConsole();
    struct SCase
    {
        const char* pName;
        bool bHtml;
    };
    // The same document is saved three times. The suffix comparison is case-sensitive, so "b.TXT"
    // gets HTML like "c.html".
    for (const SCase& c : {SCase{"a.txt", false}, SCase{"b.TXT", true}, SCase{"c.html", true}})
    {
        const QString strPath = folder.filePath(c.pName);
        ASSERT_TRUE(m_pView->SaveTo(strPath));
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString strSaved = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(strSaved.contains("saved") && strSaved.contains("line")) << c.pName;
        EXPECT_EQ(strSaved.contains("<html"), c.bHtml) << c.pName;
    }
    EXPECT_TRUE(m_messages.m_vMessages.empty());
    EXPECT_FALSE(m_pView->SaveTo(folder.filePath("missing/d.txt")));
    ASSERT_EQ(m_messages.m_vMessages.size(), 1u);
    EXPECT_EQ(m_messages.m_vMessages[0].strTitle, "File error");
}

TEST_F(ConsoleViewTest, ThreadsNeverInterleave)
{
    const int nLines = 200;
#ifdef _OPENMP
#pragma omp parallel for num_threads(8)
#endif
    // The loop index picks the letter, which gives 200 lines for each of a to h. A torn line would
    // mix letters or miss the length of 40. Without OpenMP the loop runs on one thread and the
    // same checks apply.
    for (int i = 0; i < 8 * nLines; ++i)
    {
        const std::string strLine = "<b>" + std::string(40, static_cast<char>('a' + i % 8)) + "<b>\n";
        m_pView->Print(strLine.c_str());
    }
    // Delivers whatever events were posted to this thread during the loop, ahead of the final
    // render.
    QCoreApplication::processEvents();
    m_pView->UpdateConsole();
    const QStringList lines = ShownLines(*m_pView);
    ASSERT_EQ(lines.size(), 8 * nLines);
    // The lines may come in any order, so each is compared with 40 copies of its own first letter.
    for (const QString& strLine : lines)
        EXPECT_EQ(strLine.toStdString(), std::string(40, strLine[0].toLatin1()));
}

TEST_F(ConsoleViewTest, ContextMenuTogglesWordWrapAndItIsKept)
{
    m_pView->resize(300, 200);
    EXPECT_EQ(m_pView->lineWrapMode(), QTextEdit::NoWrap);
    // The choice has to be in place before the event: sendEvent returns only when the menu handler
    // is done, and WasChosen is asked right after it.
    PopupMenuChoice choice("Word wrap");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), m_pView->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(m_pView->viewport(), &event);
    ASSERT_TRUE(choice.WasChosen());
    QStringList texts;
    for (const PopupMenuEntry& entry : choice.GetEntries())
        texts << entry.strText;
    EXPECT_TRUE(texts.contains("Save...") && texts.contains("Clear")) << texts.join('|').toStdString();
    EXPECT_EQ(m_pView->lineWrapMode(), QTextEdit::WidgetWidth);
    // The view is destroyed first, so the two checks below show what outlasts it: the stored
    // value, and a new view that starts with it.
    m_pView.reset();
    EXPECT_EQ(QSettings().value("Console/WordWrap").toInt(), static_cast<int>(QTextEdit::WidgetWidth));
    EXPECT_EQ(CConsoleView().lineWrapMode(), QTextEdit::WidgetWidth);
}
} // namespace
