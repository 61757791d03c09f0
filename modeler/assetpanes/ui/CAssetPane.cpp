/*
 * Keeps a dock pane in step with one list of assets in the bound model's library: picking, adding,
 * removing, copying, pasting and dragging entries. The list is reached only through the function
 * pointers of the AssetKind given at construction, while virtual hooks let a derived pane load,
 * clear and paste its own fields. SetModel binds the library, and edits end in Refresh, which
 * refills the name combo and reloads the fields from the library. While Refresh runs, m_bBusy
 * makes the change handlers ignore signals raised by that filling. An undo step is pushed before
 * the library is touched, and list changes are then passed on through RefreshModelLists and
 * LibraryChanged.
 */
#include "assetpanes/ui/CAssetPane.h"

#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "ZelSysApp.h"
#include "assetpanes/AssetKind.h"
#include "assetpanes/AssetListEdit.h"
#include "assetpanes/AssetNames.h"
#include "assetpanes/ui/CAssetAddRemoveDialog.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assets/CAssets.h"
#include "assets/CheckFilenameCharacters.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"

#include <QAction>
#include <QBoxLayout>
#include <QByteArray>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

CAssetPane::CAssetPane(const AssetKind& kind, QWidget* pParent) : QDockWidget(pParent), m_kind(kind)
{
    setObjectName(QLatin1String(kind.pDockName));
    setWindowTitle(tr(kind.pTitle));
    setFocusPolicy(Qt::StrongFocus);
    // Must come before the code below, which fills and connects the widgets made here.
    BuildHeader();

    const QString strNoun = tr(kind.pNoun);
    const QString texts[4] = {tr("Copy %1").arg(strNoun), tr("Paste over this %1").arg(strNoun),
                              tr("Paste into this %1").arg(strNoun), tr("Paste to new %1").arg(strNoun)};
    // The index stored in each action is the operation number that slotCopyPaste reads back: 0
    // copies, 1 pastes over, 2 pastes into, 3 pastes to new. Refresh enables the actions by the
    // same positions, so the order of the texts cannot change alone.
    for (int i = 0; i < 4; ++i)
    {
        m_apActions[i] = new QAction(texts[i], this);
        m_apActions[i]->setData(i);
        m_pwCopyPaste->addAction(m_apActions[i]);
        connect(m_apActions[i], &QAction::triggered, this, &CAssetPane::slotCopyPaste);
    }
    connect(m_pwNameCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetPane::NameComboChange);
    connect(m_pwAddRemove, &QPushButton::clicked, this, &CAssetPane::AddRemove);
    connect(m_pwAddSpecial, &QPushButton::clicked, this, &CAssetPane::AddSpecial);
    connect(m_pwDrag, &QPushButton::pressed, this, &CAssetPane::Drag);
    m_pwDrag->setIcon(QIcon(QString::fromStdString(AppPicture("Asset Bars", "drag.png"))));
    m_pwCopyPaste->setIcon(QIcon(QString::fromStdString(AppPicture("Asset Bars", "copy_paste.png"))));
    // Every file kind takes file drops; colour sets take none.
    setAcceptDrops(kind.pAddCaption != nullptr);
}

CAssetPane::~CAssetPane() = default;

