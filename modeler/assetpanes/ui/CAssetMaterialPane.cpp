/*
 * Shows one material of the bound library and writes edits back to it. LoadFields and ShowLayers
 * copy the record into the widgets, and the slots carry edits the other way: they fetch the record
 * through Current(), write it, then ask for whatever depends on it to be refreshed or redrawn. The
 * layer buttons decide which texture layer the file name, size, enable box and preview refer to,
 * so CurrentLayer() is shared by nearly all the layer code. Filling a widget can emit the same
 * signals as a user's edit, so slots that write test IsBusy() first. Modal dialogs run their own
 * event loop, so the binding is looked up again after one closes. Colour edits also share
 * m_bColorUndoPending, which folds a series of changes into one undo step.
 */
#include "assetpanes/ui/CAssetMaterialPane.h"

#include "CColorButton.h"
#include "CDoubleSpinBox.h"
#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "CNoWheelComboBox.h"
#include "CPropertyContainerWidget.h"
#include "ZelFileNames.h"
#include "ZelSysApp.h"
#include "assetpanes/AssetKind.h"
#include "assetpanes/MaterialLayerFiles.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assetpanes/ui/COptimalMeshDialog.h"
#include "assetpanes/ui/PaneFields.h"
#include "assets/CAssets.h"
#include "assets/CheckFilenameCharacters.h"
#include "assets/CutoutMeshTarget.h"
#include "assets/MaterialTextureLayers.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"
#include "assetpanes/ui/COpenGLPushButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <vector>

namespace
{
// The fixed texts and default preview mode of one texture layer. The table of these rows is
// indexed by the same layer number as LayerFile and LayerEnabled in the material.
struct LayerRow
{
    const char* pButtonText;
    const char* pTitle;
    // Passed on as the last argument of the preview's SetMaterialLayer, so it counts like the
    // entries of CreateChannelMenu: 0 shows RGBA, 1 RGB and 2 alpha. Layers whose alpha holds
    // other data, such as height in the normal map, start at 1 so that alpha does not affect the
    // picture.
    int nChannels;
    const char* pTip;
};

// The row order is a contract: the row number is the layer number in the material's arrays, in the
// button arrays and in enum Layer. Moving a row without the others would show one layer's file
// under another's title.
const LayerRow kLayers[CAssetMaterialPane::kLayerCount] = {
    {"Diffuse", "Diffuse", 0, "Diffuse map.  The alpha channel is used as an opacity map if it exists."},
    {"Normal\nHeight", "Normal/Height", 1,
     "Normal map.  The alpha channel is treated as a height map for displacement and as a bump map in exported "
     "meshes."},
    {"Specular\nTrans", "Specular/Transmission", 1,
     "Specular map.  The alpha channel is treated as a light transmission mask (e.g., mask off the light "
     "scattering effect)."},
    {"Detail", "Detail", 0,
     "Detail map.  This map can be overlayed on geometry that has a second uv set.  The alpha channel controls the "
     "blend between the deatil and diffuse maps."},
    {"Detail\nNormal", "Detail normal", 1, "Normal map associated with the detail map."},
};

// Names only the layers that the code below treats specially. The values are row numbers of
// kLayers, so Detail is 3 because Specular sits at 2.
enum Layer
{
    kDiffuse = 0,
    kNormal = 1,
    kDetail = 3
};

const char* const kColorSetTip = "The color set used by this material.  Color sets allow you to share colors and\n"
                                 "lighting information between materials.";
const char* const kUsageTip = "Dictate how the Compiler will treat this material.";
const char* const kUserDataTip = "String associated with this material that can be retrieved via the SDK.";
const char* const kSmoothingTip = "Amount of smoothing applied to the map prior to displacement.";
const char* const kInvertGreenTip =
    "Invert the green channel of the normal map (helps with coordinate system conversions).";
const char* const kWeightTip = "Controls how strong the blend texture is applied to the child branch.";
const char* const kUnwrapScaleTip = "Scale the size of this material in unwrapped maps.";
// Used by both the diffuse and the detail amount fields.
const char* const kAmountUndo = "color adjustment amount change";
const char* const kColorUndo = "color adjustment change";
const char* const kOpenTexture = "Open Texture";

// A label and its field side by side in the row of the grid.
void AddLabelledRow(QGridLayout* pGrid, int nRow, QLabel* pLabel, QWidget* pField)
{
    pGrid->addWidget(pLabel, nRow, 0);
    pGrid->addWidget(pField, nRow, 1);
}

// True when the file's extension is that of a procedural archive, whatever its case: an extension
// of "SBSAR" is lowered to "sbsar" before the comparison.
bool IsArchive(const std::string& strFile)
{
    std::string strExtension = GetExtension(strFile, '.');
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of a non-ASCII name can be where char is signed.
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension == "sbsar";
}

// Keeps a colour adjustment amount within 0 to 0.999, the same range as its spin boxes, so a value
// of 1.0 is stored as 0.999 and the amount never reaches a full 1.
float ClampAmount(double dValue)
{
    return static_cast<float>(std::clamp(dValue, 0.0, 0.999));
}
} // namespace

// nLayer must lie between 0 and kLayerCount - 1, since it indexes the table directly; the same
// holds for the two accessors below. LayerAt's -1 must be filtered out before it gets here.
const char* CAssetMaterialPane::LayerButtonText(int nLayer)
{
    return kLayers[nLayer].pButtonText;
}

const char* CAssetMaterialPane::LayerTitle(int nLayer)
{
    return kLayers[nLayer].pTitle;
}

int CAssetMaterialPane::LayerChannels(int nLayer)
{
    return kLayers[nLayer].nChannels;
}

// The order matters. BuildRows creates the widgets whose pointers Connect uses, and because
// nothing is connected yet, the initial checks and combo entries it sets reach no slot. Refresh
// comes last, when every widget it fills exists. The asset kind is dereferenced at once, so the
// material kind must be known to AssetKind::Find.
CAssetMaterialPane::CAssetMaterialPane(QWidget* pParent)
    : CAssetPane(*AssetKind::Find(AssetDropRecord::kMaterial), pParent)
{
    resize(403, 587);
    setAcceptDrops(true);
    BuildRows();
    Connect();
    m_pwTelvonGroup->hide();
    m_pwColorSetLabel->hide();
    m_pwColorSet->hide();
    m_pwGotoColorSet->hide();
    // Disabling a group box disables its children too, so the unwrap scale field can still show
    // the value LoadFields gives it while taking no input.
    m_pwUnwrappedGroupBox->setEnabled(false);
    Refresh();
}

CAssetMaterialPane::~CAssetMaterialPane() = default;

