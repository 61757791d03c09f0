/*
 * Derives a model's backup path from its own path, recognises such paths and deletes the backup.
 * Everything works on text split at the last separator; only RemoveFor touches the disk.
 */
#include "shell/BackupFile.h"

#include "shell/FolderMemory.h"

#include <QFile>

QString CBackupFile::FileNameOf(const QString& strPath)
{
    return strPath.mid(CFolderMemory::FolderPart(strPath).size());
}

QString CBackupFile::PathFor(const QString& strModelPath)
{
    QString strName = FileNameOf(strModelPath);
    // Only the name is searched, so a dot in a folder stays: "a.b/oak" gives "a.b/~oak.vbk".
    const qsizetype nDot = strName.lastIndexOf(QLatin1Char('.'));
    if (nDot >= 0)
        strName.truncate(nDot);
    return CFolderMemory::FolderPart(strModelPath) + QLatin1Char('~') + strName + QStringLiteral(".vbk");
}

bool CBackupFile::IsBackup(const QString& strPath)
{
    return FileNameOf(strPath).startsWith(QLatin1Char('~'));
}

bool CBackupFile::IsBackupName(const QString& strPath)
{
    const QString strName = FileNameOf(strPath);
    // "~.vbk" is 5 characters, so a longer name has something between.
    return strName.size() > 5 && strName.startsWith(QLatin1Char('~')) && strName.endsWith(QLatin1String(".vbk"));
}

void CBackupFile::RemoveFor(const QString& strModelPath)
{
    if (strModelPath.isEmpty())
        return;
    const QString strBackup = PathFor(strModelPath);
    if (QFile::exists(strBackup))
        QFile::remove(strBackup);
}
