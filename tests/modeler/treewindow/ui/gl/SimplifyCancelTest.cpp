// The simplify dialog opened from the real main window's generation editor on
// the broadleaf sample: a render stopped in OK, then a cancel, leave the
// saved model byte for byte as it was before the dialog opened; an accepted
// run is one undo step whose Undo saves those bytes again.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "SampleMainWindowFixture.h"

#include "CProgressDialog.h"
#include "assets/CAssets.h"
#include "generation/CGenerator.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "imagetools/ui/COpenGLShotMaker.h"
#include "imagetools/ui/CSimplifyDialog.h"
#include "model/TreeModel.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

namespace
{
std::string ReadBytes(const QString& strPath)
{
    std::ifstream in(strPath.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first place where two texts differ, with a little context.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const size_t nFrom = i > 40 ? i - 40 : 0;
    std::ostringstream out;
    out << "at byte " << i << ": before \"" << a.substr(nFrom, 120) << "\" after \"" << b.substr(nFrom, 120) << "\"";
    return out.str();
}

CSimplifyDialog* OpenSimplifyDialog()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pDialog = qobject_cast<CSimplifyDialog*>(pWidget); pDialog != nullptr && pDialog->isVisible())
            return pDialog;
    return nullptr;
}

class SimplifyCancelTest : public SampleMainWindowFixture
{
protected:

    CTreeModel& Model() { return Window()->GetTreeModel(); }
    CGenerationEditor* Editor() const
    {
        auto* pDock = m_pWindow->findChild<CGenerationEditorDockWidget*>();
        return pDock != nullptr ? pDock->GetEditor() : nullptr;
    }
    // A generator two links below the tree: its parents are hidden during the shots.
    CGenerator* SecondLevelGenerator()
    {
        for (CGenerator* pGenerator : Model().GetGenerators())
        {
            if (pGenerator == nullptr || pGenerator == Model().GetTreeGenerator() || pGenerator->GetNodes().empty())
                continue;
            std::vector<CGenerator*> ancestors;
            Model().GetGraph().GetAncestorGenerators(pGenerator, ancestors);
            if (ancestors.size() >= 2)
                return pGenerator;
        }
        return nullptr;
    }
    // Tools > Compute ambient occlusion, its dialog accepted as it opens.
    void Bake()
    {
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            m_vDialogs.push_back(dialog.windowTitle());
            return static_cast<int>(QDialog::Accepted);
        });
        m_pWindow->findChild<QAction*>(QStringLiteral("actionCompute_ambient_occlusion"))->trigger();
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            m_vDialogs.push_back(dialog.windowTitle());
            return static_cast<int>(QDialog::Rejected);
        });
        Settle();
    }
    void SelectOnly(CGenerator* pGenerator)
    {
        m_pWindow->GetApp().SelectAll(false);
        static_cast<ZelSandboxIcon*>(pGenerator)->SetSelected(true);
        Settle();
    }
    // Saved under its own name both times: the file holds its name.
    std::string SaveAndRead()
    {
        const QString strPath = SamplePath();
        const ZelFileResult result = Window()->Save(strPath.toStdString(), false);
        EXPECT_TRUE(result.IsSuccess()) << result.GetMessage();
        return ReadBytes(strPath);
    }
};
} // namespace

