// The extra shader compile dialog as real widgets under the test display,
// with a stand-in shader compiler tool that records its arguments.

#include "CLineEditWithClear.h"
#include "DialogScreenshots.h"
#include "EditorUiFixture.h"
#include "FindWidget.h"
#include "RecordingPrompts.h"
#include "app/MainWindow.h"
#include "dialogs/CExtraCompileDialog.h"
#include "dialogs/ExtraCompilePresets.h"
#include "preferences/CompilerSettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Readable lists in failure messages.
void PrintTo(const QString& strText, std::ostream* pStream)
{
    *pStream << '"' << strText.toStdString() << '"';
}

namespace
{

// Writes its arguments, NUL-terminated, beside itself, then a line to each
// stream; the tail runs after that.
QByteArray StandInTool(const char* pTail)
{
    // The shell's printf repeats its format for each argument, so each one ends in a NUL and an
    // argument with spaces or line breaks, such as the extra code, comes back whole. The script
    // finds its own folder through $0, so the record lands beside the tool whatever the working
    // directory is. Each run truncates the file, which therefore shows the latest run.
    return QByteArray("#!/bin/sh\n"
                      "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                      "echo 'kz_usc: 2 shaders compiled'\n"
                      "echo 'kz_usc: warning X3206' >&2\n") +
           pTail + "\n";
}

// Gives each test a temporary folder laid out like the application's: bin is the application
// directory, and the tool is started from exporters beside it. Widgets are found by object name,
// so renaming one in the dialog makes FindWidget throw and ends the tests that use it.
class ExtraCompileDialogTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-made folder.
        ASSERT_TRUE(m_tools.isValid());
        ASSERT_TRUE(QDir(m_tools.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(m_tools.path()).mkpath("exporters"));
        ASSERT_TRUE(QDir(m_tools.path()).mkpath("shaders"));
        m_app.m_strAppDirectory = m_tools.filePath("bin").toStdString();
        // A main window themes the whole application and leaves the theme
        // behind: later tests' pictures are of the plain look.
        m_strStyleSheet = qApp->styleSheet();
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_strStyleSheet);
        m_pDialog.reset();
        // The override cursor belongs to the application, not to the dialog, so one left behind by
        // a run would reach the following tests. This catches it in the test that caused it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The tail is the script's last command and so decides how the process ends: an empty one ends
    // normally, "sleep 0.3" ends late, and a kill line ends by a signal. A test that wants no tool
    // leaves this call out.
    void InstallTool(const char* pTail = "")
    {
        QFile tool(m_tools.filePath("exporters/kz_usc"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write(StandInTool(pTail));
        tool.close();
        // Without the owner's execute bit the script could not be started, and each test would
        // look like the one with the missing tool.
        ASSERT_TRUE(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // A dialog made after the test has prepared the store and the tool.
    CExtraCompileDialog& MakeDialog()
    {
        // A second call in one test builds the new dialog before the old one is destroyed.
        // References to widgets of the old dialog are dead after that, so fetch them again. The
        // recording prompts take the place of message boxes and choosers, which would otherwise
        // wait for a user.
        m_pDialog = std::make_unique<CExtraCompileDialog>(nullptr, &m_prompts);
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }
    template <typename Widget>
    Widget& Field(const char* pName)
    {
        return FindWidget<Widget>(*m_pDialog, pName);
    }
    // The base class lets the same helper press push buttons, tool buttons and check boxes. A
    // click on a check box toggles it, so the result depends on its state before.
    void Click(const char* pName) { QTest::mouseClick(&Field<QAbstractButton>(pName), Qt::LeftButton); }
    void Type(const char* pName, const QString& strText)
    {
        // Selecting all and deleting first makes the text replace what was there. Key events are
        // used because QLineEdit::setText does not emit textEdited, so a dialog listening for a
        // user's edit would miss it.
        QLineEdit& edit = Field<QLineEdit>(pName);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, strText);
        Leave(edit);
    }
    // The field loses the focus, which finishes an edit (Return would also
    // press Compile). Sent, not asked of the window system: test programs
    // sharing the display take the focus from each other.
    static void Leave(QWidget& field)
    {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &focusOut);
    }
    // Clicks Compile and waits for the run's end.
    void CompileAndWait()
    {
        // Works only because Compile is already disabled when the click returns: the wait then
        // ends when the run enables it again. If the dialog refuses to start, the button stays
        // enabled and the wait is over at once. A run of more than ten seconds fails the check.
        Click("m_pwCompile");
        EXPECT_TRUE(QTest::qWaitFor([&]() { return Field<QPushButton>("m_pwCompile").isEnabled(); }, 10000));
    }
    QString Output() { return Field<QTextEdit>("m_pwExtraCompileOutput").toPlainText(); }
    QStringList RecordedArguments() const
    {
        // The record exists only once the tool has run, so a missing file means that nothing was
        // started. The marker keeps that case apart from a run with other arguments.
        QFile file(m_tools.filePath("exporters/arguments"));
        if (!file.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList vArguments;
        // Splitting at each NUL leaves an empty piece behind the final one: "-p", NUL, "dx9", NUL
        // gives "-p", "dx9" and "". Only that last piece is dropped, so an argument that is itself
        // empty stays in the list.
        for (const QByteArray& argument : file.readAll().split('\0'))
            vArguments << QString::fromUtf8(argument);
        vArguments.removeLast(); // after the last terminator
        return vArguments;
    }
    QString ShaderFolder() const { return m_tools.filePath("shaders"); }
    QStringList PresetEntries()
    {
        // Reads the texts in list order, so the tests check the order of the entries as well as
        // their names.
        QStringList vEntries;
        QComboBox& presets = Field<QComboBox>("m_pwPresets");
        for (int i = 0; i < presets.count(); ++i)
            vEntries << presets.itemText(i);
        return vEntries;
    }
    bool SaveEnabled() { return Field<QToolButton>("m_pwSavePreset").isEnabled(); }
    bool DeleteEnabled() { return Field<QToolButton>("m_pwDeletePreset").isEnabled(); }

    QTemporaryDir m_tools;
    QString m_strStyleSheet;
    RecordingPrompts m_prompts;
    std::unique_ptr<CExtraCompileDialog> m_pDialog;
};

TEST_F(ExtraCompileDialogTest, TheDefaultsRunTheToolWithTheirArgumentsAndShowWhatItPrints)
{
    // The sleep keeps the tool alive while the checks between the click and the end of the run are
    // made.
    InstallTool("sleep 0.3");
    MakeDialog();
    EXPECT_EQ(m_pDialog->windowTitle(), "Compile Extra Shaders");
    EXPECT_EQ(m_pDialog->size(), QSize(735, 547));
    Type("m_pwDirectory", ShaderFolder());

    // A plain click, since CompileAndWait would return only after the state to be checked here has
    // passed.
    Click("m_pwCompile");
    // While the tool runs: the wait cursor and no second run.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(Field<QPushButton>("m_pwCompile").isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&]() { return Field<QPushButton>("m_pwCompile").isEnabled(); }, 10000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The order is fixed: a -p pair for each ticked platform, the code behind -extra, and last
    // -recurse with the folder. Empty options and an empty include path add nothing, not even an
    // empty argument.
    const QStringList vExpected = {"-p", "dx9", "-p", "glsl", "-extra",
                                   SExtraCompileFields::Defaults().m_strExtraCode, "-recurse", ShaderFolder()};
    EXPECT_EQ(RecordedArguments(), vExpected);
    // The first line was written to standard output and the second to standard error, so the pane
    // has to show both streams.
    EXPECT_TRUE(Output().contains("kz_usc: 2 shaders compiled\n")) << Output().toStdString();
    EXPECT_TRUE(Output().contains("kz_usc: warning X3206\n")) << Output().toStdString();
    EXPECT_TRUE(m_prompts.m_vWarnings.empty());

    // A second run starts with an empty pane.
    CompileAndWait();
    // A pane that kept the first run's text would hold the line twice.
    EXPECT_EQ(Output().count("shaders compiled"), 1);
}

TEST_F(ExtraCompileDialogTest, OptionsAreSplitIntoArgumentsWithoutAShell)
{
    InstallTool();
    MakeDialog();
    Type("m_pwDirectory", ShaderFolder());
    // The text splits at its unquoted blanks into -O3, a b, $(touch and pwned). A shell would have
    // run touch instead of passing the last two on as words.
    Type("m_pwOptions", "-O3 \"a b\" $(touch pwned)");
    // DX9 is ticked by default, so this click turns it off and only the glsl pair is left in the
    // arguments.
    Click("m_pwPlatformDX9");
    CompileAndWait();
    const QStringList vExpected = {"-p", "glsl", "-O3", "a b", "$(touch", "pwned)", "-extra",
                                   SExtraCompileFields::Defaults().m_strExtraCode, "-recurse", ShaderFolder()};
    EXPECT_EQ(RecordedArguments(), vExpected);
    // A relative file name lands in the working directory of whoever runs the command, so both the
    // tool's folder and the test's own directory are looked at.
    EXPECT_FALSE(QFile::exists(m_tools.filePath("exporters/pwned")));
    EXPECT_FALSE(QFile::exists("pwned"));
}

TEST_F(ExtraCompileDialogTest, AnUnmatchedQuoteIsReportedInThePaneAndStartsNothing)
{
    InstallTool();
    MakeDialog();
    Type("m_pwDirectory", ShaderFolder());
    // The quote before NAME is not closed, so the options give no words to run the tool with.
    Type("m_pwOptions", "-D \"NAME=a b");
    // No wait is needed: the refusal is complete when the click returns, and no process is
    // running.
    Click("m_pwCompile");
    EXPECT_EQ(RecordedArguments(), QStringList({"<not run>"}));
    // One line break means that the pane holds the message line and nothing else, so no tool
    // output can be mixed in.
    EXPECT_EQ(Output().count('\n'), 1) << Output().toStdString();
    EXPECT_TRUE(Output().contains("unmatched double quote")) << Output().toStdString();
    EXPECT_TRUE(Field<QPushButton>("m_pwCompile").isEnabled());
    EXPECT_TRUE(m_prompts.m_vWarnings.empty());
}

TEST_F(ExtraCompileDialogTest, AMissingToolGivesOneBoxAndLeavesCompileEnabled)
{
    // InstallTool is left out on purpose: the exporters folder exists, but there is nothing in it
    // to start.
    MakeDialog();
    Type("m_pwDirectory", ShaderFolder());
    Click("m_pwCompile");
    // Gives the event loop time to deliver the failure and also a second box for it, if there were
    // one, before the boxes are counted.
    QTest::qWait(50);
    // Has to be fatal, because the next lines index the first warning.
    ASSERT_EQ(m_prompts.m_vWarnings.size(), 1u);
    EXPECT_EQ(m_prompts.m_vWarnings[0].m_strTitle, "Compilation Error");
    EXPECT_EQ(m_prompts.m_vWarnings[0].m_strText, "Could not start kz_usc");
    EXPECT_FALSE(m_prompts.m_vWarnings[0].m_bWaitCursor);
    EXPECT_TRUE(Field<QPushButton>("m_pwCompile").isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExtraCompileDialogTest, ACrashGivesOneBoxAndRestoresTheCursorAndCompile)
{
    // In the shell $$ is the script's own process id, so it ends itself with a segmentation fault
    // signal. Both output lines are already written by then. This is a crash, not an exit with an
    // error code.
    InstallTool("kill -SEGV $$");
    MakeDialog();
    Type("m_pwDirectory", ShaderFolder());
    CompileAndWait();
    // Compile may be enabled before all reports of the crash have been handled. The pause lets a
    // second box show up in the count.
    QTest::qWait(50);
    ASSERT_EQ(m_prompts.m_vWarnings.size(), 1u);
    EXPECT_EQ(m_prompts.m_vWarnings[0].m_strTitle, "Compilation Error");
    EXPECT_EQ(m_prompts.m_vWarnings[0].m_strText, "kz_usc has encountered an error and exited.\n");
    EXPECT_FALSE(m_prompts.m_vWarnings[0].m_bWaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // What the tool printed before it crashed stays in the pane, where it may tell the user the
    // cause.
    EXPECT_TRUE(Output().contains("kz_usc: 2 shaders compiled")) << Output().toStdString();
}

TEST_F(ExtraCompileDialogTest, AFolderThatDoesNotExistIsLeftToTheTool)
{
    InstallTool();
    MakeDialog();
    // Neither this folder nor the include folder below is created. The dialog has to pass both on
    // unchanged instead of checking them itself.
    const QString strMissing = m_tools.filePath("no/such/folder");
    Type("m_pwDirectory", strMissing);
    Type("m_pwPathDirectory", m_tools.filePath("no/include"));
    CompileAndWait();
    const QStringList vArguments = RecordedArguments();
    // Guards the subtraction below: with fewer than four arguments the start index would be
    // negative.
    ASSERT_GE(vArguments.size(), 4);
    // Only the last four arguments are compared, as the defaults test covers the ones before. The
    // include path pair comes ahead of -recurse, and the folder to compile stays last.
    EXPECT_EQ(vArguments.mid(vArguments.size() - 4),
              QStringList({"-override_include_path", m_tools.filePath("no/include"), "-recurse", strMissing}));
    EXPECT_TRUE(m_prompts.m_vWarnings.empty());
}

TEST_F(ExtraCompileDialogTest, AStoredPresetLoadsItsValuesAndAnEditEnablesSave)
{
    SExtraCompileFields stored;
    // A fresh dialog has DX11 off and no options, so the matches further down can only come from
    // the stored preset.
    stored.m_abPlatforms[SExtraCompileFields::PLATFORM_DX11] = true;
    stored.m_abPlatforms[SExtraCompileFields::PLATFORM_360] = true;
    stored.m_abPlatforms[SExtraCompileFields::PLATFORM_OTHER2] = true;
    stored.m_strDirectory = "/work/fx";
    stored.m_strPathDirectory = "/work/include";
    stored.m_strExtraCode = "#define FAST 1\n";
    stored.m_strOptions = "-O3";
    // Written before the dialog is made, which then has to list it without being told.
    WriteExtraCompilePreset("Fast", stored);
    MakeDialog();

    EXPECT_EQ(PresetEntries(), QStringList({"<Custom>", "Fast"}));
    EXPECT_FALSE(SaveEnabled());
    EXPECT_FALSE(DeleteEnabled());
    QComboBox& presets = Field<QComboBox>("m_pwPresets");
    // A fresh dialog stands on the Custom entry, so one Down selects the first preset. A key is
    // used because QComboBox emits activated only for a choice by the user, not for
    // setCurrentIndex.
    QTest::keyClick(&presets, Qt::Key_Down);
    ASSERT_EQ(presets.currentText(), "Fast");
    EXPECT_TRUE(DeleteEnabled());
    // Loading changes many fields at once, yet none of that may count as an edit, or Save would be
    // on as soon as a preset is chosen.
    EXPECT_FALSE(SaveEnabled());
    const SExtraCompileFields shown = m_pDialog->GetFields();
    EXPECT_EQ(shown.m_abPlatforms, stored.m_abPlatforms);
    EXPECT_EQ(shown.m_strDirectory, stored.m_strDirectory);
    EXPECT_EQ(shown.m_strPathDirectory, stored.m_strPathDirectory);
    EXPECT_EQ(shown.m_strExtraCode, stored.m_strExtraCode);
    EXPECT_EQ(shown.m_strOptions, stored.m_strOptions);

    // The include path does not count as an edit; a platform does.
    Type("m_pwPathDirectory", "/other/include");
    EXPECT_FALSE(SaveEnabled());
    Click("m_pwPlatformPS3");
    EXPECT_TRUE(SaveEnabled());
    Click("m_pwSavePreset");
    EXPECT_TRUE(ReadExtraCompilePreset("Fast").m_abPlatforms[SExtraCompileFields::PLATFORM_PS3]);
    // Saving writes all the fields, so the include path is stored too, although changing it alone
    // did not enable Save.
    EXPECT_EQ(ReadExtraCompilePreset("Fast").m_strPathDirectory, "/other/include");

    // Back to the unsaved entry: both off, the fields as they were.
    QTest::keyClick(&presets, Qt::Key_Up);
    EXPECT_FALSE(SaveEnabled());
    EXPECT_FALSE(DeleteEnabled());
    // Choosing the Custom entry loads nothing, so the values of the last preset stay as a starting
    // point.
    EXPECT_EQ(m_pDialog->GetFields().m_strOptions, "-O3");
}

TEST_F(ExtraCompileDialogTest, EditingTheCodeOrOptionsOfAPresetEnablesSave)
{
    WriteExtraCompilePreset("P", SExtraCompileFields::Defaults());
    for (const char* pField : {"m_pwExtraCompileExtra", "m_pwOptions", "m_pwDirectory"})
    {
        // Each field gets a fresh dialog. In a shared one the first edit would leave Save enabled
        // and hide a later field that fails to enable it.
        MakeDialog();
        QComboBox& presets = Field<QComboBox>("m_pwPresets");
        QTest::keyClick(&presets, Qt::Key_Down);
        ASSERT_FALSE(SaveEnabled()) << pField;
        // Plain QWidget is enough here, since keys and the loss of focus are sent in the same way
        // whatever kind of editor the field is.
        QWidget& field = Field<QWidget>(pField);
        QTest::keyClicks(&field, "x");
        // A line edit may report its change only when the edit is finished, so the keys alone
        // might not enable Save.
        Leave(field);
        EXPECT_TRUE(SaveEnabled()) << pField;
    }
}

TEST_F(ExtraCompileDialogTest, AddingAPresetStoresTheFieldsUnderItsNameAndSelectsIt)
{
    MakeDialog();
    Type("m_pwDirectory", "/work/fx");
    Click("m_pwPlatformDX11");

    // The name question is declined first. That must leave both the list and the store untouched.
    m_prompts.m_bAnswerName = false;
    Click("m_pwAddPreset");
    EXPECT_EQ(PresetEntries(), QStringList({"<Custom>"}));
    // No top-level group at all also shows that making the dialog and typing into it write nothing
    // to the store.
    EXPECT_TRUE(OpenCompilerSettingsStore()->childGroups().isEmpty());

    m_prompts.m_bAnswerName = true;
    m_prompts.m_strName = "A";
    Click("m_pwAddPreset");
    EXPECT_EQ(m_prompts.m_vQuestions.back(), "New Preset Name|Enter name of new preset|New preset");
    EXPECT_EQ(PresetEntries(), QStringList({"<Custom>", "A"}));
    EXPECT_EQ(Field<QComboBox>("m_pwPresets").currentText(), "A");
    EXPECT_TRUE(DeleteEnabled());
    // A key is made of ExtraCompile, the preset's name and the widget's object name. Renaming a
    // widget would therefore lose the values users have stored under the old name. A ticked box
    // reads back as the text true.
    EXPECT_EQ(OpenCompilerSettingsStore()->value("ExtraCompile/A/m_pwDirectory").toString(), "/work/fx");
    EXPECT_EQ(OpenCompilerSettingsStore()->value("ExtraCompile/A/m_pwPlatformDX11").toString(), "true");
    EXPECT_EQ(OpenCompilerSettingsStore()->value("ExtraCompile/A/m_pwExtraCompileExtra").toString(),
              SExtraCompileFields::Defaults().m_strExtraCode);

    // The same name again overwrites that preset under its one entry.
    Type("m_pwDirectory", "/work/other");
    // The prompts still answer with A, so this adds a name that is already in the list. It
    // overwrites without a warning and without a second entry.
    Click("m_pwAddPreset");
    EXPECT_EQ(PresetEntries(), QStringList({"<Custom>", "A"}));
    EXPECT_EQ(OpenCompilerSettingsStore()->value("ExtraCompile/A/m_pwDirectory").toString(), "/work/other");
    EXPECT_TRUE(m_prompts.m_vWarnings.empty());
}

TEST_F(ExtraCompileDialogTest, NamesThatCannotNameAPresetAreRefusedWithAMessage)
{
    MakeDialog();
    // An empty name and one of blanks name nothing, and the third is the list's own first entry.
    // The last has a slash, which QSettings takes as a group separator: a/b would be stored as
    // group b inside group a.
    for (const char* pName : {"", "   ", "<Custom>", "a/b"})
    {
        // Emptied for each name, so that the count of one below belongs to this name alone.
        m_prompts.m_vWarnings.clear();
        m_prompts.m_strName = QString::fromLatin1(pName);
        Click("m_pwAddPreset");
        EXPECT_EQ(m_prompts.m_vWarnings.size(), 1u) << pName;
        EXPECT_EQ(PresetEntries(), QStringList({"<Custom>"})) << pName;
        // allKeys also lists keys in nested groups, so a value written below a/b would be found
        // here.
        EXPECT_TRUE(OpenCompilerSettingsStore()->allKeys().filter("ExtraCompile").isEmpty()) << pName;
    }
}

TEST_F(ExtraCompileDialogTest, DeletingReselectsCustomWithTheFieldsUnchanged)
{
    SExtraCompileFields stored;
    stored.m_abPlatforms[SExtraCompileFields::PLATFORM_PS3] = true;
    stored.m_strDirectory = "/work/ps3";
    // Keep remains beside the deleted entry, so ending up on Custom has to be the dialog's own
    // choice. Keep also has PS3 off, so loading it by mistake would show in the fields checked
    // below.
    WriteExtraCompilePreset("Keep", SExtraCompileFields());
    WriteExtraCompilePreset("Old", stored);
    MakeDialog();
    QComboBox& presets = Field<QComboBox>("m_pwPresets");
    QTest::keyClick(&presets, Qt::Key_Down);
    // Two steps down from Custom pass over Keep, whose values are loaded on the way, and stop at
    // Old.
    QTest::keyClick(&presets, Qt::Key_Down);
    ASSERT_EQ(presets.currentText(), "Old");

    Click("m_pwDeletePreset");
    EXPECT_EQ(PresetEntries(), QStringList({"<Custom>", "Keep"}));
    EXPECT_EQ(presets.currentIndex(), 0);
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(m_pDialog->GetFields().m_strDirectory, "/work/ps3");
    EXPECT_TRUE(m_pDialog->GetFields().m_abPlatforms[SExtraCompileFields::PLATFORM_PS3]);
    // The ExtraCompile group is still there because Keep lives in it. Only the deleted preset's
    // own group has gone.
    EXPECT_EQ(OpenCompilerSettingsStore()->childGroups(), QStringList({"ExtraCompile"}));
    EXPECT_EQ(ListExtraCompilePresets(), QStringList({"Keep"}));
}

TEST_F(ExtraCompileDialogTest, AHandEditedPresetOfWrongTypesLoadsTheFieldDefaults)
{
    {
        // The inner scope destroys the QSettings object, which writes its values out before the
        // dialog reads the store.
        const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
        // QVariant turns a text other than empty, 0 or false into true. The test wants the field's
        // default instead, so the conversion alone is not enough.
        pStore->setValue("ExtraCompile/Hand/m_pwPlatformDX9", "perhaps");
        pStore->setValue("ExtraCompile/Hand/m_pwOptions", QStringList({"-O3", "-g"}));
        pStore->setValue("ExtraCompile/Hand/m_pwDirectory", "/work/hand");
    }
    MakeDialog();
    QComboBox& presets = Field<QComboBox>("m_pwPresets");
    QTest::keyClick(&presets, Qt::Key_Down);
    const SExtraCompileFields shown = m_pDialog->GetFields();
    EXPECT_EQ(shown.m_abPlatforms, SExtraCompileFields().m_abPlatforms);
    // A list is not a text, so the options come out empty. The code below has no key at all and is
    // empty as well, not filled with the code a fresh dialog shows.
    EXPECT_EQ(shown.m_strOptions, "");
    EXPECT_EQ(shown.m_strExtraCode, "");
    // A good value still loads next to bad ones: each field falls back by itself, not the whole
    // preset.
    EXPECT_EQ(shown.m_strDirectory, "/work/hand");
}

TEST_F(ExtraCompileDialogTest, BrowsingFillsItsFieldWithForwardSlashes)
{
    struct SCase
    {
        const char* m_pButton;
        const char* m_pField;
        IDialogPrompts::EChoose m_eKind;
        const char* m_pTitle;
    };
    // The first two buttons fill the same field, once with a folder and once with a single file.
    const SCase kCases[] = {
        {"m_pwBrowseDir", "m_pwDirectory", IDialogPrompts::EChoose::Folder, "Directory to Compile"},
        {"m_pwBrowseFile", "m_pwDirectory", IDialogPrompts::EChoose::File, "File to Compile"},
        {"m_pwPathBrowseDir", "m_pwPathDirectory", IDialogPrompts::EChoose::Folder, "Include path override directory"},
    };
    MakeDialog();
    for (const SCase& c : kCases)
    {
        // The text already in the field has to reach the chooser as the place to start from.
        Type(c.m_pField, "D:/start");
        // The backslashes have to be turned even on Linux, where QDir::fromNativeSeparators leaves
        // them alone: C:\work\fx becomes C:/work/fx.
        m_prompts.m_strChosenPath = "C:\\work\\fx";
        Click(c.m_pButton);
        ASSERT_FALSE(m_prompts.m_vChoices.empty());
        EXPECT_EQ(m_prompts.m_vChoices.back().m_eKind, c.m_eKind) << c.m_pButton;
        EXPECT_EQ(m_prompts.m_vChoices.back().m_strTitle, c.m_pTitle);
        EXPECT_EQ(m_prompts.m_vChoices.back().m_strStart, "D:/start");
        EXPECT_EQ(Field<QLineEdit>(c.m_pField).text(), "C:/work/fx") << c.m_pButton;

        // A cancelled chooser leaves the field.
        m_prompts.m_strChosenPath.clear();
        Click(c.m_pButton);
        EXPECT_EQ(Field<QLineEdit>(c.m_pField).text(), "C:/work/fx") << c.m_pButton;
    }
}

TEST_F(ExtraCompileDialogTest, TheLineEditsShowTheTintAndClearButtonOnlyWithText)
{
    MakeDialog();
    for (const char* pName : {"m_pwDirectory", "m_pwPathDirectory", "m_pwOptions"})
    {
        CLineEditWithClear& edit = Field<CLineEditWithClear>(pName);
        // isVisible is true only if the parents are shown too, so this test depends on MakeDialog
        // showing the dialog.
        EXPECT_FALSE(edit.GetClearButton()->isVisible()) << pName;
        EXPECT_FALSE(edit.styleSheet().contains("#EBF9FB")) << pName;
        QTest::keyClicks(&edit, "ab");
        // The whole style sheet is compared, so the tint must be the only rule set on the field.
        EXPECT_EQ(edit.styleSheet(), "background-color:#EBF9FB;") << pName;
        EXPECT_TRUE(edit.GetClearButton()->isVisible()) << pName;

        // The field is emptied in two ways, here with the keyboard and below with its clear
        // button. Each has to remove both the tint and the button.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.styleSheet(), "") << pName;
        EXPECT_FALSE(edit.GetClearButton()->isVisible()) << pName;

        QTest::keyClicks(&edit, "cd");
        QTest::mouseClick(edit.GetClearButton(), Qt::LeftButton);
        EXPECT_EQ(edit.text(), "") << pName;
        EXPECT_EQ(edit.styleSheet(), "") << pName;
        EXPECT_FALSE(edit.GetClearButton()->isVisible()) << pName;
    }
}

TEST_F(ExtraCompileDialogTest, TheDefaultsLookAsRecorded)
{
    // The shipped icons, from the application folder beside app_data.
    const char* pData = std::getenv("VERDAXION_TEST_DATA");
    // The variable names the data folder, so its parent is the application folder. Without it the
    // parent of the working directory is used. This replaces the temporary folder from SetUp,
    // which has no icons, and so has to come before MakeDialog.
    m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
    MakeDialog();
    // Lets pending layout and paint events run before the picture is taken.
    QTest::qWait(20);
    ExpectDialogMatchesBaseline(*m_pDialog, "extra_compile_defaults");
}

TEST_F(ExtraCompileDialogTest, TheMainWindowRunsItsOneDialogModally)
{
    m_app.Uninstall();
    MainWindow window(nullptr, true, false);
    CExtraCompileDialog* pHeld = window.GetExtraCompileDialog();
    ASSERT_NE(pHeld, nullptr);
    EXPECT_EQ(pHeld->parentWidget(), &window);
    // Two runs show that the window reuses the dialog it holds, and that closing it does not
    // destroy it.
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        bool bShown = false;
        // CompileExtraShaders returns only when the dialog is closed. The timer is queued before
        // the call and fires inside the dialog's own event loop, where it checks that the dialog
        // is modal and rejects it. Without the reject the test would hang.
        QTimer::singleShot(0, &window, [&]() {
            bShown = QApplication::activeModalWidget() == pHeld;
            pHeld->reject();
        });
        window.CompileExtraShaders();
        EXPECT_TRUE(bShown) << nRun;
    }
    EXPECT_EQ(window.GetExtraCompileDialog(), pHeld);
}

} // namespace
