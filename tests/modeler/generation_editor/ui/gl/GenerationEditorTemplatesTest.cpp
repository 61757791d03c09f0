// The generation editor's template menus, simplify command, asset drops and
// dock, through real widgets under the test display. Menus and message
// boxes go to runners that read them (and may pick an entry).

#include "EditorUiFixture.h"
#include "RecordingEditorHost.h"
#include "TempSettingsStore.h"
#include "ZelQtImage.h"
#include "view/ViewTestWindow.h"

#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation_editor/GenerationEditorTreeWindow.h"
#include "generation_editor/GeneratorAssetDrop.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "gl/ZelGlRenderers.h"
#include "model/AssetDropRecord.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/ui/CDisplaySystemGroupWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Decodes images through the Qt loader, passes "select all" on to the model once SetUp has set it,
// and answers the Alt question from m_bAlt, so a test can switch between replacing and adding
// without a real key.
class TemplatesApp : public RecordingSysApp
{
public:
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override
    {
        return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
    }
    void SelectAll(bool bSelect) override
    {
        if (m_pModel != nullptr)
            m_pModel->GetEditTools().SelectAll(bSelect);
    }
    bool IsAltDown() override { return m_bAlt; }
    CTreeModel* m_pModel = nullptr;
    bool m_bAlt = false;
};

// Gives the editor's commands the document and ignores requests for scene objects. It holds a
// reference, so the document must be built before it and destroyed after it, which the member
// order of the fixture ensures.
class DocumentWindow : public GenerationEditorTreeWindow
{
public:
    explicit DocumentWindow(CTreeDocument& document) : m_document(document) {}
    CTreeDocument* GetDocument() override { return &m_document; }
    void AddForceOfKind(int) override {}
    void AddCollisionSphere() override {}
    void AddCollisionCapsule() override {}
    void GenerateCollisionPrimitives() override {}
    void DeleteSelectedSceneObjects() override {}
    CTreeDocument& m_document;
};

// Notes the keys of requested help pages and opens nothing, so the simplify test can check which
// page the Help answer leads to.
class HelpHost : public RecordingEditorHost
{
public:
    void OpenHelpPage(const QString& strKey) override { m_vPages.push_back(strKey.toStdString()); }
    std::vector<std::string> m_vPages;
};

// Answers the file dialogs with a fixed path and records their titles.
class FixedFileDialogs : public FileDialogs
{
public:
    std::string GetSaveFileName(const char* pTitle, const char* pFilter) override
    {
        // Title and filter are joined into one string, so a single comparison covers both, as in
        // "Open Template | Templates (*.vtp);;All files (*.*)".
        m_vTitles.push_back(std::string(pTitle) + " | " + pFilter);
        return m_strPath;
    }
    std::string GetOpenFileName(const char* pTitle, const char* pFilter) override
    {
        // Both open dialogs share the save dialog's path and log, so the records do not tell which
        // kind was asked for.
        return GetSaveFileName(pTitle, pFilter);
    }
    // The starting folder is left unnamed because it is neither used nor recorded.
    std::string GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string&) override
    {
        return GetSaveFileName(pTitle, pFilter);
    }
    std::string m_strPath;
    std::vector<std::string> m_vTitles;
};

// A stand-in for the simplify tool's dialog that records the calls.
class RecordingSimplifier : public GeneratorSimplifier
{
public:
    // The call list is held by reference and belongs to the test, so it can still be read after
    // the editor has dropped the simplifier. It must therefore live longer than this object.
    explicit RecordingSimplifier(std::vector<std::string>& calls, bool bAccept) : m_calls(calls), m_bAccept(bAccept) {}
    bool IsValid() const override { return true; }
    bool Run() override
    {
        // The call is logged before the answer is given, so a cancelled run leaves its "run" entry
        // as well.
        m_calls.push_back("run");
        return m_bAccept;
    }
    bool IsVisible() const override { return false; }
    void RestoreHiddenStates() override { m_calls.push_back("restore"); }
    void ShowSummary() override { m_calls.push_back("summary"); }
    std::vector<std::string>& m_calls;
    bool m_bAccept;
};

