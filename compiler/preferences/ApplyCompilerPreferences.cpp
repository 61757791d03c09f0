/*
 * Carries stored preference values into the running program; the navigation flags take effect even
 * when no property bar is passed.
 */
#include "preferences/ApplyCompilerPreferences.h"

#include "CPropertyBar.h"
#include "Zel3dCamera.h"
#include "preferences/SCompilerPreferences.h"

void ApplyCompilerPreferences(const SCompilerPreferences& preferences, CPropertyBar* pPropertyBar)
{
    ZelSetReverseNavigation(preferences.m_bReversePanning, preferences.m_bReverseRotating,
                            preferences.m_bReverseZooming);
    if (pPropertyBar == nullptr)
        return;
    pPropertyBar->SetGroupStacking(preferences.m_bUseGroupStacking);
    // Only choice 0 turns reveal-on-click on; any other stored number turns it off.
    pPropertyBar->SetRevealOnClick(preferences.m_iGroupClick == 0);
}
