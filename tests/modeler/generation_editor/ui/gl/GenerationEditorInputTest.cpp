// The generation editor driven through its GL widget by QTest mouse and key
// events under the test display; menus are handed to a runner that reads
// them (and may trigger an entry) instead of opening them.

#include "EditorUiFixture.h"
#include "TempSettingsStore.h"
#include "ZelQtImage.h"
#include "view/ViewTestWindow.h"

#include "Zel3dCamera.h"
#include "document/TreeDocument.h"
#include "document/XmlClipboard.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GenerationEditorTreeWindow.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "gl/ZelGlRenderers.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "view/gl/ModelerGlRenderers.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The programs' image loader, and "deselect everything" reaching the model
// as the tree window's does.
class EditorInputApp : public RecordingSysApp
{
public:
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override
    {
        return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
    }
    void SelectAll(bool bSelect) override
    {
        // The pointer stays null until SetUp stores the model, so a call that arrives earlier is
        // dropped instead of dereferencing null.
        if (m_pModel != nullptr)
            m_pModel->GetEditTools().SelectAll(bSelect);
    }
    // Counting stands in for a rename, so the key test can demand that its whole table of keys
    // asks for exactly one.
    void RenameSelected() override { ++m_nRenames; }
    CTreeModel* m_pModel = nullptr;
    int m_nRenames = 0;
};

// The tree window as the editor's commands see it: the document alone.
class DocumentWindow : public GenerationEditorTreeWindow
{
public:
    explicit DocumentWindow(CTreeDocument& document) : m_document(document) {}
    CTreeDocument* GetDocument() override { return &m_document; }
    // Keeps the kind number and adds no force, so the section menu test can compare what a chosen
    // entry sends while the document stays unchanged.
    void AddForceOfKind(int nKind) override { m_vForceKinds.push_back(nKind); }
    void AddCollisionSphere() override {}
    void AddCollisionCapsule() override {}
    void GenerateCollisionPrimitives() override {}
    void DeleteSelectedSceneObjects() override {}

    CTreeDocument& m_document;
    std::vector<int> m_vForceKinds;
};

// The entries of a menu: text, or "-" for a separator, "[x]" before a
// checked and "(off)" after a disabled one; a submenu's entries follow its
// title indented by two spaces.
void ListEntries(const QMenu& menu, const std::string& strIndent, std::vector<std::string>& out)
{
    for (const QAction* pAction : menu.actions())
    {
        // Separators leave the loop here, so they get neither the check mark nor the "(off)"
        // suffix that the other entries may carry.
        if (pAction->isSeparator())
        {
            out.push_back(strIndent + "-");
            continue;
        }
        // The order is indent, check mark, text, then the suffix. A checked Portrait below
        // Organize becomes "  [x]Portrait", and a disabled Paste becomes "Paste\tCtrl+V (off)",
        // because the shortcut behind the tab is part of the action's text.
        std::string strEntry = strIndent + (pAction->isChecked() ? "[x]" : "") + pAction->text().toStdString();
        if (!pAction->isEnabled())
            strEntry += " (off)";
        out.push_back(strEntry);
        if (pAction->menu() != nullptr)
            ListEntries(*pAction->menu(), strIndent + "  ", out);
    }
}

// Searches depth first and returns the first action whose whole text matches, or null. A submenu's
// own title is compared before its entries. The text is the bare one, without the indent or marks
// that ListEntries adds, but with the tab and shortcut where the action has them.
QAction* FindAction(const QMenu& menu, const QString& strText)
{
    for (QAction* pAction : menu.actions())
    {
        if (pAction->text() == strText)
            return pAction;
        if (pAction->menu() != nullptr)
        {
            if (QAction* pFound = FindAction(*pAction->menu(), strText))
                return pFound;
        }
    }
    return nullptr;
}

// Compares whole strings, so indent and marks count: "  All like selected" is not found when the
// list holds "  All like selected (off)".
bool Has(const std::vector<std::string>& entries, const std::string& strEntry)
{
    for (const std::string& s : entries)
    {
        if (s == strEntry)
            return true;
    }
    return false;
}