void ListEntries(const QMenu& menu, const std::string& strIndent, std::vector<std::string>& out)
{
    for (const QAction* pAction : menu.actions())
    {
        // Separators are left out altogether, so the last string in the list is a real entry and
        // can be compared with "From file...".
        if (pAction->isSeparator())
            continue;
        out.push_back(strIndent + (pAction->isChecked() ? "[x]" : "") + pAction->text().toStdString());
        if (pAction->menu() != nullptr)
            ListEntries(*pAction->menu(), strIndent + "  ", out);
    }
}

// Depth first, with the first whole-text match winning and null if there is none. Looking for
// "Branch" therefore does not stop at "SubD Branch".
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

// The entries of the menu that follow the entry, at one more indent level.
std::vector<std::string> SubmenuOf(const std::vector<std::string>& entries, const std::string& strTitle)
{
    // Cuts one indent level from what it returns, so the result can be searched again: "Add
    // geometry" over "  Hand Drawn" over "    Branch" gives "Hand Drawn" and "  Branch". The title
    // must stand at the outermost level of the list passed in. If it is not found, the result is
    // empty.
    std::vector<std::string> children;
    bool bIn = false;
    for (const std::string& strEntry : entries)
    {
        // Checked before the entry is stored, so the first one back at the outer level ends the
        // walk and is not taken for a child.
        if (bIn && strEntry.compare(0, 2, "  ") != 0)
            break;
        if (bIn)
            children.push_back(strEntry.substr(2));
        // Set only after the store above, so the title itself does not end up among its own
        // children.
        bIn = bIn || strEntry == strTitle;
    }
    return children;
}

