#pragma once

class CPropertyBar;
struct SCompilerPreferences;

// Puts the preferences into effect: the three reverse flags into the
// framework's navigation, group stacking and the group-click choice
// ("Reveals" or "Slams to top") into the property bar when there is one.
void ApplyCompilerPreferences(const SCompilerPreferences& preferences, CPropertyBar* pPropertyBar);
