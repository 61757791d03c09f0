/*
 * Edits the masks of a model, each of which is a terrain, a texcoord or an image mask. The
 * record's Type decides which page of the stack is shown, and LoadFields fills that page and
 * leaves the other two alone. The eleven numbers are driven by one table that ties a spin box to a
 * record member, so a single loop creates them and another connects them. The combos, buttons and
 * file name have slots of their own, which find the record with Current(), test IsBusy(), write,
 * and then refresh the pane and the model's lists. Copy and paste carry the whole record except
 * its ID and pixels.
 */
#include "assetpanes/ui/CAssetMaskPane.h"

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

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace
{
// These values are stored in the record's Type and are also the row numbers of the type combo, so
// the two must keep the same order.
enum EType
{
    TypeTerrain = 0,
    TypeTexcoord = 1,
    TypeImage = 2
};

// The order in which BuildRows adds the pages to the stack. It differs from EType: an image mask
// has type 2 but page 0, a terrain mask type 0 but page 1. A type must therefore never be used as
// a page index.
enum EPage
{
    PageImage = 0,
    PageTerrain = 1,
    PageTexcoord = 2
};

// The boxes work in double and the records in float; this limit keeps a U or V value within what
// the cast to float can hold.
const double kFloatMax = static_cast<double>(std::numeric_limits<float>::max());

// Describes one number field. The member pointer lets the same code read and write any of the
// record's floats. A null tip is allowed; the slope, U and V boxes get theirs in BuildRows.
struct NumberRow
{
    const char* pName;
    float SMaskAsset::*pField;
    double dMinimum;
    double dMaximum;
    const char* pUndo;
    const char* pTip;
};

// The order of the fields' table; the ranges of all but the fuzziness and
// absolute elevations are set again each time their page is filled.
enum ENumber
{
    // The enumerators index both kNumbers and m_apFields. In the names, 1 stands for the slope and
    // 2 for the relative elevation, as the table shows.
    Fuzziness,
    Min1,
    Min2,
    Max1,
    Max2,
    AbsMin,
    AbsMax,
    MinU,
    MinV,
    MaxU,
    MaxV,
    NumberCount
};

const char* const kFuzzinessTip = "Adds noise to the result to make mask edges more organic.";
// Rows must follow ENumber exactly, since nothing checks the match: a swapped pair would make one
// box edit the other's member. A new enumerator needs its row here too, because a missing last row
// would compile and leave null pointers.
const NumberRow kNumbers[NumberCount] = {
    {"m_pwFuzziness", &SMaskAsset::Fuzziness, 0.0, 1.0, "fuzziness change", kFuzzinessTip},
    {"m_pwMin1", &SMaskAsset::MinSlope, -1.0, 1.0, "min slope change", nullptr},
    {"m_pwMin2", &SMaskAsset::MinElevation, 0.0, 1.0, "min elevation change", nullptr},
    {"m_pwMax1", &SMaskAsset::MaxSlope, -1.0, 1.0, "max slope change", nullptr},
    {"m_pwMax2", &SMaskAsset::MaxElevation, 0.0, 1.0, "max elevation change", nullptr},
    {"m_pwAbsMin", &SMaskAsset::AbsMinElevation, -1000000.0, 1000000.0, "abs min elevation change", nullptr},
    {"m_pwAbsMax", &SMaskAsset::AbsMaxElevation, -1000000.0, 1000000.0, "abs max elevation change", nullptr},
    {"m_pwMinU", &SMaskAsset::MinU, -kFloatMax, kFloatMax, "min U change", nullptr},
    {"m_pwMinV", &SMaskAsset::MinV, -kFloatMax, kFloatMax, "min V change", nullptr},
    {"m_pwMaxU", &SMaskAsset::MaxU, -kFloatMax, kFloatMax, "max U change", nullptr},
    {"m_pwMaxV", &SMaskAsset::MaxV, -kFloatMax, kFloatMax, "max V change", nullptr},
};

const char* const kBehaviorTip = "Control whether this mask controls what passes or what fails.";
const char* const kTypeTip = "Select the mask type (objects must pass all applied masks).";
const char* const kFilenameTip = "Select the filename for the image.";
const char* const kChannelTip = "Select which channel of the image to use.";
const char* const kImageLayerTip =
    "Selects the texture layer from which to pull the UV coordinates for this mask.";
const char* const kSlopeTip = "Restrict growth based on the slope.";
const char* const kUTip = "Restrict growth based on the U tex coord.";
const char* const kVTip = "Restrict growth based on the V tex coord.";

CNoWheelComboBox* MakeCombo(QWidget* pParent, const char* pName, const QStringList& items, const char* pTip)
{
    // The items arrive translated, while the tip is translated here. Adding items to the empty
    // combo selects row 0 and emits currentIndexChanged, so combos are built before their slots
    // are connected.
    auto* pCombo = new CNoWheelComboBox(pParent);
    pCombo->setObjectName(QLatin1String(pName));
    pCombo->addItems(items);
    pCombo->setToolTip(QObject::tr(pTip));
    return pCombo;
}

// The "Min" and "Max" headers of a page's grid.
QGridLayout* MinMaxGrid(QWidget* pPage)
{
    // The headers fill row 0 and column 0 is left for labels, so a page places its boxes from row
    // 1 and column 1 on. The two number columns share the spare width equally.
    auto* pGrid = new QGridLayout(pPage);
    pGrid->setSpacing(3);
    pGrid->addWidget(new QLabel(QObject::tr("Min"), pPage), 0, 1, Qt::AlignHCenter);
    pGrid->addWidget(new QLabel(QObject::tr("Max"), pPage), 0, 2, Qt::AlignHCenter);
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(2, 1);
    return pGrid;
}
} // namespace