// Tree with A and B (spines) below it, on 400 by 400 pixels showing
// (-10, -10)-(10, 10).
class GenerationEditorTemplatesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        // The templates folder lies beside tests/, as beside the program's folder.
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        m_app.m_pModel = &Model();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        // The dialogs are installed as a pointer to a member of this fixture, so TearDown has to
        // take them out again before the fixture is destroyed.
        FileDialogs::Install(&m_dialogs);

        CGenerator* pTree = Model().GetTreeGenerator();
        m_pA = Add("A", pTree, -2.0f);
        m_pB = Add("B", pTree, 2.0f);

        m_pEditor = new CGenerationEditor;
        m_pEditor->GetLayout().SetAutoLandscape(false);
        m_pWindow = std::make_unique<ViewTestWindow>(m_pEditor, ZelDisplaySystemHost::RefreshKind::EditorRedraw,
                                                     400, 400);
        m_pEditor->SetModel(&Model());
        m_pEditor->UpdateDescendantFlags();
        // Replaces the starting places given by Add() with the targets from the layout. This is
        // why DropOn asks a generator for its position and does not assume (-2, 4) or (2, 4).
        for (CGenerator* pGenerator : Model().GetGenerators())
            pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorTarget(), true);
        m_pEditor->SetTreeWindowSource([this] { return &m_treeWindow; });
        // The pending zoom is cleared before the view is set, as it would otherwise change the
        // view that DropAt uses for its pixels.
        m_pEditor->GetLayout().SetZoomAllPending(false);
        m_pEditor->GetLayout().GetGrid().SetView(ZelRect(-10.0f, -10.0f, 10.0f, 10.0f));
        m_pEditor->GetLayout().GetGrid().SetView(ZelRect(-10.0f, -10.0f, 10.0f, 10.0f));
        m_pEditor->SetMenuRunner([this](QMenu& menu) { Read(menu); });
        // Takes the place of showing the box: it keeps the text and whether Ok is the default
        // button, then returns the answer the test has chosen. Without it the test would wait for
        // a user.
        m_pEditor->SetMessageRunner([this](QMessageBox& box) {
            m_vMessages.push_back(box.text().toStdString());
            m_bMessageOkDefault = box.defaultButton() == box.button(QMessageBox::Ok);
            return m_nMessageAnswer;
        });
    }

    void TearDown() override
    {
        // The window goes first and destroys the editor, while the dialogs, the tree window and
        // the document that it may use are still there.
        m_pWindow.reset();
        FileDialogs::Install(nullptr);
    }

    void Read(QMenu& menu)
    {
        m_vMenu.clear();
        // Listed before the trigger below, so m_vMenu shows the state in which the menu opened. An
        // empty choice leaves it at reading.
        ListEntries(menu, "", m_vMenu);
        if (!m_strChoose.isEmpty())
        {
            if (QAction* pAction = FindAction(menu, m_strChoose))
                pAction->trigger();
        }
    }

    CTreeModel& Model() { return m_document.GetTreeModel(); }

    // Both generators get level 1, which fits only a parent at the top, so this helper is for
    // children of the Tree.
    CGenerator* Add(const char* pName, CGenerator* pParent, float fX)
    {
        CGenerator* pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(1);
        CreateLink(&Model(), pParent, pGenerator);
        pGenerator->GetEditorState().SetEditorPosition(EditorPoint(fX, 4.0f), true);
        return pGenerator;
    }

    QWidget* Widget() { return m_pWindow->GetGLWidget(); }

    void DropOn(const CGenerator* pGenerator, const char* pType, const QByteArray& bytes)
    {
        const EditorPoint at = pGenerator->GetEditorState().GetEditorPosition();
        DropAt(at.x, at.y, pType, bytes);
    }

    // Drops the bytes under the drag type on the graph point.
    void DropAt(float fX, float fY, const char* pType, const QByteArray& bytes)
    {
        // The data may live on the stack because sendEvent delivers at once: all three events have
        // been handled by the time the function returns.
        QMimeData data;
        data.setData(pType, bytes);
        // Turns a graph point into widget pixels at 20 a unit, with y flipped. The point (7, -7)
        // becomes x = 17 * 20 = 340 and y = 400 - 3 * 20 = 340.
        const QPointF at((fX + 10.0f) * 20.0f, 400.0f - (fY + 10.0f) * 20.0f);
        // Entered and moved over first, as a real drag does.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &move);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &event);
    }

    // Writes a proper record and then forces it to nSize bytes, cutting the end off or padding
    // with zeros. The accepted drops use 12, and the refusal test uses 11 and 13 to go one byte
    // either way.
    static QByteArray Payload(int32_t nKind, int32_t nId, int nSize)
    {
        AssetDropRecord record;
        record.m_nKind = nKind;
        record.m_nAssetId = nId;
        unsigned char aBytes[AssetDropRecord::kPayloadSize];
        record.ToBytes(aBytes);
        QByteArray bytes(reinterpret_cast<const char*>(aBytes), AssetDropRecord::kPayloadSize);
        bytes.resize(nSize, '\0');
        return bytes;
    }

    size_t Selected()
    {
        size_t nCount = 0;
        for (const CGenerator* pGenerator : Model().GetGenerators())
            nCount += pGenerator->IsSelected() ? 1 : 0;
        return nCount;
    }

    TemplatesApp m_app;
    TempSettingsStore m_store;
    HelpHost m_host;
    FixedFileDialogs m_dialogs;
    CTreeDocument m_document;
    // Must stay below m_document, to which it is bound when the fixture is built.
    DocumentWindow m_treeWindow{m_document};
    CGenerationEditor* m_pEditor = nullptr; // owned by the widget
    std::unique_ptr<ViewTestWindow> m_pWindow;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    std::vector<std::string> m_vMenu;
    QString m_strChoose;
    std::vector<std::string> m_vMessages;
    int m_nMessageAnswer = QMessageBox::Ok;
    bool m_bMessageOkDefault = false;
};

TEST_F(GenerationEditorTemplatesTest, TheEmptyMenuListsTheShippedTemplatesAndEndsWithFromFile)
{
    m_pEditor->ShowContextMenu();
    const std::vector<std::string> add = SubmenuOf(m_vMenu, "Add geometry");
    // Fatal on purpose, because back() on an empty vector is undefined. A missing "Add geometry"
    // entry would give just that, an empty list.
    ASSERT_FALSE(add.empty());
    EXPECT_EQ(add.back(), "From file...");
    std::vector<std::string> handDrawn = SubmenuOf(add, "Hand Drawn");
    // Sorted so that the check depends on which templates are there and not on the order in which
    // the folder lists them.
    std::sort(handDrawn.begin(), handDrawn.end());
    EXPECT_EQ(handDrawn, (std::vector<std::string>{"Branch", "SubD Branch", "SubD Trunk", "Trunk"}));
    // A submenu ends with its templates, never with "From file...".
    EXPECT_EQ(std::count(add.begin(), add.end(), "From file..."), 1);
}

