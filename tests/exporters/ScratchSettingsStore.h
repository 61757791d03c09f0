#pragma once

#include "shaders/ShaderCompiler.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// The Compiler's settings store in a fresh folder for one test: this process
// reads it through QSettings' user path, child programs through
// XDG_CONFIG_HOME=Path(). The user's real settings are never touched.
class CScratchSettingsStore
{
public:
    CScratchSettingsStore()
        : m_strPrevious(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
    {
        if (m_folder.isValid())
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }
    ~CScratchSettingsStore() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_strPrevious); }
    CScratchSettingsStore(const CScratchSettingsStore&) = delete;
    CScratchSettingsStore& operator=(const CScratchSettingsStore&) = delete;

    bool IsValid() const { return m_folder.isValid(); }
    QString Path() const { return m_folder.path(); }

    // Stores the platform's compiler path as the Compiler does.
    void SetCompilerPath(ShaderPlatform ePlatform, const QString& strPath) const
    {
        QSettings settings(QString::fromLatin1(SHADER_COMPILER_SETTINGS_ORGANIZATION),
                           QString::fromLatin1(SHADER_COMPILER_SETTINGS_APPLICATION));
        settings.setValue(ShaderCompilerSettingsKey(ePlatform), strPath);
        settings.sync();
    }

private:
    QString m_strPrevious;
    QTemporaryDir m_folder;
};
