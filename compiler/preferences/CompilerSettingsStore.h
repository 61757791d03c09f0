#pragma once

#include <QSettings>

#include <memory>

// The Compiler's settings store (organisation "Tamrel, Inc.", application
// "VerdaxionCompiler", native format, user scope), whatever names the
// running application carries.
std::unique_ptr<QSettings> OpenCompilerSettingsStore();
