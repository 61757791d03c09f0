#pragma once

#include "node/AssetLibrary.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The "+/-" dialog of the asset panes: adds, removes, renames and reorders
// its own copy of a kind's (name, id) list. It never touches the library;
// the pane fills the list before exec and applies it after OK. Entries added
// here carry id -1.
class CAssetAddRemoveDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CAssetAddRemoveDialog(QWidget* pParent);
    ~CAssetAddRemoveDialog() override;

    void Setup(bool bShowInUse, const std::string& strBaseName, const QString& strTitle);
    // Filled by the pane between construction and exec; read after OK.
    AssetLibrary::AssetList& Entries() { return m_entries; }
    // 1: may be removed, 0: in use; missing flags count as 1.
    std::vector<int>& InUseFlags() { return m_inUse; }

public Q_SLOTS:
    void MoveUp();
    void MoveDown();
    void Add();
    void Rename();
    void Remove();
    void ItemChanged(QListWidgetItem* pItem);
    void SelectionChanged();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void BuildForm();
    void FillList();
    // Swaps every selected row with its neighbour (-1 above, +1 below) and
    // selects the moved rows again.
    void Move(int nDirection);
    QString PicturePath(const char* pName) const;

    AssetLibrary::AssetList m_entries;
    std::vector<int> m_inUse;
    bool m_bShowInUse = false;
    std::string m_strBaseName;
    int m_nCounter = 0;
    bool m_bBusy = false;

    QListWidget* m_pwList = nullptr;
    QPushButton* m_pwAdd = nullptr;
    QPushButton* m_pwRename = nullptr;
    QToolButton* m_pwMoveUp = nullptr;
    QToolButton* m_pwMoveDown = nullptr;
    QPushButton* m_pwRemove = nullptr;
    QLabel* m_pwInUseIcon = nullptr;
    QLabel* m_pwInUseText = nullptr;
    QPushButton* m_pwOk = nullptr;
    QPushButton* m_pwCancel = nullptr;
};
