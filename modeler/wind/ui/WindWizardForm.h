/*
 * Holds the widget pointers that the dialog's methods share, null until BuildWidgets sets them.
 * Destroying the record deletes no widget.
 */
#pragma once

// Declarations suffice for pointers; code that uses a widget includes its Qt header itself.
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

// The wind wizard dialog's widgets, top to bottom. The dialog owns the
// record; the widgets belong to the dialog's widget tree.
struct WindWizardForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* m_pwModelCombo = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* m_pwWeightsAndLevels = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* m_pwConditions = nullptr;
    QLabel* m_pwFavorLabel = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* m_pwSpeedLabel = nullptr;
    QSlider* m_pwFavorSlider = nullptr;
    QLabel* m_pwQuality = nullptr;
    QGroupBox* m_pwLeavesGroup = nullptr;
    // Also receives the leaf generator rows, which have no members here and are found by row
    // number.
    QFormLayout* formLayout_2 = nullptr;
    QLabel* m_pwLeafLikeLabel = nullptr;
    QComboBox* m_pwLeafDescriptionCombo = nullptr;
    QLabel* label_5 = nullptr;
    QCheckBox* m_pwIndividualLeaves = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_6 = nullptr;
    QDialogButtonBox* m_pwButtonBox = nullptr;
};
