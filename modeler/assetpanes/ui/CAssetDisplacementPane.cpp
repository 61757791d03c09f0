/*
 * Edits the displacement maps of a model through one form. The record that Current() finds holds
 * the state and the widgets mirror it: LoadFields copies a record into them, and the slots copy
 * one edited value back. After a write the image is loaded again, then the preview and the model's
 * lists follow. The file, channel and reload slots test IsBusy() before they touch the record,
 * while smoothing goes through the scroll and field helpers of the base class. Copy and paste move
 * the settings and leave each record its own ID.
 */
#include "assetpanes/ui/CAssetDisplacementPane.h"

#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "ZelFileNames.h"
#include "ZelImage.h"
#include "assetpanes/AssetKind.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assetpanes/ui/PaneFields.h"
#include "assets/CAssets.h"
#include "model/AssetDropRecord.h"
#include "wind/FileDialogs.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// Each of these tips serves both a label and the field beside it.
const char* const kSmoothingTip =
    "Amount of smoothing applied to the displacement map before it is applied to the geometry.";
const char* const kChannelTip = "Select which channel of the image to use.";
const char* const kFilenameTip = "Select the filename for the image.";

} // namespace

// BuildRows must run before the connects, since it creates the widgets they use. It also fills the
// channel combo, which selects row 0 and emits currentIndexChanged; with nothing connected yet,
// that signal reaches no slot. Refresh() comes last, when widgets and slots are in place. The
// result of Find is dereferenced at once, so the displacement kind has to be in the table.
CAssetDisplacementPane::CAssetDisplacementPane(QWidget* pParent)
    : CAssetPane(*AssetKind::Find(AssetDropRecord::kDisplacement), pParent)
{
    resize(488, 616);
    BuildRows();
    connect(m_pwBrowse, &QPushButton::clicked, this, &CAssetDisplacementPane::Browse);
    connect(m_pwReload, &QPushButton::clicked, this, &CAssetDisplacementPane::Reload);
    connect(m_pwFilename, &QLineEdit::editingFinished, this, &CAssetDisplacementPane::Filename);
    connect(m_pwChannel, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetDisplacementPane::Channel);
    // valueChanged also fires when code sets the box, so SmoothChanged acts only during a scroll.
    // Typed values are committed by editingFinished.
    connect(m_pwSmoothing, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &CAssetDisplacementPane::SmoothChanged);
    connect(m_pwSmoothing, &QDoubleSpinBox::editingFinished, this, &CAssetDisplacementPane::SmoothDone);
    connect(m_pwSmoothing, &CDoubleSpinBox::StartSpin, this, &CAssetDisplacementPane::SmoothStartScroll);
    connect(m_pwSmoothing, &CDoubleSpinBox::EndSpin, this, &CAssetDisplacementPane::EndScroll);
    Refresh();
}

CAssetDisplacementPane::~CAssetDisplacementPane() = default;

