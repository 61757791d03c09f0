// The wind wizard: one row per leaf generator with a guess from its name,
// the questions through the installed prompt, and on OK the preset of the
// chosen plant kind as one undo step.

#include "wind/CFan.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "node/WindModel.h"
#include "wind/LeafRoleGuess.h"
#include "wind/WindWizardAnswers.h"
#include "wind/WindWizardPrompt.h"

#include <string>
#include <vector>

void CFan::RunWindWizard()
{
    WindWizardPrompt* pPrompt = WindWizardPrompt::Get();
    if (pPrompt == nullptr || m_pModel == nullptr)
        return;
    std::vector<std::string> names;
    WindWizardAnswers answers;
    for (const CGenerator* pGenerator : GetLeafGenerators())
    {
        names.push_back(pGenerator->GetName());
        answers.m_vLeafRoles.push_back(GuessLeafRole(names.back()));
    }
    if (!pPrompt->Ask(names, answers))
        return;
    if (answers.m_nPlantKind < 0 || answers.m_nPlantKind >= WindWizardAnswers::kPlantKindCount)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>[INTERNAL ERROR - '%s'] the wind wizard answered plant kind %d\n",
                  GetName(), answers.m_nPlantKind);
        return;
    }

    // Every generator, then the wind object: the whole wizard is one step.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        for (CGenerator* pGenerator : m_pModel->GetGenerators())
            pApp->PushUndo(pGenerator, "Wind wizard", false);
        pApp->PushUndo(this, "Wind wizard", false);
    }
    ApplyPlantKindPreset(answers);
    SetBoolOf(kFanEnabled, true);
}
