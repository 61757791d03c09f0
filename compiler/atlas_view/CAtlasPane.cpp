/*
 * Builds the toolbar above the atlas view and carries values both ways between them. Toolbar
 * signals run slots that push the new value into the view or the atlas property, and the display
 * choices for cutout and scale warnings are also kept in QSettings. The view's LayerChange comes
 * back through ChannelChange, and the zoom box is refilled from the view's percentage. SetAtlas
 * swaps the atlas and keeps the hold, the merge box and the view in step. While m_bUpdating is
 * set, the slots other than ZoomChange return at once.
 */
#include "atlas_view/CAtlasPane.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "atlas_view/AtlasLayers.h"
#include "atlas_view/gl/CAtlasView.h"
#include "compile/CCompileRenderer.h"
#include "settings/CSettingsAtlas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const char* const kCutoutKey = "View/Cutout";
const char* const kScaleWarningsKey = "View/ScaleWarnings";
const int kCutoutModeCount = 3;

void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

CAtlasPane::CAtlasPane(CCompileState& state, QWidget* pParent) : QWidget(pParent), m_state(state)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* pLayout = new QVBoxLayout();
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);

    m_pToolBar = new QToolBar(this);
    m_pToolBar->setEnabled(true);
    m_pToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pToolBar->setIconSize(QSize(19, 19));
    m_pToolBar->layout()->setSpacing(2);
    const QString strIcons = IconFolder("Settings Bar");

    m_pMergeBox = new QCheckBox(QStringLiteral("Merge Atlases"), m_pToolBar);
    m_pMergeBox->setObjectName(QStringLiteral("Merge"));
    m_pMergeBox->setToolTip(QStringLiteral("Merge the texture and billboard atlas (mirrors the atlas property)"));
    connect(m_pMergeBox, &QCheckBox::stateChanged, this, &CAtlasPane::MergeChange);
    m_pToolBar->addWidget(m_pMergeBox);
    m_pToolBar->addSeparator();

    QAction* pAlpha = m_pToolBar->addAction(QIcon(strIcons + QStringLiteral("Alpha.png")), QString());
    pAlpha->setObjectName(QStringLiteral("ToggleAlpha"));
    pAlpha->setToolTip(QStringLiteral("Show alpha channel"));
    pAlpha->setCheckable(true);
    pAlpha->setChecked(false);
    connect(pAlpha, &QAction::triggered, this, &CAtlasPane::ShowAlpha);

    m_pCutoutButton = new QToolButton(m_pToolBar);
    m_pCutoutButton->setObjectName(QStringLiteral("ToolbuttonWithMenu"));
    m_pCutoutButton->setToolTip(QStringLiteral("Cutout display"));
    m_pCutoutButton->setIcon(QIcon(strIcons + QStringLiteral("cutout.png")));
    m_pCutoutButton->setCheckable(false);
    m_pCutoutButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_pCutoutButton, &QToolButton::clicked, this, &CAtlasPane::SlotCutout);
    auto* pCutoutMenu = new QMenu(m_pCutoutButton);
    connect(pCutoutMenu, &QMenu::aboutToShow, this, &CAtlasPane::SlotCutoutMenu);
    m_pCutoutButton->setMenu(pCutoutMenu);
    m_pToolBar->addWidget(m_pCutoutButton);

    QAction* pScaleWarnings = m_pToolBar->addAction(QIcon(strIcons + QStringLiteral("ScaleWarning.png")), QString());
    pScaleWarnings->setObjectName(QStringLiteral("ScaleWarning"));
    pScaleWarnings->setToolTip(QStringLiteral("Toggle highlighting of scaled textures"));
    pScaleWarnings->setCheckable(true);
    connect(pScaleWarnings, &QAction::triggered, this, &CAtlasPane::ShowScaleWarnings);

    auto* pSpacer = new QWidget(m_pToolBar);
    pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pToolBar->addWidget(pSpacer);
    m_pToolBar->addWidget(new QLabel(QStringLiteral("Zoom%"), m_pToolBar));

    m_pZoomBox = new QComboBox(m_pToolBar);
    m_pZoomBox->setEditable(true);
    m_pZoomBox->setObjectName(QStringLiteral("Zoom"));
    m_pZoomBox->setMinimumWidth(50);
    m_pZoomBox->setToolTip(QStringLiteral("Set the zoom level"));
    m_pZoomBox->addItems({QStringLiteral("400"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50"),
                          QStringLiteral("25")});
    // Connected after addItems, so filling the list sets no zoom. Both signals may fire for one
    // edit; running the slot twice with the same text gives the same zoom.
    connect(m_pZoomBox, &QComboBox::currentTextChanged, this, &CAtlasPane::ZoomChange);
    connect(m_pZoomBox, &QComboBox::editTextChanged, this, &CAtlasPane::ZoomChange);
    m_pToolBar->addWidget(m_pZoomBox);

    pLayout->addWidget(m_pToolBar);
    m_pView = new CAtlasView(this, m_state, this);
    m_pView->setObjectName(QStringLiteral("AtlasView"));
    m_pView->show();
    pLayout->addWidget(m_pView);
    setLayout(pLayout);
    connect(m_pView, &CAtlasView::LayerChange, this, &CAtlasPane::ChannelChange);

    // From here on toolbar actions take effect; the slots this flag holds back use m_pView, which
    // has only just been made.
    m_bUpdating = false;

    const QSettings settings;
    m_pView->SetCutoutMode(settings.value(kCutoutKey, 1).toInt());
    const bool bScaleWarnings = settings.value(kScaleWarningsKey, false).toBool();
    m_pView->SetShowScaleWarnings(bScaleWarnings);
    // setChecked emits toggled but not triggered, so restoring the saved state does not run
    // ShowScaleWarnings and write the setting again.
    pScaleWarnings->setChecked(bScaleWarnings);
}