void CAssetDisplacementPane::BuildRows()
{
    QWidget* pContents = GetContents();
    QVBoxLayout* pLayout = GetContentsLayout();
    // The base class has to have created these widgets under exactly these object names, because
    // the results of findChild are used without a test.
    findChild<QWidget*>(QStringLiteral("m_pwDrag"))
        ->setToolTip(tr("Drag this displacement and drop it on the model or a generator to use it."));
    findChild<QWidget*>(QStringLiteral("m_pwNameCombo"))
        ->setToolTip(tr("Select a displacement map to edit.\nDisplacement maps can be applied to branch geometry."));
    findChild<QWidget*>(QStringLiteral("m_pwAddRemove"))->setToolTip(tr("Manage the displacement maps."));
    findChild<QWidget*>(QStringLiteral("m_pwAddSpecial"))
        ->setToolTip(tr("Browse to image and add it as a displacement map."));

    auto* pFileRow = new QHBoxLayout();
    pFileRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    pFileRow->setSpacing(3);
    QLabel* pFileLabel = MakePaneLabel(pContents, "label", tr("Filename"), kFilenameTip);
    pFileLabel->setFixedWidth(92);
    pFileRow->addWidget(pFileLabel);
    m_pwFilename = new QLineEdit(pContents);
    m_pwFilename->setObjectName(QStringLiteral("m_pwFilename"));
    m_pwFilename->setMaximumHeight(21);
    m_pwFilename->setToolTip(tr(kFilenameTip));
    pFileRow->addWidget(m_pwFilename);
    m_pwBrowse = new QPushButton(tr("..."), pContents);
    m_pwBrowse->setObjectName(QStringLiteral("m_pwBrowse"));
    m_pwBrowse->setMinimumSize(21, 23);
    m_pwBrowse->setMaximumSize(25, 23);
    m_pwBrowse->setStyleSheet(QStringLiteral("min-width:19px;"));
    m_pwBrowse->setToolTip(tr("Browse to a file."));
    pFileRow->addWidget(m_pwBrowse);
    m_pwReload = new QPushButton(pContents);
    m_pwReload->setObjectName(QStringLiteral("m_pwReload"));
    m_pwReload->setFixedSize(25, 23);
    m_pwReload->setIcon(QIcon(QStringLiteral(":/ASSET_RELOAD")));
    pFileRow->addWidget(m_pwReload);
    pLayout->addLayout(pFileRow);

    auto* pChannelRow = new QHBoxLayout();
    pChannelRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    pChannelRow->setSpacing(6);
    pChannelRow->setContentsMargins(2, 0, 2, 0);
    QLabel* pChannelLabel = MakePaneLabel(pContents, "label_7", tr("Channel"), kChannelTip);
    pChannelLabel->setMinimumWidth(89);
    pChannelRow->addWidget(pChannelLabel);
    m_pwChannel = new CNoWheelComboBox(pContents);
    m_pwChannel->setObjectName(QStringLiteral("m_pwChannel"));
    m_pwChannel->setMinimumWidth(75);
    m_pwChannel->setStyleSheet(QStringLiteral("margin-top: 0;"));
    m_pwChannel->setToolTip(tr(kChannelTip));
    // The row number is stored as the record's Channel: Greyscale is 0, Red 1, Green 2, Blue 3 and
    // Alpha 4. Another order would change what existing records mean.
    m_pwChannel->addItems({tr("Greyscale"), tr("Red"), tr("Green"), tr("Blue"), tr("Alpha")});
    pChannelRow->addWidget(m_pwChannel);
    QLabel* pSmoothLabel = MakePaneLabel(pContents, "label_8", tr("Smoothing"), kSmoothingTip);
    pSmoothLabel->setMinimumWidth(55);
    pChannelRow->addWidget(pSmoothLabel);
    m_pwSmoothing = MakePaneSpinBox(pContents, "m_pwSmoothing", 0.0, 10.0, kSmoothingTip);
    m_pwSmoothing->setMinimumWidth(55);
    pChannelRow->addWidget(m_pwSmoothing);
    pLayout->addLayout(pChannelRow);

    auto* pPreviewBox = new QVBoxLayout();
    pPreviewBox->setObjectName(QStringLiteral("verticalLayout_2"));
    pPreviewBox->setSpacing(0);
    pPreviewBox->setContentsMargins(2, 0, 2, 0);
    pLayout->addLayout(pPreviewBox);
    // The base class gets the empty layout as the place for its preview; PreviewMade() then
    // supplies the content.
    SetPreviewBox(pPreviewBox);
    pLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The spacer is the last item, at count() - 1, and takes the spare height, so the rows above
    // stay together at the top.
    pLayout->setStretch(pLayout->count() - 1, 1);
}

void CAssetDisplacementPane::PreviewMade()
{
    // ShowInPreview does nothing while no preview exists, so a record loaded earlier has to be
    // handed over here. Current() may be null, which shows no map.
    ShowInPreview(Current());
}

void CAssetDisplacementPane::ShowInPreview(SRoughnessAsset* pRecord)
{
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->ShowDisplacement(pRecord);
}

SRoughnessAsset* CAssetDisplacementPane::Current() const
{
    CAssets* pAssets = GetAssets();
    const int nIndex = GetCurrentIndex();
    // The index is tested before the cast: -1, for no selection, would turn into a huge size_t.
    return pAssets != nullptr && nIndex >= 0 ? pAssets->GetDisplacementAt(static_cast<size_t>(nIndex)) : nullptr;
}

void CAssetDisplacementPane::LoadFields(int nIndex)
{
    // The assets are used without a null test, so a model must be bound when this is called.
    SRoughnessAsset* pRecord = GetAssets()->GetDisplacementAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
    {
        ClearFields();
        return;
    }
    m_pwFilename->setText(QString::fromStdString(pRecord->FileName));
    m_pwChannel->setCurrentIndex(pRecord->Channel);
    // The box clamps to its range of 0 to 10. A Smooth of 12 shows as 10, and outside a scroll
    // this fill does not write the 10 back.
    m_pwSmoothing->setValue(static_cast<double>(pRecord->Smooth));
    ShowInPreview(pRecord);
}

void CAssetDisplacementPane::ClearFields()
{
    // Clearing the text does not emit editingFinished, so Filename() does not run and no record
    // loses its file name.
    m_pwFilename->clear();
    ShowInPreview(nullptr);
}