// The widgets must exist before they are connected, and Refresh() needs both done. The mask kind
// has to be in the table, as the result of Find is dereferenced at once.
CAssetMaskPane::CAssetMaskPane(QWidget* pParent) : CAssetPane(*AssetKind::Find(AssetDropRecord::kMask), pParent)
{
    resize(557, 627);
    BuildRows();
    connect(m_pwType, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaskPane::TypeChanged);
    connect(m_pwBrowse, &QPushButton::clicked, this, &CAssetMaskPane::Browse);
    connect(m_pwReload, &QPushButton::clicked, this, &CAssetMaskPane::Reload);
    connect(m_pwFilename, &QLineEdit::editingFinished, this, &CAssetMaskPane::Filename);
    connect(m_pwChannel, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaskPane::Channel);
    connect(m_pwBehavior, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaskPane::Behavior);
    // clicked comes from the user only, not from setChecked, so LoadFields can set these two
    // buttons without starting an edit.
    connect(m_pwRelative, &QRadioButton::clicked, this, &CAssetMaskPane::TerrainRelative);
    connect(m_pwAbsolute, &QRadioButton::clicked, this, &CAssetMaskPane::TerrainAbsolute);
    // Both layer combos lead to the same slot, because both edit the record's single Layer value.
    connect(m_pwImageLayerCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaskPane::Layer);
    connect(m_pwUVLayerCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaskPane::Layer);
    // The index is captured by value, so each connection keeps its own row of the table. The
    // record is looked up at the time of the edit, since the selection may have changed after the
    // connection was made.
    for (int i = 0; i < NumberCount; ++i)
        ConnectNumberField(m_apFields[i], kNumbers[i].pUndo, [this, i](double dValue) {
            if (SMaskAsset* pRecord = Current())
            {
                pRecord->*kNumbers[i].pField = static_cast<float>(dValue);
                // Only the lists are refreshed; the box already shows the new value and need not
                // be filled again.
                RefreshModelLists();
            }
        });
    Refresh();
}

CAssetMaskPane::~CAssetMaskPane() = default;

