#pragma once

#include "wind/WindWizardAnswers.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QString;
struct WindWizardForm;

// The wind wizard's questions: the plant kind, the generator wind weights,
// the weather, speed against quality, the look of the leaves and, in one
// row per leaf generator, what each generator represents. The six general
// answers are remembered in the application's settings when the user
// presses OK and come back the next time.
class CWindWizardDialog : public QDialog
{
public:
    // The settings keys, in the order they are restored and stored.
    static const char* const kModelKey;
    static const char* const kWeightsAndLevelsKey;
    static const char* const kConditionsKey;
    static const char* const kLeafDescriptionKey;
    static const char* const kIndividualLeavesKey;
    static const char* const kFavorKey;
    // The row of the leaves' form where the leaf generator rows begin.
    static constexpr int kFirstLeafGeneratorRow = 4;

    // Builds the widgets, sets the slider to the quality end and restores
    // the remembered answers.
    explicit CWindWizardDialog(QWidget* pParent = nullptr);
    ~CWindWizardDialog() override;

    // Proposes the leaf description that suits the plant kind; the fern and
    // unknown kinds keep the current one.
    void SlotModelChanged(int nIndex);
    // Stores the six answers, then accepts.
    void SlotAccepted();
    // Stores nothing and closes with the result Rejected.
    void SlotRejected();

    // A row under the leaves' label: the generator's name and its choice,
    // preset to the role (a WindWizardAnswers::LeafRole; others show
    // "Leaves/Needles"). Returns the row's choice box.
    QComboBox* AddLeafGeneratorRow(const QString& strName, int nRole);
    // The answers as the widgets show them; a leaf generator row without a
    // choice box answers kLeafRoleNone.
    WindWizardAnswers GetAnswers() const;
    const WindWizardForm& GetForm() const { return *m_pForm; }

private:
    void BuildWidgets();
    void RestoreAnswers();

    std::unique_ptr<WindWizardForm> m_pForm;
};