// Adds the material rows to the contents layout supplied by the base class, from top to bottom:
// colour set, layer buttons, a splitter with the layer group, then the setting groups. Parents are
// given to the widgets at creation, so Qt deletes them with the pane and the member pointers own
// nothing.
void CAssetMaterialPane::BuildRows()
{
    QWidget* pContents = GetContents();
    QVBoxLayout* pLayout = GetContentsLayout();
    // These widgets come from the base class and are found by object name. The results are used
    // without a null test, so the names here must stay equal to the ones the base gives them.
    findChild<QWidget*>(QStringLiteral("m_pwDrag"))
        ->setToolTip(tr("Drag this material and drop it on the model or a generator to use it"));
    findChild<QWidget*>(QStringLiteral("m_pwNameCombo"))
        ->setToolTip(tr("Select a material to edit.\nMaterials are applied to geometry by dragging/dropping\nor "
                        "selecting them from material properties."));
    findChild<QWidget*>(QStringLiteral("m_pwAddRemove"))->setToolTip(tr("Manage the materials."));
    findChild<QWidget*>(QStringLiteral("m_pwAddSpecial"))
        ->setToolTip(tr("Broswe for a material and add it the list automatically."));

    auto* pColorSetRow = new QHBoxLayout();
    pColorSetRow->setObjectName(QStringLiteral("horizontalLayout_colorSet"));
    m_pwColorSetLabel = MakePaneLabel(pContents, "m_pwColorSetLabel", tr("Color set"), kColorSetTip);
    m_pwColorSetLabel->setFixedWidth(94);
    pColorSetRow->addWidget(m_pwColorSetLabel);
    m_pwColorSet = new CNoWheelComboBox(pContents);
    m_pwColorSet->setObjectName(QStringLiteral("m_pwColorSet"));
    m_pwColorSet->setToolTip(tr(kColorSetTip));
    pColorSetRow->addWidget(m_pwColorSet, 1);
    m_pwGotoColorSet = new QPushButton(pContents);
    m_pwGotoColorSet->setObjectName(QStringLiteral("m_pwGotoColorSet"));
    m_pwGotoColorSet->setFixedHeight(23);
    m_pwGotoColorSet->setToolTip(tr("Edit this color set."));
    m_pwGotoColorSet->setIcon(QIcon(QString::fromStdString(AppPicture("Asset Bars", "goto.png"))));
    pColorSetRow->addWidget(m_pwGotoColorSet);
    pLayout->addLayout(pColorSetRow);

    m_pwTexturesGroup = new QGroupBox(tr("Textures"), pContents);
    m_pwTexturesGroup->setObjectName(QStringLiteral("m_pwTexturesGroup"));
    m_pwTexturesGroup->setFixedHeight(80);
    auto* pButtons = new QHBoxLayout(m_pwTexturesGroup);
    pButtons->setContentsMargins(4, 2, 4, 4);
    QFont smallFont = font();
    smallFont.setPointSize(7);
    // A GL thumbnail, even hidden, makes its window draw through GL, which
    // the offscreen and minimal platforms cannot.
    const bool bThumbnails = CanShowGLWidgets();
    // Each pass fills m_apLayerButtons[i], but m_apThumbnailButtons[i] only when GL widgets can be
    // shown. Code that needs a button uses the first array; code that paints thumbnails uses the
    // second and must test for null.
    for (int i = 0; i < kLayerCount; ++i)
    {
        QPushButton* pButton = nullptr;
        if (bThumbnails)
        {
            m_apThumbnailButtons[i] = new COpenGLPushButton(m_pwTexturesGroup);
            pButton = m_apThumbnailButtons[i];
        }
        else
        {
            pButton = new QPushButton(m_pwTexturesGroup);
            // The fallback buttons share one object name, so findChild cannot tell them apart; go
            // through m_apLayerButtons to reach a given layer.
            pButton->setObjectName(QStringLiteral("OpenGLPushButton"));
        }
        pButton->setText(tr(kLayers[i].pButtonText));
        pButton->setToolTip(tr(kLayers[i].pTip));
        pButton->setCheckable(true);
        // Auto-exclusive buttons under one parent behave like radio buttons, which gives
        // CurrentLayer() a single answer. A switch therefore toggles two buttons, the old one off
        // and the new one on, and slotChangeTexture runs for both.
        pButton->setAutoExclusive(true);
        pButton->setFixedHeight(60);
        pButton->setMaximumWidth(1000);
        pButton->setFont(smallFont);
        pButtons->addWidget(pButton);
        m_apLayerButtons[i] = pButton;
    }
    // Checked before Connect runs, so the pane starts on the diffuse layer without going through
    // slotChangeTexture, which could open a file dialog.
    m_apLayerButtons[kDiffuse]->setChecked(true);
    pLayout->addWidget(m_pwTexturesGroup);

    auto* pSplitter = new QSplitter(Qt::Vertical, pContents);
    pSplitter->setObjectName(QStringLiteral("splitter"));
    pSplitter->addWidget(BuildLayerGroup(pSplitter));
    m_pwSubstanceProperties = new CPropertyContainerWidget(pSplitter);
    m_pwSubstanceProperties->setObjectName(QStringLiteral("dockPropertyBar"));
    m_pwSubstanceProperties->hide();
    pSplitter->addWidget(m_pwSubstanceProperties);
    // The stretch of 1 hands spare height to the splitter, and so to the preview inside it, while
    // the other rows keep their own height.
    pLayout->addWidget(pSplitter, 1);

    BuildSettingGroups(pContents);

    m_pwTelvonGroup = new QGroupBox(tr("Telvon"), pContents);
    m_pwTelvonGroup->setObjectName(QStringLiteral("m_pwTelvonGroup"));
    auto* pTelvonRow = new QHBoxLayout(m_pwTelvonGroup);
    auto* pShaderLabel = new QLabel(tr("Shader"), m_pwTelvonGroup);
    pShaderLabel->setObjectName(QStringLiteral("m_pwTelvonShaderLabel"));
    pTelvonRow->addWidget(pShaderLabel);
    auto* pShaderName = new QLineEdit(m_pwTelvonGroup);
    pShaderName->setObjectName(QStringLiteral("m_pwTelvonShaderFilename"));
    pTelvonRow->addWidget(pShaderName);
    auto* pShaderBrowse = new QPushButton(tr("..."), m_pwTelvonGroup);
    pShaderBrowse->setObjectName(QStringLiteral("m_pwTelvonBrowseShader"));
    pTelvonRow->addWidget(pShaderBrowse);
    pLayout->addWidget(m_pwTelvonGroup);
}

// Builds the group that describes the selected layer and returns it for the splitter. The texts
// set here are only starting values: ShowLayers replaces the title, file name, size and enabled
// state at each refill.
QWidget* CAssetMaterialPane::BuildLayerGroup(QWidget* pParent)
{
    m_pwPreviewGroupBox = new QGroupBox(tr("Layer: Diffuse"), pParent);
    m_pwPreviewGroupBox->setObjectName(QStringLiteral("m_pwPreviewGroupBox"));
    auto* pLayout = new QVBoxLayout(m_pwPreviewGroupBox);
    pLayout->setContentsMargins(4, 2, 4, 4);
    pLayout->setSpacing(3);

    m_pwSubstanceCombo = new QComboBox(m_pwPreviewGroupBox);
    m_pwSubstanceCombo->setObjectName(QStringLiteral("m_pwSubstanceCombo"));
    m_pwSubstanceCombo->hide();
    pLayout->addWidget(m_pwSubstanceCombo);

    auto* pFileRow = new QHBoxLayout();
    pFileRow->setSpacing(3);
    m_pwFilename = new QLineEdit(m_pwPreviewGroupBox);
    m_pwFilename->setObjectName(QStringLiteral("m_pwFilename"));
    m_pwFilename->setMaximumHeight(21);
    pFileRow->addWidget(m_pwFilename);
    m_pwBrowse = new QPushButton(tr("..."), m_pwPreviewGroupBox);
    m_pwBrowse->setObjectName(QStringLiteral("m_pwBrowse"));
    m_pwBrowse->setMinimumSize(21, 23);
    m_pwBrowse->setMaximumSize(25, 23);
    m_pwBrowse->setStyleSheet(QStringLiteral("min-width:19px;"));
    pFileRow->addWidget(m_pwBrowse);
    m_pwReload = new QPushButton(m_pwPreviewGroupBox);
    m_pwReload->setObjectName(QStringLiteral("m_pwReload"));
    m_pwReload->setFixedSize(25, 23);
    m_pwReload->setIcon(QIcon(QStringLiteral(":/ASSET_RELOAD")));
    pFileRow->addWidget(m_pwReload);
    pLayout->addLayout(pFileRow);

    // The preview goes here at the pane's first lasting show.
    auto* pPreviewBox = new QVBoxLayout();
    pPreviewBox->setContentsMargins(0, 0, 0, 0);
    pLayout->addLayout(pPreviewBox, 1);
    // The base class gets an empty layout here and the preview is made later. Until then
    // GetPreview() is null, which is why its callers test it, and why PreviewMade has to fill the
    // newcomer with the current layer.
    SetPreviewBox(pPreviewBox);

    auto* pBottomRow = new QHBoxLayout();
    m_pwEnabled = new QCheckBox(tr("Enabled"), m_pwPreviewGroupBox);
    m_pwEnabled->setObjectName(QStringLiteral("m_pwEnabled"));
    m_pwEnabled->setLayoutDirection(Qt::RightToLeft);
    // Wide enough for its text in any font.
    m_pwEnabled->setMaximumHeight(16);
    m_pwEnabled->setToolTip(tr("Enable/Disable this map in both the Tree Window and in exported meshes."));
    pBottomRow->addWidget(m_pwEnabled);
    m_pwDimensions = new QPushButton(tr("0x0 RGBA"), m_pwPreviewGroupBox);
    m_pwDimensions->setObjectName(QStringLiteral("m_pwDimensions"));
    m_pwDimensions->setFlat(true);
    m_pwDimensions->setToolTip(tr("Selects which channel(s) of the map are displayed in the preview."));
    pBottomRow->addWidget(m_pwDimensions, 1);
    m_pwGenerateMesh = new QPushButton(tr(" Generate Mesh..."), m_pwPreviewGroupBox);
    m_pwGenerateMesh->setObjectName(QStringLiteral("m_pwGenerateMesh"));
    m_pwGenerateMesh->setToolTip(tr("Generate a mesh based on the alpha channel of this material's diffuse map."));
    pBottomRow->addWidget(m_pwGenerateMesh);
    m_pwSubstancify = new QPushButton(m_pwPreviewGroupBox);
    m_pwSubstancify->setObjectName(QStringLiteral("m_pwSubstancify"));
    m_pwSubstancify->setMaximumWidth(20);
    m_pwSubstancify->setIcon(QIcon(QString::fromStdString(AppPicture("Asset Bars", "substance.png"))));
    m_pwSubstancify->setToolTip(tr("Switch this material to substances if possible"));
    m_pwSubstancify->hide();
    pBottomRow->addWidget(m_pwSubstancify);
    pLayout->addLayout(pBottomRow);
    return m_pwPreviewGroupBox;
}