void CAssetMaskPane::BuildRows()
{
    QWidget* pContents = GetContents();
    QVBoxLayout* pLayout = GetContentsLayout();
    // The base class has to have created these widgets under exactly these names, as the results
    // of findChild are used without a test.
    findChild<QWidget*>(QStringLiteral("m_pwDrag"))
        ->setToolTip(tr("Drag this mask and drop it on the model or a generator to use it."));
    findChild<QWidget*>(QStringLiteral("m_pwNameCombo"))
        ->setToolTip(tr("Select a mask to edit.\nMasks are applied in the 'Generation' group to control where "
                        "children can grow."));
    findChild<QWidget*>(QStringLiteral("m_pwAddRemove"))->setToolTip(tr("Manage the masks."));
    findChild<QWidget*>(QStringLiteral("m_pwAddSpecial"))->setToolTip(tr("Browse to an image and add it as a mask."));
    // The boxes are made before the pages exist, with the contents widget as parent. Adding them
    // to a page's layout later moves them to that page; the fuzziness box stays above the stack
    // and so applies to every type.
    for (int i = 0; i < NumberCount; ++i)
        m_apFields[i] = MakePaneSpinBox(pContents, kNumbers[i].pName, kNumbers[i].dMinimum, kNumbers[i].dMaximum,
                                        kNumbers[i].pTip);

    auto* pTop = new QGridLayout();
    pTop->setSpacing(3);
    // Row 1, Exclusive, is the one that Behavior() and LoadFields tie to the record's flag.
    m_pwBehavior = MakeCombo(pContents, "m_pwBehavior", {tr("Inclusive"), tr("Exclusive")}, kBehaviorTip);
    // The rows are in the order of EType, because TypeChanged stores the row number as the type.
    m_pwType = MakeCombo(pContents, "m_pwType", {tr("Terrain"), tr("Texcoord"), tr("Image")}, kTypeTip);
    pTop->addWidget(MakePaneLabel(pContents, "label_behavior", tr("Behavior"), kBehaviorTip), 0, 0);
    pTop->addWidget(m_pwBehavior, 0, 1);
    pTop->addWidget(MakePaneLabel(pContents, "label_fuzziness", tr("Fuzziness"), kFuzzinessTip), 0, 2);
    pTop->addWidget(m_apFields[Fuzziness], 0, 3);
    pTop->addWidget(MakePaneLabel(pContents, "label_type", tr("Type"), kTypeTip), 1, 0);
    pTop->addWidget(m_pwType, 1, 1);
    pTop->setColumnStretch(1, 1);
    pTop->setColumnStretch(3, 1);
    pLayout->addLayout(pTop);

    m_pwStack = new QStackedWidget(pContents);
    m_pwStack->setObjectName(QStringLiteral("m_pwStack"));

    // Image.
    auto* pImage = new QWidget(m_pwStack);
    auto* pImageBox = new QVBoxLayout(pImage);
    pImageBox->setContentsMargins(0, 0, 0, 0);
    auto* pFileRow = new QHBoxLayout();
    pFileRow->setSpacing(3);
    pFileRow->addWidget(MakePaneLabel(pImage, "label_filename", tr("Filename"), kFilenameTip));
    m_pwFilename = new QLineEdit(pImage);
    m_pwFilename->setObjectName(QStringLiteral("m_pwFilename"));
    m_pwFilename->setToolTip(tr(kFilenameTip));
    pFileRow->addWidget(m_pwFilename, 1);
    m_pwBrowse = new QPushButton(tr("..."), pImage);
    m_pwBrowse->setObjectName(QStringLiteral("m_pwBrowse"));
    m_pwBrowse->setMaximumSize(25, 23);
    m_pwBrowse->setToolTip(tr("Browse to a file."));
    pFileRow->addWidget(m_pwBrowse);
    m_pwReload = new QPushButton(pImage);
    m_pwReload->setObjectName(QStringLiteral("m_pwReload"));
    m_pwReload->setFixedSize(25, 23);
    m_pwReload->setIcon(QIcon(QStringLiteral(":/ASSET_RELOAD")));
    m_pwReload->setToolTip(tr("Reload this file."));
    pFileRow->addWidget(m_pwReload);
    pImageBox->addLayout(pFileRow);
    auto* pChannelRow = new QHBoxLayout();
    pChannelRow->setSpacing(3);
    // The row number is stored as Channel, from 0 for Greyscale to 4 for Alpha, so the order must
    // stay.
    m_pwChannel = MakeCombo(pImage, "m_pwChannel", {tr("Greyscale"), tr("Red"), tr("Green"), tr("Blue"), tr("Alpha")},
                            kChannelTip);
    m_pwImageLayerCombo = MakeCombo(pImage, "m_pwImageLayerCombo", {tr("Base"), tr("Detail")}, kImageLayerTip);
    pChannelRow->addWidget(MakePaneLabel(pImage, "label_channel", tr("Channel   "), kChannelTip));
    pChannelRow->addWidget(m_pwChannel, 1);
    pChannelRow->addWidget(MakePaneLabel(pImage, "label_layer", tr("Layer  "), kImageLayerTip));
    pChannelRow->addWidget(m_pwImageLayerCombo, 1);
    pImageBox->addLayout(pChannelRow);
    auto* pPreviewBox = new QVBoxLayout();
    pImageBox->addLayout(pPreviewBox, 1);
    // The preview sits on the image page and is therefore seen only for image masks.
    SetPreviewBox(pPreviewBox);
    // The first page added gets index 0. The order of the three addWidget calls on the stack must
    // agree with EPage.
    m_pwStack->addWidget(pImage);

    // Terrain.
    auto* pTerrain = new QWidget(m_pwStack);
    QGridLayout* pTerrainGrid = MinMaxGrid(pTerrain);
    pTerrainGrid->addWidget(MakePaneLabel(pTerrain, "m_pwLabel1", tr("Slope"), kSlopeTip), 1, 0);
    m_pwRelative = new QRadioButton(tr(" Relative elevation"), pTerrain);
    m_pwRelative->setObjectName(QStringLiteral("m_pwRelative"));
    m_pwRelative->setToolTip(tr("Restrict growth based on relative elevation (0.0 = bottom, 1.0 = top)."));
    m_pwRelative->setChecked(true);
    m_pwAbsolute = new QRadioButton(tr("Absolute elevation"), pTerrain);
    m_pwAbsolute->setObjectName(QStringLiteral("m_pwAbsolute"));
    m_pwAbsolute->setToolTip(tr("Restrict growth based on the height of the parent mesh in the mesh's units."));
    // The group keeps exactly one of the two buttons checked, and belongs to the page, which
    // deletes it.
    auto* pGroup = new QButtonGroup(pTerrain);
    pGroup->addButton(m_pwRelative);
    pGroup->addButton(m_pwAbsolute);
    pTerrainGrid->addWidget(m_pwRelative, 2, 0);
    pTerrainGrid->addWidget(m_pwAbsolute, 3, 0);
    // Each pair is one grid row, with the minimum in column 1 and the maximum in column 2. AbsMax,
    // at row 2 and column 1 of this array, lands in grid row 3, column 2, beside the absolute
    // button.
    const int terrainRows[][2] = {{Min1, Max1}, {Min2, Max2}, {AbsMin, AbsMax}};
    for (int nRow = 0; nRow < 3; ++nRow)
        for (int nColumn = 0; nColumn < 2; ++nColumn)
        {
            pTerrainGrid->addWidget(m_apFields[terrainRows[nRow][nColumn]], nRow + 1, nColumn + 1);
        }
    for (int nNumber : {Min1, Max1})
        m_apFields[nNumber]->setToolTip(tr(kSlopeTip));
    // The empty row 4 takes the spare height and keeps the fields at the top.
    pTerrainGrid->setRowStretch(4, 1);
    m_pwStack->addWidget(pTerrain);

    // Texcoord.
    auto* pTexcoord = new QWidget(m_pwStack);
    QGridLayout* pUvGrid = MinMaxGrid(pTexcoord);
    pUvGrid->addWidget(MakePaneLabel(pTexcoord, "m_pwLabel1_2", tr("U"), kUTip), 1, 0);
    pUvGrid->addWidget(MakePaneLabel(pTexcoord, "m_pwLabel2_2", tr("V "), kVTip), 2, 0);
    // Placed as on the terrain page: MaxV, at row 1 and column 1 here, goes to grid row 2, column
    // 2.
    const int uvRows[][2] = {{MinU, MaxU}, {MinV, MaxV}};
    for (int nRow = 0; nRow < 2; ++nRow)
        for (int nColumn = 0; nColumn < 2; ++nColumn)
        {
            CDoubleSpinBox* pBox = m_apFields[uvRows[nRow][nColumn]];
            pBox->setToolTip(tr(nRow == 0 ? kUTip : kVTip));
            pUvGrid->addWidget(pBox, nRow + 1, nColumn + 1);
        }
    pUvGrid->addWidget(MakePaneLabel(pTexcoord, "label_uv_layer", tr("Layer "), nullptr), 3, 1);
    // A second layer combo is needed because a widget can sit on one page only. LoadFields sets
    // just the combo of the page it shows.
    m_pwUVLayerCombo =
        MakeCombo(pTexcoord, "m_pwUVLayerCombo", {tr("Base"), tr("Detail")}, "Selects the texture layer for this mask.");
    pUvGrid->addWidget(m_pwUVLayerCombo, 3, 2);
    pUvGrid->setRowStretch(4, 1);
    m_pwStack->addWidget(pTexcoord);

    m_pwStack->setCurrentIndex(PageImage);
    pLayout->addWidget(m_pwStack, 1);
}

