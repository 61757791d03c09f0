/*
 * Keeps a list of recently used file paths in QSettings and mirrors it as actions in the File
 * menu. Add and Forget rewrite the stored list, and UpdateActions rebuilds the entries from it;
 * m_vActions just remembers which actions to take out at the next rebuild. A triggered entry
 * reaches SlotRecentFile, which hands the path in its data to the callback given at construction.
 */
#include "shell/ui/CMainWindowRecentFiles.h"

#include "ZelSysApp.h"
#include "shell/RecentFileList.h"
#include "shell/ui/Ui_MainWindow.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace
{
const char* const kRecentFilesKey = "recentFileList";
} // namespace

CMainWindowRecentFiles::CMainWindowRecentFiles(ZelSysApp& app, QWidget* pWindow, Ui_MainWindow& menus,
                                               std::function<bool(const QString&)> fnOpenFile)
    : m_app(app), m_pWindow(pWindow), m_menus(menus), m_fnOpenFile(std::move(fnOpenFile))
{
}

void CMainWindowRecentFiles::Add(const QString& strPath)
{
    if (m_app.IsBatchMode())
        return;
    QSettings store;
    store.setValue(QLatin1String(kRecentFilesKey),
                   CRecentFileList::Push(store.value(QLatin1String(kRecentFilesKey)).toStringList(), strPath));
    UpdateActions();
}

void CMainWindowRecentFiles::SlotRecentFile()
{
    // A direct call has no sender and opens nothing. The path comes from the action's data, since
    // the entry's text carries more than the path and may be elided.
    if (auto* pAction = qobject_cast<QAction*>(sender()))
        m_fnOpenFile(pAction->data().toString());
}

void CMainWindowRecentFiles::Forget(const QString& strPath)
{
    if (m_app.IsBatchMode())
        return;
    QSettings store;
    QStringList recent = store.value(QLatin1String(kRecentFilesKey)).toStringList();
    // Removes each exact match of the path. The menu keeps its entry until UpdateActions runs.
    recent.removeAll(strPath);
    store.setValue(QLatin1String(kRecentFilesKey), recent);
}

void CMainWindowRecentFiles::UpdateActions()
{
    if (m_app.IsBatchMode() || m_menus.menuFile == nullptr)
        return;
    // The menus may not hold the anchor yet: then it goes before Exit.
    auto* pAnchor = m_pWindow->findChild<QAction*>(QStringLiteral("actionRecentFiles"));
    if (pAnchor == nullptr)
    {
        pAnchor = new QAction(tr("Recent Files"), m_pWindow);
        pAnchor->setObjectName(QStringLiteral("actionRecentFiles"));
        m_menus.menuFile->insertAction(m_menus.actionExit, pAnchor);
    }
    const QStringList recent = QSettings().value(QLatin1String(kRecentFilesKey)).toStringList();
    std::vector<QAction*> entries;
    const QFontMetrics metrics(m_menus.menuFile->font());
    for (int i = 0; i < std::min<int>(static_cast<int>(recent.size()), CRecentFileList::kMaxEntries); ++i)
    {
        auto* pEntry =
            new QAction(ElideTextMiddle(CRecentFileList::EntryText(i, recent[i]), 300, metrics), m_pWindow);
        pEntry->setData(recent[i]);
        connect(pEntry, &QAction::triggered, this, &CMainWindowRecentFiles::SlotRecentFile);
        // Inserting right before the anchor each time keeps the entries in the list's order.
        m_menus.menuFile->insertAction(pAnchor, pEntry);
        entries.push_back(pEntry);
    }
    // An entry may be the sender that opened the file: it goes later.
    for (QAction* pOld : m_vActions)
    {
        m_menus.menuFile->removeAction(pOld);
        pOld->deleteLater();
    }
    m_vActions = std::move(entries);
    // The disabled anchor shows as a placeholder while the list is empty; hidden, it still marks
    // where entries go.
    pAnchor->setVisible(recent.isEmpty());
    pAnchor->setEnabled(false);
}

QString CMainWindowRecentFiles::ElideTextMiddle(const QString& strText, int nWidth, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(strText) <= nWidth)
        return strText;
    // Drops the middle character, then cuts from each side in turn: "abcdefgh" starts as "abcd"
    // and "fgh" and tries "abc...fgh", "abc...gh", "ab...gh" until one fits.
    const qsizetype nHalf = strText.size() / 2;
    QString strLeft = strText.left(nHalf);
    QString strRight = strText.mid(std::min(nHalf + 1, strText.size()));
    bool bFromLeft = true;
    while (!strLeft.isEmpty() && !strRight.isEmpty())
    {
        if (bFromLeft)
            strLeft.chop(1);
        else
            strRight.remove(0, 1);
        bFromLeft = !bFromLeft;
        const QString strCandidate = strLeft + QStringLiteral("...") + strRight;
        if (metrics.horizontalAdvance(strCandidate) < nWidth)
            return strCandidate;
    }
    return strText;
}
