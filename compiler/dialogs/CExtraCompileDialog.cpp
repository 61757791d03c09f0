/*
 * Gathers shader compile options in a form, runs an external compiler with them and shows its
 * output. GetFields and SetFields convert between the widgets and one record, which is what
 * presets store and what the command line is built from. While m_bLoading is set, the preset slots
 * ignore changes made by code. Compile starts the process and returns; output then arrives through
 * signals, and EndRun gives back the cursor and the button on finish or error. m_bRunning records
 * that a wait cursor is in place, so it is taken off once per run.
 */
#include "dialogs/CExtraCompileDialog.h"

#include "AppDataPath.h"
#include "CLineEditWithClear.h"
#include "ZelSysApp.h"
#include "dialogs/ExtraCompileCommand.h"
#include "dialogs/ExtraCompilePresets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace
{
QString Text(const char* pText)
{
    return QCoreApplication::translate("CompileExtraDialog", pText);
}

// For object names, icon paths and the custom entry of the preset list, which stay the same in
// every language and so bypass Text.
QString Name(const char* pName)
{
    return QString::fromLatin1(pName);
}

QToolButton* MakeToolButton(const char* pObjectName, const char* pToolTip, const char* pIcon)
{
    QToolButton* pwButton = new QToolButton;
    pwButton->setObjectName(Name(pObjectName));
    pwButton->setToolTip(Text(pToolTip));
    pwButton->setIcon(QIcon(AppDataPath(Name(pIcon))));
    return pwButton;
}

// AlignTop is passed beside the tall text edits, so that the label stands at their first line; the
// other rows centre it.
QLabel* MakeLabel(const char* pObjectName, const char* pText, int nMinimumWidth, Qt::Alignment eVertical)
{
    QLabel* pwLabel = new QLabel(Text(pText));
    pwLabel->setObjectName(Name(pObjectName));
    pwLabel->setMinimumWidth(nMinimumWidth);
    pwLabel->setAlignment(Qt::AlignRight | eVertical);
    return pwLabel;
}

// A splitter page whose grid fills it to the edges.
QGridLayout* AddGridPage(QSplitter* pwSplitter, const char* pPageName, const char* pGridName)
{
    QWidget* pwPage = new QWidget;
    pwPage->setObjectName(Name(pPageName));
    QGridLayout* pGrid = new QGridLayout(pwPage);
    pGrid->setObjectName(Name(pGridName));
    pGrid->setContentsMargins(0, 0, 0, 0);
    pwSplitter->addWidget(pwPage);
    return pGrid;
}

// A field and its buttons side by side in the grid's field column.
QHBoxLayout* AddRow(QGridLayout* pGrid, int nRow, const char* pLayoutName, std::initializer_list<QWidget*> widgets)
{
    QHBoxLayout* pRow = new QHBoxLayout;
    pRow->setObjectName(Name(pLayoutName));
    for (QWidget* pwWidget : widgets)
        pRow->addWidget(pwWidget);
    // Fields go in column 2 and labels in column 0. The row is returned so that the caller can
    // still adjust it, as the first row does with its spacing.
    pGrid->addLayout(pRow, nRow, 2);
    return pRow;
}

QTextEdit* MakeTextEdit(const char* pObjectName, const char* pToolTip)
{
    QTextEdit* pwEdit = new QTextEdit;
    pwEdit->setObjectName(Name(pObjectName));
    pwEdit->setLineWrapMode(QTextEdit::NoWrap);
    // Pasted text loses its formatting, which GetFields would drop anyway because it reads plain
    // text.
    pwEdit->setAcceptRichText(false);
    pwEdit->setToolTip(Text(pToolTip));
    return pwEdit;
}

QSpacerItem* MakeHorizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Gives an empty string when there is no application object.
std::string AppFolder()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr ? pApp->GetAppDirectory() : std::string();
}

const char* const kErrorTitle = "Compilation Error";
} // namespace