TEST_F(GenerationEditorTemplatesTest, ATemplateEntryWithNothingSelectedGoesUnderTheTree)
{
    const size_t nBefore = Model().GetGenerators().size();
    m_strChoose = "Branch";
    m_pEditor->ShowContextMenu();
    // Also fatal, since the next line indexes the list at its old size and would run past the end
    // if nothing had been added.
    ASSERT_GT(Model().GetGenerators().size(), nBefore);
    // New generators are appended, so the old count is the index of the first one added, even if
    // the template brings several.
    CGenerator* pAdded = Model().GetGenerators()[nBefore];
    std::vector<CGenerator*> parents;
    Model().GetParentGenerators(pAdded, parents);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents.front(), Model().GetTreeGenerator());
}

TEST_F(GenerationEditorTemplatesTest, FromFileRefusesAFileThatIsNoTemplateAndAddsNothing)
{
    const std::string strPath = ::testing::TempDir() + "not_a_template.vtp";
    // The first text is well-formed XML with another root element, the second breaks off inside a
    // tag. Both must end in the same message.
    for (const char* pText : {"<Other Version=\"7\"/>", "<Verdaxion Version"})
    {
        SCOPED_TRACE(pText);
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before the dialog hands out the path.
        std::ofstream(strPath) << pText;
        m_dialogs.m_strPath = strPath;
        // The records are emptied for each text, so the single console message counted below
        // belongs to this pass.
        m_app.ClearRecords();
        const size_t nBefore = Model().GetGenerators().size();
        m_strChoose = "From file...";
        m_pEditor->ShowContextMenu();
        EXPECT_EQ(Model().GetGenerators().size(), nBefore);
        EXPECT_EQ(m_app.CountConsole("is not a valid Verdaxion template file"), 1u);
        EXPECT_EQ(m_app.UndoPushes().size(), 0u);
    }
    ASSERT_FALSE(m_dialogs.m_vTitles.empty());
    EXPECT_EQ(m_dialogs.m_vTitles.back(), "Open Template | Templates (*.vtp);;All files (*.*)");
}

TEST_F(GenerationEditorTemplatesTest, SimplifyNeedsExactlyOneGeneratorBelowTheTree)
{
    int nMade = 0;
    // A factory that only counts and makes nothing. The count must still be 0 at the end, because
    // an unsuitable selection has to be turned away before a simplifier is asked for.
    m_pEditor->SetSimplifier(
        [&nMade](CGenerator&) -> std::unique_ptr<GeneratorSimplifier> {
            ++nMade;
            return nullptr;
        },
        nullptr);
    m_pA->SetSelected(true);
    m_pB->SetSelected(true);
    // Answering Help must open the help page, and still no simplifier may be made.
    m_nMessageAnswer = QMessageBox::Help;
    m_pEditor->SlotSimplify();
    ASSERT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(m_vMessages[0],
              "<b>Note:</b>  You must select exactly one generator that contains geometry for this operation.  That "
              "generator and all of its descendants will be replaced by images when the operation is complete.");
    EXPECT_TRUE(m_bMessageOkDefault);
    EXPECT_EQ(m_host.m_vPages, std::vector<std::string>{"Modeling.simplify"});

    // The Tree generator alone gets the note too.
    m_pA->SetSelected(false);
    m_pB->SetSelected(false);
    // Exactly one generator is selected now, yet the note appears again, so the number alone is
    // not enough.
    Model().GetTreeGenerator()->SetSelected(true);
    m_nMessageAnswer = QMessageBox::Ok;
    m_pEditor->SlotSimplify();
    EXPECT_EQ(m_vMessages.size(), 2u);
    // Still the one page from the first call, as Ok closes the note without opening help.
    EXPECT_EQ(m_host.m_vPages.size(), 1u);
    EXPECT_EQ(nMade, 0);
}

