/*
 * Fills a dock widget with the property rows of the selected objects, in one of two forms chosen
 * at construction. SetSelection stores the objects, settles the filter and calls Rebuild, which
 * clears the toolbox and lets the grouping fill it again; a changed filter ends in the same
 * Rebuild. The Modeler form offers filter tabs and, with nothing selected, a page of command
 * buttons whose slots pass requests to the host. The Compiler form has a filter field instead, and
 * needs BuildContents before it has any contents to show.
 */
#include "CPropertyBar.h"

#include "AppDataPath.h"
#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "CFlowLayout.h"
#include "CLineEditWithClear.h"
#include "CScrollableToolbox.h"
#include "ToolboxMetrics.h"
#include "ZelPropertyContainer.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QButtonGroup>
#include <QCommandLinkButton>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

const char* const CPropertyBar::kTitleBase = "Properties";
const char* const CPropertyBar::kDocumentationPage = "https://docs.verdaxion.example/doku.php?id=";
const char* const CPropertyBar::kStoreUrl = "https://store.verdaxion.example/";
const char* const CPropertyBar::kVideoTutorialsUrl = "https://video.verdaxion.example/tutorials";

namespace
{
// Remembered for the button that clears the filter. Tabs are matched by label, so unless a tab
// bears this very label, RebuildFilterTabs falls back to id 0, the " All " button.
const char* const kAllTab = "ALL";

// row < 0: made hidden, without a place in the grid.
struct SButtonSpec
{
    int nRow;
    int nColumn;
    const char* pText;
    // Passed through AppDataPath; null gives the button an empty icon.
    const char* pIcon;
    int nIconSize;
    void (CPropertyBar::*pSlot)();
    const char* pToolTip;
};
} // namespace