// Lays the settings out in a grid of two columns: normal map and compiler on top, then branch
// blending above unwrapping on the left and colour adjustment on the right. It only creates the
// widgets; LoadFields gives them their values and Connect their handlers.
void CAssetMaterialPane::BuildSettingGroups(QWidget* pContents)
{
    auto* pGrid = new QGridLayout();
    pGrid->setObjectName(QStringLiteral("gridLayout_groups"));

    auto* pNormalGroup = new QGroupBox(tr("Normal/Height Map"), pContents);
    pNormalGroup->setObjectName(QStringLiteral("m_pwNormalGroup"));
    pNormalGroup->setToolTip(tr("Tune the behavior of height maps used for displacement."));
    auto* pNormalGrid = new QGridLayout(pNormalGroup);
    m_pwSmoothing = MakePaneSpinBox(pNormalGroup, "m_pwSmoothing", 0.0, 10.0, kSmoothingTip);
    AddLabelledRow(pNormalGrid, 0, MakePaneLabel(pNormalGroup, "m_pwSmoothingLabel", tr("Disp. smoothing"), kSmoothingTip),
                   m_pwSmoothing);
    m_pwInvertGreenChannel = new QCheckBox(pNormalGroup);
    m_pwInvertGreenChannel->setObjectName(QStringLiteral("m_pwInvertGreenChannel"));
    m_pwInvertGreenChannel->setToolTip(tr(kInvertGreenTip));
    AddLabelledRow(pNormalGrid, 1,
                   MakePaneLabel(pNormalGroup, "m_pwInvertGreenLabel", tr("Invert green"), kInvertGreenTip),
                   m_pwInvertGreenChannel);
    pGrid->addWidget(pNormalGroup, 0, 0);

    auto* pCompilerGroup = new QGroupBox(tr("Compiler"), pContents);
    pCompilerGroup->setObjectName(QStringLiteral("m_pwCompilerGroup"));
    pCompilerGroup->setToolTip(tr("These settings are used by the Compiler."));
    auto* pCompilerGrid = new QGridLayout(pCompilerGroup);
    m_pwUsage = new CNoWheelComboBox(pCompilerGroup);
    m_pwUsage->setObjectName(QStringLiteral("m_pwUsage"));
    // The row numbers have a meaning elsewhere: LoadFields selects and Usage stores 1 as
    // ForceAtlas and 2 as ForceCopy, with 0 for neither. New entries belong at the end, with both
    // methods extended.
    m_pwUsage->addItems({tr("Default"), tr("Force atlas"), tr("Force copy")});
    m_pwUsage->setToolTip(tr(kUsageTip));
    AddLabelledRow(pCompilerGrid, 0, MakePaneLabel(pCompilerGroup, "m_pwUsageLabel", tr("Usage"), kUsageTip),
                   m_pwUsage);
    m_pwUserData = new QLineEdit(pCompilerGroup);
    m_pwUserData->setObjectName(QStringLiteral("m_pwUserData"));
    m_pwUserData->setToolTip(tr(kUserDataTip));
    AddLabelledRow(pCompilerGrid, 1,
                   MakePaneLabel(pCompilerGroup, "m_pwUserDataLabel", tr("User data"), kUserDataTip), m_pwUserData);
    pGrid->addWidget(pCompilerGroup, 0, 1);

    auto* pLeft = new QVBoxLayout();
    m_pwBranchIntersectionBlending = new QGroupBox(tr("Branch Intersection Blending"), pContents);
    m_pwBranchIntersectionBlending->setObjectName(QStringLiteral("m_pwBranchIntersectionBlending"));
    // A checkable group box disables its contents while unchecked, and its own toggled signal
    // serves as the on/off switch for the blending.
    m_pwBranchIntersectionBlending->setCheckable(true);
    m_pwBranchIntersectionBlending->setToolTip(
        tr("Enables smoothing of areas where welded branches intersect their parent."));
    auto* pBlendGrid = new QGridLayout(m_pwBranchIntersectionBlending);
    m_pwBranchIntersectionWeightLabel =
        MakePaneLabel(m_pwBranchIntersectionBlending, "m_pwBranchIntersectionWeightLabel", tr("Weight"), kWeightTip);
    m_pwBranchIntersectionWeight =
        MakePaneSpinBox(m_pwBranchIntersectionBlending, "m_pwBranchIntersectionWeight", 0.0, 99.99, kWeightTip);
    AddLabelledRow(pBlendGrid, 0, m_pwBranchIntersectionWeightLabel, m_pwBranchIntersectionWeight);
    pLeft->addWidget(m_pwBranchIntersectionBlending);
    m_pwUnwrappedGroupBox = new QGroupBox(tr("Unwrapping"), pContents);
    m_pwUnwrappedGroupBox->setObjectName(QStringLiteral("m_pwUnwrappedGroupBox"));
    m_pwUnwrappedGroupBox->setToolTip(tr("Control how this material is treated in unwrapped exports."));
    auto* pUnwrapGrid = new QGridLayout(m_pwUnwrappedGroupBox);
    m_pwUnwrapScale = MakePaneSpinBox(m_pwUnwrappedGroupBox, "m_pwUnwrapScale", 0.0, 99.99, kUnwrapScaleTip);
    AddLabelledRow(pUnwrapGrid, 0,
                   MakePaneLabel(m_pwUnwrappedGroupBox, "m_pwUnwrapScaleLabel", tr("Scale"), kUnwrapScaleTip),
                   m_pwUnwrapScale);
    pLeft->addWidget(m_pwUnwrappedGroupBox);
    pGrid->addLayout(pLeft, 1, 0);

    m_pwColorAdjustment = new QGroupBox(tr("Color Adjustment"), pContents);
    m_pwColorAdjustment->setObjectName(QStringLiteral("m_pwColorAdjustment"));
    m_pwColorAdjustment->setCheckable(true);
    auto* pAdjustGrid = new QGridLayout(m_pwColorAdjustment);
    // The first two labels head the columns and the last two head the rows, so in the grid below
    // column 1 is diffuse and column 2 detail, row 1 the colours and row 2 the amounts. They are
    // kept in an array so that LoadFields can grey them together.
    const char* const aLabels[4][2] = {{"m_pwColorAdjustLabel1", "Diffuse"},
                                       {"m_pwColorAdjustLabel2", "Detail"},
                                       {"m_pwColorAdjustLabel3", "Color"},
                                       {"m_pwColorAdjustLabel4", "Amount"}};
    for (int i = 0; i < 4; ++i)
        m_apColorAdjustLabels[i] = MakePaneLabel(m_pwColorAdjustment, aLabels[i][0], tr(aLabels[i][1]), nullptr);
    pAdjustGrid->addWidget(m_apColorAdjustLabels[0], 0, 1);
    pAdjustGrid->addWidget(m_apColorAdjustLabels[1], 0, 2);
    pAdjustGrid->addWidget(m_apColorAdjustLabels[2], 1, 0);
    pAdjustGrid->addWidget(m_apColorAdjustLabels[3], 2, 0);
    m_pwColorAdjustmentDiffuse = new CColorButton(m_pwColorAdjustment, QColor(128, 128, 128));
    m_pwColorAdjustmentDiffuse->setObjectName(QStringLiteral("m_pwColorAdjustmentDiffuse"));
    m_pwColorAdjustmentDetail = new CColorButton(m_pwColorAdjustment, QColor(128, 128, 128));
    m_pwColorAdjustmentDetail->setObjectName(QStringLiteral("m_pwColorAdjustmentDetail"));
    pAdjustGrid->addWidget(m_pwColorAdjustmentDiffuse, 1, 1);
    pAdjustGrid->addWidget(m_pwColorAdjustmentDetail, 1, 2);
    // The upper limit equals the one in ClampAmount. If it is raised only here, the field will
    // accept a value that the record then stores as 0.999.
    m_pwColorAdjustmentAmountDiffuse =
        MakePaneSpinBox(m_pwColorAdjustment, "m_pwColorAdjustmentAmountDiffuse", 0.0, 0.999, nullptr);
    m_pwColorAdjustmentAmountDetail =
        MakePaneSpinBox(m_pwColorAdjustment, "m_pwColorAdjustmentAmountDetail", 0.0, 0.999, nullptr);
    pAdjustGrid->addWidget(m_pwColorAdjustmentAmountDiffuse, 2, 1);
    pAdjustGrid->addWidget(m_pwColorAdjustmentAmountDetail, 2, 2);
    pGrid->addWidget(m_pwColorAdjustment, 1, 1);
    pGrid->setColumnStretch(0, 1);
    pGrid->setColumnStretch(1, 1);
    GetContentsLayout()->addLayout(pGrid);
}