TEST_F(GenerationEditorTemplatesTest, AnAcceptedSimplifyShowsItsSummaryLaterACancelledOneEndsAtOnce)
{
    for (bool bAccept : {true, false})
    {
        SCOPED_TRACE(bAccept);
        std::vector<std::string> calls;
        std::vector<bool> running;
        // The factory makes a new simplifier for each run, and the second callback hears when the
        // run starts and ends.
        m_pEditor->SetSimplifier(
            [&calls, bAccept](CGenerator&) { return std::make_unique<RecordingSimplifier>(calls, bAccept); },
            [&running](bool bRunning) { running.push_back(bRunning); });
        m_pA->SetSelected(true);
        m_pEditor->SlotSimplify();
        // The end is already reported when SlotSimplify returns, for both answers, so it does not
        // wait for the summary.
        EXPECT_EQ(running, (std::vector<bool>{true, false}));
        EXPECT_TRUE(m_vMessages.empty());
        if (bAccept)
        {
            // After an accepted run the simplifier is kept until the timer has fired, since it
            // still has to show the summary.
            EXPECT_TRUE(m_pEditor->HasSimplifyDialog());
            EXPECT_TRUE(m_pEditor->GetSummaryTimer().isActive());
            EXPECT_EQ(m_pEditor->GetSummaryTimer().interval(), 30);
            // Runs the event loop so that the timer can fire, for at most 2000 ms against an
            // interval of 30. It also keeps this pass, and the call list the simplifier writes to,
            // alive until the simplifier is gone.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pEditor->HasSimplifyDialog(); }, 2000));
            EXPECT_EQ(calls, (std::vector<std::string>{"run", "restore", "summary"}));
        }
        else
        {
            EXPECT_FALSE(m_pEditor->HasSimplifyDialog());
            EXPECT_FALSE(m_pEditor->GetSummaryTimer().isActive());
            // The hidden states are restored after a cancelled run too; only the summary is
            // missing.
            EXPECT_EQ(calls, (std::vector<std::string>{"run", "restore"}));
        }
    }
}

TEST_F(GenerationEditorTemplatesTest, DropsOfTheWrongSizeOrUnknownIdsChangeNothing)
{
    Model().GetAssets().AddMaterial("Bark", 41);
    for (int nSize : {11, 13})
    {
        DropOn(m_pA, "KZ_Material", Payload(AssetDropRecord::kMaterial, 41, nSize));
        // m_vMenu starts out empty and is filled only by Read(), so an empty list means that no
        // menu was opened.
        EXPECT_TRUE(m_vMenu.empty());
        EXPECT_EQ(m_app.UndoPushes().size(), 0u);
    }
    // The size is right this time, but the library holds only id 41, so the lookup is what fails.
    DropOn(m_pA, "KZ_Material", Payload(AssetDropRecord::kMaterial, 42, 12));
    EXPECT_TRUE(m_vMenu.empty());
    EXPECT_EQ(m_app.UndoPushes().size(), 0u);
    // The records were not cleared since the start, so a count of 1 also shows that the two drops
    // of wrong size did not cause this message.
    EXPECT_EQ(m_app.CountConsole("not in this model's library"), 1u);
}

TEST_F(GenerationEditorTemplatesTest, MaterialDropsOfferTheGroupsAndAltAdds)
{
    Model().GetAssets().AddMaterial("Bark", 41);
    // The expected groups come from the same function that serves drops, so the test follows the
    // spine template without naming its groups.
    const std::vector<GeneratorAssetDrop::Candidate> candidates =
        GeneratorAssetDrop::CollectCandidates(*m_pA, AssetDropRecord::kMaterial);
    // Fatal because candidates[1] is read below. Taking the second one also shows that the choice
    // is not simply the first entry.
    ASSERT_GE(candidates.size(), 2u) << "the spine has several material groups";
    for (bool bAlt : {false, true})
    {
        SCOPED_TRACE(bAlt);
        // Alt is read from the application object, as the drop events themselves carry no
        // modifier. The entry text has to be built with the same value, or the choice would match
        // nothing in the menu.
        m_app.m_bAlt = bAlt;
        m_app.ClearRecords();
        m_strChoose = QString::fromStdString(
            GeneratorAssetDrop::EntryText(AssetDropRecord::kMaterial, candidates[1].m_strName, bAlt));
        m_pA->SetSelected(true);
        m_pB->SetSelected(true);
        DropOn(m_pA, "KZ_Material", Payload(AssetDropRecord::kMaterial, 41, 12));
        ASSERT_EQ(m_vMenu.size(), candidates.size());
        for (const std::string& strEntry : m_vMenu)
            EXPECT_EQ(strEntry.rfind(bAlt ? "Add " : "Replace ", 0), 0u) << strEntry;
        // One step per selected spine.
        EXPECT_EQ(m_app.UndoPushesOf("dropped material").size(), 2u);
    }
    // Dismissed: nothing.
    m_app.ClearRecords();
    m_strChoose.clear();
    DropOn(m_pA, "KZ_Material", Payload(AssetDropRecord::kMaterial, 41, 12));
    EXPECT_EQ(m_app.UndoPushes().size(), 0u);
    // Beside every generator: no menu.
    m_vMenu.clear();
    DropAt(7.0f, -7.0f, "KZ_Material", Payload(AssetDropRecord::kMaterial, 41, 12));
    EXPECT_TRUE(m_vMenu.empty());
}

