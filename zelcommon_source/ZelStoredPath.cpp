/*
 * Converts between stored paths and usable ones, relative to a base folder.
 */
#include "ZelStoredPath.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>

std::string FolderFromPath(const std::string& strPath)
{
    const size_t nLast = strPath.find_last_of("/\\");
    return nLast == std::string::npos ? std::string() : strPath.substr(0, nLast + 1);
}

std::string ResolveStoredPath(const std::string& strStored, const std::string& strBaseFolder)
{
    if (strStored.empty())
        return strStored;
    // Tested before separators are converted, so the text after the star keeps its backslashes.
    if (strStored[0] == '*')
        return strStored.substr(1);

    std::string strPath = strStored;
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
    // A colon anywhere counts as absolute: "C:\a" returns as "C:/a", without cleaning.
    if (strPath[0] == '/' || strPath.find(':') != std::string::npos)
        return strPath;

    std::string strBase = strBaseFolder;
    std::replace(strBase.begin(), strBase.end(), '\\', '/');
    // Plain concatenation, so the base must end in a separator, as FolderFromPath leaves it: "/m/"
    // and "../t.png" give "/t.png".
    const QString joined = QString::fromStdString(strBase + strPath);
    return QDir::cleanPath(QFileInfo(joined).absoluteFilePath()).toStdString();
}

std::string RelativeStoredPath(const std::string& strPath, const std::string& strBaseFolder)
{
    const QDir base(QString::fromStdString(strBaseFolder));
    return base.relativeFilePath(QString::fromStdString(strPath)).toStdString();
}