// Tree at the origin; A (-2, 4) and B (2, 4) below it; C (-4, 8), D (0, 8)
// below A and E (4, 8) below B. The view shows (-10, -10)-(10, 10) on 400 by
// 400 pixels: 20 pixels a unit.
class GenerationEditorInputTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still runs
        // TearDown, which copes with a window that was never made.
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        m_app.m_pModel = &Model();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        // The clipboard is reached through free functions and is not part of the fixture, so a
        // copy made by an earlier test could still be there and enable Paste where a menu is
        // expected to show it off.
        ClearXmlClipboard();

        CGenerator* pTree = Model().GetTreeGenerator();
        // The order of creation matters to the checks: Selected() walks the model's list, so the
        // expected names stand in the order A to E, whatever order they were clicked in.
        m_pA = Add("A", pTree, 1);
        m_pB = Add("B", pTree, 1);
        m_pC = Add("C", m_pA, 2);
        m_pD = Add("D", m_pA, 2);
        m_pE = Add("E", m_pB, 2);

        m_pEditor = new CGenerationEditor;
        // The graph points used by the tests, and the "[x]Portrait" expected in the menu, hold for
        // the portrait layout only, so the automatic choice is switched off.
        m_pEditor->GetLayout().SetAutoLandscape(false);
        m_pWindow = std::make_unique<ViewTestWindow>(m_pEditor, ZelDisplaySystemHost::RefreshKind::EditorRedraw,
                                                     400, 400);
        m_pEditor->SetModel(&Model());
        m_pEditor->UpdateDescendantFlags();
        // Puts each generator straight at its layout target. The tests click at fixed graph points
        // and would miss generators that were still somewhere else.
        for (CGenerator* pGenerator : Model().GetGenerators())
        {
            pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorTarget(), true);
            pGenerator->GetEditorState().GetFadeFactor(1.0f);
        }
        // A pending zoom to all would replace the view set on the next line, and with it the 20
        // pixels a unit on which At() is built.
        m_pEditor->GetLayout().SetZoomAllPending(false);
        SetView();
        // The list is taken before the chosen entry is triggered, so m_vMenu shows the menu as it
        // opened, even if the action changes a check mark. Only the latest menu is kept, while
        // m_nMenus counts them all.
        m_pEditor->SetMenuRunner([this](QMenu& menu) {
            m_vMenu.clear();
            ListEntries(menu, "", m_vMenu);
            // An empty choice acts like a menu dismissed without a pick. A text that matches no
            // entry triggers nothing either, so the test's later checks have to notice it.
            if (!m_strChoose.isEmpty())
            {
                if (QAction* pAction = FindAction(menu, m_strChoose))
                    pAction->trigger();
            }
            ++m_nMenus;
        });
    }

    void TearDown() override
    {
        // The window takes the editor with it, so this comes while the model and the application
        // object still exist. m_pEditor dangles from here on.
        m_pWindow.reset();
        // Reverse navigation is set through a free function and would outlast the fixture, so the
        // wheel test's last case is undone here for the tests that follow.
        ZelSetReverseNavigation(false, false, false);
        ClearXmlClipboard();
    }

    CTreeModel& Model() { return m_document.GetTreeModel(); }

    // The level is set by hand before the link is made, so callers pass the one that fits the
    // parent: 1 below the Tree, 2 below A or B. With a null parent the generator stays unlinked.
    CGenerator* Add(const char* pName, CGenerator* pParent, int nLevel)
    {
        CGenerator* pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(nLevel);
        if (pParent != nullptr)
            CreateLink(&Model(), pParent, pGenerator);
        return pGenerator;
    }

    void SetView() { m_pEditor->GetLayout().GetGrid().SetView(ZelRect(-10.0f, -10.0f, 10.0f, 10.0f)); }
    // Returns a reference to the grid's own view, so each call after a gesture reads the current
    // rectangle and not a copy from before it.
    const ZelRect& View() { return m_pEditor->GetLayout().GetGrid().GetView(); }

    QWidget* Widget() { return m_pWindow->GetGLWidget(); }

    // The widget position (y downwards) of a graph point.
    static QPoint At(float fX, float fY)
    {
        // Graph y grows upwards and widget y downwards, hence the subtraction. A at (-2, 4) gives
        // x = 8 * 20 = 160 and y = 400 - 14 * 20 = 120. The casts drop fractions of a pixel.
        return QPoint(static_cast<int>((fX + 10.0f) * 20.0f), static_cast<int>(400.0f - (fY + 10.0f) * 20.0f));
    }

    // A left-button gesture from one graph point to another in steps.
    void LeftDrag(const QPoint& from, const QPoint& to)
    {
        // The synthetic mouse events do not touch this flag of the application object, so it is
        // set by hand before the press, and LeftRelease clears it after the release.
        m_app.m_abNavigationInput[0] = true;
        QTest::mousePress(Widget(), Qt::LeftButton, Qt::NoModifier, from);
        // Moves by quarters and ends exactly on the target: B dragged onto A goes from x = 240
        // through 220, 200 and 180 to 160. The button stays down afterwards, so a test can look at
        // the drag mode or the cursor before it calls LeftRelease.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Widget(), from + (to - from) * i / 4);
    }

    void LeftRelease(const QPoint& at)
    {
        QTest::mouseRelease(Widget(), Qt::LeftButton, Qt::NoModifier, at);
        m_app.m_abNavigationInput[0] = false;
    }

    // A move with no button held, delivered to the widget directly; the host
    // counts motion from a first known position, so two moves.
    void Hover(const QPoint& at)
    {
        for (const QPoint& point : {at + QPoint(3, 0), at})
        {
            QMouseEvent move(QEvent::MouseMove, QPointF(point), Widget()->mapToGlobal(QPointF(point)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(Widget(), &move);
        }
    }

    void Click(const QPoint& at)
    {
        m_app.m_abNavigationInput[0] = true;
        QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, at);
        m_app.m_abNavigationInput[0] = false;
    }

    void RightClick(const QPoint& at)
    {
        // The pointer is brought to the spot first, so the press does not arrive from wherever the
        // previous gesture ended.
        QTest::mouseMove(Widget(), at);
        m_app.m_abNavigationInput[2] = true;
        QTest::mouseClick(Widget(), Qt::RightButton, Qt::NoModifier, at);
        m_app.m_abNavigationInput[2] = false;
    }

    std::vector<std::string> Selected()
    {
        std::vector<std::string> names;
        for (const CGenerator* pGenerator : Model().GetGenerators())
        {
            if (pGenerator->IsSelected())
                names.emplace_back(pGenerator->GetName());
        }
        return names;
    }

    // Demands that pParent is the one and only parent. After a drop this also proves that the old
    // link is gone: B moved from the Tree to A with both links kept would fail.
    bool Linked(const CGenerator* pParent, const CGenerator* pChild)
    {
        std::vector<CGenerator*> parents;
        Model().GetParentGenerators(pChild, parents);
        return parents.size() == 1 && parents.front() == pParent;
    }

    // Members are destroyed in reverse order, so the application object, declared first, outlives
    // the store, the document and the window.
    EditorInputApp m_app;
    TempSettingsStore m_store;
    CTreeDocument m_document;
    CGenerationEditor* m_pEditor = nullptr; // owned by the widget
    std::unique_ptr<ViewTestWindow> m_pWindow;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pD = nullptr;
    CGenerator* m_pE = nullptr;
    std::vector<std::string> m_vMenu;
    QString m_strChoose;
    int m_nMenus = 0;
};

