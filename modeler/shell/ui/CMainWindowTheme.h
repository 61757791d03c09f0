#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

class QMdiArea;
class Ui_MainWindowMenus;
class ZelSysApp;

// The main window's one visual theme: the style sheet and the background of
// the document area, both from the application data, with the colours the
// style draws the rest in. The application's style sheet and palette from
// before the first theme are given back by RestoreStyleSheet.
class CMainWindowTheme : public QObject
{
    Q_OBJECT

public:
    CMainWindowTheme(ZelSysApp& app, Ui_MainWindowMenus& menus);

    // The document area whose background the theme sets; none by default.
    void SetDocumentArea(QMdiArea* pArea) { m_pMdiArea = pArea; }
    // Both theme actions lead here.
    void ConnectActions();
    // Triggers the theme action the stored style names (dark by default).
    void TriggerStartTheme();
    // Nothing when no theme was applied.
    void RestoreStyleSheet();

public Q_SLOTS:
    // The one theme; the argument is not used.
    void SlotChangeTheme(int nTheme);
    void SlotChangeTheme() { SlotChangeTheme(0); }

private:
    ZelSysApp& m_app;
    Ui_MainWindowMenus& m_menus;
    QMdiArea* m_pMdiArea = nullptr;
    // The application's style sheet before the first theme.
    QString m_strPreviousStyleSheet;
    bool m_bThemeApplied = false;
    // The application's palette before the sheet was first read.
    QPalette m_previousPalette;
    bool m_bPaletteApplied = false;
};
