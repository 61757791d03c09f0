/*
 * Builds the settings store with its format, scope and names given explicitly, so every call opens
 * the same store and owns its object.
 */
#include "preferences/CompilerSettingsStore.h"

#include "preferences/SCompilerPreferences.h"

std::unique_ptr<QSettings> OpenCompilerSettingsStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(SCompilerPreferences::kOrganization),
                                       QString::fromLatin1(SCompilerPreferences::kApplication));
}
