/*
 * Builds the list and its menu texts by value, without touching the settings store; Push removes
 * the old copy before prepending, so a repeated path moves to the front.
 */
#include "shell/RecentFileList.h"

QStringList CRecentFileList::Push(QStringList list, const QString& strPath)
{
    QString strStored = strPath;
    strStored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    list.removeAll(strStored);
    list.prepend(strStored);
    while (list.size() > kMaxEntries)
        list.removeLast();
    return list;
}

QString CRecentFileList::EntryText(int nIndex, const QString& strPath)
{
    if (nIndex < 9)
        return QStringLiteral("&%1 %2").arg(QString::number(nIndex + 1), strPath);
    return QStringLiteral("   ") + strPath;
}