namespace
{
using B = CPropertyBar;

// ShowSimplePage shows this panel only while a tree window is active. An entry with row -1 still
// gets a connected button, but a hidden one.
const SButtonSpec kModelButtons[] = {
    {0, 0, "Window properties", "Simple Mode/icon_windowproperty.png", 40, &B::SlotEditWindowProperties,
     "Edit the window properties (background color, shadow setting, etc.)."},
    {0, 1, "Tree properties", "Simple Mode/icon_treeproperties.png", 40, &B::SlotEditModelProperties,
     "Edit the global properties of this model (LOD, leaf collision, etc.)."},
    {1, 0, "Wind wizard", "Simple Mode/icon_windwizard.png", 40, &B::SlotWindWizard,
     "Automatically set reasonable wind settings for this model."},
    {1, 1, "Wind properties", "Simple Mode/icon_wind.png", 40, &B::SlotEditWindProperties,
     "Edit the wind properties (strength, oscillation distances and frequencies, etc.)."},
    {2, 0, "Randomize", "Simple Mode/icon_9.png", 40, &B::SlotSimple9,
     "Click here to randomize the current tree model."},
    {-1, 0, "Growth wizard", "Simple Mode/icon_growthwizard.png", 40, &B::SlotGrowthWizard,
     "Ensure that all properties incompatible with growth are set to appropriate values."},
};

// The placed entries use rows 0 to 5. BuildModelerForm gives the stretch to row 5 by number, so
// adding or removing a last row means changing that number too.
const SButtonSpec kHelpButtons[] = {
    {0, 0, "Getting started", "Simple Mode/icon_1.png", 40, &B::SlotSimple1,
     "Learn the fundamentals of the Verdaxion modeling process."},
    {0, 1, "Open a sample tree", "Simple Mode/icon_2.png", 40, &B::SlotSimple2,
     "The quickest way to get up to speed is often by studying one of our examples."},
    {1, 0, "Video tutorials", "Simple Mode/icon_13.png", 40, &B::SlotSimpleVideoTutorials,
     "Visit our youtube channel for video tutorials and more."},
    {1, 1, "Hand drawing", "Simple Mode/icon_4.png", 42, &B::SlotSimple4,
     "Use a tablet device or the mouse to draw branches by hand."},
    {2, 0, "Curves", "Simple Mode/icon_5.png", 40, &B::SlotSimple5,
     "Learn how to use curves to control how properties are distributed throughout the tree."},
    {2, 1, "Forces", "Simple Mode/icon_6.png", 40, &B::SlotSimple6,
     "See how forces can be used to control the shape of a tree -- including growing around and through custom "
     "meshes"},
    {3, 0, "Assets", "Simple Mode/icon_7.png", 40, &B::SlotSimple7,
     "Assets are things like images, meshes, and materials used by the model. Click here to learn how to create "
     "them and assign them to the model."},
    {3, 1, "Templates", "Simple Mode/icon_8.png", 40, &B::SlotSimple8,
     "Learn how templates can help you model a tree from scratch."},
    {4, 0, "Working with Orvane", "Quellin/orvane_icon.png", 40, &B::SlotSimpleQuellin,
     "Learn how to use Verdaxion models in Quellin Engine 4."},
    {4, 1, "Navigation", "Simple Mode/icon_12.png", 40, &B::SlotSimple12,
     "See a list of controls for rotating, panning, and zooming."},
    {5, 0, "Shop for models", "Simple Mode/icon_10.png", 40, &B::SlotSimple10,
     "Shop for tree models at our online store."},
    {-1, 0, "World building", "Simple Mode/icon_11.png", 40, &B::SlotSimple11,
     "Click here to learn about populating worlds with tree model instances."},
    {-1, 0, "Working with Unity", nullptr, 40, &B::SlotSimpleUnity, "Learn how to use Verdaxion models in Unity."},
};

// The key goes to the host as it is; without modeler requests the click does nothing.
void OpenHelpPage(const char* pKey)
{
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
        pModeler->OpenHelpPage(pKey);
}

void OpenUrl(const QString& strUrl)
{
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
        pModeler->OpenUrl(strUrl);
}

void SetExpanding(QWidget* pWidget, QSizePolicy::Policy eVertical)
{
    pWidget->setSizePolicy(QSizePolicy::Expanding, eVertical);
    pWidget->setContentsMargins(0, 0, 0, 0);
}
// A panel of the simple page with a grid of its placed buttons.
template <size_t N> QWidget* BuildPanel(CPropertyBar* pBar, QWidget* pPage, const SButtonSpec (&aButtons)[N], QGridLayout*& pGrid)
{
    // The page owns the panel and the panel owns its buttons through Qt's parent links, so nothing
    // here is deleted by hand. The grid goes back through pGrid for the caller to adjust.
    auto* pPanel = new QWidget(pPage);
    pPanel->setObjectName("SimpleWidget");
    SetExpanding(pPanel, QSizePolicy::Fixed);
    pGrid = new QGridLayout(pPanel);
    pGrid->setContentsMargins(0, 0, 0, 0);
    for (const SButtonSpec& spec : aButtons)
    {
        auto* pButton = new QCommandLinkButton(spec.pText, pPanel);
        pButton->setObjectName("SimpleModeButton");
        pButton->setToolTip(spec.pToolTip);
        pButton->setIconSize(QSize(spec.nIconSize, spec.nIconSize));
        pButton->setIcon(spec.pIcon != nullptr ? QIcon(AppDataPath(spec.pIcon)) : QIcon());
        QObject::connect(pButton, &QCommandLinkButton::clicked, pBar, spec.pSlot);
        // A button outside the grid has no position of its own and would appear in the panel's top
        // left corner if it were not hidden.
        if (spec.nRow >= 0)
            pGrid->addWidget(pButton, spec.nRow, spec.nColumn);
        else
            pButton->hide();
    }
    return pPanel;
}

} // namespace

// m_grouping is built from m_pToolbox, so the toolbox member has to be declared ahead of it. The
// Compiler form gets only the hidden toolbox here; its contents wait for BuildContents.
CPropertyBar::CPropertyBar(QWidget* pParent, EForm eForm)
    : QDockWidget(pParent),
      m_eForm(eForm),
      m_pToolbox(new CScrollableToolbox(this)),
      m_grouping(m_pToolbox, CPropertyGrouping::EVariant::Bar),
      m_pFilterButtons(new QButtonGroup(this))
{
    setWindowTitle(kTitleBase);
    m_pToolbox->setObjectName("Toolbox");
    m_pToolbox->setFrameShape(QFrame::NoFrame);
    m_pToolbox->hide();
    m_pFilterButtons->setExclusive(true);
    if (m_eForm == EForm::Modeler)
        BuildModelerForm();
}

