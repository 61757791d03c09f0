#pragma once

#include <QString>
#include <QStringList>

// The rules of the recent-file list ("recentFileList" in the settings
// store): newest first, each path once, with '/' separators, at most
// kMaxEntries long.
class CRecentFileList
{
public:
    static constexpr int kMaxEntries = 16;

    // The list with strPath (backslashes made '/') first and no other copy of it.
    static QStringList Push(QStringList list, const QString& strPath);
    // The menu text of entry nIndex (from 0): "&1 path" to "&9 path", then
    // three blanks and the path.
    static QString EntryText(int nIndex, const QString& strPath);
};
