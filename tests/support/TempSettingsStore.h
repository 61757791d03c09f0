#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty folder as the user-scope home of every native-format
// settings store for the life of one test; the user's own settings are never
// touched. The previous location comes back at the end.
class TempSettingsStore
{
public:
    TempSettingsStore() : m_strPrevious(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
    {
        if (m_folder.isValid())
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }
    ~TempSettingsStore() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_strPrevious); }
    TempSettingsStore(const TempSettingsStore&) = delete;
    TempSettingsStore& operator=(const TempSettingsStore&) = delete;

    bool IsValid() const { return m_folder.isValid(); }
    QString Path() const { return m_folder.path(); }

private:
    QString m_strPrevious;
    QTemporaryDir m_folder;
};