void CAssetPane::BuildHeader()
{
    m_pContents = new QWidget(this);
    m_pContents->setObjectName(QStringLiteral("dockWidgetContents"));
    m_pContentsLayout = new QVBoxLayout(m_pContents);
    m_pContentsLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pContentsLayout->setContentsMargins(4, 2, 4, 4);

    auto* pHeader = new QHBoxLayout();
    pHeader->setObjectName(QStringLiteral("horizontalLayout"));
    m_pwDrag = new QPushButton(m_pContents);
    m_pwDrag->setObjectName(QStringLiteral("m_pwDrag"));
    m_pwDrag->setFixedSize(42, 40);
    m_pwDrag->setCursor(Qt::OpenHandCursor);
    m_pwDrag->setIcon(QIcon(QStringLiteral(":/ASSET_DRAG")));
    m_pwDrag->setIconSize(QSize(32, 32));
    pHeader->addWidget(m_pwDrag);

    auto* pRight = new QVBoxLayout();
    pRight->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* pRow = new QHBoxLayout();
    pRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_pwNameCombo = new CNoWheelComboBox(m_pContents);
    m_pwNameCombo->setObjectName(QStringLiteral("m_pwNameCombo"));
    m_pwNameCombo->setMaximumHeight(21);
    pRow->addWidget(m_pwNameCombo, 1);
    m_pwAddRemove = new QPushButton(tr("+/-"), m_pContents);
    m_pwAddRemove->setObjectName(QStringLiteral("m_pwAddRemove"));
    m_pwAddRemove->setMinimumSize(20, 23);
    m_pwAddRemove->setMaximumSize(25, 23);
    m_pwAddRemove->setFocusPolicy(Qt::TabFocus);
    pRow->addWidget(m_pwAddRemove);
    m_pwAddSpecial = new QPushButton(m_pContents);
    m_pwAddSpecial->setObjectName(QStringLiteral("m_pwAddSpecial"));
    m_pwAddSpecial->setFixedSize(25, 23);
    m_pwAddSpecial->setIcon(QIcon(QStringLiteral(":/ASSET_ADD_FILES")));
    pRow->addWidget(m_pwAddSpecial);
    m_pwCopyPaste = new QToolButton(m_pContents);
    m_pwCopyPaste->setObjectName(QStringLiteral("m_pwCopyPaste"));
    m_pwCopyPaste->setFixedSize(25, 23);
    m_pwCopyPaste->setPopupMode(QToolButton::InstantPopup);
    m_pwCopyPaste->setIcon(QIcon(QStringLiteral(":/ASSET_COPY_PASTE")));
    m_pwCopyPaste->setToolTip(tr(m_kind.pCopyPasteTip));
    pRow->addWidget(m_pwCopyPaste);
    pRight->addLayout(pRow);
    auto* pLine = new QFrame(m_pContents);
    pLine->setObjectName(QStringLiteral("line"));
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pRight->addWidget(pLine);
    pHeader->addLayout(pRight);
    m_pContentsLayout->addLayout(pHeader);
    setWidget(m_pContents);
}

// Builds a path relative to the application directory: with "/opt/x" the drag cursor is
// "/opt/x/../app_data/Cursors/dragdrop_true.png". Without an application object the path starts at
// "/../app_data".
std::string CAssetPane::AppPicture(const char* pFolder, const char* pName) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + "/../app_data/" + pFolder + "/" + pName;
}

// Packs kind, row and id into the fixed-size payload of AssetDropRecord, under the MIME type
// belonging to the kind. The returned object belongs to the caller; Drag hands it on to QDrag,
// which takes ownership.
QMimeData* CAssetPane::MakeDragData(int nKind, int nIndex, int nId)
{
    AssetDropRecord record;
    record.m_nKind = nKind;
    record.m_nRow = nIndex;
    record.m_nAssetId = nId;
    unsigned char aBytes[AssetDropRecord::kPayloadSize];
    record.ToBytes(aBytes);
    auto* pData = new QMimeData();
    const char* pType = AssetDropRecord::GetMimeType(nKind);
    pData->setData(QLatin1String(pType != nullptr ? pType : ""),
                   QByteArray(reinterpret_cast<const char*>(aBytes), static_cast<qsizetype>(sizeof(aBytes))));
    return pData;
}

// The binding counter moves only when the library pointer really changes, which lets AddRemove
// notice a rebinding that happened while its dialog was open. The refresh runs in either case, so
// binding the same model again reloads the pane. A null model leaves the pane disabled and empty.
void CAssetPane::SetModel(CTreeModel* pModel)
{
    CAssets* pAssets = pModel != nullptr ? &pModel->GetAssets() : nullptr;
    if (pAssets != m_pAssets)
        ++m_nBinding;
    m_pModel = pModel;
    m_pAssets = pAssets;
    if (m_pwPreview != nullptr)
        m_pwPreview->SetAssets(pAssets);
    Refresh();
}

