/*
 * Keeps the dialog's field values as named presets in a settings store and reads them back.
 * Listing, reading, writing and removing each open the store afresh inside one common group, so no
 * handle or group state is shared between calls. Reading and writing build their keys the same
 * way, from the preset name and the field name, which lets a written preset be found again. The
 * name check stands apart: no function here calls it, so the caller has to run it before writing.
 */
#include "dialogs/ExtraCompilePresets.h"

#include "preferences/CompilerSettingsStore.h"

const char* const kCustomPresetName = "<Custom>";

namespace
{
const char* const kPresetGroup = "ExtraCompile";

// The caller owns the returned store, and its group stays open as long as it lives, so keys used
// with it are relative to that group.
std::unique_ptr<QSettings> OpenPresetGroup()
{
    std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    pStore->beginGroup(QString::fromLatin1(kPresetGroup));
    return pStore;
}

// QSettings reads the slash as a group separator: preset "Rock" and field "m_pwOptions" give
// "Rock/m_pwOptions", a value inside the sub-group "Rock".
QString Key(const QString& strPreset, const char* pField)
{
    return strPreset + "/" + QString::fromLatin1(pField);
}

// The native store keeps flags as the words "true" and "false"; anything
// else was not written by the dialog.
bool ReadFlag(const QSettings& store, const QString& strKey)
{
    const QVariant value = store.value(strKey);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The comparison is exact: "true" gives true, while "True" and "1" give false.
    if (value.typeId() == QMetaType::QString)
        return value.toString() == QLatin1String("true");
    return false;
}

QString ReadText(const QSettings& store, const QString& strKey)
{
    const QVariant value = store.value(strKey);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

QStringList ListExtraCompilePresets()
{
    return OpenPresetGroup()->childGroups();
}

SExtraCompileFields ReadExtraCompilePreset(const QString& strName)
{
    const std::unique_ptr<QSettings> pStore = OpenPresetGroup();
    SExtraCompileFields fields;
    for (int i = 0; i < SExtraCompileFields::PLATFORM_COUNT; ++i)
        fields.m_abPlatforms[i] = ReadFlag(*pStore, Key(strName, SExtraCompileFields::kPlatformNames[i]));
    fields.m_strDirectory = ReadText(*pStore, Key(strName, SExtraCompileFields::kDirectoryName));
    fields.m_strPathDirectory = ReadText(*pStore, Key(strName, SExtraCompileFields::kPathDirectoryName));
    fields.m_strExtraCode = ReadText(*pStore, Key(strName, SExtraCompileFields::kExtraCodeName));
    fields.m_strOptions = ReadText(*pStore, Key(strName, SExtraCompileFields::kOptionsName));
    return fields;
}

void WriteExtraCompilePreset(const QString& strName, const SExtraCompileFields& fields)
{
    const std::unique_ptr<QSettings> pStore = OpenPresetGroup();
    // Every field is written, even an unchecked or empty one, so saving over an existing preset
    // leaves none of its old field values behind.
    for (int i = 0; i < SExtraCompileFields::PLATFORM_COUNT; ++i)
        pStore->setValue(Key(strName, SExtraCompileFields::kPlatformNames[i]), fields.m_abPlatforms[i]);
    pStore->setValue(Key(strName, SExtraCompileFields::kDirectoryName), fields.m_strDirectory);
    pStore->setValue(Key(strName, SExtraCompileFields::kPathDirectoryName), fields.m_strPathDirectory);
    pStore->setValue(Key(strName, SExtraCompileFields::kExtraCodeName), fields.m_strExtraCode);
    pStore->setValue(Key(strName, SExtraCompileFields::kOptionsName), fields.m_strOptions);
}

void RemoveExtraCompilePreset(const QString& strName)
{
    // An empty name would remove every preset.
    if (!strName.isEmpty())
        OpenPresetGroup()->remove(strName);
}

QString ExtraCompilePresetNameProblem(const QString& strName)
{
    if (strName.trimmed().isEmpty())
        return QStringLiteral("A preset needs a name.");
    if (strName == QLatin1String(kCustomPresetName))
        return QStringLiteral("\"%1\" is the name of the unsaved settings.").arg(strName);
    if (strName.contains(u'/') || strName.contains(u'\\'))
        return QStringLiteral("A preset name cannot hold \"/\" or \"\\\".");
    return QString();
}
