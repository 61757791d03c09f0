// What the property bar's widgets ask of the program, answered by the real
// main window with the broadleaf sample open: the simple page's model
// buttons, the group menu's Paste, the option rows' import entries, and the
// saves, the mesh wizard and the collision tool that follow the window's
// commands.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "SampleWindowFixture.h"

#include "PopupMenuChoice.h"

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CScrollableToolboxItem.h"
#include "CStiProperty.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CCollisionObject.h"
#include "forces/CControlPoint.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/TreeBakeTools.h"
#include "model/TreeCompute.h"
#include "model/TreeEditTools.h"
#include "node/CNode.h"
#include "shell/HostedTreeWindow.h"
#include "assetpanes/ui/CMeshWizardDialog.h"
#include "view/ui/CDisplaySystemWidget.h"
#include "wind/CFan.h"

#include "gl/ZelPick.h"
#include "shell/ui/CMainWindowAssetPanes.h"
#include "shell/ui/CMainWindowSaving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLinkButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

namespace
{
// Each test drives the bar's widgets as a user would, calls Settle() to let the window catch up,
// then checks the model or the bar. Rows can be rebuilt by any change, so the helpers look up rows
// and widgets afresh, and a test keeps objects of the model, not rows, across a Settle().
class MainWindowEditorRequestsTest : public SampleWindowTest
{
protected:
    CPropertyBar& Bar() { return *m_pWindow->GetPropertyBar(); }
    // Finds the button by its exact text in the model panel. It has to be visible and enabled,
    // because a mouse click sent to a hidden or disabled button would prove nothing.
    void ClickModelButton(const QString& strText)
    {
        QCommandLinkButton* pFound = nullptr;
        for (QCommandLinkButton* pButton : Bar().GetModelPanel()->findChildren<QCommandLinkButton*>())
            if (pButton->text() == strText)
                pFound = pButton;
        // A failed ASSERT in a helper returns from the helper alone; the calling test records the
        // failure but runs on.
        ASSERT_NE(pFound, nullptr) << strText.toStdString();
        ASSERT_TRUE(pFound->isVisible() && pFound->isEnabled()) << strText.toStdString();
        QTest::mouseClick(pFound, Qt::LeftButton);
        Settle();
    }
    // Clears the selection first, so the generator ends up as the sole selected object, then
    // requests a recompute and settles so that the bar shows it.
    void SelectOnly(CGenerator* pGenerator)
    {
        m_pWindow->GetApp().SelectAll(false);
        static_cast<ZelSandboxIcon*>(pGenerator)->SetSelected(true);
        m_pWindow->GetApp().RequestRecompute();
        Settle();
    }
    // The first row below the item bound to a plain number of the object.
    static ZelProperty* FirstRealRow(const CScrollableToolboxItem& item)
    {
        // Depth-first: a child is tested itself before its own children are searched, so the
        // result is the topmost matching row in display order.
        for (const CScrollableToolboxItem* pChild : item.GetChildren())
        {
            ZelProperty* pProperty = pChild->GetProperty();
            // The value has to be above zero because the paste test halves or doubles it to get a
            // different number, and 0 would stay 0.
            if (pChild->GetChildren().empty() && pProperty != nullptr && pProperty->GetType() == ZEL_TYPE_REAL &&
                !pProperty->HasOptions() && pProperty->GetFloat() > 0.0)
                return pProperty;
            if (ZelProperty* pDeeper = FirstRealRow(*pChild))
                return pDeeper;
        }
        return nullptr;
    }
    // A right click on the header of the top-level group, answered by the
    // menu entry.
    static bool ChooseInGroupMenu(CScrollableToolboxItem& group, const QString& strEntry, bool* pEnabled = nullptr)
    {
        // The chooser has to exist before the click that opens the menu, since the menu may be
        // opened and answered while the click is still being delivered.
        PopupMenuChoice choice(strEntry);
        CScrollableToolbox* pToolbox = group.GetToolbox();
        QTest::mouseClick(pToolbox->viewport(), Qt::RightButton, Qt::NoModifier, group.GetRowRect().center());
        QCoreApplication::processEvents();
        // *pEnabled is written only when the entry is found, so a caller that starts with false
        // also reads false for a missing entry.
        for (const PopupMenuEntry& entry : choice.GetEntries())
            if (entry.strText == strEntry && pEnabled != nullptr)
                *pEnabled = entry.bEnabled;
        // True means that a menu appeared, not that the wanted entry was in it.
        return choice.WasShown();
    }
    // The rows of the bar bound to a property of the object, by label.
    std::vector<CStiProperty*> RowsOf(const ZelPropertyContainer* pObject)
    {
        std::vector<CStiProperty*> rows;
        // The lambda calls itself through the std::function it is stored in, which it captures by
        // reference; it is used only while that local is alive.
        std::function<void(CScrollableToolboxItem*)> visit = [&](CScrollableToolboxItem* pItem) {
            auto* pRow = dynamic_cast<CStiProperty*>(pItem);
            // A row may hold several properties; the first one decides which object the row
            // belongs to. Items that are not property rows, such as groups, are skipped but still
            // searched below.
            if (pRow != nullptr && !pRow->GetProperties().empty() &&
                pRow->GetProperties().front()->GetContainer() == pObject)
                rows.push_back(pRow);
            for (CScrollableToolboxItem* pChild : pItem->GetChildren())
                visit(pChild);
        };
        for (CScrollableToolboxItem* pItem : Bar().GetToolbox()->GetItems())
            visit(pItem);
        return rows;
    }
    // Returns the first row whose first property has exactly this internal name, such as
    // "Common:Rotation", or null when the bar shows none.
    CStiProperty* RowOf(const ZelPropertyContainer* pObject, const char* pName)
    {
        for (CStiProperty* pRow : RowsOf(pObject))
            if (std::string(pRow->GetProperties().front()->GetName()) == pName)
                return pRow;
        return nullptr;
    }
    // The shown widgets of a kind on the row, left to right.
    template <class W> std::vector<W*> RowWidgets(const CStiProperty& row)
    {
        // The widgets are found below the viewport, not below the row, so position ties them
        // together. The row's own centre is used for x, so only the height counts: a row covering
        // y 40 to 59 takes a widget centred at y 50 wherever it stands across the row.
        const QRect rect = row.GetRowRect();
        std::vector<W*> widgets;
        for (W* pWidget : Bar().GetToolbox()->viewport()->findChildren<W*>())
            if (pWidget->isVisible() && rect.contains(QPoint(rect.center().x(), pWidget->geometry().center().y())))
                widgets.push_back(pWidget);
        // findChildren gives no left-to-right order, so sort by x; RowWidget relies on this to
        // return the leftmost one.
        std::sort(widgets.begin(), widgets.end(), [](W* pA, W* pB) { return pA->x() < pB->x(); });
        return widgets;
    }
    template <class W> W* RowWidget(const CStiProperty& row)
    {
        const std::vector<W*> widgets = RowWidgets<W>(row);
        return widgets.empty() ? nullptr : widgets.front();
    }
    // A node of the first generator below the tree generator that has nodes.
    CNode* FirstBranchNode()
    {
        for (CGenerator* pGenerator : Model().GetGenerators())
            if (pGenerator != Model().GetTreeGenerator() && !pGenerator->GetNodes().empty())
                return pGenerator->GetNodes().front();
        return nullptr;
    }
    // The same steps as SelectOnly, for objects that are not generators, such as nodes and control
    // points.
    void SelectOnlyObject(ZelSandboxIcon* pObject)
    {
        m_pWindow->GetApp().SelectAll(false);
        pObject->SetSelected(true);
        m_pWindow->GetApp().RequestRecompute();
        Settle();
    }
    // Generators without a seed property add nothing. The seeds follow the order of the generator
    // list, so two snapshots can be compared directly while that list stays the same.
    std::vector<int32_t> ForceSeeds()
    {
        std::vector<int32_t> seeds;
        for (CGenerator* pGenerator : Model().GetGenerators())
            if (ZelProperty* pSeed = pGenerator->GetOwnProperties().m_pForcesSeedProperty)
                seeds.push_back(pSeed->GetInt());
        return seeds;
    }
};

TEST_F(MainWindowEditorRequestsTest, TheSimplePageModelButtonsActOnTheOpenModel)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    CFan* pFan = Model().GetFan();
    ASSERT_NE(pTree, nullptr);
    ASSERT_NE(pFan, nullptr);
    // The bar's selection holds plain property containers, so each case casts to the expected type
    // and compares addresses: it has to be the model's own tree generator or fan, not just one of
    // the same type.
    struct SelectCase
    {
        const char* pButton;
        std::function<bool(ZelPropertyContainer*)> fnIsExpected;
    } cases[] = {
        {"Tree properties", [pTree](ZelPropertyContainer* p) { return dynamic_cast<CGenerator*>(p) == pTree; }},
        {"Wind properties", [pFan](ZelPropertyContainer* p) { return dynamic_cast<CFan*>(p) == pFan; }},
    };
    for (const SelectCase& c : cases)
    {
        SCOPED_TRACE(c.pButton);
        // Starting from an empty selection shows that the single object found after the click was
        // put there by the button.
        m_pWindow->GetApp().SelectAll(false);
        Settle();
        ASSERT_TRUE(Bar().GetSelection().empty());
        ClickModelButton(c.pButton);
        ASSERT_EQ(Bar().GetSelection().size(), 1u);
        EXPECT_TRUE(c.fnIsExpected(Bar().GetSelection().front()));
        EXPECT_TRUE(Bar().GetToolbox()->isVisible());
    }