// Rebuilds the whole pane from the library. The busy flag is a plain bool cleared at the end, not
// a counter, so a nested call from LoadFields or ClearFields would lift the guard too early.
void CAssetPane::Refresh()
{
    m_bBusy = true;
    m_pContents->setEnabled(m_pAssets != nullptr);
    const size_t nCount = m_pAssets != nullptr ? m_kind.fnCount(*m_pAssets) : 0;
    if (m_pAssets != nullptr)
    {
        // With an empty library every child is switched off, then the three buttons that can still
        // add or paste an entry are switched on again. LoadFields runs later, so a field disabled
        // there stays disabled.
        for (QWidget* pChild : m_pContents->findChildren<QWidget*>())
            pChild->setEnabled(nCount > 0);
        m_pwAddRemove->setEnabled(true);
        m_pwAddSpecial->setEnabled(true);
        m_pwCopyPaste->setEnabled(true);
    }
    // Pasting to a new entry needs only a library and a full clipboard; the other operations need
    // an existing entry to read or overwrite.
    m_apActions[0]->setEnabled(nCount > 0);
    m_apActions[1]->setEnabled(m_bClipboardFull && nCount > 0);
    m_apActions[2]->setEnabled(m_bClipboardFull && nCount > 0);
    m_apActions[3]->setEnabled(m_bClipboardFull && m_pAssets != nullptr);
    if (nCount > 0)
    {
        // Read before clear(), which resets the combo's index. A row that no longer exists falls
        // back to the first: row 4 of a list cut to 4 entries becomes row 0.
        int nRow = m_pwNameCombo->currentIndex();
        m_pwNameCombo->clear();
        for (size_t i = 0; i < nCount; ++i)
            m_pwNameCombo->addItem(QString::fromStdString(m_kind.fnNameAt(*m_pAssets, i)));
        if (nRow < 0 || static_cast<size_t>(nRow) >= nCount)
            nRow = 0;
        m_pwNameCombo->setCurrentIndex(nRow);
        m_nCurrentIndex = nRow;
        LoadFields(nRow);
    }
    else
    {
        m_pwNameCombo->clear();
        m_pwNameCombo->addItem(tr(m_kind.pEmptyText));
        m_pwNameCombo->setCurrentIndex(0);
        // The combo now shows a placeholder text at row 0, so the index of -1 is what tells the
        // other methods that there is no entry.
        m_nCurrentIndex = -1;
        ClearFields();
    }
    m_bBusy = false;
}

// CurrentChanging is called while m_nCurrentIndex still names the entry being left, although the
// combo already shows the new row. Refresh then takes the new row from the combo.
void CAssetPane::NameComboChange(int nRow)
{
    if (m_bBusy || nRow == m_nCurrentIndex)
        return;
    CurrentChanging();
    m_nCurrentIndex = nRow;
    Refresh();
}

// Has to be called before the library is changed, since the step is to hold the earlier state.
// Without an application object no step is made.
void CAssetPane::PushUndo(const char* pAction)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(m_pAssets, pAction, false);
}

void CAssetPane::RefreshModelLists()
{
    if (m_pModel != nullptr)
        m_kind.fnRefreshLists(*m_pModel);
}