TEST_F(GenerationEditorInputTest, ClicksAndABandSelectThroughTheWidget)
{
    // The click lands 0.3 units, about 6 pixels, above A's position, so it also shows that a
    // generator is hit beside its exact point.
    Click(At(-2.0f, 4.3f));
    EXPECT_EQ(std::vector<std::string>{"A"}, Selected());

    // A band from empty space over C and D; the picture while it is held.
    LeftDrag(At(-5.0f, 9.5f), At(0.5f, 7.0f));
    // The mode is read while the button is still down, since it is back to DRAG_NONE after the
    // release. The band spans x from -5 to 0.5 and y from 7 to 9.5, which takes in C and D at
    // height 8 and leaves out A at height 4.
    EXPECT_EQ(ZelGrid::DRAG_SELECTION_BOX, m_pEditor->GetLayout().GetGrid().GetDragMode());
    LeftRelease(At(0.5f, 7.0f));
    EXPECT_EQ((std::vector<std::string>{"C", "D"}), Selected());
    EXPECT_EQ(ZelGrid::DRAG_NONE, m_pEditor->GetLayout().GetGrid().GetDragMode());

    // Nothing lies at (7, 1), so a plain click there clears the selection that the band made.
    Click(At(7.0f, 1.0f));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(GenerationEditorInputTest, DraggingAGeneratorOntoAnotherLinksItUnderTheHandCursor)
{
    // Starting on a generator makes this a drag of that generator, where the same gesture from
    // empty space would draw a band.
    LeftDrag(At(2.0f, 4.0f), At(-2.0f, 4.0f)); // B onto A
    EXPECT_FALSE(m_pEditor->GetLayout().GetDragged().empty());
    EXPECT_EQ(m_pA, m_pEditor->GetLayout().GetHoveredGenerator());
    EXPECT_EQ(m_pEditor->GetGrabCursor()->bitmap().toImage(), Widget()->cursor().bitmap().toImage());
    LeftRelease(At(-2.0f, 4.0f));
    EXPECT_TRUE(Linked(m_pA, m_pB));
    // B goes from level 1 to 2 because its new parent A is at level 1, and its child E is carried
    // along from 2 to 3.
    EXPECT_EQ(2, m_pB->GetLevel());
    EXPECT_EQ(3, m_pE->GetLevel());
    EXPECT_TRUE(m_pEditor->GetLayout().GetDragged().empty());
    EXPECT_EQ(Qt::ArrowCursor, Widget()->cursor().shape());

    // C to row 1, at its parent's level: no place there, the forbidden sign.
    LeftDrag(At(-4.0f, 8.0f), At(8.0f, 4.0f));
    EXPECT_EQ(Qt::ForbiddenCursor, Widget()->cursor().shape());
    LeftRelease(At(8.0f, 4.0f));
    // The refused drop must leave both the level and the link as they were, so the two are checked
    // apart.
    EXPECT_EQ(2, m_pC->GetLevel());
    EXPECT_TRUE(Linked(m_pA, m_pC));
}

TEST_F(GenerationEditorInputTest, DoubleClicksZoomToAllOrCollapse)
{
    // The hovered generator is checked before the double click, so a missed hit shows up here and
    // not as a failed collapse.
    Hover(At(-2.0f, 4.0f));
    EXPECT_EQ(m_pA, m_pEditor->GetLayout().GetHoveredGenerator());
    QTest::mouseDClick(Widget(), Qt::LeftButton, Qt::NoModifier, At(-2.0f, 4.0f));
    EXPECT_TRUE(m_pA->GetEditorState().IsCollapsed());
    // Collapsing marks A itself as collapsed, while its child C gets a separate state, hidden by
    // collapse.
    EXPECT_TRUE(m_pC->GetEditorState().IsHiddenByCollapse());
    QTest::mouseDClick(Widget(), Qt::LeftButton, Qt::NoModifier, At(-2.0f, 4.0f));
    EXPECT_FALSE(m_pA->GetEditorState().IsCollapsed());

    Hover(At(8.0f, -8.0f));
    QTest::mouseDClick(Widget(), Qt::LeftButton, Qt::NoModifier, At(8.0f, -8.0f));
    EXPECT_NE(-10.0f, View().left); // framed to the graph
    EXPECT_LT(View().Height(), 20.0f);
}

TEST_F(GenerationEditorInputTest, WheelDirectionFollowsSchemeAndReverseZoomTogether)
{
    struct Case
    {
        int nScheme;
        bool bReverse;
        bool bZoomsOut;
    };
    // Without reversal a wheel step up zooms out in scheme 0 and in under schemes 1 and 2. The
    // reverse flag flips this, as the second and last cases show for schemes 0 and 1.
    const Case cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {2, false, false}, {1, true, true}};
    for (const Case& c : cases)
    {
        // Each case starts from the 20 unit view again, because the previous one left it 17 or 23
        // units high.
        SetView();
        m_app.m_nControlScheme = c.nScheme;
        ZelSetReverseNavigation(false, false, c.bReverse);
        QTest::mouseMove(Widget(), At(0.0f, 0.0f));
        // Qt reports one wheel notch as an angle delta of 120. The position (200, 200) is the
        // widget's centre, graph point (0, 0).
        QWheelEvent wheel(QPointF(200, 200), Widget()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Widget(), &wheel);
        // One notch: 30 pixels' worth at top and bottom, 20 * 30 / 400 = 1.5 units.
        EXPECT_NEAR(c.bZoomsOut ? 23.0f : 17.0f, View().Height(), 1e-3f) << c.nScheme << " " << c.bReverse;
    }
}