    // The last case left the fan selected, so the selection is cleared again before the next model
    // button is used.
    m_pWindow->GetApp().SelectAll(false);
    Settle();
    const std::vector<int32_t> before = ForceSeeds();
    ASSERT_FALSE(before.empty());
    ClickModelButton("Randomize");
    EXPECT_NE(ForceSeeds(), before) << "every generator gets new seeds";
}

TEST_F(MainWindowEditorRequestsTest, TheGroupMenuPastesACopiedGroupIntoTheSelection)
{
    ClickModelButton("Tree properties");
    CScrollableToolboxItem* pGroup = nullptr;
    ZelProperty* pValue = nullptr;
    // The null test on pGroup comes first and stops the condition there once a group is found.
    // Without it, a later group would overwrite pValue and the value would no longer belong to
    // pGroup.
    for (CScrollableToolboxItem* pItem : Bar().GetToolbox()->GetItems())
        if (pGroup == nullptr && !pItem->GetChildren().empty() && (pValue = FirstRealRow(*pItem)) != nullptr)
            pGroup = pItem;
    ASSERT_NE(pGroup, nullptr) << "the Tree generator shows a group with a number row";
    // The label is kept as a copy because it is needed to find the group again after its item has
    // been rebuilt.
    const QString strLabel = pGroup->GetLabel();
    const double dCopied = pValue->GetFloat();

    ASSERT_TRUE(ChooseInGroupMenu(*pGroup, "Copy '" + strLabel + "'"));
    // The value must really change, or the paste would have nothing to restore. A copied 10
    // becomes 5; if the property does not accept that and still reads 10, it is set to 20 instead.
    pValue->SetFloat(dCopied * 0.5);
    if (pValue->GetFloat() == dCopied)
        pValue->SetFloat(dCopied * 2.0);
    ASSERT_NE(pValue->GetFloat(), dCopied) << pValue->GetName();
    Settle();

    // The rows were rebuilt: the group's item is looked up again.
    CScrollableToolboxItem* pAgain = nullptr;
    for (CScrollableToolboxItem* pItem : Bar().GetToolbox()->GetItems())
        if (pItem->GetLabel() == strLabel)
            pAgain = pItem;
    ASSERT_NE(pAgain, nullptr);
    bool bPasteEnabled = false;
    ASSERT_TRUE(ChooseInGroupMenu(*pAgain, "Paste", &bPasteEnabled));
    EXPECT_TRUE(bPasteEnabled);
    // pValue belongs to the generator and not to the row, so it is still the right place to read
    // the result after the rows were rebuilt.
    EXPECT_DOUBLE_EQ(pValue->GetFloat(), dCopied) << pValue->GetName() << " in " << strLabel.toStdString();
}