// Ties each widget to its handler, once, from the constructor. Signals such as toggled and
// currentIndexChanged also fire when LoadFields sets the widget, unlike clicked and
// editingFinished, so the slots behind them depend on their IsBusy() test to avoid writing a value
// back as an edit.
void CAssetMaterialPane::Connect()
{
    for (QPushButton* pButton : m_apLayerButtons)
        connect(pButton, &QPushButton::toggled, this, &CAssetMaterialPane::slotChangeTexture);
    connect(m_pwBrowse, &QPushButton::clicked, this, &CAssetMaterialPane::Browse);
    connect(m_pwReload, &QPushButton::clicked, this, &CAssetMaterialPane::Reload);
    // editingFinished comes on Return and also when the field loses focus, so Filename has to cope
    // with a name that did not change.
    connect(m_pwFilename, &QLineEdit::editingFinished, this, &CAssetMaterialPane::Filename);
    connect(m_pwEnabled, &QCheckBox::toggled, this, &CAssetMaterialPane::Enabled);
    connect(m_pwUserData, &QLineEdit::editingFinished, this, &CAssetMaterialPane::UserData);
    connect(m_pwUsage, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaterialPane::Usage);
    connect(m_pwColorSet, qOverload<int>(&QComboBox::currentIndexChanged), this, &CAssetMaterialPane::ColorSet);
    connect(m_pwGenerateMesh, &QPushButton::clicked, this, &CAssetMaterialPane::GenerateMesh);
    connect(m_pwDimensions, &QPushButton::clicked, this, &CAssetMaterialPane::DimensionsPressed);
    connect(m_pwGotoColorSet, &QPushButton::clicked, this, &CAssetMaterialPane::SlotGotoColorSet);
    connect(m_pwBranchIntersectionBlending, &QGroupBox::toggled, this,
            &CAssetMaterialPane::BlendBranchIntersectionsToggled);
    connect(m_pwInvertGreenChannel, &QCheckBox::toggled, this, &CAssetMaterialPane::InvertGreenChannel);
    connect(m_pwColorAdjustment, &QGroupBox::toggled, this, &CAssetMaterialPane::ColorAdjustmentToggled);
    // Each colour button has three paths: a click opens the host's colour dialog, colorChanged
    // writes a new value, and pasteColor writes one as an undo step of its own.
    connect(m_pwColorAdjustmentDiffuse, &QPushButton::clicked, this,
            &CAssetMaterialPane::ColorAdjustmentDiffusePressed);
    connect(m_pwColorAdjustmentDiffuse, &CColorButton::colorChanged, this,
            &CAssetMaterialPane::ColorAdjustmentDiffuseChanged);
    connect(m_pwColorAdjustmentDiffuse, &CColorButton::pasteColor, this,
            &CAssetMaterialPane::ColorAdjustmentDiffusePasted);
    connect(m_pwColorAdjustmentDetail, &QPushButton::clicked, this, &CAssetMaterialPane::ColorAdjustmentDetailPressed);
    connect(m_pwColorAdjustmentDetail, &CColorButton::colorChanged, this,
            &CAssetMaterialPane::ColorAdjustmentDetailChanged);
    connect(m_pwColorAdjustmentDetail, &CColorButton::pasteColor, this,
            &CAssetMaterialPane::ColorAdjustmentDetailPasted);

    // The number fields share one pattern: the handler stores the value as a float in the current
    // material, if there is one, and then asks for just the updates that this value affects.
    ConnectNumberField(m_pwSmoothing, "smoothing change", [this](double dValue) {
        if (SMaterialAsset* pMaterial = Current())
        {
            pMaterial->EmbeddedRoughness.Smooth = static_cast<float>(dValue);
            // The flag has to be set before the displacement lists are refreshed, as the refresh
            // is what follows up on it. AssignLayerFile and Reload do the same for the normal
            // layer, whose alpha holds the height.
            pMaterial->RoughnessRebuild = true;
            if (CTreeModel* pModel = GetModel())
                pModel->GetAssetTools().RefreshDisplacementLists(true, true);
        }
    });
    ConnectNumberField(m_pwBranchIntersectionWeight, "weight change", [this](double dValue) {
        if (SMaterialAsset* pMaterial = Current())
            pMaterial->BlendWeight = static_cast<float>(dValue);
        RequestViewUpdate();
    });
    ConnectNumberField(m_pwUnwrapScale, "unwrap scale change", [this](double dValue) {
        if (SMaterialAsset* pMaterial = Current())
            pMaterial->UnwrapScale = static_cast<float>(dValue);
        // The draw batches are marked dirty and the lightmap coordinates seen to before the view
        // update is requested, so the view is asked to draw only once both have been dealt with.
        MaterialsChanged();
        if (CTreeModel* pModel = GetModel())
            pModel->GetBakeTools().EnsureLightmapUVs(false);
        RequestViewUpdate();
    });
    ConnectNumberField(m_pwColorAdjustmentAmountDiffuse, kAmountUndo, [this](double dValue) {
        if (SMaterialAsset* pMaterial = Current())
            pMaterial->ColorAdjustmentAmount = ClampAmount(dValue);
        RequestViewUpdate();
    });
    ConnectNumberField(m_pwColorAdjustmentAmountDetail, kAmountUndo, [this](double dValue) {
        if (SMaterialAsset* pMaterial = Current())
            pMaterial->ColorAdjustmentAmountDetail = ClampAmount(dValue);
        RequestViewUpdate();
    });
}

// --- binding and refresh -------------------------------------------------------------------------

void CAssetMaterialPane::SetModel(CTreeModel* pModel)
{
    // The base class binds the model first; the property panel is emptied afterwards so that
    // nothing from the former model stays in it.
    CAssetPane::SetModel(pModel);
    RefreshSubstancePanel(true);
}

void CAssetMaterialPane::RefreshFromIdle()
{
    // The preview may not exist yet, as idle refreshes can arrive before it is made. update() only
    // schedules a repaint, so the refill below still happens before it is painted.
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->update();
    Refresh();
}

// With bRebuild the panel is emptied, whether visible or not; without it the values are reread
// only if the panel is on screen.
void CAssetMaterialPane::RefreshSubstancePanel(bool bRebuild)
{
    // The panel never holds objects: substance outputs are not edited here.
    if (bRebuild)
        m_pwSubstanceProperties->SetObjects({}, true);
    else if (m_pwSubstanceProperties->isVisible())
        m_pwSubstanceProperties->RefreshValues();
}

void CAssetMaterialPane::ClearSubstancePanel()
{
    m_pwSubstanceProperties->SetObjects({}, true);
}

// Returns the material being edited, or null without a library or a selection. The index is tested
// for being negative before the cast, since -1 would turn into a huge size_t. Do not hold the
// pointer across a dialog or a signal that may rebind the pane; ask again, as Browse and Reload
// do.
SMaterialAsset* CAssetMaterialPane::Current() const
{
    CAssets* pAssets = GetAssets();
    const int nIndex = GetCurrentIndex();
    return pAssets != nullptr && nIndex >= 0 ? pAssets->GetMaterialAt(static_cast<size_t>(nIndex)) : nullptr;
}