void CAssetMaskPane::PreviewMade()
{
    // LoadFields skips the preview while there is none, so a new one is given the current mask
    // here, or null when nothing is selected.
    GetPreview()->ShowMask(Current());
}

SMaskAsset* CAssetMaskPane::Current() const
{
    CAssets* pAssets = GetAssets();
    const int nIndex = GetCurrentIndex();
    // The index is tested before the cast, since -1 would become a huge size_t.
    return pAssets != nullptr && nIndex >= 0 ? pAssets->GetMaskAt(static_cast<size_t>(nIndex)) : nullptr;
}

void CAssetMaskPane::LoadFields(int nIndex)
{
    SMaskAsset* pRecord = GetAssets()->GetMaskAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
    {
        ClearFields();
        return;
    }
    const SMaskAsset& r = *pRecord;
    m_pwBehavior->setCurrentIndex(r.Exclusive ? 1 : 0);
    m_apFields[Fuzziness]->setValue(static_cast<double>(r.Fuzziness));
    // This emits currentIndexChanged when the row differs, as do the other combos filled here.
    // Their slots test IsBusy() before they write.
    m_pwType->setCurrentIndex(r.Type);
    // Shown values are clamped to the ranges; the record keeps its own.
    auto show = [&](int nNumber, double dMinimum, double dMaximum) {
        // The range comes first because setValue clamps to the range in force. A MinSlope of -1.5
        // shows as -1.0.
        m_apFields[nNumber]->setRange(dMinimum, dMaximum);
        m_apFields[nNumber]->setValue(static_cast<double>(r.*kNumbers[nNumber].pField));
    };
    if (r.Type == TypeImage)
    {
        m_pwStack->setCurrentIndex(PageImage);
        m_pwFilename->setText(QString::fromStdString(r.FileName));
        m_pwChannel->setCurrentIndex(r.Channel);
        m_pwImageLayerCombo->setCurrentIndex(r.Layer);
        if (COpenGLPreview* pPreview = GetPreview())
            pPreview->ShowMask(pRecord);
    }
    else if (r.Type != TypeTerrain)
    {
        // Reached by any type that is neither image nor terrain, so an unexpected number is shown
        // as a texcoord mask too.
        for (int nNumber : {MinU, MinV, MaxU, MaxV})
            show(nNumber, -kFloatMax, kFloatMax);
        m_pwStack->setCurrentIndex(PageTexcoord);
        m_pwUVLayerCombo->setCurrentIndex(r.Layer);
    }
    else
    {
        for (int nNumber : {Min1, Max1})
            show(nNumber, -1.0, 1.0);
        for (int nNumber : {Min2, Max2})
            show(nNumber, 0.0, 1.0);
        // These two keep the range given in kNumbers, from -1000000 to 1000000, so only the value
        // is set.
        for (int nNumber : {AbsMin, AbsMax})
            m_apFields[nNumber]->setValue(static_cast<double>(r.*kNumbers[nNumber].pField));
        m_pwRelative->setChecked(r.UseRelative);
        m_pwAbsolute->setChecked(!r.UseRelative);
        m_pwStack->setCurrentIndex(PageTerrain);
        // Only the elevation pair in use can be edited. The other stays visible but disabled, and
        // its values remain in the record. The slope fields work in both modes.
        for (int nNumber : {Min2, Max2})
            m_apFields[nNumber]->setEnabled(r.UseRelative);
        for (int nNumber : {AbsMin, AbsMax})
            m_apFields[nNumber]->setEnabled(!r.UseRelative);
    }
}