TEST_F(MainWindowEditorRequestsTest, ImportingFromAnOptionRowAssignsTheNewMaterial)
{
    // A generator with a material row (a number with named options).
    CGenerator* pOwner = nullptr;
    ZelProperty* pMaterial = nullptr;
    for (CGenerator* pGenerator : Model().GetGenerators())
    {
        std::vector<ZelProperty*> properties;
        pGenerator->GetProperties(properties, false);
        // The null test keeps the first match, so pMaterial and pOwner stay a pair while the loops
        // run on.
        for (ZelProperty* pProperty : properties)
            if (pMaterial == nullptr && std::string(pProperty->GetName()).find(":Material") != std::string::npos &&
                pProperty->HasOptions() && pProperty->GetType() == ZEL_TYPE_INTEGER)
            {
                pMaterial = pProperty;
                pOwner = pGenerator;
            }
    }
    ASSERT_NE(pMaterial, nullptr);
    SelectOnly(pOwner);
    // Filtering by the row's label narrows the bar to matching rows, which helps the combo box
    // found below to be the material's own.
    Bar().SetFilter(QString::fromStdString(pMaterial->GetLabel()));
    Settle();
    QComboBox* pCombo = nullptr;
    int nImport = -1;
    // findText returns -1 when the entry is absent, so combo boxes of other kinds are passed over.
    for (QComboBox* pBox : Bar().GetToolbox()->viewport()->findChildren<QComboBox*>())
        if (pBox->isVisible() && pBox->findText("----Import new material----") >= 0)
        {
            pCombo = pBox;
            nImport = pBox->findText("----Import new material----");
        }
    ASSERT_NE(pCombo, nullptr) << "the material row shows its list";

    const size_t nMaterials = Model().GetAssets().GetMaterials().size();
    const int nOld = pMaterial->GetInt();
    // The answer is queued before the entry is chosen, because choosing it is what raises the file
    // question.
    AnswerNextFileQuestion(QString::fromStdString(TestDataPath("../../samples/broadleaf_leaf.tga")));
    pCombo->setCurrentIndex(nImport);
    Settle();

    const std::vector<SMaterialAsset>& materials = Model().GetAssets().GetMaterials();
    ASSERT_EQ(materials.size(), nMaterials + 1) << "one material imported";
    // The property stores the asset's ID, not its position in the list, so it is compared with the
    // ID of the last material.
    EXPECT_EQ(pMaterial->GetInt(), materials.back().ID) << "and assigned to the row";
    EXPECT_NE(pMaterial->GetInt(), nOld);
}