// Lets the dialog edit a copy of the list and applies it only on acceptance, as one undo step. The
// current entry is followed by its id, because removals can shift rows.
void CAssetPane::AddRemove()
{
    if (m_pAssets == nullptr)
        return;
    m_pwAddRemove->setDown(false);
    CAssetAddRemoveDialog dialog(this);
    dialog.Setup(m_kind.bInUseMarks, m_kind.pDialogBase, tr(m_kind.pDialogTitle));
    m_kind.fnList(*m_pAssets, dialog.Entries(), m_kind.bInUseMarks ? &dialog.InUseFlags() : nullptr);
    const int nCurrentId = m_nCurrentIndex >= 0 && static_cast<size_t>(m_nCurrentIndex) < m_kind.fnCount(*m_pAssets)
                               ? m_kind.fnIdAt(*m_pAssets, static_cast<size_t>(m_nCurrentIndex))
                               : -1;
    const unsigned nBinding = m_nBinding;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's loop may have bound the pane to another library (or to
    // none); its list belongs to the one it was filled from.
    if (m_pAssets == nullptr || m_nBinding != nBinding)
        return;
    PushUndo(m_kind.pUndoDialog);
    ApplyAssetListEdit(m_kind, *m_pAssets, dialog.Entries());
    Refresh();
    const size_t nCount = m_kind.fnCount(*m_pAssets);
    // If the entry at row 2 stays but row 0 was removed, its id is now found at row 1 and that row
    // is selected. If the entry itself is gone, the row chosen by Refresh stands.
    for (size_t i = 0; i < nCount && nCurrentId != -1; ++i)
        if (m_kind.fnIdAt(*m_pAssets, i) == nCurrentId)
        {
            m_pwNameCombo->setCurrentIndex(static_cast<int>(i));
            break;
        }
    emit LibraryChanged();
    RefreshModelLists();
}

// Needs a bound library. An empty path or a refused name returns false before anything changes,
// leaving nLastAdded as it was, so a caller looping over files keeps the index of the last
// success. The id maps and the combo are stale until FinishAdding is called.
bool CAssetPane::AddFromFile(const std::string& strPath, bool bPushUndo, int& nLastAdded)
{
    if (strPath.empty() || !CheckFilenameCharacters(strPath.c_str()))
        return false;
    if (bPushUndo)
        PushUndo(m_kind.pUndoAdd);
    nLastAdded = static_cast<int>(m_kind.fnAdd(*m_pAssets, AssetNameFromPath(strPath), -1));
    SetUpFromFile(nLastAdded, strPath);
    return true;
}

void CAssetPane::FinishAdding(int nLastAdded)
{
    m_pAssets->RebuildIdMaps();
    // The combo must hold the new row before it can be selected.
    Refresh();
    m_pwNameCombo->setCurrentIndex(nLastAdded);
    Refresh();
    RefreshModelLists();
    emit LibraryChanged();
}

const char* CAssetPane::GetFileFilter() const
{
    return AssetKind::ImageFileFilter();
}

// Returns how many files were added and sets nLastAdded to -1 if there were none. Each file gets
// an undo step of its own here, unlike a drop.
int CAssetPane::AddChosenFiles(int& nLastAdded)
{
    nLastAdded = -1;
    m_pwAddSpecial->setDown(false);
    FileDialogs* pDialogs = FileDialogs::Get();
    if (m_pAssets == nullptr || pDialogs == nullptr || m_kind.pAddCaption == nullptr)
        return 0;
    const std::vector<std::string> paths = pDialogs->GetOpenFileNames(m_kind.pAddCaption, GetFileFilter());
    // The dialog's loop may have unbound the pane.
    if (m_pAssets == nullptr)
        return 0;
    int nAdded = 0;
    for (const std::string& strPath : paths)
        if (AddFromFile(strPath, true, nLastAdded))
            ++nAdded;
    if (nLastAdded >= 0)
        FinishAdding(nLastAdded);
    return nAdded;
}

void CAssetPane::AddSpecial()
{
    int nLastAdded = -1;
    AddChosenFiles(nLastAdded);
}

// One file that fails the extension filter refuses the whole drag. Leaving the event unaccepted
// means Qt delivers no drop.
void CAssetPane::dragEnterEvent(QDragEnterEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    if (m_pAssets == nullptr || pData == nullptr || !pData->hasUrls())
        return;
    const std::string strFilter = GetFileFilter();
    for (const QUrl& url : pData->urls())
        if (!PassesExtensionFilter(url.toLocalFile().toStdString(), strFilter))
            return;
    pEvent->acceptProposedAction();
}