TEST_F(GenerationEditorInputTest, AnAltBoxUnderTenPixelsKeepsTheView)
{
    // Scheme 2: in scheme 0 the left button with Alt pans.
    m_app.m_nControlScheme = 2;
    m_app.m_bAltDown = true;
    LeftDrag(At(5.0f, 0.0f), At(5.35f, -0.35f)); // 7 pixels
    LeftRelease(At(5.35f, -0.35f));
    EXPECT_EQ(-10.0f, View().left);
    EXPECT_EQ(10.0f, View().top);
    // The counterpart to the short box: 4 by 4 units, or 80 by 80 pixels, is well over the limit,
    // so the view shrinks from 20 units to less than 6.
    LeftDrag(At(4.0f, 4.0f), At(8.0f, 0.0f));
    LeftRelease(At(8.0f, 0.0f));
    EXPECT_LT(View().Width(), 6.0f);
    m_app.m_bAltDown = false;
}

TEST_F(GenerationEditorInputTest, EveryKeyActsAndRedrawsTheEditor)
{
    DocumentWindow window(m_document);
    // The key commands get at the document through this source, so it is set before the first key
    // is sent.
    m_pEditor->SetTreeWindowSource([&window] { return &window; });
    struct Case
    {
        Qt::Key eKey;
        bool bControl;
        bool bShift;
    };
    const Case cases[] = {{Qt::Key_A, false, false},    {Qt::Key_C, true, false},  {Qt::Key_D, true, false},
                          {Qt::Key_V, true, false},     {Qt::Key_V, true, true},   {Qt::Key_X, true, false},
                          {Qt::Key_H, false, false},    {Qt::Key_I, false, false}, {Qt::Key_L, false, false},
                          {Qt::Key_T, false, false},    {Qt::Key_Delete, false, false},
                          {Qt::Key_Backspace, false, false}, {Qt::Key_Left, false, false},
                          {Qt::Key_Up, false, false},   {Qt::Key_Right, false, false},
                          {Qt::Key_Down, false, false}, {Qt::Key_F2, false, false}};
    for (const Case& c : cases)
    {
        // The modifiers come from the application object's flags, and keyClick is sent without
        // them. That is how V appears twice in the table, as Ctrl+V for paste and as Ctrl+Shift+V
        // for paste into.
        m_app.m_bControlDown = c.bControl;
        m_app.m_bShiftDown = c.bShift;
        const int nBefore = m_app.EditorRedrawRequests();
        QTest::keyClick(Widget(), c.eKey);
        // The check is for more requests than before, not for one more, so a key may ask for
        // several redraws.
        EXPECT_GT(m_app.EditorRedrawRequests(), nBefore) << c.eKey;
    }
    m_app.m_bControlDown = false;
    m_app.m_bShiftDown = false;
    EXPECT_EQ(1, m_app.m_nRenames);

    // The effects of a few: H hides, the arrows walk the graph, Delete deletes.
    Model().GetEditTools().SelectAll(false);
    m_pD->SetSelected(true);
    QTest::keyClick(Widget(), Qt::Key_H);
    EXPECT_TRUE(m_pD->IsHidden());
    // Each key starts from the selection the last one left. Left goes from D to C in the same row,
    // Down to their parent A, and Up back to A's child C, which is then the one generator that
    // Delete removes.
    QTest::keyClick(Widget(), Qt::Key_Left);
    EXPECT_EQ(std::vector<std::string>{"C"}, Selected());
    QTest::keyClick(Widget(), Qt::Key_Down);
    EXPECT_EQ(std::vector<std::string>{"A"}, Selected());
    QTest::keyClick(Widget(), Qt::Key_Up);
    EXPECT_EQ(std::vector<std::string>{"C"}, Selected());
    const size_t nCount = Model().GetGenerators().size();
    QTest::keyClick(Widget(), Qt::Key_Delete);
    EXPECT_EQ(nCount - 1, Model().GetGenerators().size());
}