TEST_F(MainWindowEditorRequestsTest, ASaveWithComputeAoOnSaveBakesFirst)
{
    // Only whether a bake ran is checked, not how it looks, so a few samples are enough.
    Model().GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 4;
    struct SaveCase
    {
        const char* pName;
        bool bPreference;
    } cases[] = {{"off", false}, {"on", true}};
    int nSave = 0;
    // The "off" case matters as much as "on": it shows that a save alone does not mark the
    // occlusion as current.
    for (const SaveCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_pWindow->GetPreferences().m_bAoOnSave = c.bPreference;
        // Reset for each case, so a true flag afterwards can only come from this save.
        Model().GetBakeTools().SetAmbientOcclusionCurrent(false);
        // A grab leaves the view's context current for the bake.
        static_cast<CDisplaySystemWidget*>(m_pTreeWindow->GetHostWidget())->grabFramebuffer();
        // The counter gives saved1.vpm and then saved2.vpm, so the second save does not meet the
        // first one's file.
        AnswerNextFileQuestion(m_output.filePath(QString("saved%1.vpm").arg(++nSave)));
        ASSERT_TRUE(m_pWindow->GetSaving().SaveAs(false));
        EXPECT_EQ(Model().GetBakeTools().IsAmbientOcclusionCurrent(), c.bPreference);
    }
}

