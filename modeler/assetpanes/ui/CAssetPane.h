#pragma once

#include <QDockWidget>

#include <functional>
#include <string>

class CAssets;
class CDoubleSpinBox;
class CNoWheelComboBox;
class COpenGLPreview;
class CTreeModel;
class QAction;
class QBoxLayout;
class QFrame;
class QMimeData;
class QPushButton;
class QToolButton;
class QVBoxLayout;
struct AssetKind;

// The dock pane of one asset kind of the bound model's library: the header
// row (drag handle, name combo, "+/-", add, copy/paste menu), binding and
// refresh, the add/remove dialog, adding from files and file drops, the
// copy/paste menu, the drag and the undo protocol of number fields. A kind's
// pane adds its own rows below the header and fills them from the current
// record.
//
// After a change to the list itself (add, remove, reorder, paste) the pane
// emits LibraryChanged, on which the main window rebinds every pane.
class CAssetPane : public QDockWidget
{
    Q_OBJECT
public:
    // Made at the pane's first lasting show (never where GL cannot draw);
    // null before.
    COpenGLPreview* GetPreview() const { return m_pwPreview; }
    CAssetPane(const AssetKind& kind, QWidget* pParent);
    ~CAssetPane() override;

    // The library of the model, or none; then Refresh.
    virtual void SetModel(CTreeModel* pModel);
    const AssetKind& GetKind() const { return m_kind; }
    CAssets* GetAssets() const { return m_pAssets; }
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    bool IsClipboardFull() const { return m_bClipboardFull; }
    // The drag's data: the kind's drag type holding the 12 payload bytes.
    static QMimeData* MakeDragData(int nKind, int nIndex, int nId);

public Q_SLOTS:
    // Refills every widget from the library.
    void Refresh();
    void NameComboChange(int nRow);
    void AddRemove();
    virtual void AddSpecial();
    void slotCopyPaste(bool bChecked);
    void Drag();
    void EndScroll();

Q_SIGNALS:
    void LibraryChanged();

protected:
    // --- the kind's own part ---------------------------------------------------------------
    // The record at the index into the kind's widgets (busy flag set).
    virtual void LoadFields(int nIndex) = 0;
    // No record: the kind's widgets show nothing.
    virtual void ClearFields() = 0;
    // The record at the index into the clipboard record, without its loaded data.
    virtual void CopyToClipboard(int nIndex) = 0;
    virtual std::string GetClipboardName() const = 0;
    // The clipboard's settings onto the record at the index; its id and name
    // stay, its loaded data is freed and rebuilt from the pasted settings.
    virtual void PasteOnto(int nIndex) = 0;
    // A record just added for a file: it takes the path and loads it.
    virtual void SetUpFromFile(int nIndex, const std::string& strPath) = 0;
    // Another record is about to be chosen in the name combo.
    virtual void CurrentChanging() {}
    // The preview was just made: it shows the current record.
    virtual void PreviewMade() {}
    // The file dialog's filter of the add button, also the drag test's.
    virtual const char* GetFileFilter() const;

    // --- for the kind's pane ------------------------------------------------------------------
    // The layout below the header row, where the kind's rows go.
    QVBoxLayout* GetContentsLayout() const { return m_pContentsLayout; }
    QWidget* GetContents() const { return m_pContents; }
    CTreeModel* GetModel() const { return m_pModel; }
    bool IsBusy() const { return m_bBusy; }
    // A record handed in from outside fills the clipboard.
    void SetClipboardFull() { m_bClipboardFull = true; }
    // Whether the platform can show GL widgets (not offscreen or minimal).
    static bool CanShowGLWidgets();
    // The undo step of a change to the library, under the action name.
    void PushUndo(const char* pAction);
    // The kind's lists on the model reach generators and nodes.
    void RefreshModelLists();
    // The number-field protocol: a press opens the step, every value then
    // applies; otherwise each committed value is one step.
    void StartScroll(const char* pUndoName);
    bool IsScrolling() const { return m_bScrolling; }
    // True when the committed value should be applied now (not busy, a
    // record current); pushes the step when no drag holds one open.
    bool BeginFieldDone(const char* pUndoName);
    // The whole number-field protocol for the box: fnApply takes each value
    // to apply, after the undo step; a value that is not finite is refused
    // and the record shown again.
    void ConnectNumberField(CDoubleSpinBox* pBox, const char* pUndoName, std::function<void(double)> fnApply);
    // The file name field's text for the record's stored name: the same
    // name is read again; another passing the character check is stored
    // after the undo step and read; a refused one gives way to the stored
    // one. fnLoad reads the record's file.
    void ApplyFileName(std::string& strStored, const std::string& strText, const char* pUndoName,
                       const std::function<void()>& fnLoad);
    // After records were added: the last one current, every list refreshed.
    void FinishAdding(int nLastAdded);
    // The preview goes into the box at the pane's first lasting show: a GL
    // view in a window that never shows it would make the whole window draw
    // through GL. Null until then.
    void SetPreviewBox(QBoxLayout* pBox) { m_pPreviewBox = pBox; }
    // Makes the preview soon when the pane shows, the platform can and the
    // kind wants it now.
    void RequestPreview();
    virtual bool WantsPreview() const { return true; }
    void showEvent(QShowEvent* pEvent) override;
    // A picture shipped in the folder of app_data.
    std::string AppPicture(const char* pFolder, const char* pName) const;
    // The add button's files, one record each; how many were added, the
    // last one's index in nLastAdded.
    int AddChosenFiles(int& nLastAdded);

    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;


private:
    void BuildHeader();
    // Adds one record for the file, after the undo step; false when the path
    // is empty or refused.
    bool AddFromFile(const std::string& strPath, bool bPushUndo, int& nLastAdded);

    const AssetKind& m_kind;
    CTreeModel* m_pModel = nullptr;
    CAssets* m_pAssets = nullptr;
    // Counts the changes of the bound library, so that a modal dialog's
    // result is applied only to the library it was filled from, even when a
    // new library took the address of a closed one meanwhile.
    unsigned m_nBinding = 0;
    int m_nCurrentIndex = -1;
    bool m_bBusy = false;
    bool m_bClipboardFull = false;
    bool m_bScrolling = false;

    QWidget* m_pContents = nullptr;
    QVBoxLayout* m_pContentsLayout = nullptr;
    QPushButton* m_pwDrag = nullptr;
    CNoWheelComboBox* m_pwNameCombo = nullptr;
    QPushButton* m_pwAddRemove = nullptr;
    QPushButton* m_pwAddSpecial = nullptr;
    QToolButton* m_pwCopyPaste = nullptr;
    QAction* m_apActions[4] = {nullptr, nullptr, nullptr, nullptr};
    QBoxLayout* m_pPreviewBox = nullptr;
    COpenGLPreview* m_pwPreview = nullptr;
};