CAtlasPane::~CAtlasPane() = default;

QString CAtlasPane::IconFolder(const char* pSubFolder) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const QString strApp = pApp != nullptr ? QString::fromStdString(pApp->GetAppDirectory()) : QString();
    return strApp + QStringLiteral("/../app_data/") + QString::fromLatin1(pSubFolder) + QLatin1Char('/');
}

CCompileRenderer* CAtlasPane::GetRenderer()
{
    if (!m_bRendererTried)
    {
        // Marked before the attempt, so a context that cannot be made is tried and warned about
        // once and not on every paint.
        m_bRendererTried = true;
        std::unique_ptr<CCompileRenderer> pRenderer = CreateCompileRenderer(m_state);
        if (pRenderer->IsValid())
            m_pRenderer = std::move(pRenderer);
        else
            qWarning("Atlas view: no render context for the atlas compile: %s", pRenderer->GetError().c_str());
    }
    return m_pRenderer.get();
}

void CAtlasPane::SetAtlas(CSettingsAtlas* pAtlas)
{
    // The pane keeps one hold on the atlas it shows and gives it back before taking the next.
    // Attaching the shown atlas again is a release followed by a new hold, which still leaves one.
    if (m_pAtlas != nullptr)
        Release(m_pAtlas);
    if (pAtlas != nullptr)
        Hold(pAtlas);
    m_pAtlas = pAtlas;
    // setChecked emits stateChanged just as a click does; without the flag MergeChange would write
    // the value back into the property and request a view update.
    m_bUpdating = true;
    const bool bMerged = IsAtlasMerged(m_pAtlas);
    if (m_pAtlas != nullptr)
        m_pMergeBox->setChecked(bMerged);
    // The layer is worked out before the view changes and set after it, because the view's
    // SetAtlas returns early for an atlas it already shows. If that atlas has become merged in the
    // meantime, layer 4 still turns into 1 this way.
    const int nLayer = m_pAtlas != nullptr ? AtlasLayerForAtlas(m_pView->GetLayer(), bMerged) : m_pView->GetLayer();
    m_bUpdating = false;
    m_pView->SetAtlas(m_pAtlas);
    m_pView->SetLayer(nLayer);
    UpdateZoomText();
}

void CAtlasPane::UpdateZoomText()
{
    if (m_pView == nullptr || m_pZoomBox == nullptr || m_pZoomBox->lineEdit() == nullptr)
        return;
    m_pZoomBox->lineEdit()->setText(QString::number(m_pView->GetZoomPercent(), 'f', 0));
}