void CAssetDisplacementPane::CopyToClipboard(int nIndex)
{
    const SRoughnessAsset* pRecord = GetAssets()->GetDisplacementAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
        return;
    m_clipboard = *pRecord;
    // The clipboard needs no pixels, because PasteOnto reads the image again from the copied file
    // name.
    m_clipboard.ReleasePixels();
}

void CAssetDisplacementPane::PasteOnto(int nIndex)
{
    SRoughnessAsset* pTarget = GetAssets()->GetDisplacementAt(static_cast<size_t>(nIndex));
    if (pTarget == nullptr)
        return;
    // The ID stays the target's own, so a paste changes the settings of a record but not its
    // identity.
    const int nId = pTarget->ID;
    pTarget->Name = m_clipboard.Name;
    pTarget->FileName = m_clipboard.FileName;
    pTarget->Channel = m_clipboard.Channel;
    pTarget->Smooth = m_clipboard.Smooth;
    pTarget->ID = nId;
    // Loaded last, when the file name, channel and smoothing are all those of the clipboard.
    CAssets::LoadDisplacementImage(*pTarget);
}

void CAssetDisplacementPane::SetUpFromFile(int nIndex, const std::string& strPath)
{
    SRoughnessAsset* pRecord = GetAssets()->GetDisplacementAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
        return;
    // Only the file name is set; channel and smoothing stay as the record has them.
    pRecord->FileName = strPath;
    CAssets::LoadDisplacementImage(*pRecord);
}

void CAssetDisplacementPane::ReloadCurrent(SRoughnessAsset& record)
{
    // The image is read first, so that the refreshed pane and lists find the new pixels.
    CAssets::LoadDisplacementImage(record);
    Refresh();
    RefreshModelLists();
}

// Runs when editing of the line ends, and directly from Browse(). The lambda holds a bare pointer
// to the record and is valid only as long as that record lives.
void CAssetDisplacementPane::Filename()
{
    SRoughnessAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    ApplyFileName(pRecord->FileName, m_pwFilename->text().toStdString(), "load displacement",
                  [pRecord]() { CAssets::LoadDisplacementImage(*pRecord); });
}

void CAssetDisplacementPane::Browse()
{
    SRoughnessAsset* pRecord = Current();
    FileDialogs* pDialogs = FileDialogs::Get();
    if (IsBusy() || pRecord == nullptr || pDialogs == nullptr)
        return;
    // The dialog opens in the folder of the map's file.
    const std::string strPath =
        pDialogs->GetOpenFileNameIn("Open Displacement", GetFileFilter(), GetPath(pRecord->FileName, "/\\"));
    // The dialog's loop may have rebound the pane.
    if (strPath.empty() || Current() == nullptr)
        return;
    // setText does not emit editingFinished, so Filename() is called by hand. It looks up the
    // current record afresh instead of using the pointer taken before the dialog.
    m_pwFilename->setText(QString::fromStdString(strPath));
    Filename();
}

void CAssetDisplacementPane::Reload()
{
    SRoughnessAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    // No undo step is pushed, as no setting changes.
    ReloadCurrent(*pRecord);
}

void CAssetDisplacementPane::Channel(int nRow)
{
    SRoughnessAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    // Pushed before the write, while the record still has the old channel: going from Red to
    // Alpha, it holds 1 here and 4 afterwards.
    PushUndo("channel change");
    pRecord->Channel = nRow;
    ReloadCurrent(*pRecord);
}

void CAssetDisplacementPane::SmoothStartScroll()
{
    StartScroll("smoothing change");
}

void CAssetDisplacementPane::SmoothChanged(double dValue)
{
    (void)dValue;
    // During a scroll each new value is committed at once, so the preview follows the spin.
    // Otherwise the value waits for editingFinished.
    if (IsScrolling())
        SmoothDone();
}

void CAssetDisplacementPane::SmoothDone()
{
    // When this returns false the record stays untouched, so the test has to come before the
    // write.
    if (!BeginFieldDone("smoothing change"))
        return;
    SRoughnessAsset* pRecord = Current();
    if (pRecord == nullptr)
        return;
    // Read from the box and not from a signal's argument, as editingFinished carries none.
    pRecord->Smooth = static_cast<float>(m_pwSmoothing->value());
    CAssets::LoadDisplacementImage(*pRecord);
    // Unlike ReloadCurrent, this does not call Refresh(), so the box is not filled again while the
    // user is still spinning it.
    ShowInPreview(pRecord);
    RefreshModelLists();
}

const char* CAssetDisplacementPane::GetFileFilter() const
{
    return ZelImageFileFilter();
}