// Finds the checked layer button. The search starts at 1 because layer 0 is the answer when no
// other is checked, so the result is always a valid index for the layer arrays.
int CAssetMaterialPane::CurrentLayer() const
{
    for (int i = 1; i < kLayerCount; ++i)
        if (m_apLayerButtons[i]->isChecked())
            return i;
    return kDiffuse;
}

// Fills the widgets from the record at nIndex. A library must be bound, since it is used without a
// test; an index without a material leads to ClearFields instead.
void CAssetMaterialPane::LoadFields(int nIndex)
{
    CAssets* pAssets = GetAssets();
    SMaterialAsset* pMaterial = pAssets->GetMaterialAt(static_cast<size_t>(nIndex));
    if (pMaterial == nullptr)
    {
        ClearFields();
        return;
    }
    // The list is rebuilt at each refill so that it follows sets that were added, renamed or
    // removed. Row 0 is "None", which shifts the sets by one: the set at index 2 appears in row 3.
    // ColorSet() takes the one off again.
    m_pwColorSet->clear();
    m_pwColorSet->addItem(tr("None"));
    int nColorSetRow = 0;
    const std::vector<SColorSetAsset>& colorSets = pAssets->GetColorSets();
    for (size_t i = 0; i < colorSets.size(); ++i)
    {
        m_pwColorSet->addItem(QString::fromStdString(colorSets[i].Name));
        // A ColorID of 0 means no colour set, so it is never matched. An ID that no set carries
        // leaves the row at 0, and the pane shows "None" without altering the record.
        if (colorSets[i].ID == pMaterial->ColorID && pMaterial->ColorID != 0)
            nColorSetRow = static_cast<int>(i) + 1;
    }
    m_pwColorSet->setCurrentIndex(nColorSetRow);

    m_pwSmoothing->setValue(static_cast<double>(pMaterial->EmbeddedRoughness.Smooth));
    m_pwUserData->setText(QString::fromStdString(pMaterial->UserData));
    // If a record has both flags set, ForceAtlas wins in the display. Usage() itself never stores
    // both.
    m_pwUsage->setCurrentIndex(pMaterial->ForceAtlas ? 1 : (pMaterial->ForceCopy ? 2 : 0));
    m_pwUnwrapScale->setValue(static_cast<double>(pMaterial->UnwrapScale));
    m_pwInvertGreenChannel->setChecked(pMaterial->InvertGreenChannel);

    ShowLayers(pMaterial);

    m_pwBranchIntersectionWeight->setValue(static_cast<double>(pMaterial->BlendWeight));
    m_pwBranchIntersectionBlending->setChecked(pMaterial->BlendBranchIntersections);
    // The weight and its label follow the switch, so the field is greyed when the blending is off.
    // The toggle slot relies on this by calling Refresh.
    m_pwBranchIntersectionWeight->setEnabled(pMaterial->BlendBranchIntersections);
    m_pwBranchIntersectionWeightLabel->setEnabled(pMaterial->BlendBranchIntersections);

    const bool bAdjust = pMaterial->UseColorAdjustment;
    m_pwColorAdjustment->setChecked(bAdjust);
    m_pwColorAdjustmentDiffuse->SetPackedColor(pMaterial->ColorAdjustment);
    m_pwColorAdjustmentDetail->SetPackedColor(pMaterial->ColorAdjustmentDetail);
    m_pwColorAdjustmentAmountDiffuse->setValue(static_cast<double>(pMaterial->ColorAdjustmentAmount));
    m_pwColorAdjustmentAmountDetail->setValue(static_cast<double>(pMaterial->ColorAdjustmentAmountDetail));
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pwColorAdjustmentDiffuse),
                             static_cast<QWidget*>(m_pwColorAdjustmentDetail),
                             static_cast<QWidget*>(m_pwColorAdjustmentAmountDiffuse),
                             static_cast<QWidget*>(m_pwColorAdjustmentAmountDetail)})
        pWidget->setEnabled(bAdjust);
    for (QLabel* pLabel : m_apColorAdjustLabels)
        pLabel->setEnabled(bAdjust);
    m_pwTelvonGroup->hide();
    // The preview is asked for only once there is a material to show. PreviewMade then supplies
    // the layer, as the ShowLayers call above ran without a preview.
    if (GetPreview() == nullptr)
        RequestPreview();
}

void CAssetMaterialPane::ClearFields()
{
    ShowLayers(nullptr);
}

// A new preview has been given no layer yet. Current() can be null here, in which case ShowLayers
// leaves it empty.
void CAssetMaterialPane::PreviewMade()
{
    ShowLayers(Current());
}

// Shows the selected layer in the layer group and preview, and all layers in the thumbnails. Null
// puts these into their empty state. LoadFields, ClearFields and PreviewMade all come through
// here, so both cases must cope with the preview and the thumbnails not existing.
void CAssetMaterialPane::ShowLayers(SMaterialAsset* pMaterial)
{
    COpenGLPreview* pPreview = GetPreview();
    CAssets* pAssets = GetAssets();
    if (pMaterial == nullptr)
    {
        // Nothing of the last material shown stays behind (a new model has
        // no material).
        m_pwFilename->clear();
        m_pwDimensions->setText(tr("0x0 RGBA"));
        // Passing null replaces the record handed over last, which may belong to a library that is
        // no longer bound.
        if (pPreview != nullptr)
            pPreview->SetMaterialLayer(nullptr, 0, 0);
        for (COpenGLPushButton* pButton : m_apThumbnailButtons)
            if (pButton != nullptr)
                pButton->SetMaterialLayer(nullptr, nullptr, 0, 0, false);
        return;
    }
    const int nLayer = CurrentLayer();
    m_pwPreviewGroupBox->setTitle(tr("Layer: ") + tr(kLayers[nLayer].pTitle));
    m_pwFilename->setEnabled(true);
    m_pwBrowse->setEnabled(true);
    m_pwReload->setEnabled(true);
    // setText does not emit editingFinished, so filling the field never starts Filename.
    m_pwFilename->setText(QString::fromStdString(pMaterial->LayerFile[nLayer]));
    m_pwSubstanceCombo->hide();
    ClearSubstancePanel();
    m_pwSubstanceProperties->hide();
    m_pwEnabled->setChecked(pMaterial->LayerEnabled[nLayer]);
    const bool bAlpha = MaterialTextureLayers::IsTextureLayerImageFlagged(*pMaterial, nLayer);
    m_pwDimensions->setText(
        QString::fromStdString(LayerSizeText(MaterialTextureLayers::GetTextureLayerWidth(*pMaterial, nLayer),
                                             MaterialTextureLayers::GetTextureLayerHeight(*pMaterial, nLayer), bAlpha)));
    // The mesh is cut from the alpha channel of the diffuse map, so the button needs three things:
    // the diffuse layer selected, its image loaded, and that image flagged as having alpha.
    m_pwGenerateMesh->setEnabled(nLayer == kDiffuse &&
                                 MaterialTextureLayers::IsTextureLayerLoaded(*pMaterial, kDiffuse) &&
                                 MaterialTextureLayers::IsTextureLayerImageFlagged(*pMaterial, kDiffuse));
    if (pPreview != nullptr)
    {
        // The library goes in before the material, so the preview never pairs a record with the
        // library it was showing before.
        pPreview->SetAssets(pAssets);
        // Each refill returns the preview to the layer's default channels, so a choice made in the
        // channel menu lasts only until the next Refresh.
        pPreview->SetMaterialLayer(pMaterial, nLayer, kLayers[nLayer].nChannels);
    }
    // All thumbnails are updated, not only the selected one, as an edit may touch several layers.
    // The last argument is true for a layer that is switched off.
    for (int i = 0; i < kLayerCount; ++i)
        if (m_apThumbnailButtons[i] != nullptr)
            m_apThumbnailButtons[i]->SetMaterialLayer(pAssets, pMaterial, i, kLayers[i].nChannels,
                                                      !pMaterial->LayerEnabled[i]);
}

void CAssetMaterialPane::resizeEvent(QResizeEvent* pEvent)
{
    CAssetPane::resizeEvent(pEvent);
}

// --- clipboard -----------------------------------------------------------------------------------

void CAssetMaterialPane::CopyToClipboard(int nIndex)
{
    // Without a material at that index the clipboard keeps what it held. The copy is a value of
    // its own, so later edits of the source do not reach it.
    if (const SMaterialAsset* pMaterial = GetAssets()->GetMaterialAt(static_cast<size_t>(nIndex)))
        m_clipboard = MakeClipboardMaterial(*pMaterial);
}