void CAtlasPane::OnHeldObjectDeleted(ZelBase* pObject)
{
    // Compares the ZelBase part of the shown atlas; with no atlas attached, or for another object,
    // nothing changes.
    if (pObject == nullptr || pObject != static_cast<ZelBase*>(m_pAtlas))
        return;
    Release(m_pAtlas);
    m_pAtlas = nullptr;
    // The view keeps its own pointer to the atlas and has to drop it as well, or its next paint
    // would read a deleted object.
    m_pView->SetAtlas(nullptr);
}

void CAtlasPane::ChannelChange(int iIndex)
{
    if (m_bUpdating)
        return;
    if (iIndex >= 0)
        m_pView->SetLayer(iIndex);
    UpdateZoomText();
}

void CAtlasPane::ShowAlpha(bool bShow)
{
    if (m_bUpdating)
        return;
    m_pView->SetShowAlpha(bShow);
}

void CAtlasPane::ShowScaleWarnings(bool bShow)
{
    if (m_bUpdating)
        return;
    m_pView->SetShowScaleWarnings(bShow);
    QSettings().setValue(kScaleWarningsKey, bShow);
}

void CAtlasPane::MergeChange(int iState)
{
    (void)iState;
    if (m_bUpdating || m_pAtlas == nullptr)
        return;
    m_pAtlas->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->SetBool(m_pMergeBox->isChecked());
    RequestViewUpdate();
}

void CAtlasPane::SlotCutout()
{
    if (m_bUpdating)
        return;
    int nMode = m_pView->GetCutoutMode() + 1;
    // A plain click cycles through None, Outline and Triangles: from mode 2 the next is 3, which
    // wraps to 0.
    if (nMode >= kCutoutModeCount)
        nMode = 0;
    // For a click on the button the sender is no QAction, so the cast gives null and the cycled
    // mode stands. A menu entry carries its mode plus 1, because absent data also reads as 0:
    // Outline holds 2 and selects mode 1.
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction != nullptr && pAction->data().toInt() > 0)
        nMode = pAction->data().toInt() - 1;
    m_pView->SetCutoutMode(nMode);
    m_pView->update();
    RequestViewUpdate();
    QSettings().setValue(kCutoutKey, nMode);
}

void CAtlasPane::SlotCutoutMenu()
{
    if (m_bUpdating)
        return;
    QMenu* pMenu = m_pCutoutButton->menu();
    // Refilled at each opening so that the check mark follows the current mode. clear() deletes
    // the earlier actions, which the menu owns, and their connections go with them.
    pMenu->clear();
    const QString strIcons = IconFolder("Tree Window ToolBar");
    const char* const apNames[kCutoutModeCount] = {"None", "Outline", "Triangles"};
    for (int i = 0; i < kCutoutModeCount; ++i)
    {
        QAction* pAction = pMenu->addAction(QString::fromLatin1(apNames[i]));
        pAction->setData(i + 1);
        const bool bChecked = i == m_pView->GetCutoutMode();
        pAction->setIcon(QIcon(strIcons + (bChecked ? QStringLiteral("checked.png") : QStringLiteral("unchecked.png"))));
        connect(pAction, &QAction::triggered, this, &CAtlasPane::SlotCutout);
    }
}

void CAtlasPane::ZoomChange(const QString& strZoom)
{
    if (m_pView == nullptr)
        return;
    bool bNumber = false;
    const float fPercent = strZoom.trimmed().toFloat(&bNumber);
    // An emptied box is a step of typing: it keeps the zoom and the text.
    // Text that is no positive number is put back to the current percentage.
    if (strZoom.trimmed().isEmpty())
        return;
    // The view also refuses when no atlas is attached or the page is empty; the box then goes back
    // to 0.
    if (!bNumber || !m_pView->SetZoomPercent(fPercent))
        UpdateZoomText();
}

void CAtlasPane::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // A resize keeps the zoom factor, but the fit factor depends on the view's size, so the
    // percentage changes.
    UpdateZoomText();
}