TEST_F(GenerationEditorTemplatesTest, TheDocksButtonsWaitForAViewAndItsLayoutMenuStoresTheChoice)
{
    CGenerationEditorDockWidget dock;
    dock.resize(360, 480);
    // The buttons fetched below are made in this step, so it has to come first.
    dock.BuildContents();
    std::vector<std::string> menu;
    QString strChoose;
    // The choice is captured by reference, so setting strChoose later changes what the next menu
    // does. As in the fixture, the entries are read before one is triggered.
    dock.SetMenuRunner([&](QMenu& m) {
        menu.clear();
        ListEntries(m, "", menu);
        if (QAction* pAction = strChoose.isEmpty() ? nullptr : FindAction(m, strChoose))
            pAction->trigger();
    });
    const QPushButton* apButtons[] = {dock.GetAddButton(), dock.GetActionsButton(), dock.GetRandomizeButton(),
                                      dock.GetSimplifyButton()};
    const char* apTexts[] = {"Add", "Actions", "Randomize", "Simplify"};
    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_NE(apButtons[i], nullptr);
        EXPECT_EQ(apButtons[i]->text().toStdString(), apTexts[i]);
        EXPECT_EQ(apButtons[i]->objectName(), "RibbonButton");
        // No display system is active yet, so the buttons must be off but already carry their
        // tooltips.
        EXPECT_FALSE(apButtons[i]->isEnabled());
        EXPECT_FALSE(apButtons[i]->toolTip().isEmpty());
    }
    // The fixture's editor serves as the active view here. The buttons do not change until
    // UpdateButtons looks at it again.
    m_app.m_pActiveDisplaySystem = m_pEditor;
    dock.UpdateButtons();
    for (const QPushButton* pButton : apButtons)
        EXPECT_TRUE(pButton->isEnabled());

    dock.show();
    dock.GetEditor()->SetModel(&Model());
    QTest::mouseClick(dock.GetAddButton(), Qt::LeftButton);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.back(), "From file...");
    // "Hand Drawn" is found without indent because the Add button opens the template list
    // directly, where the context menu puts it below "Add geometry".
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Hand Drawn"), menu.end());

    strChoose = "Landscape";
    // Cleared first, so that finding it set further down proves that the change of layout asked
    // for a new zoom to all.
    dock.GetEditor()->GetLayout().SetZoomAllPending(false);
    dock.SlotWindowLayout();
    // Automatic is still the checked entry, since the menu was read before Landscape was
    // triggered.
    EXPECT_EQ(menu, (std::vector<std::string>{"Portrait", "Landscape", "[x]Automatic"}));
    QSettings settings;
    // Choosing Landscape writes two settings: the direction itself and the end of the automatic
    // choice, which would otherwise go on deciding.
    EXPECT_TRUE(settings.value("preferences/generation_editor_landscape").toBool());
    EXPECT_FALSE(settings.value("preferences/generation_editor_auto_landscape").toBool());
    EXPECT_TRUE(dock.GetEditor()->GetLayout().IsZoomAllPending());

    QTest::qWait(50);
    const char* pShot = std::getenv("GEN2_SHOT");
    // A picture is saved only when the environment variable names a file, so a normal run writes
    // none.
    if (pShot != nullptr)
        dock.grab().save(pShot);
    // The dock and its editor are local to this test, so the model is taken away from them before
    // they are destroyed.
    dock.GetEditor()->SetModel(nullptr);
    // The fixture's editor is destroyed in TearDown, so the application object must not keep
    // pointing to it.
    m_app.m_pActiveDisplaySystem = nullptr;
}
} // namespace
