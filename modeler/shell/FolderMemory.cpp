/*
 * Chooses the path a file dialog opens with and stores the folder of the last choice. A start path
 * that has a folder wins; otherwise StartIn takes the folder stored under the filter's key, or the
 * caller's default. Remember writes the value that StartIn later reads.
 */
#include "shell/FolderMemory.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace
{
// Tells an absent key from one that holds an empty folder.
const char* const kAbsent = "&&NONE&&";
} // namespace

QString CFolderMemory::Key(const QString& strFilter)
{
    return QStringLiteral("FilterDirectories/") + strFilter;
}

QString CFolderMemory::FolderPart(const QString& strStartPath)
{
    const qsizetype nSlash = std::max(strStartPath.lastIndexOf(QLatin1Char('/')),
                                      strStartPath.lastIndexOf(QLatin1Char('\\')));
    // The separator is kept: "a/oak.vrt" gives "a/", and a bare "oak.vrt" gives an empty string.
    return nSlash < 0 ? QString() : strStartPath.left(nSlash + 1);
}

QString CFolderMemory::StartIn(const QString& strFilter, const QString& strStartPath, const QString& strDefault) const
{
    QString strFolder = m_store.value(Key(strFilter), QLatin1String(kAbsent)).toString();
    if (strFolder == QLatin1String(kAbsent))
        strFolder = strDefault;
    // Both callers get here only with a bare name or nothing, so "/models" and "oak.vrt" give
    // "/models/oak.vrt".
    if (!strStartPath.isEmpty())
        strFolder += QLatin1Char('/') + strStartPath;
    return strFolder;
}

QString CFolderMemory::SaveDialogStart(const QString& strFilter, const QString& strStartPath,
                                       const QString& strDocuments) const
{
    if (!FolderPart(strStartPath).isEmpty())
        return strStartPath;
    return StartIn(strFilter, strStartPath, strDocuments);
}

QString CFolderMemory::OpenDialogStart(const QString& strFilter, const QString& strStartPath,
                                       const QString& strSamples) const
{
    const QString strFolder = FolderPart(strStartPath);
    if (!strFolder.isEmpty())
        return strFolder;
    return StartIn(strFilter, strStartPath, strSamples);
}

void CFolderMemory::Remember(const QString& strFilter, const QString& strChosenPath)
{
    if (strChosenPath.isEmpty())
        return;
    // absolutePath ends without a separator, except at a root, which is why StartIn adds one.
    m_store.setValue(Key(strFilter), QFileInfo(strChosenPath).absolutePath());
}