// For each way to cancel: save; open the dialog on a generator below a
// branch; add shots; OK, whose rendering isolates each shot's node and
// computes the tree that way, stopped from its progress dialog once it shows;
// then cancel; save at once (before the next idle pass) and again after it:
// each file has the bytes of the first.
TEST_F(SimplifyCancelTest, CancelAfterAStoppedRenderLeavesTheSavedModelUnchanged)
{
    ASSERT_NE(Editor(), nullptr);
    CGenerator* pSource = SecondLevelGenerator();
    ASSERT_NE(pSource, nullptr);
    m_pWindow->GetApp().SelectAll(false);
    static_cast<ZelSandboxIcon*>(pSource)->SetSelected(true);
    Settle();
    const std::string strBefore = SaveAndRead();
    ASSERT_FALSE(strBefore.empty());

    struct CancelCase
    {
        const char* pName;
        std::function<void(CSimplifyDialog&)> fnCancel;
    };
    const CancelCase cases[] = {
        {"Cancel button",
         [](CSimplifyDialog& dialog) {
             auto* pButtons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pwButtonBox"));
             QTest::mouseClick(pButtons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
         }},
        {"Escape key", [](CSimplifyDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    for (const CancelCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        bool bSawDialog = false;
        bool bStopped = false;
        QTimer stopper;
        stopper.setInterval(10);
        QObject::connect(&stopper, &QTimer::timeout, [&]() {
            auto* pProgress = m_pWindow->findChild<CProgressDialog*>();
            if (pProgress == nullptr || !pProgress->isVisible() || pProgress->GetCancelButton() == nullptr)
                return;
            stopper.stop();
            bStopped = true;
            QTest::mouseClick(pProgress->GetCancelButton(), Qt::LeftButton);
        });
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            CSimplifyDialog* pDialog = OpenSimplifyDialog();
            if (pDialog == nullptr)
                return;
            poll.stop();
            bSawDialog = true;
            auto* pShots = dynamic_cast<COpenGLShotMaker*>(pDialog->GetShotMakerWidget());
            if (pShots != nullptr && QTest::qWaitForWindowExposed(pShots))
            {
                for (int i = 0; i < 3; ++i)
                    QTest::mouseClick(pDialog->findChild<QPushButton*>(QStringLiteral("m_pwAdd")), Qt::LeftButton);
                // The progress dialog shows once the rendering outlasts its delay.
                stopper.start();
                auto* pButtons = pDialog->findChild<QDialogButtonBox*>(QStringLiteral("m_pwButtonBox"));
                QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                stopper.stop();
            }
            if (pDialog->isVisible())
                c.fnCancel(*pDialog);
            // A dialog the cancel left open would hold the test.
            if (pDialog->isVisible())
                pDialog->done(0);
        });
        poll.start();
        Editor()->SlotSimplify();
        poll.stop();
        ASSERT_TRUE(bSawDialog);
        EXPECT_TRUE(bStopped);
        EXPECT_FALSE(Editor()->HasSimplifyDialog());
        // The output folder the dialog made beside the model goes with it.
        EXPECT_TRUE(QDir(m_folder.path()).entryList({QStringLiteral("Simplified_*")}, QDir::Dirs).isEmpty());

        const std::string strAtOnce = SaveAndRead();
        EXPECT_TRUE(strBefore == strAtOnce) << FirstDifference(strBefore, strAtOnce);
        Settle();
        const std::string strSettled = SaveAndRead();
        EXPECT_TRUE(strBefore == strSettled) << FirstDifference(strBefore, strSettled);
    }
}

namespace
{
// Simplify on the selected generator, the dialog used as a user goes: a shot
// added, Next, then fnClose (Cancel or OK). Boxes shown meanwhile (the
// summary after OK) are answered with OK.
struct SimplifyRun
{
    bool m_bSawDialog = false;
    QString m_strOutputFolder;
    bool m_bFolderAtOpening = false;

    SimplifyRun(CGenerationEditor& editor, const std::function<void(CSimplifyDialog&)>& fnClose)
    {
        QTimer boxes;
        boxes.setInterval(20);
        QObject::connect(&boxes, &QTimer::timeout, [&]() {
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox != nullptr && pBox->isVisible())
                    pBox->done(QMessageBox::Ok);
        });
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            CSimplifyDialog* pDialog = OpenSimplifyDialog();
            if (pDialog == nullptr)
                return;
            poll.stop();
            m_bSawDialog = true;
            m_strOutputFolder = QString::fromStdString(pDialog->GetOutputFolder());
            m_bFolderAtOpening = QDir(m_strOutputFolder).exists();
            QWidget* pShots = pDialog->GetShotMakerWidget();
            if (pShots != nullptr && QTest::qWaitForWindowExposed(pShots))
            {
                QTest::mouseClick(pDialog->findChild<QPushButton*>(QStringLiteral("m_pwAdd")), Qt::LeftButton);
                QTest::mouseClick(pDialog->findChild<QPushButton*>(QStringLiteral("m_pwNext")), Qt::LeftButton);
                fnClose(*pDialog);
            }
            // A dialog left open would hold the test.
            if (pDialog->isVisible())
                pDialog->done(0);
        });
        boxes.start();
        poll.start();
        editor.SlotSimplify();
        poll.stop();
        // The summary box follows an accepted run on a timer.
        QTest::qWait(300);
        boxes.stop();
    }
};