void CAssetMaterialPane::PasteOnto(int nIndex)
{
    CAssets* pAssets = GetAssets();
    if (SMaterialAsset* pTarget = pAssets->GetMaterialAt(static_cast<size_t>(nIndex)))
    {
        // The library is passed along with the target, and the textures are marked changed
        // afterwards because the pasted record may name other files.
        PasteMaterial(*pTarget, m_clipboard, *pAssets);
        TexturesChanged();
    }
}

// Replaces the shown material with one from outside, as a copy followed by a paste would, but
// leaves m_clipboard alone. With no material selected nothing happens and no undo step is made.
void CAssetMaterialPane::TakeMaterial(const SMaterialAsset& material)
{
    if (SMaterialAsset* pTarget = Current())
    {
        // The shown material is replaced: Undo must bring it back.
        PushUndo("export material");
        PasteMaterial(*pTarget, MakeClipboardMaterial(material), *GetAssets());
        TexturesChanged();
    }
}

// Loads the clipboard without a selected material being involved. The clipboard is filled and
// declared full before Refresh, so the refreshed pane already sees it as available.
void CAssetMaterialPane::SetClipboardMaterial(const SMaterialAsset& material)
{
    m_clipboard = MakeClipboardMaterial(material);
    SetClipboardFull();
    Refresh();
}

// --- layers ----------------------------------------------------------------------------------------

void CAssetMaterialPane::slotChangeTexture(bool bChecked)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    // The exclusive button group has already settled on the new button, so this is the layer being
    // switched to, not the one that bChecked reports on when it is false.
    const int nLayer = CurrentLayer();
    // Only the button being switched on may open the dialog; without the bChecked test the one
    // going off could open a second. A layer that names a file which failed to load does not count
    // as empty, so its name stays for the user to see or reload.
    if (bChecked && !MaterialTextureLayers::IsTextureLayerLoaded(*pMaterial, nLayer) &&
        !MaterialTextureLayers::HasTextureLayerFile(*pMaterial, nLayer))
        Browse();
    Refresh();
    RefreshSubstancePanel(true);
}

// The entry's position is the channel mode given to the preview: 0 RGBA, 1 RGB, 2 alpha. The
// caller must delete the menu after use.
QMenu* CAssetMaterialPane::CreateChannelMenu()
{
    auto* pMenu = new QMenu(this);
    const char* const aEntries[] = {"Show RGBA", "Show RGB", "Show Alpha"};
    for (int i = 0; i < 3; ++i)
    {
        QAction* pAction = pMenu->addAction(tr(aEntries[i]));
        // The index is captured by value because the loop variable is gone when the action fires.
        // The material and preview are looked up at that moment too, not when the menu is built.
        connect(pAction, &QAction::triggered, this, [this, i]() {
            SMaterialAsset* pMaterial = Current();
            if (COpenGLPreview* pPreview = GetPreview(); pPreview != nullptr && pMaterial != nullptr)
                pPreview->SetMaterialLayer(pMaterial, CurrentLayer(), i);
        });
    }
    return pMenu;
}

void CAssetMaterialPane::DimensionsPressed()
{
    if (IsBusy() || Current() == nullptr)
        return;
    QMenu* pMenu = CreateChannelMenu();
    pMenu->exec(m_pwDimensions->mapToGlobal(m_pwDimensions->rect().bottomLeft()));
    // exec() returns only after the menu closes and the chosen action has run. Without the delete,
    // each press would leave another menu behind as a child of the pane.
    delete pMenu;
}

// Gives a layer a new file and brings everything that depends on it up to date; typed, browsed and
// dropped files all end here. It writes at once, so the caller must check the name and push the
// undo step beforehand.
void CAssetMaterialPane::AssignLayerFile(SMaterialAsset& material, int nLayer, const std::string& strFile)
{
    SetMaterialLayerFile(material, nLayer, strFile);
    TexturesChanged();
    RefreshModelLists();
    // The normal map carries the height in its alpha, so a new file there also changes the
    // displacement. Other layers skip this work.
    if (nLayer == kNormal)
    {
        material.RoughnessRebuild = true;
        if (CTreeModel* pModel = GetModel())
            pModel->GetAssetTools().RefreshDisplacementLists(true, true);
    }
}

// Applies the name in the text field, whether typed or put there by Browse. An unchanged name
// means reload, an accepted one is assigned to the layer, and a refused one is dropped.
void CAssetMaterialPane::Filename()
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    const int nLayer = CurrentLayer();
    const std::string strNew = m_pwFilename->text().toStdString();
    // Taken as a copy because MoveCompanionLayers receives the old name together with the material
    // that holds it.
    const std::string strOld = pMaterial->LayerFile[nLayer];
    if (strNew == strOld)
    {
        // Reload does its own refresh and notification, so nothing further is needed here, and no
        // undo step is made for a name that stays the same.
        Reload();
        return;
    }
    if (CheckFilenameCharacters(strNew.c_str()))
    {
        // Pushed after the name is accepted, so a refused name leaves no empty undo step, and
        // before the first write, so the step holds the old state of the companion layers too.
        PushUndo("load texture");
        MoveCompanionLayers(*pMaterial, nLayer, strOld, strNew);
        AssignLayerFile(*pMaterial, nLayer, strNew);
    }
    // A refused name gives way to the stored one.
    Refresh();
    emit LibraryChanged();
}

// Lets the user choose a file for the current layer. It runs from the browse button and from
// slotChangeTexture when an empty layer is selected. A cancelled dialog leaves the layer as it
// was.
void CAssetMaterialPane::Browse()
{
    SMaterialAsset* pMaterial = Current();
    FileDialogs* pDialogs = FileDialogs::Get();
    if (IsBusy() || pMaterial == nullptr)
        return;
    // The dialog runs its own event loop, during which the button would otherwise stay drawn as
    // pressed.
    m_pwBrowse->setDown(false);
    if (pDialogs == nullptr)
        return;
    const std::string strPath = pDialogs->GetOpenFileName(kOpenTexture, CAssets::GetImageFileFilter());
    // The dialog's loop may have rebound the pane.
    if (strPath.empty() || Current() == nullptr)
        return;
    // The path goes through the text field so that the name check, undo and companion layers are
    // handled in one place. Filename must be called by hand, as setText does not emit
    // editingFinished.
    m_pwFilename->setText(QString::fromStdString(strPath));
    Filename();
}

void CAssetMaterialPane::Reload()
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    m_pwReload->setDown(false);
    // Read before the signal is emitted, so the test for the normal layer below refers to the
    // layer whose reload was requested.
    const int nLayer = CurrentLayer();
    // The request carries the file name, not the layer. A layer without a file asks for nothing,
    // but the refresh and redraw below still run.
    if (!pMaterial->LayerFile[nLayer].empty())
        emit ReloadTextureRequested(QString::fromStdString(pMaterial->LayerFile[nLayer]));
    // The reload may have rebound the pane.
    pMaterial = Current();
    if (pMaterial != nullptr && nLayer == kNormal)
    {
        pMaterial->RoughnessRebuild = true;
        if (CTreeModel* pModel = GetModel())
            pModel->GetAssetTools().RefreshDisplacementLists(true, true);
    }
    Refresh();
    emit LibraryChanged();
    MaterialsChanged();
    RequestRedraw();
}

void CAssetMaterialPane::Enabled(bool bEnabled)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    // The undo step comes before the write, so it holds the old state. Refresh then passes the new
    // state to the thumbnails.
    PushUndo("texture enable");
    TexturesChanged();
    pMaterial->LayerEnabled[CurrentLayer()] = bEnabled;
    Refresh();
    MaterialsChanged();
    RequestViewUpdate();
}

void CAssetMaterialPane::SubstanceComboChanged(int nRow)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    // Only a layer whose group is fed by a procedural archive has outputs.
    const int nLayer = CurrentLayer();
    // Layers 0 to 2 draw on the archive named by the diffuse layer, layers 3 and 4 on the one
    // named by detail. For the detail normal, layer 4, the file looked at is therefore
    // LayerFile[3].
    const std::string& strBase = pMaterial->LayerFile[nLayer <= 2 ? kDiffuse : kDetail];
    if (IsArchive(strBase))
    {
        pMaterial->SubstanceOutput[nLayer] = nRow;
        pMaterial->SubstanceOutputUnbound[nLayer] = false;
        // The reload mark and the output choice are both in place before the library is told that
        // its textures changed.
        pMaterial->LayerReload[nLayer] = true;
        TexturesChanged();
        Refresh();
        RefreshModelLists();
    }
    RefreshSubstancePanel(true);
}

