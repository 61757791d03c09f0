#pragma once

#include "dialogs/SExtraCompileFields.h"

#include <QString>
#include <QStringList>

// The extra shader compile presets in the Compiler's settings store: one
// group per preset under "ExtraCompile", a value per field keyed by the
// field's object name.

// The name the preset list shows first: the fields as they are, unsaved.
extern const char* const kCustomPresetName;

// The stored presets in the order the store lists them.
QStringList ListExtraCompilePresets();
// The preset's values; a missing value, or one of the wrong type (a
// hand-edited store), reads as unchecked or empty.
SExtraCompileFields ReadExtraCompilePreset(const QString& strName);
// In the order OpenGL, DirectX 9, DirectX 11, Xbox 360, PS3, Xbox One, PS4,
// folder, include path, additional code, options.
void WriteExtraCompilePreset(const QString& strName, const SExtraCompileFields& fields);
void RemoveExtraCompilePreset(const QString& strName);
// Why a name cannot name a preset (empty or only blanks, the custom entry's
// name, or a "/" that would make a sub-key); empty when it can.
QString ExtraCompilePresetNameProblem(const QString& strName);