void CAssetPane::dropEvent(QDropEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    if (m_pAssets != nullptr && pData != nullptr)
    {
        int nLastAdded = -1;
        bool bPushed = false;
        for (const QUrl& url : pData->urls())
        {
            const std::string strPath = url.toLocalFile().toStdString();
            // One step for the whole drop, before its first file.
            if (AddFromFile(strPath, !bPushed, nLastAdded))
                bPushed = true;
        }
        if (nLastAdded >= 0)
            FinishAdding(nLastAdded);
    }
    pEvent->acceptProposedAction();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// Runs all four menu operations, told apart by the number stored in the sending action. Copying
// changes no asset and so pushes no undo step; its refresh enables the paste actions.
void CAssetPane::slotCopyPaste(bool bChecked)
{
    (void)bChecked;
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr || m_pAssets == nullptr)
        return;
    const int nOperation = pAction->data().toInt();
    const size_t nCount = m_kind.fnCount(*m_pAssets);
    const bool bCurrent = m_nCurrentIndex >= 0 && static_cast<size_t>(m_nCurrentIndex) < nCount;
    if (nOperation == 0)
    {
        if (!bCurrent)
            return;
        CopyToClipboard(m_nCurrentIndex);
        m_bClipboardFull = true;
        Refresh();
        return;
    }
    if (!m_bClipboardFull || (nOperation != 3 && !bCurrent))
        return;
    PushUndo(m_kind.pUndoPaste);
    const int nTarget = nOperation == 3
                            ? static_cast<int>(m_kind.fnAdd(*m_pAssets, GetClipboardName(), -1))
                            : m_nCurrentIndex;
    const auto nTargetIndex = static_cast<size_t>(nTarget);
    // Read before PasteOnto, which may overwrite the name along with the rest. Pasting into an
    // entry puts this name back; the other two operations derive one from the clipboard's name.
    const std::string strKeptName = m_kind.fnNameAt(*m_pAssets, nTargetIndex);
    PasteOnto(nTarget);
    if (nOperation == 2)
        m_kind.fnSetName(*m_pAssets, nTargetIndex, strKeptName);
    else
    {
        std::vector<std::string> others;
        const size_t nNow = m_kind.fnCount(*m_pAssets);
        others.reserve(nNow);
        // The target is left out so that its own name does not count as taken.
        for (size_t i = 0; i < nNow; ++i)
            if (i != nTargetIndex)
                others.push_back(m_kind.fnNameAt(*m_pAssets, i));
        m_kind.fnSetName(*m_pAssets, nTargetIndex, MakePasteName(GetClipboardName(), others));
    }
    if (nOperation == 3)
    {
        m_pAssets->RebuildIdMaps();
        // The appended entry has no row in the combo until this refresh; selecting it then makes
        // it current through NameComboChange.
        Refresh();
        m_pwNameCombo->setCurrentIndex(nTarget);
    }
    Refresh();
    RefreshModelLists();
    emit LibraryChanged();
}

// Started by the button's press, not its click. The button is released by hand because the drag's
// own event loop takes the mouse release that would otherwise do it.
void CAssetPane::Drag()
{
    if (m_bBusy || m_pAssets == nullptr || m_nCurrentIndex < 0 ||
        static_cast<size_t>(m_nCurrentIndex) >= m_kind.fnCount(*m_pAssets))
        return;
    m_pwDrag->setDown(false);
    auto* pDrag = new QDrag(this);
    pDrag->setDragCursor(QPixmap(QString::fromStdString(AppPicture("Cursors", "dragdrop_true.png"))), Qt::CopyAction);
    pDrag->setMimeData(MakeDragData(m_kind.nCode, m_nCurrentIndex,
                                    m_kind.fnIdAt(*m_pAssets, static_cast<size_t>(m_nCurrentIndex))));
    pDrag->exec(Qt::CopyAction);
}

// Opens a continuous change: the undo step is pushed once here, and BeginFieldDone pushes no more
// until EndScroll. Spinning from 1 to 5 is thus undone in one step.
void CAssetPane::StartScroll(const char* pUndoName)
{
    if (m_bBusy)
        return;
    PushUndo(pUndoName);
    m_bScrolling = true;
}

