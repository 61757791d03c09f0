/*
 * Runs the dialog and copies its answers out only on Accepted; a cancelled run leaves the caller's
 * answers unchanged.
 */
#include "wind/ui/WindWizardDialogPrompt.h"

#include "wind/ui/CWindWizardDialog.h"

#include <QString>

bool WindWizardDialogPrompt::Ask(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers)
{
    CWindWizardDialog dialog;
    for (size_t i = 0; i < leafGenerators.size(); ++i)
    {
        // Roles may be fewer than names; the rest start as kLeaves.
        const int nRole = i < answers.m_vLeafRoles.size() ? answers.m_vLeafRoles[i] : WindWizardAnswers::kLeaves;
        dialog.AddLeafGeneratorRow(QString::fromStdString(leafGenerators[i]), nRole);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answers = dialog.GetAnswers();
    return true;
}
