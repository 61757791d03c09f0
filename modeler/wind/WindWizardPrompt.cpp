#include "wind/WindWizardPrompt.h"

namespace
{
WindWizardPrompt* s_pInstalled = nullptr;
} // namespace

WindWizardPrompt::~WindWizardPrompt()
{
    // A prompt going away leaves none installed rather than a dangling one.
    if (s_pInstalled == this)
        s_pInstalled = nullptr;
}

void WindWizardPrompt::Install(WindWizardPrompt* pPrompt)
{
    s_pInstalled = pPrompt;
}

WindWizardPrompt* WindWizardPrompt::Get()
{
    return s_pInstalled;
}