CPropertyBar::~CPropertyBar() = default;

int CPropertyBar::StartContentsWidth() const
{
    // A label column for labels of this many characters one level deep.
    constexpr int kLabelCharacters = 24;
    // With an indent step of 12 and an average character of 6 pixels, the label column is 12 + 6 *
    // 24 = 156. A label share of 50 percent makes the viewport 156 * 100 / 50 = 312, and a scroll
    // bar of 16 brings the width to 312 + 16 + 6 + 2 = 336. The share is a divisor and must not be
    // 0.
    const int nLabelColumn = ToolboxMetrics().m_nIndentStep + fontMetrics().averageCharWidth() * kLabelCharacters;
    const int nViewport = nLabelColumn * 100 / m_pToolbox->GetLabelShare();
    // The scroll bar beside the viewport and the contents' margins (3 each side).
    const int nWidth = nViewport + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pToolbox) + 6 + 2;
    // Never more than a third of the screen: the tree windows beside need
    // their room, and the user may widen the bar.
    const QScreen* pScreen = screen();
    // A width of 336 stays on a screen 1920 wide, where a third is 640, but drops to 320 on one
    // 960 wide. Without a screen there is no limit.
    return pScreen != nullptr ? std::min(nWidth, pScreen->availableGeometry().width() / 3) : nWidth;
}

void CPropertyBar::BuildModelerForm()
{
    resize(400, 500);
    setFocusPolicy(Qt::StrongFocus);
    setMaximumWidth(1000);

    auto* pContents = new QWidget(this);
    pContents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pContents->setContentsMargins(3, 0, 3, 0);
    auto* pLayout = new QVBoxLayout(pContents);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);

    m_pwFilterBar = new QWidget(pContents);
    // The layout is not kept in a member; RebuildFilterTabs fetches it again through the filter
    // bar's layout().
    new CFlowLayout(m_pwFilterBar, 2, 2, 2);
    m_pwFilterBar->hide();
    pLayout->addWidget(m_pwFilterBar, 0);

    m_pToolbox->setParent(pContents);
    // Ignored makes the layout disregard the toolbox's own height hint, so the hint does not drive
    // the height of the dock; the stretch of 1 gives it the room that is left.
    m_pToolbox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_pToolbox->hide();
    pLayout->addWidget(m_pToolbox, 1);

    m_pwSimplePage = new QWidget(pContents);
    m_pwSimplePage->setObjectName("SimpleWidget");
    SetExpanding(m_pwSimplePage, QSizePolicy::Expanding);
    m_pSimpleLayout = new QVBoxLayout(m_pwSimplePage);
    pLayout->addWidget(m_pwSimplePage, 1);

    QGridLayout* pGrid = nullptr;
    m_pwModelPanel = BuildPanel(this, m_pwSimplePage, kModelButtons, pGrid);
    m_pwHelpPanel = BuildPanel(this, m_pwSimplePage, kHelpButtons, pGrid);
    // The second BuildPanel call has overwritten pGrid, so this is the help panel's grid.
    pGrid->setRowStretch(5, 1);
    // Kept in a member because ShowSimplePage changes its height along with the model panel's
    // visibility.
    m_pHelpSpacer = new QSpacerItem(0, 40, QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_pSimpleLayout->addWidget(m_pwModelPanel);
    m_pSimpleLayout->addItem(m_pHelpSpacer);
    m_pSimpleLayout->addWidget(m_pwHelpPanel);
    // Takes up the spare height, so both panels stay at the top of the page.
    m_pSimpleLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Asks for the start width without keeping a bar the user narrows from it.
    pLayout->addItem(new QSpacerItem(StartContentsWidth(), 0, QSizePolicy::Preferred, QSizePolicy::Fixed));

    setWidget(pContents);
    m_pwSimplePage->show();
}

