#pragma once

#include <QStringList>

class CSettingsAtlas;
class QWidget;

// What the settings bar asks of the main window beyond the application's
// requests and undo: the tree-file chooser, the question before a non-empty
// atlas goes, the atlas the atlas pane shows, and the LOD editors. Tests
// answer without a dialog.
class ISettingsBarHost
{
public:
    virtual ~ISettingsBarHost() = default;

    // The multi-file chooser for tree models; empty when cancelled.
    virtual QStringList ChooseTreeFiles(QWidget* pParent) = 0;
    // True when the user answers Yes to removing the named, non-empty atlas.
    virtual bool ConfirmRemoveAtlas(QWidget* pParent, const QString& strAtlasName) = 0;
    // The atlas the atlas pane shows; null when none.
    virtual CSettingsAtlas* GetShownAtlas() = 0;
    // Objects are about to be deleted: nothing may keep showing them.
    virtual void ForgetSelection() = 0;
    // The user changed the selection in the bar.
    virtual void SettingsSelectionChanged() = 0;
    virtual void EditEffectLod() = 0;
    virtual void EditWindLod() = 0;
};
