#pragma once

#include "wind/WindWizardPrompt.h"

// The wind wizard's questions asked with the modal CWindWizardDialog.
class WindWizardDialogPrompt : public WindWizardPrompt
{
public:
    bool Ask(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers) override;
};
