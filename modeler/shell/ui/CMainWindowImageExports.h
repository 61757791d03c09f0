#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CAssetMaterialPane;
class ExportOptionsDialog;
class HostedTreeWindow;
class QWidget;

// The active tree window's pictures: the tree image and the material
// export, through the window's options dialog and off-screen renderer.
class CMainWindowImageExports : public QObject
{
    Q_OBJECT

public:
    // fnActiveWindow: the hosted form of the active tree window, or null;
    // fnMaterialPane: the material pane the exported material goes to, or
    // null; pParent: the options dialog's parent.
    CMainWindowImageExports(QWidget* pParent, std::function<HostedTreeWindow*()> fnActiveWindow,
                            std::function<CAssetMaterialPane*()> fnMaterialPane);

    using ExportDialogMaker = std::function<std::unique_ptr<ExportOptionsDialog>()>;
    // What each tree window's exports ask for once; by default the
    // screenshot dialog. Tests script it.
    void SetExportDialogMaker(ExportDialogMaker fnMaker) { m_fnExportDialogMaker = std::move(fnMaker); }
    std::unique_ptr<ExportOptionsDialog> MakeExportDialog();
    // The material export's note: what happens to the material the
    // Materials pane shows.
    QString MaterialNote() const;

public Q_SLOTS:
    void SlotScreenshot();
    void SlotExportMaterial();

private:
    QWidget* m_pParent;
    std::function<HostedTreeWindow*()> m_fnActiveWindow;
    std::function<CAssetMaterialPane*()> m_fnMaterialPane;
    ExportDialogMaker m_fnExportDialogMaker;
};