void CPropertyBar::BuildContents()
{
    // Builds once: a later call finds the dock's widget set and leaves. The Modeler form was
    // already built in the constructor.
    if (m_eForm != EForm::Compiler || widget() != nullptr)
        return;
    auto* pContents = new QWidget(this);
    auto* pLayout = new QVBoxLayout(pContents);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);

    auto* pToolBar = new QToolBar(pContents);
    m_pStackingAction = pToolBar->addAction("Group stacking");
    m_pStackingAction->setCheckable(true);
    // Checked before the connection below is made, so the starting state does not run
    // SetGroupStacking, which would store it with the host.
    m_pStackingAction->setChecked(m_pToolbox->IsGroupStacking());
    m_pStackingAction->setToolTip("Keep the headers of the groups above and below the visible rows at the edges");
    connect(m_pStackingAction, &QAction::toggled, this, &CPropertyBar::SetGroupStacking);
    pLayout->addWidget(pToolBar);

    m_pwFilterField = new CLineEditWithClear(this);
    m_pwFilterField->setPlaceholderText("Filter");
    connect(m_pwFilterField, &QLineEdit::textChanged, this, &CPropertyBar::FilterChange);
    pLayout->addWidget(m_pwFilterField);

    m_pToolbox->setParent(pContents);
    // The Compiler's rows carry no curve or variance buttons at their right:
    // the values take that room.
    m_pToolbox->m_bCompact = true;
    m_pToolbox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // setParent hides a widget, so the toolbox has to be shown again explicitly.
    m_pToolbox->show();
    pLayout->addWidget(m_pToolbox, 1);
    setWidget(pContents);
}

void CPropertyBar::SetSelection(const std::vector<ZelPropertyContainer*>& objects, bool bForceTitle)
{
    // Compares the pointers and their order, not the objects' contents. An object whose properties
    // have changed counts as the same selection, and the Compiler form then needs bForceTitle to
    // get past the next check.
    const bool bChanged = objects != m_vSelectedPlugins;
    if (m_eForm == EForm::Compiler && !bChanged && !bForceTitle)
        return;
    m_vSelectedPlugins = objects;

    m_strSelectionKind.clear();
    // Finds the type name the objects share: types A, A give A, while A, B give an empty kind.
    for (const ZelPropertyContainer* pObject : m_vSelectedPlugins)
    {
        const char* pKind = pObject != nullptr ? pObject->GetTypeName() : "";
        if (m_strSelectionKind.empty())
            m_strSelectionKind = pKind;
        else if (m_strSelectionKind != pKind)
        {
            // The loop must stop here, because an empty kind also means that none was found yet:
            // with A, B, C the third object would otherwise fill it again and leave C.
            m_strSelectionKind.clear();
            break;
        }
    }
    // The tab last used for this kind of object comes back; a mixed selection has an empty kind,
    // is not looked up and starts with all properties.
    std::string strChosen = kAllTab;
    if (!m_strSelectionKind.empty())
        if (const auto it = m_mRememberedTabs.find(m_strSelectionKind); it != m_mRememberedTabs.end())
            strChosen = it->second;

    // Only the Modeler form takes its filter from the tabs. The Compiler form keeps the text typed
    // into its field from one selection to the next.
    if (m_eForm == EForm::Modeler)
    {
        // RebuildFilterTabs clicks a button to check it. If that reached FilterTabChanged, the
        // remembered tab would be overwritten, by "ALL" where no label matched, and the rows would
        // be built once more than needed.
        disconnect(m_pFilterButtons, &QButtonGroup::idClicked, this, &CPropertyBar::FilterTabChanged);
        if (!RebuildFilterTabs(strChosen))
        {
            m_pwFilterBar->hide();
            m_strFilter.clear();
        }
        connect(m_pFilterButtons, &QButtonGroup::idClicked, this, &CPropertyBar::FilterTabChanged);
    }
    // Comes after the tabs because it reads the m_strFilter they have just set.
    Rebuild();

    if (m_vSelectedPlugins.empty())
    {
        setWindowTitle(kTitleBase);
        // In the Compiler form Rebuild runs the grouping even for an empty selection; clearing
        // again leaves no rows whatever it made.
        m_pToolbox->Clear();
    }
    else if (bChanged || bForceTitle)
        UpdateTitle();
}