TEST_F(GenerationEditorInputTest, RightClicksOpenTheEmptyOrTheSelectionMenu)
{
    DocumentWindow window(m_document);
    m_pEditor->SetTreeWindowSource([&window] { return &window; });
    // Something has to be selected beforehand, or the later check that a right click on empty
    // space clears the selection would prove nothing.
    m_pC->SetSelected(true);
    RightClick(At(7.0f, 1.0f));
    EXPECT_EQ(1, m_nMenus);
    EXPECT_TRUE(Selected().empty());
    // "Add geometry" lists the templates folder (its own tests cover it).
    const auto itAdd = std::find(m_vMenu.begin(), m_vMenu.end(), "Add geometry");
    ASSERT_NE(itAdd, m_vMenu.end());
    // The submenu ends at the first entry without a two-space indent. Entries nested deeper start
    // with four spaces, so they pass as part of it too.
    const auto itAfter =
        std::find_if(itAdd + 1, m_vMenu.end(), [](const std::string& s) { return s.rfind("  ", 0) != 0; });
    EXPECT_EQ(*(itAfter - 1), "  From file...");
    // Removes the entries that depend on the folder's content, so the rest of the menu can be
    // compared as a whole.
    m_vMenu.erase(itAdd + 1, itAfter);
    EXPECT_EQ((std::vector<std::string>{"Add geometry", "-", "Organize", "  Arrange generators", "  -",
                                        "  [x]Portrait", "  Landscape", "  Automatic", "Zoom all\tA", "-",
                                        "Randomize", "Paste\tCtrl+V (off)"}),
              m_vMenu);

    // Shift: one "Add default" entry per template but the Tree's.
    m_app.m_bShiftDown = true;
    RightClick(At(7.0f, 1.0f));
    int nDefaults = 0;
    for (const std::string& strEntry : m_vMenu)
        nDefaults += strEntry.rfind("Add default ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(Model().GetNodeTemplates().GetCount()) - 1, nDefaults);
    EXPECT_TRUE(Has(m_vMenu, "Add default Spine"));
    m_app.m_bShiftDown = false;

    // On a generator it is selected alone; with two the "like" entries are off.
    RightClick(At(-2.0f, 4.0f));
    EXPECT_EQ(std::vector<std::string>{"A"}, Selected());
    EXPECT_TRUE(Has(m_vMenu, "  All like selected"));
    // With Control down the right click adds B to the selection and keeps A, which makes the two
    // that switch the "like" entries off.
    m_app.m_bControlDown = true;
    RightClick(At(2.0f, 4.0f));
    m_app.m_bControlDown = false;
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Selected());
    EXPECT_TRUE(Has(m_vMenu, "  All like selected (off)"));
    EXPECT_TRUE(Has(m_vMenu, "  All like selected at this level (off)"));
    EXPECT_TRUE(Has(m_vMenu, "Delete\tDel"));

    // "Paste into" wants exactly one copied generator.
    m_pEditor->SlotCopy();
    // The first copy took A and B, so Paste is on and "Paste into" is off. This right click
    // without Control also leaves B selected alone, so the second copy holds one generator and
    // turns "Paste into" on.
    RightClick(At(2.0f, 4.0f));
    EXPECT_TRUE(Has(m_vMenu, "Paste\tCtrl+V"));
    EXPECT_TRUE(Has(m_vMenu, "Paste into\tCtrl+Shift+V (off)"));
    m_pEditor->SlotCopy();
    RightClick(At(2.0f, 4.0f));
    EXPECT_TRUE(Has(m_vMenu, "Paste into\tCtrl+Shift+V"));
}

