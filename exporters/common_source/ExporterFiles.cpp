/*
 * Splits path texts and wraps Qt's file and folder calls in functions that report success as a
 * bool. FolderOf and FileNameOf cut at the same separator, so their results joined give the whole
 * path again.
 */
#include "ExporterFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace
{
int LastSeparator(const QString& strPath)
{
    // lastIndexOf returns -1 for a missing character, so the larger value is the last separator of
    // either kind, or -1 when there is none. For "a/b\c" it is 3.
    return static_cast<int>(std::max(strPath.lastIndexOf(QLatin1Char('/')), strPath.lastIndexOf(QLatin1Char('\\'))));
}
} // namespace

QString FolderOf(const QString& strPath)
{
    const int nSeparator = LastSeparator(strPath);
    return nSeparator < 0 ? QString() : strPath.left(nSeparator + 1);
}

QString FileNameOf(const QString& strPath)
{
    return strPath.mid(LastSeparator(strPath) + 1);
}

QString StripExtension(const QString& strText, char c)
{
    const qsizetype nPosition = strText.lastIndexOf(QLatin1Char(c));
    return nPosition < 0 ? strText : strText.left(nPosition);
}

bool FileExists(const QString& strPath)
{
    return !strPath.isEmpty() && QFileInfo::exists(strPath);
}

bool MakePath(const QString& strPath)
{
    if (strPath.isEmpty())
        return false;
    const QDir folder(strPath);
    // mkpath takes a path relative to the QDir, so "." names the folder itself.
    return folder.exists() || folder.mkpath(QStringLiteral("."));
}

bool RemoveFile(const QString& strPath)
{
    return !strPath.isEmpty() && QFile::remove(strPath);
}

bool ReadTextLine(QFile& file, std::string& strLine)
{
    strLine.clear();
    if (!file.isOpen() || file.atEnd())
        return false;
    const QByteArray line = file.readLine();
    strLine.assign(line.constData(), static_cast<size_t>(line.size()));
    return true;
}

bool EraseMatchingFiles(const QString& strFolder, const QString& strWildcard)
{
    if (strFolder.isEmpty() || strWildcard.isEmpty())
        return false;
    const QDir folder(strFolder);
    if (!folder.exists())
        return false;
    bool bAllDeleted = true;
    // The list is complete before the first deletion, so removing files does not disturb the walk
    // over it.
    const QFileInfoList files = folder.entryInfoList({strWildcard}, QDir::Files, QDir::Unsorted);
    // The removal stands left of && so that one failure does not keep the later files from being
    // deleted.
    for (const QFileInfo& file : files)
        bAllDeleted = QFile::remove(file.absoluteFilePath()) && bAllDeleted;
    return bAllDeleted;
}