bool CPropertyBar::RebuildFilterTabs(const std::string& strChosen)
{
    m_vFilterTabs.clear();
    // The first object alone supplies the tabs, even for a mixed selection. If it is null or not a
    // CVerdaxionBaseObject, there are none.
    if (!m_vSelectedPlugins.empty())
        if (const auto* pBase = dynamic_cast<const CVerdaxionBaseObject*>(m_vSelectedPlugins.front()))
            pBase->GetPropertyGroups(m_vFilterTabs);
    // The old buttons stay in the bar on this path; the caller hides the bar and empties the
    // filter.
    if (m_vFilterTabs.empty())
        return false;

    // buttons() returns a copy of the list, so deleting while walking through it does not disturb
    // the loop, and a deleted button leaves its group by itself.
    for (QAbstractButton* pButton : m_pFilterButtons->buttons())
        delete pButton;
    QLayout* pFlow = m_pwFilterBar->layout();
    const auto addButton = [this, pFlow](const QString& strText, const QString& strIcon, int nId) {
        auto* pButton = new QPushButton(strText, this);
        pButton->setIcon(strIcon.isEmpty() ? QIcon() : QIcon(strIcon));
        pButton->setCheckable(true);
        pButton->setFixedHeight(16);
        pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pButton->setObjectName("FilterButton");
        m_pFilterButtons->addButton(pButton, nId);
        pFlow->addWidget(pButton);
    };
    // Id 0 is kept for the button without a filter. The tab at index i gets id i + 1, so the third
    // tab, index 2, has id 3; FilterTabChanged reverses this.
    addButton(" All ", QString(), 0);
    int nChosen = 0;
    for (size_t i = 0; i < m_vFilterTabs.size(); ++i)
    {
        const CVerdaxionBaseObject::PropertyGroup& tab = m_vFilterTabs[i];
        const int nId = static_cast<int>(i) + 1;
        addButton(QString::fromStdString(tab.strLabel), QString::fromStdString(tab.strIcon), nId);
        // If two tabs have the same label, the first one wins.
        if (nChosen == 0 && tab.strLabel == strChosen)
        {
            nChosen = nId;
            m_strFilter = QString::fromStdString(tab.strFilter);
        }
    }
    // The remembered label may be missing from this object's tabs; the filter of the previous
    // selection must not survive then.
    if (nChosen == 0)
        m_strFilter.clear();
    // The group is disconnected: this only checks the button.
    m_pFilterButtons->button(nChosen)->click();
    m_pwFilterBar->show();
    return true;
}

void CPropertyBar::UpdateTitle()
{
    // One object called Trunk gives "Properties - Trunk", three objects give "Properties - (3
    // selected)", and a single null or unnamed object leaves the plain title. SetSelection handles
    // the empty selection itself.
    if (m_vSelectedPlugins.size() == 1)
    {
        const ZelPropertyContainer* pObject = m_vSelectedPlugins.front();
        const QString strName = pObject != nullptr ? QString::fromUtf8(pObject->GetName()) : QString();
        setWindowTitle(strName.isEmpty() ? QString(kTitleBase) : QString(kTitleBase) + " - " + strName);
    }
    else
        setWindowTitle(QString::asprintf("%s - (%d selected)", kTitleBase, static_cast<int>(m_vSelectedPlugins.size())));
}

bool CPropertyBar::IsTreeWindowActive()
{
    // Both conditions count: a host may exist while no display system is active.
    HostServices* pHost = ZelSysApp::TreeModelHost();
    return pHost != nullptr && pHost->GetActiveDisplaySystem() != nullptr;
}

void CPropertyBar::ShowSimplePage()
{
    m_pToolbox->hide();
    m_pwSimplePage->show();
    const bool bModel = IsTreeWindowActive();
    m_pwModelPanel->setEnabled(bModel);
    m_pwModelPanel->setVisible(bModel);
    // The gap separates the two panels, so it shrinks to nothing when the model panel is hidden.
    m_pHelpSpacer->changeSize(10, bModel ? 40 : 0, QSizePolicy::Minimum, QSizePolicy::Maximum);
    // A layout does not notice changeSize on a spacer it already holds; the new height takes
    // effect only after this.
    m_pSimpleLayout->invalidate();
}