TEST_F(GenerationEditorInputTest, SectionMenusListTheirObjects)
{
    DocumentWindow window(m_document);
    m_pEditor->SetTreeWindowSource([&window] { return &window; });
    auto* pForce = new CForceObject(&Model().GetForceModel());
    Model().GetForceRegistry().AddForce(pForce, "Wind");
    CCollisionObject* pObject = CreateCollisionObject(&Model());
    // Makes sure that the force is not selected, since its entry is expected below as "Wind"
    // without a check mark.
    pForce->SetSelected(false);

    // A left click on the forces section below the Tree, at pixel (160, 237), opens its menu. The
    // count must be exactly 1 here, as m_vMenu is read next.
    Click(At(-1.98f, -1.875f));
    ASSERT_EQ(1, m_nMenus);
    EXPECT_FALSE(Has(m_vMenu, "Select all"));
    EXPECT_FALSE(Has(m_vMenu, "  Mesh"));
    EXPECT_EQ((std::vector<std::string>{"Wind", "-", "Add", "  Direction", "  Magnet", "  Gnarl", "  Twist",
                                        "  Curl", "  Planar", "  Return", "  Season light", "-",
                                        "Toggle visibility"}),
              m_vMenu);

    // The entry lies in the Add submenu and is named without indent, since FindAction compares the
    // action's own text. Magnet is second in that submenu and arrives at the window as kind 1.
    m_strChoose = "Magnet";
    Click(At(-1.98f, -1.875f));
    EXPECT_EQ(std::vector<int>{1}, window.m_vForceKinds);

    // The checked entry of the only selected collision object: nothing stays selected.
    m_strChoose = QString::fromUtf8(pObject->GetName());
    pObject->SetSelected(true);
    Click(At(0.0f, -2.5f));
    // The list was taken before the entry was triggered, so it still shows the check mark,
    // although the object is no longer selected by now.
    EXPECT_TRUE(Has(m_vMenu, "[x]" + std::string(pObject->GetName())));
    EXPECT_TRUE(Has(m_vMenu, "Generate collision primitives..."));
    EXPECT_FALSE(pObject->IsSelected());
}
} // namespace