// The form comes first because the preset and field calls use its widgets, and the signals are
// connected last so that filling the form does not run the slots. A pPrompts passed in is used for
// the dialog's whole life and must last as long; null selects m_qtPrompts.
CExtraCompileDialog::CExtraCompileDialog(QWidget* pParent, IDialogPrompts* pPrompts)
    : QDialog(pParent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_pPrompts(pPrompts != nullptr ? pPrompts : &m_qtPrompts)
{
    BuildForm();
    LoadPresets();
    SetFields(SExtraCompileFields::Defaults());
    m_pwExtraCompileExtra->setTabStopDistance(32);

    // One slot serves all three buttons and tells them apart by the sender.
    for (QToolButton* pwBrowse : {m_pwBrowseDir, m_pwBrowseFile, m_pwPathBrowseDir})
        connect(pwBrowse, &QToolButton::clicked, this, &CExtraCompileDialog::SlotBrowse);
    connect(m_pwCompile, &QPushButton::clicked, this, &CExtraCompileDialog::Compile);
    connect(m_pwAddPreset, &QToolButton::clicked, this, &CExtraCompileDialog::AddPreset);
    connect(m_pwDeletePreset, &QToolButton::clicked, this, &CExtraCompileDialog::DeletePreset);
    connect(m_pwSavePreset, &QToolButton::clicked, this, &CExtraCompileDialog::SavePreset);
    // This signal is also sent when code clears, fills or selects in the box, so LoadPresets and
    // AddPreset raise m_bLoading around such changes.
    connect(m_pwPresets, &QComboBox::currentIndexChanged, this, &CExtraCompileDialog::PresetChanged);
    // The include path is left out: changing it does not mark a preset edited.
    connect(m_pwDirectory, &QLineEdit::editingFinished, this, &CExtraCompileDialog::NowIsCustom);
    // Unlike editingFinished and clicked, textChanged is also sent when SetFields replaces the
    // text, so PresetChanged raises m_bLoading around that call.
    connect(m_pwExtraCompileExtra, &QTextEdit::textChanged, this, &CExtraCompileDialog::NowIsCustom);
    for (QCheckBox* pwPlatform : m_apwPlatforms)
        connect(pwPlatform, &QCheckBox::clicked, this, &CExtraCompileDialog::NowIsCustom);
    connect(m_pwOptions, &QLineEdit::editingFinished, this, &CExtraCompileDialog::NowIsCustom);
}

CExtraCompileDialog::~CExtraCompileDialog()
{
    // A process still running ends with its owner, this dialog, and would
    // report to a dialog half gone.
    for (QProcess* pProcess : m_vProcesses)
        pProcess->disconnect(this);
    // So would a field losing the focus as the widgets go.
    for (QWidget* pwField : {static_cast<QWidget*>(m_pwDirectory), static_cast<QWidget*>(m_pwOptions),
                             static_cast<QWidget*>(m_pwExtraCompileExtra)})
        pwField->disconnect(this);
    // The override cursor belongs to the whole application, so a dialog destroyed in mid-run must
    // take it off or the wait cursor would stay.
    if (m_bRunning)
        QApplication::restoreOverrideCursor();
}

// Creates and lays out the widgets and keeps those that other methods need. It connects nothing;
// the constructor does that afterwards.
void CExtraCompileDialog::BuildForm()
{
    setObjectName(QStringLiteral("CompileExtraDialog"));
    resize(735, 547);
    setWindowTitle(Text("Compile Extra Shaders"));
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(4);
    pLayout->setContentsMargins(6, 6, 6, 6);

    // Presets.
    QGroupBox* pwPresetBox = new QGroupBox(Text("Presets"));
    pwPresetBox->setObjectName(QStringLiteral("groupBox_2"));
    QHBoxLayout* pPresetRow = new QHBoxLayout(pwPresetBox);
    pPresetRow->setObjectName(QStringLiteral("horizontalLayout"));
    pPresetRow->setSpacing(4);
    pPresetRow->setContentsMargins(4, 0, 4, 4);
    m_pwPresets = new QComboBox;
    m_pwPresets->setObjectName(QStringLiteral("m_pwPresets"));
    m_pwSavePreset =
        MakeToolButton("m_pwSavePreset", "Save settings back to this preset", "Tree Window ToolBar/save.png");
    m_pwAddPreset =
        MakeToolButton("m_pwAddPreset", "Add new preset with these settings", "Tree Window ToolBar/add_only.png");
    m_pwDeletePreset = MakeToolButton("m_pwDeletePreset", "Delete this preset", "Tree Window ToolBar/delete.png");
    // The stretch of 1 gives the list all the spare width, while the three buttons keep their
    // size.
    pPresetRow->addWidget(m_pwPresets, 1);
    pPresetRow->addWidget(m_pwSavePreset);
    pPresetRow->addWidget(m_pwAddPreset);
    pPresetRow->addWidget(m_pwDeletePreset);
    pLayout->addWidget(pwPresetBox);

    // The fields.
    m_pwSplitter = new QSplitter(Qt::Vertical);
    m_pwSplitter->setObjectName(QStringLiteral("m_pwSplitter"));
    // Neither page can be dragged down to nothing, so the fields and the output both stay visible.
    m_pwSplitter->setChildrenCollapsible(false);
    QGridLayout* pFields = AddGridPage(m_pwSplitter, "layoutWidget", "gridLayout_3");

    pFields->addWidget(MakeLabel("label", "Directory or file", 90, Qt::AlignVCenter), 0, 0);
    m_pwDirectory = new CLineEditWithClear;
    m_pwDirectory->setObjectName(Name(SExtraCompileFields::kDirectoryName));
    m_pwDirectory->setToolTip(Text("Directory to search for shaders (all shaders in directory will be compiled)"));
    m_pwBrowseDir = MakeToolButton("m_pwBrowseDir", "Browse for directory", "Settings Bar/browse_folder.png");
    m_pwBrowseFile = MakeToolButton("m_pwBrowseFile", "Browse for file", "Settings Bar/browse_file.png");
    AddRow(pFields, 0, "horizontalLayout_2", {m_pwDirectory, m_pwBrowseDir, m_pwBrowseFile})->setSpacing(4);

    pFields->addWidget(MakeLabel("label_6", "Include path", 0, Qt::AlignVCenter), 1, 0);
    m_pwPathDirectory = new CLineEditWithClear;
    m_pwPathDirectory->setObjectName(Name(SExtraCompileFields::kPathDirectoryName));
    m_pwPathBrowseDir = MakeToolButton("m_pwPathBrowseDir", "Browse for include path override directory",
                                       "Settings Bar/browse_folder.png");
    AddRow(pFields, 1, "horizontalLayout_4", {m_pwPathDirectory, m_pwPathBrowseDir});

    pFields->addWidget(MakeLabel("label_2", "Platforms", 80, Qt::AlignVCenter), 2, 0);
    QGridLayout* pPlatforms = new QGridLayout;
    pPlatforms->setObjectName(QStringLiteral("gridLayout"));
    pPlatforms->setHorizontalSpacing(20);
    pPlatforms->setVerticalSpacing(4);
    struct SPlatformBox
    {
        SExtraCompileFields::EPlatform m_ePlatform;
        const char* m_pText;
        int m_nRow;
        int m_nColumn;
    };
    // The enum value is also the index into kPlatformNames and m_apwPlatforms, independent of the
    // place in the grid: PLATFORM_OTHER1 is shown as Xbox One in row 1, column 1. Each platform
    // below PLATFORM_COUNT needs an entry, because GetFields and SetFields use every pointer
    // without a null check.
    static const SPlatformBox kPlatformBoxes[] = {
        {SExtraCompileFields::PLATFORM_DX9, "DirectX 9", 0, 0},
        {SExtraCompileFields::PLATFORM_DX11, "DirectX 11", 0, 1},
        {SExtraCompileFields::PLATFORM_OPENGL, "OpenGL", 0, 2},
        {SExtraCompileFields::PLATFORM_360, "Xbox 360", 1, 0},
        {SExtraCompileFields::PLATFORM_OTHER1, "Xbox One", 1, 1},
        {SExtraCompileFields::PLATFORM_PS3, "PlayStation 3", 2, 0},
        {SExtraCompileFields::PLATFORM_OTHER2, "PlayStation 4", 2, 1},
    };
    for (const SPlatformBox& box : kPlatformBoxes)
    {
        QCheckBox* pwBox = new QCheckBox(Text(box.m_pText));
        pwBox->setObjectName(Name(SExtraCompileFields::kPlatformNames[box.m_ePlatform]));
        pPlatforms->addWidget(pwBox, box.m_nRow, box.m_nColumn);
        m_apwPlatforms[box.m_ePlatform] = pwBox;
    }
    // Row 1 has only two boxes, so its third cell is free; the spacer there takes the spare width
    // and keeps the columns together at the left.
    pPlatforms->addItem(MakeHorizontalSpacer(), 1, 2);
    pFields->addLayout(pPlatforms, 2, 2);

    pFields->addWidget(MakeLabel("label_5", "Cmd line options", 0, Qt::AlignVCenter), 3, 0);
    m_pwOptions = new CLineEditWithClear;
    m_pwOptions->setObjectName(Name(SExtraCompileFields::kOptionsName));
    pFields->addWidget(m_pwOptions, 3, 2);

    pFields->addWidget(MakeLabel("label_3", "Additional code", 80, Qt::AlignTop), 4, 0);
    m_pwExtraCompileExtra =
        MakeTextEdit(SExtraCompileFields::kExtraCodeName,
                     "Additional shader code to add at the beginning of the shader before compilation");
    pFields->addWidget(m_pwExtraCompileExtra, 4, 2);

    QGridLayout* pOutput = AddGridPage(m_pwSplitter, "gridLayoutWidget", "gridLayout_2");
    pOutput->addWidget(MakeLabel("label_4", "Output", 90, Qt::AlignTop), 0, 0);
    m_pwExtraCompileOutput = MakeTextEdit("m_pwExtraCompileOutput", "Output from shader compilation");
    m_pwExtraCompileOutput->setReadOnly(true);
    pOutput->addWidget(m_pwExtraCompileOutput, 0, 1);
    pLayout->addWidget(m_pwSplitter);

    // Compile, centred.
    QHBoxLayout* pCompileRow = new QHBoxLayout;
    pCompileRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_pwCompile = new QPushButton(Text("Compile"));
    m_pwCompile->setObjectName(QStringLiteral("m_pwCompile"));
    pCompileRow->addItem(MakeHorizontalSpacer());
    pCompileRow->addWidget(m_pwCompile);
    pCompileRow->addItem(MakeHorizontalSpacer());
    // The button gets 3 of 11 parts and each side 4, so of 660 pixels it takes about 180, leaving
    // spacing aside.
    pCompileRow->setStretch(0, 4);
    pCompileRow->setStretch(1, 3);
    pCompileRow->setStretch(2, 4);
    pLayout->addLayout(pCompileRow);
}

SExtraCompileFields CExtraCompileDialog::GetFields() const
{
    SExtraCompileFields fields;
    for (int i = 0; i < SExtraCompileFields::PLATFORM_COUNT; ++i)
        fields.m_abPlatforms[i] = m_apwPlatforms[i]->isChecked();
    fields.m_strDirectory = m_pwDirectory->text();
    fields.m_strPathDirectory = m_pwPathDirectory->text();
    fields.m_strExtraCode = m_pwExtraCompileExtra->toPlainText();
    fields.m_strOptions = m_pwOptions->text();
    return fields;
}

void CExtraCompileDialog::SetFields(const SExtraCompileFields& fields)
{
    for (int i = 0; i < SExtraCompileFields::PLATFORM_COUNT; ++i)
        m_apwPlatforms[i]->setChecked(fields.m_abPlatforms[i]);
    m_pwDirectory->setText(fields.m_strDirectory);
    m_pwPathDirectory->setText(fields.m_strPathDirectory);
    m_pwExtraCompileExtra->setPlainText(fields.m_strExtraCode);
    m_pwOptions->setText(fields.m_strOptions);
}

void CExtraCompileDialog::LoadPresets()
{
    // Entry 0 stands for no preset, so the stored ones start at index 1. The signals sent while
    // the list is rebuilt are ignored, which is why PresetChanged(0) is called by hand at the end
    // to disable Delete and Save.
    m_bLoading = true;
    m_pwPresets->clear();
    m_pwPresets->addItem(Name(kCustomPresetName));
    m_pwPresets->setCurrentIndex(0);
    m_pwPresets->addItems(ListExtraCompilePresets());
    m_bLoading = false;
    PresetChanged(0);
}

bool CExtraCompileDialog::IsPresetSelected() const
{
    // Rules out both 0, the custom entry, and -1, which Qt gives when nothing is selected.
    return m_pwPresets->currentIndex() > 0;
}

void CExtraCompileDialog::PresetChanged(int iIndex)
{
    if (m_bLoading)
        return;
    // The custom entry has nothing to delete or save back to. The fields keep what they show, so
    // the user can go on from the last preset's values.
    if (iIndex <= 0)
    {
        m_pwDeletePreset->setEnabled(false);
        m_pwSavePreset->setEnabled(false);
        return;
    }
    // Filling the fields would otherwise count as an edit and enable Save for a preset the user
    // has not touched.
    m_bLoading = true;
    m_pwDeletePreset->setEnabled(true);
    SetFields(ReadExtraCompilePreset(m_pwPresets->itemText(iIndex)));
    m_bLoading = false;
}

void CExtraCompileDialog::NowIsCustom()
{
    if (!m_bLoading && IsPresetSelected())
        m_pwSavePreset->setEnabled(true);
}

// Also called by AddPreset, which has to select the new entry first, because the name written is
// the current text of the list.
void CExtraCompileDialog::SavePreset()
{
    if (IsPresetSelected())
        WriteExtraCompilePreset(m_pwPresets->currentText(), GetFields());
}

void CExtraCompileDialog::AddPreset()
{
    QString strName;
    if (!m_pPrompts->AskText(this, Text("New Preset Name"), Text("Enter name of new preset"), Text("New preset"),
                             strName))
        return;
    // An empty answer means the name can be used; otherwise it is the message to show, and neither
    // the list nor the store has changed yet.
    const QString strProblem = ExtraCompilePresetNameProblem(strName);
    if (!strProblem.isEmpty())
    {
        m_pPrompts->Warn(this, Text("New Preset Name"), strProblem);
        return;
    }
    // Held until after the save: selecting the entry would otherwise make PresetChanged load the
    // stored values over the very fields about to be saved.
    m_bLoading = true;
    // A name already listed is overwritten under its own entry.
    int iIndex = m_pwPresets->findText(strName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Here -1 means not found and 0 is the custom entry, which must not be overwritten; both add a
    // new entry. With 3 entries listed, the new one gets index 3.
    if (iIndex <= 0)
    {
        m_pwPresets->addItem(strName);
        iIndex = m_pwPresets->count() - 1;
    }
    m_pwPresets->setCurrentIndex(iIndex);
    SavePreset();
    // The new preset is selected and stored as the fields are.
    m_pwDeletePreset->setEnabled(true);
    m_pwSavePreset->setEnabled(false);
    m_bLoading = false;
}

void CExtraCompileDialog::DeletePreset()
{
    if (!IsPresetSelected())
        return;
    RemoveExtraCompilePreset(m_pwPresets->currentText());
    // Rebuilding the list selects the custom entry, while the fields keep the values of the
    // deleted preset, so it can be added again.
    LoadPresets();
}

void CExtraCompileDialog::SlotBrowse()
{
    // The sender is known only while the slot runs from a signal. A direct call would get null and
    // end in the last branch, the file choice.
    const QObject* pSender = sender();
    QString strPath;
    if (pSender == m_pwBrowseDir)
        strPath = m_pPrompts->ChoosePath(this, IDialogPrompts::EChoose::Folder, Text("Directory to Compile"),
                                         m_pwDirectory->text());
    else if (pSender == m_pwPathBrowseDir)
        strPath = m_pPrompts->ChoosePath(this, IDialogPrompts::EChoose::Folder,
                                         Text("Include path override directory"), m_pwPathDirectory->text());
    else
        strPath = m_pPrompts->ChoosePath(this, IDialogPrompts::EChoose::File, Text("File to Compile"),
                                         m_pwDirectory->text());
    if (strPath.isEmpty())
        return;
    // Paths are kept with forward slashes, whichever kind the prompt returns.
    strPath.replace(u'\\', u'/');
    (pSender == m_pwPathBrowseDir ? m_pwPathDirectory : m_pwDirectory)->setText(strPath);
    // Setting the text from code does not send editingFinished, so the change has to be announced
    // here.
    NowIsCustom();
}

void CExtraCompileDialog::Compile()
{
    m_pwExtraCompileOutput->clear();
    const SExtraCompileCommand command = BuildExtraCompileCommand(GetFields(), AppFolder());
    // Leaves before a process exists and before the cursor and the button change, so there is
    // nothing to undo.
    if (!command.m_strProblem.isEmpty())
    {
        AppendText(command.m_strProblem + Text(" Nothing was started.\n"));
        return;
    }

    // Each run gets its own process as a child of the dialog. It is also listed, so that the
    // destructor can cut its signals before Qt deletes the children.
    QProcess* pProcess = new QProcess(this);
    m_vProcesses.push_back(pProcess);
    // All signals are connected before the start, so that no early output or error is missed.
    connect(pProcess, &QProcess::readyReadStandardOutput, this, [this, pProcess]() { AppendOutput(*pProcess); });
    connect(pProcess, &QProcess::readyReadStandardError, this, [this, pProcess]() { AppendOutput(*pProcess); });
    connect(pProcess, &QProcess::finished, this, &CExtraCompileDialog::CompileDone);
    connect(pProcess, &QProcess::errorOccurred, this, &CExtraCompileDialog::CompileError);
    pProcess->start(command.m_strProgram, command.m_vArguments, QIODevice::ReadWrite);
    // Blocks the dialog for at most 5000 milliseconds while the process starts.
    if (!pProcess->waitForStarted(5000))
    {
        m_pPrompts->Warn(this, Text(kErrorTitle), Text("Could not start kz_usc"));
        return;
    }
    // Set together with the cursor override, because EndRun and the destructor take a cursor off
    // only when this is true.
    m_bRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pwCompile->setEnabled(false);
    // Shows whatever came in during the wait; if there is nothing, AppendText returns at once.
    AppendOutput(*pProcess);
}

void CExtraCompileDialog::AppendOutput(QProcess& process)
{
    // Reading empties a channel, so no text is shown twice although the signal of either channel
    // drains both. Within one call standard output comes before the errors, whatever order the
    // program wrote them in.
    AppendText(QString::fromLocal8Bit(process.readAllStandardOutput()));
    AppendText(QString::fromLocal8Bit(process.readAllStandardError()));
}

void CExtraCompileDialog::AppendText(const QString& strText)
{
    if (strText.isEmpty())
        return;
    // Text goes in at the cursor, which the user may have moved by clicking, so it is put at the
    // end first. No line break is added, so a line that arrives in two pieces is joined again.
    m_pwExtraCompileOutput->moveCursor(QTextCursor::End);
    m_pwExtraCompileOutput->insertPlainText(strText);
}

void CExtraCompileDialog::EndRun()
{
    // May run twice for one compile, since after a crash Qt sends both errorOccurred and finished.
    // Override cursors form a stack, and the flag keeps the second call from removing one that
    // this dialog did not set.
    if (m_bRunning)
        QApplication::restoreOverrideCursor();
    m_bRunning = false;
    m_pwCompile->setEnabled(true);
}

// The exit code is not looked at; how the compile went shows only in the output text.
void CExtraCompileDialog::CompileDone(int /*iExitCode*/)
{
    EndRun();
}

void CExtraCompileDialog::CompileError(QProcess::ProcessError eError)
{
    // A failed start is reported by Compile itself, with its own message.
    if (eError == QProcess::FailedToStart)
        return;
    // Ends the run before the warning opens, so that the message is not shown under the wait
    // cursor.
    EndRun();
    m_pPrompts->Warn(this, Text(kErrorTitle), Text("kz_usc has encountered an error and exited.\n"));
}
