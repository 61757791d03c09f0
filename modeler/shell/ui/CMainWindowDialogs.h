#pragma once

#include "model/AmbientOcclusionSettings.h"
#include "shell/ui/InputDialog.h"
#include "shell/ui/Ui_AmbientOcclusionDialog.h"

#include <QObject>

#include <functional>

class CTreeDocument;
class DocumentCommandTarget;
class QDialog;
class QWidget;
class Ui_MainWindowMenus;
class HostServices;
struct SAppPreferences;

// The main window's own small dialogs: ambient occlusion (with its settings
// clipboard), scene scale, unit conversion and About.
class CMainWindowDialogs : public QObject
{
    Q_OBJECT

public:
    using DialogRunner = std::function<int(QDialog&)>;
    // pParent: the dialogs' parent window; fnRunDialog runs each dialog
    // modally.
    CMainWindowDialogs(QWidget* pParent, HostServices& app, DocumentCommandTarget& documents,
                       SAppPreferences& preferences, DialogRunner fnRunDialog);

    // The view's share of a scene scale (its cameras), run after the model's
    // with the same factor and undo name; nothing by default.
    void SetViewScaler(std::function<void(CTreeDocument&, float, const char*)> fnScaler)
    {
        m_fnViewScaler = std::move(fnScaler);
    }
    const AmbientOcclusionSettings& GetAmbientOcclusionClipboard() const { return m_sAmbientOcclusionClipboard; }
    bool IsAmbientOcclusionClipboardValid() const { return m_bAmbientOcclusionClipboardValid; }
    void ConnectDialogActions(Ui_MainWindowMenus& menus);

public Q_SLOTS:
    // Bakes ambient occlusion on the active model: after the settings dialog,
    // or at once when the O key is held and its bypass is set, or in batch
    // mode (on the tree window opened last).
    void SlotComputeAmbientOcclusion();
    // The settings dialog's copy (action data 0) and paste (1) entries.
    void SlotAmbientOcclusionCopyPastePressed(bool bChecked);
    void SlotArbitrarySceneScale();
    void SlotSceneUnitConversion();
    void SlotAbout();

private:
    int RunDialog(QDialog& dialog);
    // The model's scale, then the view's, then a redraw.
    void ScaleActiveScene(float fFactor, const char* pUndoName);

    QWidget* m_pParent;
    HostServices& m_app;
    DocumentCommandTarget& m_documents;
    SAppPreferences& m_sPreferences;
    DialogRunner m_fnRunDialog;
    AmbientOcclusionSettings m_sAmbientOcclusionClipboard;
    bool m_bAmbientOcclusionClipboardValid = false;
    // The settings dialog while it runs: the one its copy and paste act on.
    InputDialog<Ui_AmbientOcclusionDialog>* m_pAmbientOcclusionDialog = nullptr;
    std::function<void(CTreeDocument&, float, const char*)> m_fnViewScaler;
};
