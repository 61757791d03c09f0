#pragma once

#include "preferences/SCompilerPreferences.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The Compiler's preferences dialog: the shader-compiler paths, the
// property bar's options and the navigation options on three tabs. It only
// shows and reads back a record; the reset buttons change the controls,
// and nothing is stored here.
class CAppPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CAppPreferencesDialog(QWidget* pParent);

    // Fills the controls from the record.
    void ShowPreferences(const SCompilerPreferences& preferences);
    // Reads every control into the record; a check box counts only when
    // fully checked.
    void ReadPreferences(SCompilerPreferences& preferences) const;

    QTabWidget* GetTabs() const { return m_pwTabs; }

public slots:
    void ResetShaderCompilers();
    void ResetNavigation();
    void ResetPropertyBar();

private:
    static constexpr int kCompilerCount = 7;

    QTabWidget* m_pwTabs = nullptr;
    std::array<QLineEdit*, kCompilerCount> m_apwCompilers{};
    QComboBox* m_pwGroupClick = nullptr;
    QCheckBox* m_pwSmoothScrolling = nullptr;
    QCheckBox* m_pwUseGroupStacking = nullptr;
    QCheckBox* m_pwReversePanning = nullptr;
    QCheckBox* m_pwReverseRotating = nullptr;
    QCheckBox* m_pwReverseZooming = nullptr;
};