void CAssetMaterialPane::Substancify()
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    GetAssets()->ConvertSubstanceMaterials(pMaterial);
    Refresh();
    emit LibraryChanged();
}

// --- adding and drops ----------------------------------------------------------------------------------

void CAssetMaterialPane::AddSpecial()
{
    if (auto* pButton = findChild<QPushButton*>(QStringLiteral("m_pwAddSpecial")))
        pButton->setDown(false);
    CAssets* pAssets = GetAssets();
    FileDialogs* pDialogs = FileDialogs::Get();
    if (pAssets == nullptr || pDialogs == nullptr)
        return;
    const std::vector<std::string> paths = pDialogs->GetOpenFileNames(kOpenTexture, CAssets::GetImageFileFilter());
    // The dialog's loop may have unbound the pane.
    pAssets = GetAssets();
    if (pAssets == nullptr)
        return;
    // Stays at -1 if the dialog is cancelled or no name is accepted; the pane's selection is then
    // left alone.
    int nLastAdded = -1;
    for (const std::string& strPath : paths)
    {
        // A bad name skips that file only; the rest of the selection is still added.
        if (strPath.empty() || !CheckFilenameCharacters(strPath.c_str()))
            continue;
        // Pushed inside the loop, so each accepted file has its own undo step.
        PushUndo(GetKind().pUndoAdd);
        const int nId = pAssets->AddMaterialFromTexture(strPath, -1, true);
        // New records go to the end of the list.
        const std::vector<SMaterialAsset>& materials = pAssets->GetMaterials();
        // The search runs from the back, where the new record is expected. Testing before the
        // decrement keeps the unsigned index from wrapping: with three materials it visits 2, 1
        // and 0, then stops.
        for (size_t i = materials.size(); i-- > 0;)
            if (materials[i].ID == nId)
            {
                nLastAdded = static_cast<int>(i);
                break;
            }
    }
    if (nLastAdded < 0)
        return;
    // Runs once, after the loop, so of several new materials the last one added is passed on.
    FinishAdding(nLastAdded);
    show();
    raise();
}

void CAssetMaterialPane::SetUpFromFile(int nIndex, const std::string& strPath)
{
    if (SMaterialAsset* pMaterial = GetAssets()->GetMaterialAt(static_cast<size_t>(nIndex)))
    {
        // A material made from a file gets that file as its diffuse map; its other layers are not
        // set here.
        SetMaterialLayerFile(*pMaterial, kDiffuse, strPath);
        TexturesChanged();
    }
}

// Translates a point in pane coordinates into the layer a dropped file is meant for: a layer
// button stands for its own layer, the preview for the one it shows. Anywhere else gives -1.
int CAssetMaterialPane::LayerAt(const QPoint& point) const
{
    // childAt returns the deepest widget under the point, so the loop climbs through the parents
    // to find the button or preview around it, and stops at the pane.
    for (QWidget* pWidget = childAt(point); pWidget != nullptr && pWidget != this;
         pWidget = pWidget->parentWidget())
    {
        for (int i = 0; i < kLayerCount; ++i)
            if (pWidget == m_apLayerButtons[i])
                return i;
        if (pWidget == GetPreview())
            return CurrentLayer();
    }
    return -1;
}

// Colour set drags are decided here and all others by the base class. A colour set needs a
// material to be applied to, so it is not accepted while the library has none.
void CAssetMaterialPane::dragEnterEvent(QDragEnterEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    CAssets* pAssets = GetAssets();
    if (pAssets == nullptr || pData == nullptr)
        return;
    if (pData->hasFormat(QLatin1String(AssetDropRecord::GetMimeType(AssetDropRecord::kColorSet))))
    {
        if (!pAssets->GetMaterials().empty())
            pEvent->acceptProposedAction();
        return;
    }
    CAssetPane::dragEnterEvent(pEvent);
}

// Tries three meanings in turn: a colour set for the current material, a file for the layer under
// the pointer, and otherwise whatever the base class does with the drop. Without a current
// material the first two are impossible, so the base gets the event directly.
void CAssetMaterialPane::dropEvent(QDropEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    SMaterialAsset* pMaterial = Current();
    if (pData == nullptr || pMaterial == nullptr)
    {
        CAssetPane::dropEvent(pEvent);
        return;
    }
    AssetDropRecord record;
    const QStringList formats = pData->formats();
    if (!formats.isEmpty())
    {
        // Only the first format is read. The size is compared before the bytes are parsed, and a
        // payload that fails either test gets kind 0, so the drop is treated as one without an
        // asset record.
        const QByteArray bytes = pData->data(formats.front());
        if (bytes.size() != static_cast<qsizetype>(AssetDropRecord::kPayloadSize) ||
            !record.FromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()),
                              static_cast<size_t>(bytes.size())))
            record.m_nKind = 0;
    }
    bool bDone = false;
    if (record.m_nKind == AssetDropRecord::kColorSet)
    {
        // A colour set the library no longer holds changes nothing.
        if (GetAssets()->GetColorSet(record.m_nAssetId) != nullptr)
        {
            PushUndo("color set change");
            pMaterial->ColorID = record.m_nAssetId;
            TexturesChanged();
            MaterialsChanged();
            RequestRedraw();
            Refresh();
        }
        // Set even when the colour set was not found, so that such a drop ends here and is not
        // handed to the base class.
        bDone = true;
    }
    else if (pData->hasUrls())
    {
        const int nLayer = LayerAt(pEvent->position().toPoint());
        // Only the first of several files is used for a layer. toLocalFile gives an empty string
        // for a URL that is not a local file, which then falls through to the base class.
        const std::string strFile = pData->urls().front().toLocalFile().toStdString();
        if (nLayer >= 0 && !strFile.empty() && CheckFilenameCharacters(strFile.c_str()))
        {
            // Unlike Filename, this path does not call MoveCompanionLayers: the drop names one
            // particular layer.
            PushUndo("load texture");
            AssignLayerFile(*pMaterial, nLayer, strFile);
            Refresh();
            bDone = true;
        }
    }
    if (!bDone)
    {
        // New materials, one per file, Diffuse only.
        CAssetPane::dropEvent(pEvent);
        return;
    }
    pEvent->acceptProposedAction();
    RequestViewUpdate();
}

// --- material fields -----------------------------------------------------------------------------

void CAssetMaterialPane::UserData()
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    // The string is only stored, so no refresh or redraw follows.
    PushUndo("user data change");
    pMaterial->UserData = m_pwUserData->text().toStdString();
}

void CAssetMaterialPane::Usage(int nRow)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    PushUndo("compiler usage change");
    // One row sets both flags, so at most one can be true: row 2 gives ForceAtlas false and
    // ForceCopy true, and row 0 clears both.
    pMaterial->ForceAtlas = nRow == 1;
    pMaterial->ForceCopy = nRow == 2;
    RequestRedraw();
}

void CAssetMaterialPane::InvertGreenChannel(bool bOn)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    PushUndo("texture invert green channel");
    TexturesChanged();
    pMaterial->InvertGreenChannel = bOn;
    // Refills the pane from the record, which also hands the material to the preview and
    // thumbnails again.
    Refresh();
    MaterialsChanged();
    RequestViewUpdate();
}

void CAssetMaterialPane::BlendBranchIntersectionsToggled(bool bOn)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    pMaterial->BlendBranchIntersections = bOn;
    // The refill lets LoadFields enable or grey the weight field to match the new state.
    Refresh();
    RequestViewUpdate();
}

void CAssetMaterialPane::ColorAdjustmentToggled(bool bOn)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    pMaterial->UseColorAdjustment = bOn;
    // The refill greys or enables the colour buttons, amounts and labels together.
    Refresh();
    RequestViewUpdate();
}

void CAssetMaterialPane::ColorSet(int nRow)
{
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    const std::vector<SColorSetAsset>& colorSets = GetAssets()->GetColorSets();
    PushUndo("color set change");
    // Row 0 is "None", so row 3 stands for colorSets[2]. Row 0, the -1 of an empty combo and a row
    // past the end all store 0, meaning no colour set.
    pMaterial->ColorID =
        nRow > 0 && static_cast<size_t>(nRow) <= colorSets.size() ? colorSets[static_cast<size_t>(nRow) - 1].ID : 0;
    Refresh();
    TexturesChanged();
    MaterialsChanged();
    RequestRedraw();
}