// The text of a gzip-compressed model file; empty when it does not inflate.
std::string Gunzip(const std::string& strBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::string();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strBytes.data()));
    stream.avail_in = static_cast<uInt>(strBytes.size());
    std::string strText;
    char acBuffer[65536];
    int nResult = Z_OK;
    while (nResult == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(acBuffer);
        stream.avail_out = sizeof(acBuffer);
        nResult = inflate(&stream, Z_NO_FLUSH);
        strText.append(acBuffer, sizeof(acBuffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    return nResult == Z_STREAM_END ? strText : std::string();
}

// The text with its "Link" elements taken out and put at its end, sorted.
std::string WithLinksSorted(std::string strText)
{
    std::vector<std::string> links;
    for (size_t nAt = strText.find("<Link>"); nAt != std::string::npos; nAt = strText.find("<Link>", nAt))
    {
        const size_t nEnd = strText.find("</Link>", nAt);
        if (nEnd == std::string::npos)
            break;
        links.push_back(strText.substr(nAt, nEnd + 7 - nAt));
        strText.erase(nAt, nEnd + 7 - nAt);
    }
    std::sort(links.begin(), links.end());
    for (const std::string& strLink : links)
        strText += strLink;
    return strText;
}

// The text without its "GUID" lines.
std::string WithoutGuids(const std::string& strText)
{
    std::istringstream in(strText);
    std::string strOut;
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.find("<GUID>") == std::string::npos)
            strOut += strLine + "\n";
    return strOut;
}

void ClickButton(CSimplifyDialog& dialog, QDialogButtonBox::StandardButton eButton)
{
    auto* pButtons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pwButtonBox"));
    QTest::mouseClick(pButtons->button(eButton), Qt::LeftButton);
}
} // namespace

// With ambient occlusion baked from the Tools menu and saved: Simplify on a
// generator below a branch, a shot added, Next, Cancel. The shots recompute
// the tree; the model saved at once and after the idle pass still has the
// bake's bytes, the model is not modified, Edit holds no new step and the
// dialog's output folder is gone.
TEST_F(SimplifyCancelTest, CancelKeepsTheBakedOcclusion)
{
    ASSERT_NE(Editor(), nullptr);
    CGenerator* pSource = SecondLevelGenerator();
    ASSERT_NE(pSource, nullptr);
    SelectOnly(pSource);
    const std::string strUnbaked = SaveAndRead();
    Bake();
    const std::string strBaked = SaveAndRead();
    ASSERT_NE(strBaked, strUnbaked) << "the bake changed nothing";
    ASSERT_FALSE(Window()->IsModified());
    const size_t nUndo = Window()->GetUndoCount();

    SimplifyRun run(*Editor(), [](CSimplifyDialog& dialog) { ClickButton(dialog, QDialogButtonBox::Cancel); });
    ASSERT_TRUE(run.m_bSawDialog);
    EXPECT_TRUE(run.m_bFolderAtOpening);
    EXPECT_FALSE(QDir(run.m_strOutputFolder).exists()) << run.m_strOutputFolder.toStdString();
    EXPECT_FALSE(Window()->IsModified());
    EXPECT_EQ(Window()->GetUndoCount(), nUndo);

    const std::string strAtOnce = SaveAndRead();
    EXPECT_TRUE(strBaked == strAtOnce) << FirstDifference(strBaked, strAtOnce);
    Settle();
    const std::string strSettled = SaveAndRead();
    EXPECT_TRUE(strBaked == strSettled) << FirstDifference(strBaked, strSettled);
}

