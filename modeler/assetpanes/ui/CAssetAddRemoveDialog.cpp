/*
 * Edits a list of (name, id) entries together with a parallel list of in-use flags, and shows both
 * in a list widget. The entries are the master copy: each operation changes them first and then
 * has the widget rebuilt from them, so row n stands for entry n. The caller sets the options and
 * fills the entries before the dialog is shown, because showing it levels the flags and builds the
 * rows. A busy flag is up during a rebuild, so that the widget's own signals are not taken for
 * user edits.
 */
#include "assetpanes/ui/CAssetAddRemoveDialog.h"

#include "ZelSysApp.h"
#include "assetpanes/AssetNames.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

CAssetAddRemoveDialog::CAssetAddRemoveDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Must come first: it creates the widgets that the icons and connections below use.
    BuildForm();
    m_pwInUseIcon->setPixmap(QPixmap(PicturePath("lock.png")));
    m_pwMoveUp->setIcon(QIcon(PicturePath("move_up.png")));
    m_pwMoveDown->setIcon(QIcon(PicturePath("move_down.png")));
    connect(m_pwOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pwCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pwAdd, &QPushButton::clicked, this, &CAssetAddRemoveDialog::Add);
    connect(m_pwRename, &QPushButton::clicked, this, &CAssetAddRemoveDialog::Rename);
    connect(m_pwRemove, &QPushButton::clicked, this, &CAssetAddRemoveDialog::Remove);
    connect(m_pwMoveUp, &QToolButton::clicked, this, &CAssetAddRemoveDialog::MoveUp);
    connect(m_pwMoveDown, &QToolButton::clicked, this, &CAssetAddRemoveDialog::MoveDown);
    connect(m_pwList, &QListWidget::itemChanged, this, &CAssetAddRemoveDialog::ItemChanged);
    connect(m_pwList, &QListWidget::itemSelectionChanged, this, &CAssetAddRemoveDialog::SelectionChanged);
}

CAssetAddRemoveDialog::~CAssetAddRemoveDialog() = default;