void CAssetMaskPane::ClearFields()
{
    m_pwFilename->clear();
    // Without a record the terrain page is shown, which hides the file row and the preview. The
    // number fields keep the values they last showed.
    m_pwStack->setCurrentIndex(PageTerrain);
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->ShowMask(nullptr);
}

void CAssetMaskPane::CopyToClipboard(int nIndex)
{
    const SMaskAsset* pRecord = GetAssets()->GetMaskAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
        return;
    m_clipboard = *pRecord;
    // The pixels are not needed in the clipboard; PasteOnto loads them again from the file name.
    m_clipboard.ReleasePixels();
}

void CAssetMaskPane::PasteOnto(int nIndex)
{
    SMaskAsset* pTarget = GetAssets()->GetMaskAt(static_cast<size_t>(nIndex));
    if (pTarget == nullptr)
        return;
    const int nId = pTarget->ID;
    *pTarget = m_clipboard;
    // The assignment above overwrites the ID as well. A target with ID 4 that receives a clipboard
    // with ID 9 must end up as 4 again, or it would take on the identity of the copied mask.
    pTarget->ID = nId;
    // The clipboard brought no pixels, so the target needs its image read again.
    CAssets::LoadMaskImage(*pTarget);
}

void CAssetMaskPane::SetUpFromFile(int nIndex, const std::string& strPath)
{
    SMaskAsset* pRecord = GetAssets()->GetMaskAt(static_cast<size_t>(nIndex));
    if (pRecord == nullptr)
        return;
    pRecord->FileName = strPath;
    // Without this the record would keep its former type, and LoadFields would show another page
    // than the one with the file.
    pRecord->Type = TypeImage;
    CAssets::LoadMaskImage(*pRecord);
}

