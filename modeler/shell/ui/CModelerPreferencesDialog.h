#pragma once

#include "import/SImportLimits.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTabWidget;

// The Modeler's preferences dialog ("AppPreferences"): six pages of rows
// and a reset button on each. It only edits its widgets; the main window
// fills them from its preferences record and reads them back on OK. The
// reset buttons change the widgets only. Four rows are hidden but still
// hold, reset and give back their values.
class CModelerPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    enum EPage
    {
        General,
        TreeWindow,
        PropertyBar,
        Render,
        Navigation,
        Autosave
    };

    explicit CModelerPreferencesDialog(QWidget* pParent);

    QTabWidget* m_pwTabs = nullptr;

    // General
    QCheckBox* m_pwCurveEditorUpdates = nullptr;
    QCheckBox* m_pwWarnAboutNodeLosses = nullptr;
    QLabel* m_pwFileAssociationsLabel = nullptr;
    QCheckBox* m_pwCheckFileAssociations = nullptr;
    QCheckBox* m_pwMultithreading = nullptr;
    QCheckBox* m_pwAoOnSave = nullptr;
    QLabel* m_pwUpdatesLabel = nullptr;
    QComboBox* m_pwUpdates = nullptr;
    QSpinBox* m_pwImportMegabytes = nullptr;
    QSpinBox* m_pwImportVertices = nullptr;
    QSpinBox* m_pwImportFaces = nullptr;
    QSpinBox* m_pwImportSeconds = nullptr;
    // Tree Window
    QCheckBox* m_pwHighlightGeneratorsNodes = nullptr;
    QCheckBox* m_pwGradientBackground = nullptr;
    QDoubleSpinBox* m_pwHeightIndicatorSize = nullptr;
    QComboBox* m_pwFanOptions = nullptr;
    // Property Bar
    QComboBox* m_pwGroupClick = nullptr;
    QCheckBox* m_pwSmoothScrolling = nullptr;
    QCheckBox* m_pwUseGroupStacking = nullptr;
    QLabel* m_pwContextHelpLabel = nullptr;
    QCheckBox* m_pwShowHelp = nullptr;
    QCheckBox* m_pwSendCurveOnEdit = nullptr;
    QLabel* m_pwSlidersLabel = nullptr;
    QCheckBox* m_pwUseSliders = nullptr;
    // Render
    QComboBox* m_pwNumSamples = nullptr;
    QComboBox* m_pwNumShadowSamples = nullptr;
    // Navigation
    QCheckBox* m_pwReversePanning = nullptr;
    QCheckBox* m_pwReverseRotating = nullptr;
    QCheckBox* m_pwReverseZooming = nullptr;
    QComboBox* m_pwControlScheme = nullptr;
    // Autosave
    QCheckBox* m_pwEnableAutosave = nullptr;
    QCheckBox* m_pwNotifyInConsole = nullptr;
    QDoubleSpinBox* m_pwAutosaveInterval = nullptr;

    // The import rows: the file size in whole MiB (rounded up), counts and
    // seconds as they are, each held to its row's range.
    void ShowImportLimits(const SImportLimits& limits);
    SImportLimits GetImportLimits() const;

public Q_SLOTS:
    void ResetGeneral();
    void ResetTreeWindow();
    void ResetNavigation();
    void ResetAutosave();
    void ResetPropertyBar();
    void ResetRender();
};