// With ambient occlusion baked and saved: Simplify on a generator below a
// branch, a shot added, Next, OK. OK is one undo step "Simplify" that adds a
// colour set, materials and a generator and deletes the simplified nodes;
// one Undo saves the baked model again (the deleted nodes come back with
// their occlusion; the restored link is saved after the others) and leaves
// the asset library as it was, also the colour sets a model file does not
// hold; Redo brings OK's result back.
TEST_F(SimplifyCancelTest, OkIsOneUndoStepThatUndoRestoresWholeAndRedoRepeats)
{
    ASSERT_NE(Editor(), nullptr);
    CGenerator* pSource = SecondLevelGenerator();
    ASSERT_NE(pSource, nullptr);
    SelectOnly(pSource);
    Bake();
    const std::string strBaked = SaveAndRead();
    const size_t nUndo = Window()->GetUndoCount();
    const CAssets& assets = Model().GetAssets();
    const size_t nColorSets = assets.GetColorSets().size();
    const size_t nMaterials = assets.GetMaterials().size();
    const size_t nGenerators = Model().GetGenerators().size();
    // The summary box follows OK once the tree has computed, which may
    // outlast the run's own wait: boxes are answered all through the test.
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&]() {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox != nullptr && pBox->isVisible())
                pBox->done(QMessageBox::Ok);
    });
    boxes.start();

    SimplifyRun run(*Editor(), [](CSimplifyDialog& dialog) { ClickButton(dialog, QDialogButtonBox::Ok); });
    ASSERT_TRUE(run.m_bSawDialog);
    Settle();
    ASSERT_EQ(Window()->GetUndoCount(), nUndo + 1);
    ASSERT_EQ(assets.GetColorSets().size(), nColorSets + 1);
    EXPECT_GT(assets.GetMaterials().size(), nMaterials);
    const std::string strColorSet = assets.GetColorSets().back().Name;
    const int nColorSetId = assets.GetColorSets().back().ID;
    const std::string strOk = SaveAndRead();
    ASSERT_NE(strOk, strBaked) << "OK changed nothing";

    auto trigger = [this](const char* pAction) {
        m_pWindow->findChild<QAction*>(QString::fromLatin1(pAction))->trigger();
        Settle();
    };
    trigger("actionUndo");
    EXPECT_EQ(Window()->GetUndoCount(), nUndo);
    EXPECT_EQ(assets.GetColorSets().size(), nColorSets);
    EXPECT_EQ(assets.GetMaterials().size(), nMaterials);
    EXPECT_EQ(Model().GetGenerators().size(), nGenerators);
    // A restored link goes to the end of the links: the one difference.
    const std::string strBakedText = WithLinksSorted(Gunzip(strBaked));
    const std::string strUndone = WithLinksSorted(Gunzip(SaveAndRead()));
    ASSERT_FALSE(strBakedText.empty());
    EXPECT_TRUE(strBakedText == strUndone) << FirstDifference(strBakedText, strUndone);

    trigger("actionRedo");
    EXPECT_EQ(Window()->GetUndoCount(), nUndo + 1);
    ASSERT_EQ(assets.GetColorSets().size(), nColorSets + 1);
    EXPECT_EQ(assets.GetColorSets().back().Name, strColorSet);
    for (size_t i = nMaterials; i < assets.GetMaterials().size(); ++i)
        EXPECT_EQ(assets.GetMaterials()[i].ColorID, nColorSetId) << assets.GetMaterials()[i].Name;
    // The new generator's nodes are made again, with new identifiers.
    const std::string strOkText = WithoutGuids(Gunzip(strOk));
    const std::string strRedone = WithoutGuids(Gunzip(SaveAndRead()));
    EXPECT_TRUE(strOkText == strRedone) << FirstDifference(strOkText, strRedone);
}