void CAssetAddRemoveDialog::BuildForm()
{
    setObjectName(QStringLiteral("AssetAddRemove"));
    resize(252, 188);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(tr("Add/Remove Assets"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(3);
    pLayout->setContentsMargins(3, 3, 3, 3);

    m_pwList = new QListWidget(this);
    m_pwList->setObjectName(QStringLiteral("m_pwList"));
    m_pwList->setFocusPolicy(Qt::StrongFocus);
    m_pwList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pLayout->addWidget(m_pwList, 1);

    auto* pButtons = new QHBoxLayout();
    pButtons->setObjectName(QStringLiteral("horizontalLayout"));
    pButtons->setSpacing(3);
    auto makeButton = [this](const char* pName, const QString& strText) {
        auto* pButton = new QPushButton(strText, this);
        pButton->setObjectName(QLatin1String(pName));
        pButton->setFixedWidth(60);
        return pButton;
    };
    m_pwAdd = makeButton("m_pwAdd", tr("Add"));
    m_pwRename = makeButton("m_pwRename", tr("Rename"));
    m_pwRemove = makeButton("m_pwRemove", tr("Remove"));
    m_pwMoveUp = new QToolButton(this);
    m_pwMoveUp->setObjectName(QStringLiteral("m_pwMoveUp"));
    m_pwMoveDown = new QToolButton(this);
    m_pwMoveDown->setObjectName(QStringLiteral("m_pwMoveDown"));
    pButtons->addWidget(m_pwAdd, 1);
    pButtons->addWidget(m_pwRename, 1);
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Index 2 is the first spacer, after Add and Rename; index 5 below is the second, after the
    // two arrows. Adding a button before them shifts both numbers.
    pButtons->setStretch(2, 1);
    pButtons->addWidget(m_pwMoveUp);
    pButtons->addWidget(m_pwMoveDown);
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pButtons->setStretch(5, 1);
    pButtons->addWidget(m_pwRemove, 1);
    pLayout->addLayout(pButtons);

    pLayout->addItem(new QSpacerItem(20, 3, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto* pLegend = new QHBoxLayout();
    pLegend->setObjectName(QStringLiteral("hboxLayout"));
    pLegend->setSpacing(3);
    pLegend->setContentsMargins(3, 0, 0, 0);
    m_pwInUseIcon = new QLabel(this);
    m_pwInUseIcon->setObjectName(QStringLiteral("m_pwInUseIcon"));
    m_pwInUseIcon->setMaximumWidth(25);
    m_pwInUseIcon->setLayoutDirection(Qt::RightToLeft);
    m_pwInUseIcon->setStyleSheet(QStringLiteral("min-width:0;width:0;padding:0;"));
    m_pwInUseText = new QLabel(tr("- In use"), this);
    m_pwInUseText->setObjectName(QStringLiteral("m_pwInUseText"));
    m_pwInUseText->setMaximumWidth(40);
    m_pwInUseText->setAlignment(Qt::AlignCenter);
    m_pwInUseText->setWordWrap(true);
    m_pwInUseText->setStyleSheet(QStringLiteral("padding:0;min-width:0;"));
    m_pwOk = new QPushButton(tr("OK"), this);
    m_pwOk->setObjectName(QStringLiteral("okButton"));
    m_pwOk->setFixedWidth(70);
    m_pwOk->setDefault(true);
    m_pwCancel = new QPushButton(tr("Cancel"), this);
    m_pwCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pwCancel->setFixedWidth(70);
    pLegend->addWidget(m_pwInUseIcon);
    pLegend->addWidget(m_pwInUseText);
    pLegend->addItem(new QSpacerItem(131, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pLegend->addWidget(m_pwOk, 1);
    pLegend->addWidget(m_pwCancel, 1);
    // Index 2 is the spacer after the icon and its text; it pushes OK and Cancel to the right.
    pLegend->setStretch(2, 1);
    pLayout->addLayout(pLegend);
}

QString CAssetAddRemoveDialog::PicturePath(const char* pName) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const std::string strFolder = (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + "/../app_data/Asset Bars/";
    return QString::fromStdString(strFolder + pName);
}

// Call before the dialog is shown: showEvent and FillList read the in-use option, and Add takes
// the base name for new entries.
void CAssetAddRemoveDialog::Setup(bool bShowInUse, const std::string& strBaseName, const QString& strTitle)
{
    m_bShowInUse = bShowInUse;
    m_strBaseName = strBaseName;
    setWindowTitle(strTitle);
}

void CAssetAddRemoveDialog::showEvent(QShowEvent* pEvent)
{
    // Counting starts from the number of entries handed in, which is why they must be in place
    // before the dialog opens.
    m_nCounter = static_cast<int>(m_entries.size());
    if (!m_bShowInUse)
    {
        m_pwInUseText->hide();
        m_pwInUseIcon->hide();
    }
    // Levels the flags with the entries: missing ones become 1 (removable), surplus ones are
    // dropped.
    m_inUse.resize(m_entries.size(), 1);
    FillList();
    m_pwList->setCurrentRow(-1);
    // Called by hand because FillList suppresses the signal; with no row selected it disables
    // Remove, Rename and both arrows.
    SelectionChanged();
    QDialog::showEvent(pEvent);
}

void CAssetAddRemoveDialog::FillList()
{
    // Clearing and refilling can emit selection and item signals; while this is set the handlers
    // return at once instead of acting on a half-built list.
    m_bBusy = true;
    m_pwList->clear();
    const QIcon free(m_bShowInUse ? QIcon(PicturePath("empty_lock.png")) : QIcon());
    const QIcon locked(m_bShowInUse ? QIcon(PicturePath("lock.png")) : QIcon());
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        auto* pItem = new QListWidgetItem(QString::fromStdString(m_entries[i].first));
        pItem->setFlags(pItem->flags() | Qt::ItemIsEditable);
        // The entry's index travels with the item, so ItemChanged can find the entry an edited
        // text belongs to.
        pItem->setData(Qt::UserRole, static_cast<int>(i));
        if (m_bShowInUse)
            pItem->setIcon(i < m_inUse.size() && m_inUse[i] == 0 ? locked : free);
        m_pwList->addItem(pItem);
    }
    m_bBusy = false;
}

void CAssetAddRemoveDialog::SelectionChanged()
{
    if (m_bBusy)
        return;
    const bool bAny = !m_pwList->selectedItems().isEmpty();
    for (QWidget* pButton : {static_cast<QWidget*>(m_pwRemove), static_cast<QWidget*>(m_pwRename),
                             static_cast<QWidget*>(m_pwMoveUp), static_cast<QWidget*>(m_pwMoveDown)})
        pButton->setEnabled(bAny);
    // Without a selection the current row is dropped as well, so no row keeps the focus mark.
    if (!bAny)
        m_pwList->setCurrentRow(-1);
}

void CAssetAddRemoveDialog::Add()
{
    if (m_bBusy)
        return;
    // The names already taken are handed over along with the base name and the counter.
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.push_back(entry.first);
    m_entries.emplace_back(MakeCounterName(m_strBaseName, m_nCounter, names), -1);
    // The new entry is already in, so size - 1 is the old count. With 3 entries and 1 flag, the
    // entries are now 4, the flags grow to 3 and the next line adds the fourth.
    m_inUse.resize(m_entries.size() - 1, 1);
    m_inUse.push_back(1);
    FillList();
    m_pwOk->setFocus();
}

void CAssetAddRemoveDialog::Rename()
{
    if (m_bBusy)
        return;
    const QList<QListWidgetItem*> selected = m_pwList->selectedItems();
    // This only opens the in-place editor on one item, even when several are selected; the new
    // text arrives later through ItemChanged.
    if (!selected.isEmpty())
        m_pwList->editItem(selected.first());
}

void CAssetAddRemoveDialog::ItemChanged(QListWidgetItem* pItem)
{
    if (m_bBusy || pItem == nullptr)
        return;
    const int nEntry = pItem->data(Qt::UserRole).toInt();
    if (nEntry < 0 || static_cast<size_t>(nEntry) >= m_entries.size())
        return;
    // The text is stored as typed, with no test for an empty or duplicate name.
    m_entries[static_cast<size_t>(nEntry)].first = pItem->text().toStdString();
    // The rebuild deletes the list's items, pItem among them, so nothing may use pItem after this
    // call.
    FillList();
}

void CAssetAddRemoveDialog::Remove()
{
    if (m_bBusy)
        return;
    // Makes the flag lookup in the loop valid for every entry, even if the caller gave fewer
    // flags.
    m_inUse.resize(m_entries.size(), 1);
    // Runs from the bottom so that an erase does not shift the rows still to be visited: with rows
    // 1 and 3 selected, 3 goes first and 1 keeps its index. The widget itself stays unchanged
    // until FillList. Selected entries that are in use (flag 0) are passed over.
    for (int nRow = m_pwList->count() - 1; nRow >= 0; --nRow)
    {
        const auto nEntry = static_cast<size_t>(nRow);
        if (!m_pwList->item(nRow)->isSelected() || nEntry >= m_entries.size() || m_inUse[nEntry] == 0)
            continue;
        m_entries.erase(m_entries.begin() + nRow);
        m_inUse.erase(m_inUse.begin() + nRow);
    }
    FillList();
    m_pwOk->setFocus();
}

void CAssetAddRemoveDialog::MoveUp()
{
    Move(-1);
}

void CAssetAddRemoveDialog::MoveDown()
{
    Move(1);
}

void CAssetAddRemoveDialog::Move(int nDirection)
{
    if (m_bBusy)
        return;
    m_inUse.resize(m_entries.size(), 1);
    // Rows index both the widget and the entries below, so the smaller count is the limit.
    const int nCount = std::min(m_pwList->count(), static_cast<int>(m_entries.size()));
    std::vector<int> moved;
    // Up: from the second row down; down: from the second-last row up, so a
    // block of selected rows moves as a whole.
    const int nFirst = nDirection < 0 ? 1 : nCount - 2;
    const int nStep = nDirection < 0 ? 1 : -1;
    // Going up, row 0 is not visited, and going down the last row is not, so nRow + nDirection
    // stays in range; a list of one row does nothing. With A B C D and B, C selected, up swaps B
    // with A, then C with A, giving B C A D.
    for (int nRow = nFirst; nRow >= 0 && nRow < nCount; nRow += nStep)
    {
        if (!m_pwList->item(nRow)->isSelected())
            continue;
        const auto a = static_cast<size_t>(nRow);
        const auto b = static_cast<size_t>(nRow + nDirection);
        // Entry and flag are swapped together, or the lock would end up on another asset.
        std::swap(m_entries[a], m_entries[b]);
        std::swap(m_inUse[a], m_inUse[b]);
        moved.push_back(nRow + nDirection);
    }
    FillList();
    // FillList made new, unselected items, so the selection is restored from the recorded target
    // rows. This happens after the busy flag is down, so SelectionChanged runs and sets the
    // buttons.
    for (int nRow : moved)
        m_pwList->item(nRow)->setSelected(true);
    m_pwOk->setFocus();
}