void CAssetMaterialPane::SlotGotoColorSet() {}

// Opens the host's colour dialog for one of the two buttons. The dialog reports back through the
// slot named in pSlot, so the colour arrives in ColorChanged later, not as a result here.
void CAssetMaterialPane::ColorPressed(CColorButton* pButton, const char* pField, const char* pSlot)
{
    const SMaterialAsset* pMaterial = Current();
    CEditorHost* pHost = CEditorHost::Instance();
    if (IsBusy() || pMaterial == nullptr || pHost == nullptr)
        return;
    // Only announces an undo step. The first colour that arrives pushes it, so a dialog closed
    // without a change leaves none, and trying ten colours in one session makes one step, not ten.
    m_bColorUndoPending = true;
    pHost->OpenColorDialog(QString::fromStdString(pMaterial->Name) + QLatin1Char(':') + QLatin1String(pField),
                           pButton->GetColor(), this, pSlot, pButton->mapToGlobal(pButton->rect().bottomLeft()));
}

// Writes a new colour into the field chosen by the member pointer, which lets diffuse and detail
// share this code. The button is recoloured even when the record cannot be written.
void CAssetMaterialPane::ColorChanged(CColorButton* pButton, uint32_t SMaterialAsset::*pField, const QColor& cColor)
{
    pButton->SetColor(cColor);
    SMaterialAsset* pMaterial = Current();
    if (IsBusy() || pMaterial == nullptr)
        return;
    if (m_bColorUndoPending)
    {
        // Runs for the first change after a press or paste, before the field is written, so Undo
        // returns to the colour from before the whole series.
        PushUndo(kColorUndo);
        m_bColorUndoPending = false;
    }
    // The record holds the colour packed into 32 bits; LoadFields turns it back through
    // SetPackedColor, so the two conversions must agree.
    pMaterial->*pField = CColorButton::PackColor(cColor);
    MaterialsChanged();
    RequestRedraw();
    if (COpenGLPreview* pPreview = GetPreview())
        pPreview->update();
}

// Raises the flag so that a paste is undone by itself, without joining an earlier dialog session.
// It is cleared again afterwards because ColorChanged may leave early without using it, and a
// later change would then push a step too many.
void CAssetMaterialPane::ColorPasted(CColorButton* pButton, uint32_t SMaterialAsset::*pField, const QColor& cColor)
{
    m_bColorUndoPending = true;
    ColorChanged(pButton, pField, cColor);
    m_bColorUndoPending = false;
}

void CAssetMaterialPane::ColorAdjustmentDiffusePressed()
{
    // SLOT turns the signature into text that is matched at run time, so a renamed slot or changed
    // parameter type must be altered here as well; the compiler will not notice. The detail button
    // below does the same.
    ColorPressed(m_pwColorAdjustmentDiffuse, "ColorAdjustmentDiffuse", SLOT(ColorAdjustmentDiffuseChanged(QColor)));
}

void CAssetMaterialPane::ColorAdjustmentDiffuseChanged(QColor cColor)
{
    ColorChanged(m_pwColorAdjustmentDiffuse, &SMaterialAsset::ColorAdjustment, cColor);
}

void CAssetMaterialPane::ColorAdjustmentDiffusePasted(QColor cColor)
{
    ColorPasted(m_pwColorAdjustmentDiffuse, &SMaterialAsset::ColorAdjustment, cColor);
}

void CAssetMaterialPane::ColorAdjustmentDetailPressed()
{
    ColorPressed(m_pwColorAdjustmentDetail, "ColorAdjustmentDetail", SLOT(ColorAdjustmentDetailChanged(QColor)));
}

void CAssetMaterialPane::ColorAdjustmentDetailChanged(QColor cColor)
{
    ColorChanged(m_pwColorAdjustmentDetail, &SMaterialAsset::ColorAdjustmentDetail, cColor);
}

void CAssetMaterialPane::ColorAdjustmentDetailPasted(QColor cColor)
{
    ColorPasted(m_pwColorAdjustmentDetail, &SMaterialAsset::ColorAdjustmentDetail, cColor);
}

// --- mesh from the diffuse alpha ----------------------------------------------------------------------

void CAssetMaterialPane::GenerateMesh()
{
    SMaterialAsset* pMaterial = Current();
    CAssets* pAssets = GetAssets();
    if (IsBusy() || pMaterial == nullptr)
        return;
    m_pwGenerateMesh->setDown(false);
    // Made at the first use (its GL views never reach a window that cannot
    // show them), again for another library, which it saves its card through.
    if (m_pOptimalMeshDialog == nullptr || m_pDialogAssets != pAssets)
    {
        // Deleting a null pointer does nothing, so first use and change of library share this
        // path. The library is remembered so the next call can tell whether the dialog still fits.
        delete m_pOptimalMeshDialog;
        m_pOptimalMeshDialog = new COptimalMeshDialog(pAssets, this);
        m_pDialogAssets = pAssets;
    }
    m_pOptimalMeshDialog->SetMeshName(QString::fromStdString(pMaterial->Name));
    m_pOptimalMeshDialog->SetTextureFile(QString::fromStdString(pMaterial->LayerFile[kDiffuse]));
    // The names are listed in library order, so that a row picked for replacement can be used as a
    // mesh index in PrepareCutoutMesh.
    QStringList meshNames;
    for (const SMeshAsset& mesh : pAssets->GetMeshes())
        meshNames.push_back(QString::fromStdString(mesh.Name));
    m_pOptimalMeshDialog->SetMeshList(meshNames);
    // Blocks until the dialog closes. The material fetched above is not used after this point, and
    // the result is dropped if another library has been bound meanwhile, as the mesh belongs to
    // the one the dialog was made for.
    const int nResult = m_pOptimalMeshDialog->exec();
    // The dialog's loop may have rebound the pane.
    if (nResult == QDialog::Accepted && GetAssets() == pAssets)
    {
        // Must come before PrepareCutoutMesh, which may already alter the library by preparing a
        // new or replaced mesh.
        PushUndo("add mesh");
        const int nMesh = PrepareCutoutMesh(*pAssets, m_pOptimalMeshDialog->GetReplaceMeshIndex(),
                                            m_pOptimalMeshDialog->GetMeshName().toStdString());
        // A negative index means no mesh was prepared; the rest is then skipped.
        if (SMeshAsset* pMesh = nMesh >= 0 ? pAssets->GetMeshAt(static_cast<size_t>(nMesh)) : nullptr)
        {
            // The steps build on each other: the dialog's mesh is stored in the record, loaded
            // from it, and the ID maps rebuilt, before the model's lists and the other panes are
            // told about it.
            m_pOptimalMeshDialog->StoreMeshLod(*pMesh);
            pAssets->LoadMeshLod(*pMesh, -1);
            pAssets->RebuildIdMaps();
            if (CTreeModel* pModel = GetModel())
                pModel->GetAssetTools().RefreshMeshLists(true, true);
            emit LibraryChanged();
            if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
                pModeler->ShowAsset(AssetDropRecord::kMesh, nMesh, true);
        }
    }
    // The window may still think a button is held after the modal loop.
    if (QWidget* pWindow = window(); pWindow != nullptr && pWindow != this)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(pWindow->mapToGlobal(QPoint(0, 0))),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before returning and does not take ownership, so an event
        // on the stack is right here; postEvent would need one on the heap.
        QApplication::sendEvent(pWindow, &release);
    }
}

// --- requests ---------------------------------------------------------------------------------------------

void CAssetMaterialPane::TexturesChanged()
{
    // An empty name reloads no layer but marks the library's textures changed.
    if (CAssets* pAssets = GetAssets())
        pAssets->ReloadTexture(std::string());
}

// Marks the model's draw batches as out of date but draws nothing, so callers follow it with
// RequestRedraw or RequestViewUpdate. Without a bound model it does nothing.
void CAssetMaterialPane::MaterialsChanged()
{
    if (CTreeModel* pModel = GetModel())
        pModel->GetDrawState().MarkBatchesDirty();
}

// Does nothing while there is no application instance, so callers need no test of their own; the
// same goes for RequestViewUpdate.
void CAssetMaterialPane::RequestRedraw()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestRedraw();
}

void CAssetMaterialPane::RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