// Tells the caller whether it may write the field's value. A false result means the pane is being
// filled or has no entry; on true the undo step already exists, either from StartScroll or pushed
// here.
bool CAssetPane::BeginFieldDone(const char* pUndoName)
{
    if (m_bBusy || m_pAssets == nullptr || m_nCurrentIndex < 0)
        return false;
    if (!m_bScrolling)
        PushUndo(pUndoName);
    return true;
}

void CAssetPane::EndScroll()
{
    m_bScrolling = false;
}

// The offscreen and minimal platforms cannot show a GL widget at all (even
// where they can make a GL context, as the offscreen one can beside an X
// display): the pane then goes without its preview.
bool CAssetPane::CanShowGLWidgets()
{
    const QString strPlatform = QGuiApplication::platformName();
    return strPlatform != QLatin1String("offscreen") && strPlatform != QLatin1String("minimal");
}

void CAssetPane::showEvent(QShowEvent* pEvent)
{
    QDockWidget::showEvent(pEvent);
    RequestPreview();
}

void CAssetPane::RequestPreview()
{
    // A dock tabbed behind another is shown for a moment while the window
    // lays out: the preview waits until the pane is still visible after that.
    if (m_pPreviewBox != nullptr && m_pwPreview == nullptr)
        QTimer::singleShot(0, this, [this]() {
            // Several shows can queue several of these calls before the first one runs; the later
            // ones find the preview made and stop. Passing the pane as the timer's context drops
            // the call if the pane is destroyed first.
            if (m_pwPreview != nullptr || !isVisible() || visibleRegion().isEmpty() || !CanShowGLWidgets() ||
                !WantsPreview())
                return;
            m_pwPreview = new COpenGLPreview(m_pContents);
            m_pwPreview->setObjectName(QStringLiteral("m_pwPreview"));
            m_pwPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // SetModel and Refresh may have run before the preview existed, so it takes over the
            // enabled state from the combo and the current library here.
            m_pwPreview->setEnabled(m_pwNameCombo->isEnabled());
            m_pwPreview->SetAssets(m_pAssets);
            m_pPreviewBox->addWidget(m_pwPreview);
            PreviewMade();
        });
}

// Connects a number field so that a spin applies each intermediate value under one undo step,
// while a typed value is applied once, when editing finishes. The connections keep the pUndoName
// pointer, not a copy of the text, so it must outlive the box; a string literal does.
void CAssetPane::ConnectNumberField(CDoubleSpinBox* pBox, const char* pUndoName, std::function<void(double)> fnApply)
{
    auto fnDone = [this, pBox, pUndoName, fnApply = std::move(fnApply)]() {
        const double dValue = pBox->value();
        if (m_bBusy)
            return;
        // Infinity or NaN is not stored; the refresh puts the library's value back into the field.
        if (!std::isfinite(dValue))
        {
            Refresh();
            return;
        }
        if (BeginFieldDone(pUndoName))
            fnApply(dValue);
    };
    connect(pBox, &CDoubleSpinBox::StartSpin, this, [this, pUndoName]() { StartScroll(pUndoName); });
    // Outside a spin, value changes are ignored, so typing "125" does not apply 1 and 12 on the
    // way.
    connect(pBox, &QDoubleSpinBox::valueChanged, this, [this, fnDone]() {
        if (m_bScrolling)
            fnDone();
    });
    connect(pBox, &QDoubleSpinBox::editingFinished, this, fnDone);
    connect(pBox, &CDoubleSpinBox::EndSpin, this, &CAssetPane::EndScroll);
}

// Entering the name already stored acts as a reload: the file is read again and no undo step is
// pushed. A different name is stored before fnLoad runs, so the loader can read it from the asset.
// A name refused by the character check changes nothing, and the final refresh restores the stored
// one in the field.
void CAssetPane::ApplyFileName(std::string& strStored, const std::string& strText, const char* pUndoName,
                               const std::function<void()>& fnLoad)
{
    if (strText == strStored)
    {
        fnLoad();
        Refresh();
        RefreshModelLists();
        return;
    }
    if (CheckFilenameCharacters(strText.c_str()))
    {
        PushUndo(pUndoName);
        strStored = strText;
        fnLoad();
        RefreshModelLists();
    }
    Refresh();
}