void CPropertyBar::Rebuild()
{
    m_pToolbox->Clear();
    // Each rebuild ends variance mode. The flag lives in the metrics that ToolboxMetrics()
    // returns, not in this bar, which is why IsVarianceMode can read it without an instance.
    ToolboxMetrics().m_bVarianceMode = false;
    if (m_vSelectedPlugins.empty() && m_eForm == EForm::Modeler)
    {
        ShowSimplePage();
        return;
    }
    if (m_eForm == EForm::Modeler)
    {
        // Undoes ShowSimplePage: of the toolbox and the simple page, one is shown at a time. The
        // Compiler form has no simple page and must not reach these lines.
        if (!m_pToolbox->isVisible())
            m_pToolbox->show();
        m_pwSimplePage->hide();
    }
    m_grouping.Run(m_vSelectedPlugins, m_strFilter);
}

void CPropertyBar::RefreshValues()
{
    // Goes round Rebuild, so the grouping does not run again and variance mode is left as it is.
    m_pToolbox->Relayout();
}

void CPropertyBar::SetFilter(const QString& strFilter)
{
    FilterChange(strFilter);
}

void CPropertyBar::SetFilterText(const QString& strText)
{
    // Without a filter field, as in the Modeler form, the text becomes the filter directly.
    if (m_pwFilterField == nullptr)
        return SetFilter(strText);
    // If the text differs from the field's, textChanged has already run FilterChange when this
    // returns, and the comparison below finds both equal, so the rows are not built twice.
    m_pwFilterField->setText(strText);
    // An unchanged text sends no change.
    if (m_strFilter != strText)
        FilterChange(strText);
    m_pwFilterField->setFocus();
}

void CPropertyBar::SetGroupStacking(bool bStacking)
{
    m_pToolbox->SetGroupStacking(bStacking);
    // Without the tool bar action the toolbox alone is changed, and nothing is stored with the
    // host.
    if (m_pStackingAction == nullptr)
        return;
    if (m_pStackingAction->isChecked() != bStacking)
    {
        // Without the blocker, toggled would call this method again from inside itself. A click on
        // the action needs no correction, because it is already in the new state.
        const QSignalBlocker block(m_pStackingAction);
        m_pStackingAction->setChecked(bStacking);
    }
    if (CEditorHost* pHost = CEditorHost::Instance())
        pHost->StoreGroupStacking(bStacking);
}

void CPropertyBar::SetRevealOnClick(bool bReveal)
{
    m_pToolbox->SetRevealMode(bReveal);
}

bool CPropertyBar::HasControlPointSelected() const
{
    const ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    if (pModeler == nullptr)
        return false;
    // One control point is enough; null entries are passed over.
    for (const ZelPropertyContainer* pObject : m_vSelectedPlugins)
        if (pObject != nullptr && pModeler->IsControlPoint(pObject))
            return true;
    return false;
}

bool CPropertyBar::IsVarianceMode()
{
    return ToolboxMetrics().m_bVarianceMode;
}

// --- slots ------------------------------------------------------------------------------

void CPropertyBar::Prefs()
{
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
        pModeler->slotPreferences(2);
}

void CPropertyBar::VarianceMode(bool bOn)
{
    // The flag has to be set before the rows are laid out and painted. repaint draws at once
    // instead of waiting for the event loop, and the next Rebuild switches the mode off again.
    ToolboxMetrics().m_bVarianceMode = bOn;
    m_pToolbox->Relayout();
    m_pToolbox->viewport()->repaint();
}

void CPropertyBar::ClearFilter() {}

void CPropertyBar::FilterChange(const QString& strText)
{
    m_strFilter = strText;
    m_pToolbox->ScrollToItem(nullptr);
    Rebuild();
}

void CPropertyBar::SlotModeChanged(int nMode)
{
    // Mode 0 is stored as true, any other mode as false. Saving comes first, so whatever the calls
    // below read from the settings is already the new mode.
    QSettings().setValue("preferences/m_bBasicMode", nMode == 0);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RequestRecompute();
        pApp->RefreshPropertyBar(true, false);
    }
    Rebuild();
}