TEST_F(MainWindowEditorRequestsTest, UndoAfterTheMeshWizardsZoneLeavesNoDanglingLink)
{
    const QString strMesh = m_output.filePath("rock.obj");
    // A tetrahedron of four points and four faces. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before the import reads it.
    std::ofstream(strMesh.toStdString()) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4\nf 2 3 4\nf 1 3 4\n";
    const size_t nMeshes = Model().GetAssets().GetMeshes().size();
    const size_t nGenerators = Model().GetGenerators().size();
    const size_t nLinks = Model().GetLinks().size();
    // A copy, not a reference: it has to keep the old list so that the generator added by the
    // wizard can be told apart from it.
    const std::vector<CGenerator*> oldGenerators = Model().GetGenerators();

    bool bWizardShown = false;
    QTimer wizard;
    // The import does not return while the wizard is open, so the wizard is answered from a timer
    // that fires inside the dialog's own event loop. The timer therefore has to be started before
    // the import.
    QObject::connect(&wizard, &QTimer::timeout, [&bWizardShown]() {
        // The cast gives null while no modal widget or a different one is active; the tick then
        // does nothing and the next one tries again.
        auto* pDialog = qobject_cast<CMeshWizardDialog*>(QApplication::activeModalWidget());
        if (pDialog == nullptr)
            return;
        bWizardShown = true;
        pDialog->findChild<QRadioButton*>("m_pwAddAsZone")->setChecked(true);
        pDialog->accept();
    });
    wizard.start(10);
    AnswerNextFileQuestion(strMesh);
    m_pWindow->GetAssetPanes().ImportMeshAsset();
    // Stopped once the import is back, so it cannot answer a later dialog.
    wizard.stop();
    Settle();
    ASSERT_TRUE(bWizardShown);
    ASSERT_EQ(Model().GetAssets().GetMeshes().size(), nMeshes + 1);
    ASSERT_EQ(Model().GetGenerators().size(), nGenerators + 1);
    ASSERT_EQ(Model().GetLinks().size(), nLinks + 1);
    const CLink* pNewLink = Model().GetLinks().back();
    EXPECT_EQ(pNewLink->GetSource(), Model().GetTreeGenerator());
    EXPECT_EQ(std::count(oldGenerators.begin(), oldGenerators.end(), pNewLink->GetTarget()), 0)
        << "it links the new Zone generator";

    // The import may take more than one undo step. The loop undoes until the mesh count is back,
    // at most four times, and the checks below then require the generator and its link to be gone
    // at that same point.
    for (int i = 0; i < 4 && Model().GetAssets().GetMeshes().size() > nMeshes; ++i)
    {
        m_pWindow->SlotUndo();
        Settle();
    }
    ASSERT_EQ(Model().GetAssets().GetMeshes().size(), nMeshes) << "the mesh is undone";
    EXPECT_EQ(Model().GetGenerators().size(), nGenerators) << "so is its Zone generator";
    EXPECT_EQ(Model().GetLinks().size(), nLinks);
    // Membership is tested by address alone, so an end of a link that points to a deleted
    // generator is reported without being followed.
    const std::set<const CGenerator*> generators(Model().GetGenerators().begin(), Model().GetGenerators().end());
    for (const CLink* pLink : Model().GetLinks())
    {
        EXPECT_EQ(generators.count(pLink->GetSource()), 1u);
        EXPECT_EQ(generators.count(pLink->GetTarget()), 1u);
    }
}

