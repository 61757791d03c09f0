#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QFontMetrics;
class QWidget;
class Ui_MainWindow;
class ZelSysApp;

// The File menu's recent files, kept in the settings store: an entry per
// file (at most CRecentFileList::kMaxEntries) before Exit, each opening its
// file. A batch application never touches the store or the menu.
class CMainWindowRecentFiles : public QObject
{
    Q_OBJECT

public:
    // pWindow owns the entries; fnOpenFile opens a model file.
    CMainWindowRecentFiles(ZelSysApp& app, QWidget* pWindow, Ui_MainWindow& menus,
                           std::function<bool(const QString&)> fnOpenFile);

    // The file goes first in the list.
    void Add(const QString& strPath);
    // The file that failed to open leaves the list.
    void Forget(const QString& strPath);
    // The menu's entries follow the stored list.
    void UpdateActions();
    // The text, or its middle elided ("abc...xyz") until it is narrower than
    // nWidth pixels in the metrics; unchanged when no such cut fits.
    static QString ElideTextMiddle(const QString& strText, int nWidth, const QFontMetrics& metrics);

public Q_SLOTS:
    // Opens the file of the sending entry.
    void SlotRecentFile();

private:
    ZelSysApp& m_app;
    QWidget* m_pWindow;
    Ui_MainWindow& m_menus;
    std::function<bool(const QString&)> m_fnOpenFile;
    std::vector<QAction*> m_vActions;
};