void CPropertyBar::SlotToggleSliders(bool bOn)
{
    // The host offers only a toggle, so the wanted state is compared first; asking for sliders
    // that are already shown would otherwise hide them.
    HostServices* pHost = ZelSysApp::TreeModelHost();
    if (pHost == nullptr || pHost->AreSlidersShown() == bOn)
        return;
    pHost->ToggleSliders();
    Rebuild();
}

void CPropertyBar::FilterTabChanged(int nId)
{
    // Id 0 and ids beyond the tabs clear the filter; id 3 takes the tab at index 2. The choice is
    // remembered under the kind of the current selection, and SetSelection looks it up when that
    // kind is selected again.
    if (nId <= 0 || static_cast<size_t>(nId) > m_vFilterTabs.size())
    {
        m_mRememberedTabs[m_strSelectionKind] = kAllTab;
        m_strFilter.clear();
    }
    else
    {
        const CVerdaxionBaseObject::PropertyGroup& tab = m_vFilterTabs[static_cast<size_t>(nId) - 1];
        m_mRememberedTabs[m_strSelectionKind] = tab.strLabel;
        m_strFilter = QString::fromStdString(tab.strFilter);
    }
    m_pToolbox->ScrollToItem(nullptr);
    Rebuild();
}

void CPropertyBar::SlotEditWindowProperties()
{
    if (HostServices* pHost = ZelSysApp::TreeModelHost())
        pHost->ShowWindowProperties();
}

void CPropertyBar::SlotEditModelProperties()
{
    // This call does not depend on a tree window, while selecting the tree generator below needs
    // an active one.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->SelectAll(false);
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests(); pModeler != nullptr && IsTreeWindowActive())
        pModeler->SelectTreeGenerator();
}

void CPropertyBar::SlotEditWindProperties()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->SelectAll(false);
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests(); pModeler != nullptr && IsTreeWindowActive())
        pModeler->SelectWindObject();
}

void CPropertyBar::SlotWindWizard()
{
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests(); pModeler != nullptr && IsTreeWindowActive())
        pModeler->RunWindWizard();
}

void CPropertyBar::SlotGrowthWizard() {}

void CPropertyBar::SlotSimple9()
{
    // The early return keeps the message for the case without a tree window; with one open but no
    // modeler requests, the click does nothing.
    if (IsTreeWindowActive())
    {
        if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
            pModeler->RandomizeSeeds();
        return;
    }
    // Not run modally, so nothing waits on it.
    auto* pBox = new QMessageBox(QMessageBox::Information, "No Tree Model Open",
                                 "There is currently no tree model open to randomize.  Please use the 'Open a "
                                 "sample tree' button above to open a model.",
                                 QMessageBox::Ok, this);
    // open() returns immediately, so the box cannot be a local variable; it deletes itself when
    // closed, or goes with the bar that is its parent.
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->open();
}

void CPropertyBar::SlotSimple2()
{
    if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
        pModeler->OpenSampleTree();
}

void CPropertyBar::SlotSimple1() { OpenHelpPage("gettingstarted"); }
void CPropertyBar::SlotSimple4() { OpenHelpPage("handdrawing"); }
void CPropertyBar::SlotSimple5() { OpenHelpPage("modelingwithcurves"); }
void CPropertyBar::SlotSimple6() { OpenHelpPage("forces"); }
void CPropertyBar::SlotSimple7() { OpenHelpPage("overviewassets"); }
void CPropertyBar::SlotSimple8() { OpenHelpPage("generation_editortw&#templates"); }
void CPropertyBar::SlotSimple11() { OpenHelpPage("world_building"); }
void CPropertyBar::SlotSimple12() { OpenHelpPage("preferences&#navigation"); }
// This slot and the next build a full address from the documentation base and send it through
// OpenUrl, while the help slots above give the host only a page key.
void CPropertyBar::SlotSimpleUnity() { OpenUrl(QString(kDocumentationPage) + "unity_introduction"); }
void CPropertyBar::SlotSimpleQuellin() { OpenUrl(QString(kDocumentationPage) + "orvane_introduction"); }
void CPropertyBar::SlotSimple10() { OpenUrl(kStoreUrl); }
void CPropertyBar::SlotSimpleVideoTutorials() { OpenUrl(kVideoTutorialsUrl); }