TEST_F(MainWindowEditorRequestsTest, ClearingCollisionObjectsForgetsThePickedOne)
{
    HostedTreeWindow* pHosted = m_pWindow->GetHostedTreeWindow(m_pTreeWindow);
    ASSERT_NE(pHosted, nullptr);
    pHosted->AddCollisionSphere();
    Settle();
    ASSERT_FALSE(Model().GetCollisionObjects().empty());
    CCollisionObject* pSphere = Model().GetCollisionObjects().back();

    // The view's depth pick names the sphere, as after a click on it.
    auto* pView = static_cast<CDisplaySystemWidget*>(m_pTreeWindow->GetHostWidget());
    // The GL calls below act on the current context, so it has to be the view's.
    pView->makeCurrent();
    ZelBeginPick(pView->width() / 2, pView->height() / 2);
    // Filling the depth buffer with 0.25, nearer than the usual clear value of 1.0, stands in for
    // drawing the sphere under the pick position. The clear value is context state, so it is put
    // back to 1.0 at once for later frames.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    ASSERT_TRUE(ZelTestPick(pSphere));
    pView->doneCurrent();
    ASSERT_EQ(ZelGetPickedObject(), pSphere);

    // A reference to the model's own settings. With clearing on and both shapes off, the run
    // removes the old objects and adds none, so the list has to end up empty.
    SCollisionGenerationParams& params = Model().GetCollisionGenerationParams();
    params.m_bClearExisting = true;
    params.m_bCapsules = false;
    params.m_bSpheres = false;
    // Accepts the dialog without showing it and without changing the settings made above.
    m_pTreeWindow->GetSceneObjects().SetDialogRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    m_pTreeWindow->GetSceneObjects().GenerateCollisionPrimitives();
    EXPECT_TRUE(Model().GetCollisionObjects().empty());
    // Checked before Settle(), so the pick must be forgotten by the command itself. pSphere may be
    // deleted by now and is not used again.
    EXPECT_EQ(ZelGetPickedObject(), nullptr);
    Settle();
}
// Node edits: a number of the selected node that differs from 0 shows the
// node-edit colour, one at 0 shows none.
TEST_F(MainWindowEditorRequestsTest, ANodesEditedNumbersShowTheNodeEditColour)
{
    CNode* pNode = FirstBranchNode();
    ASSERT_NE(pNode, nullptr);
    // Node editing is switched on before the node is selected, so that the bar is filled with it
    // already on.
    Model().GetEditTools().SetNodeEditing(true);
    SelectOnlyObject(pNode);
    ASSERT_EQ(Bar().GetSelection().size(), 1u);
    ASSERT_EQ(Bar().GetSelection().front(), static_cast<ZelPropertyContainer*>(pNode));

    // As a user types it into the node's Rotation field.
    CStiProperty* pRotation = RowOf(pNode, "Common:Rotation");
    ASSERT_NE(pRotation, nullptr) << "the node's edits are rows of the bar";
    auto* pSpin = RowWidget<QDoubleSpinBox>(*pRotation);
    ASSERT_NE(pSpin, nullptr);
    pSpin->setFocus();
    // Selecting all makes the typed 15 replace the old number instead of being inserted into it;
    // Return then commits it.
    pSpin->selectAll();
    QTest::keyClicks(pSpin, "15");
    QTest::keyClick(pSpin, Qt::Key_Return);
    Settle();
    ASSERT_FLOAT_EQ(static_cast<float>(pNode->FindProperty("Common:Rotation")->GetFloat()), 15.0f);

    const QString strNodeColour = QStringLiteral("rgb(86,96,90)");
    struct Case
    {
        const char* pName;
        bool bColoured;
    };
    // Rotation is now 15 and has to be coloured; Size scalar was not touched, is 0 and must not
    // be. The ASSERT on the value confirms this premise before the colour is judged.
    for (const Case c : {Case{"Common:Rotation", true}, Case{"Common:Size scalar", false}})
    {
        SCOPED_TRACE(c.pName);
        // Looked up again, since the edit may have rebuilt the rows.
        CStiProperty* pRow = RowOf(pNode, c.pName);
        ASSERT_NE(pRow, nullptr);
        ASSERT_EQ(pRow->GetProperties().front()->GetFloat() != 0.0, c.bColoured);
        auto* pField = RowWidget<QDoubleSpinBox>(*pRow);
        ASSERT_NE(pField, nullptr);
        // Spaces are removed from a copy of the style sheet, so "rgb(86, 96, 90)" matches as well
        // as "rgb(86,96,90)".
        EXPECT_EQ(pField->styleSheet().remove(' ').contains(strNodeColour), c.bColoured)
            << pField->styleSheet().toStdString();
    }
}