// The common end of an edit. The image is read first, when asked for, so that the pane and the
// lists are refreshed from the new pixels. Undo is left to the caller, which has to push it before
// it changes the record.
void CAssetMaskPane::Apply(SMaskAsset& record, bool bReload)
{
    if (bReload)
        CAssets::LoadMaskImage(record);
    Refresh();
    RefreshModelLists();
}

void CAssetMaskPane::TypeChanged(int nIndex)
{
    SMaskAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    // Recorded and handed on like every other edit, so undo and the tree
    // follow the type.
    PushUndo("type change");
    pRecord->Type = nIndex;
    // The file, channel and layer are the same as before, so the image is not read again; the
    // refresh brings up the page of the new type.
    Apply(*pRecord, false);
}

void CAssetMaskPane::Behavior(int nIndex)
{
    SMaskAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    PushUndo("behavior change");
    // Row 1 is Exclusive; any other row, including -1 for none, gives an inclusive mask.
    pRecord->Exclusive = nIndex == 1;
    Apply(*pRecord, true);
}

void CAssetMaskPane::Channel(int nIndex)
{
    SMaskAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    // The step is pushed while the record still holds the old channel, and the image is read again
    // with the new one.
    PushUndo("channel change");
    pRecord->Channel = nIndex;
    Apply(*pRecord, true);
}

void CAssetMaskPane::Layer(int nIndex)
{
    SMaskAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    PushUndo("layer change");
    pRecord->Layer = nIndex;
    // Serves the combos of two pages. A texcoord mask going from Base to Detail stores 1 and skips
    // the reload, while an image mask has its picture read again.
    Apply(*pRecord, pRecord->Type == TypeImage);
}

void CAssetMaskPane::SetUseRelative(bool bRelative)
{
    SMaskAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    pRecord->UseRelative = bRelative;
    RefreshModelLists();
    // LoadFields enables the elevation pair that matches UseRelative, so the pane is refreshed
    // after the write.
    Refresh();
}

void CAssetMaskPane::TerrainRelative(bool bOn)
{
    SetUseRelative(bOn);
}

void CAssetMaskPane::TerrainAbsolute(bool bOn)
{
    // A click leaves the absolute button checked, so bOn is true and the record gets false for
    // relative.
    SetUseRelative(!bOn);
}

// Called when editing of the line ends and by Browse(). The lambda keeps a bare pointer, which is
// valid only while the record lives.
void CAssetMaskPane::Filename()
{
    SMaskAsset* pRecord = Current();
    if (IsBusy() || pRecord == nullptr)
        return;
    ApplyFileName(pRecord->FileName, m_pwFilename->text().toStdString(), "load mask",
                  [pRecord]() { CAssets::LoadMaskImage(*pRecord); });
}

void CAssetMaskPane::Browse()
{
    FileDialogs* pDialogs = FileDialogs::Get();
    // Tested before the dialog opens, because the record's file name supplies the starting folder.
    if (IsBusy() || Current() == nullptr || pDialogs == nullptr)
        return;
    // The dialog opens in the folder of the mask's image.
    const std::string strPath =
        pDialogs->GetOpenFileNameIn("Open Mask", GetFileFilter(), GetPath(Current()->FileName, "/\\"));
    // The dialog's loop may have rebound the pane.
    if (strPath.empty() || Current() == nullptr)
        return;
    m_pwFilename->setText(QString::fromStdString(strPath));
    // Needed because setText does not emit editingFinished. Filename() finds the record again by
    // itself, so no pointer is carried across the dialog.
    Filename();
}

void CAssetMaskPane::Reload()
{
    // Reads the same file again without an undo step, since no setting changes.
    if (SMaskAsset* pRecord = Current(); pRecord != nullptr && !IsBusy())
        Apply(*pRecord, true);
}

const char* CAssetMaskPane::GetFileFilter() const
{
    return ZelImageFileFilter();
}
