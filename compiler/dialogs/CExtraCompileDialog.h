#pragma once

#include "dialogs/CQtDialogPrompts.h"
#include "dialogs/SExtraCompileFields.h"

#include <QDialog>
#include <QProcess>

#include <array>
#include <vector>

class CLineEditWithClear;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolButton;

// Compiles shader files of the user's own (one file or every shader of a
// folder tree) with the shader compiler tool for the chosen platforms,
// shows what the tool prints, and keeps named presets of its fields in the
// Compiler's settings store. The main window holds one for its whole life.
class CExtraCompileDialog : public QDialog
{
    Q_OBJECT
public:
    // Boxes and choosers go through the prompts; Qt's own without any.
    explicit CExtraCompileDialog(QWidget* pParent, IDialogPrompts* pPrompts = nullptr);
    // Runs still going are left alone: their signals no longer reach here.
    ~CExtraCompileDialog() override;

    CExtraCompileDialog(const CExtraCompileDialog&) = delete;
    CExtraCompileDialog& operator=(const CExtraCompileDialog&) = delete;

    void SetPrompts(IDialogPrompts* pPrompts) { m_pPrompts = pPrompts != nullptr ? pPrompts : &m_qtPrompts; }

    // Refills the preset list from the store and selects the unsaved entry.
    void LoadPresets();

    SExtraCompileFields GetFields() const;
    void SetFields(const SExtraCompileFields& fields);

public slots:
    void SlotBrowse();
    void Compile();
    void AddPreset();
    void DeletePreset();
    void SavePreset();
    void PresetChanged(int iIndex);
    void NowIsCustom();
    void CompileDone(int iExitCode);
    void CompileError(QProcess::ProcessError eError);

private:
    void BuildForm();
    // What the process has written so far, standard output first.
    void AppendOutput(QProcess& process);
    void AppendText(const QString& strText);
    // The wait cursor off, once per run, and Compile enabled.
    void EndRun();
    bool IsPresetSelected() const;

    CQtDialogPrompts m_qtPrompts;
    IDialogPrompts* m_pPrompts;
    bool m_bLoading = false;
    bool m_bRunning = false; // the wait cursor is set for a run
    std::vector<QProcess*> m_vProcesses;

    QComboBox* m_pwPresets = nullptr;
    QToolButton* m_pwSavePreset = nullptr;
    QToolButton* m_pwAddPreset = nullptr;
    QToolButton* m_pwDeletePreset = nullptr;
    QSplitter* m_pwSplitter = nullptr;
    CLineEditWithClear* m_pwDirectory = nullptr;
    QToolButton* m_pwBrowseDir = nullptr;
    QToolButton* m_pwBrowseFile = nullptr;
    CLineEditWithClear* m_pwPathDirectory = nullptr;
    QToolButton* m_pwPathBrowseDir = nullptr;
    std::array<QCheckBox*, SExtraCompileFields::PLATFORM_COUNT> m_apwPlatforms{};
    CLineEditWithClear* m_pwOptions = nullptr;
    QTextEdit* m_pwExtraCompileExtra = nullptr;
    QTextEdit* m_pwExtraCompileOutput = nullptr;
    QPushButton* m_pwCompile = nullptr;
};