// A force's curve row on a generator carries the force's name as a link;
// a click selects that force.
TEST_F(MainWindowEditorRequestsTest, TheForceNameOnACurveRowSelectsTheForce)
{
    m_pTreeWindow->AddForceOfKind(0);
    Settle();
    ASSERT_FALSE(Model().GetForces().empty());
    CForceObject* pForce = Model().GetForces().back();
    const QString strName = QString::fromStdString(pForce->GetName());
    CNode* pNode = FirstBranchNode();
    ASSERT_NE(pNode, nullptr);
    // A generator that has nodes is used, reached through one of its nodes; the cast is needed
    // because the node hands out a more general type.
    auto* pGenerator = dynamic_cast<CGenerator*>(pNode->GetGenerator());
    ASSERT_NE(pGenerator, nullptr);
    SelectOnly(pGenerator);
    // The new force must not be selected yet, or the check after the click would pass without the
    // click doing anything.
    ASSERT_FALSE(pForce->IsSelected());

    Bar().SetFilter(strName);
    Settle();
    QPushButton* pLink = nullptr;
    // Only rows bound to this generator are searched, so a button with the same text elsewhere in
    // the bar does not count.
    for (CStiProperty* pRow : RowsOf(pGenerator))
        for (QPushButton* pButton : RowWidgets<QPushButton>(*pRow))
            if (pButton->text() == strName)
                pLink = pButton;
    ASSERT_NE(pLink, nullptr) << "the generator shows a curve row named " << strName.toStdString();
    QTest::mouseClick(pLink, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(pForce->IsSelected());
    // The click replaces the selection instead of adding to it: the generator is dropped and the
    // force alone remains.
    EXPECT_FALSE(static_cast<ZelSandboxIcon*>(pGenerator)->IsSelected());
    ASSERT_EQ(Bar().GetSelection().size(), 1u);
    EXPECT_EQ(Bar().GetSelection().front(), static_cast<ZelPropertyContainer*>(pForce));
}

// An undo that deletes the control point the bar shows empties the bar
// first, so that no row stays bound to the deleted point until the next
// idle pass.
TEST_F(MainWindowEditorRequestsTest, UndoingAControlPointsSpineEmptiesTheBarFirst)
{
    CNode* pNode = FirstBranchNode();
    ASSERT_NE(pNode, nullptr);
    Model().GetEditTools().SetNodeEditing(true);
    SelectOnlyObject(pNode);
    // The node's "Toggle hand drawn" button gives it a spine with control points.
    CStiProperty* pToggle = RowOf(pNode, "Hand Drawn:Toggle hand drawn");
    ASSERT_NE(pToggle, nullptr);
    auto* pButton = RowWidget<QPushButton>(*pToggle);
    ASSERT_NE(pButton, nullptr);
    QTest::mouseClick(pButton, Qt::LeftButton);
    Settle();
    ASSERT_NE(pNode->m_pHandDrawn, nullptr);
    ASSERT_FALSE(Model().GetEditTools().GetControlPoints().empty());

    // The bar now shows a point that exists only because of the toggle, which is the step undone
    // next.
    SelectOnlyObject(Model().GetEditTools().GetControlPoints().front());
    ASSERT_TRUE(Bar().HasControlPointSelected());
    // No Settle() may come between the undo and the next check: it would run the idle pass and
    // hide a bar that was emptied too late.
    m_pWindow->SlotUndo();
    // Before any idle pass.
    ASSERT_TRUE(Bar().GetSelection().empty());
    Settle();
    EXPECT_EQ(pNode->m_pHandDrawn, nullptr) << "the undo took the spine";
    EXPECT_TRUE(Model().GetEditTools().GetControlPoints().empty());
    EXPECT_FALSE(Bar().HasControlPointSelected());
}

// An action row's button carries the row's label; at the bar's first width
// it shows it whole (the hand-drawn toggle of a spine generator was cut).
TEST_F(MainWindowEditorRequestsTest, TheBarsActionButtonsShowTheirTextWhole)
{
    CGenerator* pTwigs = nullptr;
    for (CGenerator* pGenerator : Model().GetGenerators())
        if (std::string(pGenerator->GetName()) == "Twigs")
            pTwigs = pGenerator;
    ASSERT_NE(pTwigs, nullptr);
    SelectOnly(pTwigs);
    // The group opened as a user opens it.
    QWidget* pViewport = Bar().GetToolbox()->viewport();
    // Matched by object name and by text, so only the header button of this one group is clicked.
    for (QPushButton* pButton : pViewport->findChildren<QPushButton*>("PropertyGroupButton"))
        if (pButton->isVisible() && pButton->text() == "Hand Drawn")
            QTest::mouseClick(pButton, Qt::LeftButton);
    Settle();

    // Collects the texts that were measured, so the last check can tell that the wanted button was
    // among them and the loop did not pass by finding nothing.
    std::set<std::string> shown;
    for (QPushButton* pButton : pViewport->findChildren<QPushButton*>())
    {
        // Group, help and variance buttons have names; an action button has none.
        if (!pButton->isVisible() || !pButton->objectName().isEmpty() || pButton->text().isEmpty() ||
            !pViewport->rect().contains(pButton->geometry()))
            continue;
        shown.insert(pButton->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(pButton);
        option.text = pButton->text();
        // The style reports the space left for the contents inside the button's frame, which is
        // narrower than the button where the style draws borders or padding. A text 120 pixels
        // wide passes with 120 of room and fails with 119.
        const QRect room = pButton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, pButton);
        EXPECT_LE(QFontMetrics(pButton->font()).horizontalAdvance(pButton->text()), room.width())
            << pButton->text().toStdString() << " is cut";
    }
    EXPECT_EQ(shown.count("Toggle hand drawn"), 1u);
}
} // namespace
