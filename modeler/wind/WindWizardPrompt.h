#pragma once

#include "wind/WindWizardAnswers.h"

#include <string>
#include <vector>

// The wind wizard's questions as the wind object asks them. The Modeler's
// windows install the dialog; without one installed (batch runs) the wizard
// never runs.
class WindWizardPrompt
{
public:
    virtual ~WindWizardPrompt();

    // Asks with one row per leaf generator name; answers.m_vLeafRoles comes
    // in with one proposed role per name. On OK every answer is filled in and
    // the result is true; Cancel answers false and the answers mean nothing.
    virtual bool Ask(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers) = 0;

    static void Install(WindWizardPrompt* pPrompt);
    // The installed prompt, or null.
    static WindWizardPrompt* Get();
};
