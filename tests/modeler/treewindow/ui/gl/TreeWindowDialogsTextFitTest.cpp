// The dialogs a tree window opens, through the real main window with the
// broadleaf sample: the wind wizard and the simplify dialog show every text
// whole and every entry of their choice lists fits its box, at the tests'
// font and at the platform's own (the one the program runs with).
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "SampleMainWindowFixture.h"
#include "TextFit.h"

#include "generation/CGenerator.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "model/TreeModel.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace
{
class TreeWindowDialogsTextFitTest : public SampleMainWindowFixture
{
protected:
    void TearDown() override
    {
        QApplication::setFont(m_testFont);
        SampleMainWindowFixture::TearDown();
    }
    CTreeModel& Model() { return Window()->GetTreeModel(); }
    CGenerationEditor* Editor() const
    {
        auto* pDock = m_pWindow->findChild<CGenerationEditorDockWidget*>();
        return pDock != nullptr ? pDock->GetEditor() : nullptr;
    }
    void SelectOnly(CGenerator* pGenerator)
    {
        m_pWindow->GetApp().SelectAll(false);
        static_cast<ZelSandboxIcon*>(pGenerator)->SetSelected(true);
        Settle();
    }
    // Runs the command at each font; the modal dialog it opens is checked
    // once shown and closed. The problems name the font.
    std::vector<std::string> ProblemsOfTheDialogOf(const std::function<void()>& fnCommand)
    {
        std::vector<std::string> problems;
        for (const QFont& font : {m_testFont, QFontDatabase::systemFont(QFontDatabase::GeneralFont)})
        {
            QApplication::setFont(font);
            bool bSeen = false;
            QTimer poll;
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, [&]() {
                auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (pDialog == nullptr || !pDialog->isVisible())
                    return;
                poll.stop();
                bSeen = true;
                QTest::qWait(50);
                std::vector<std::string> found = FindClippedTexts(pDialog);
                for (const std::string& strCut : FindCutComboEntries(pDialog))
                    found.push_back(strCut);
                for (const std::string& strProblem : found)
                    problems.push_back(std::to_string(font.pixelSize() > 0 ? font.pixelSize() : font.pointSize()) +
                                       (font.pixelSize() > 0 ? " px: " : " pt: ") + strProblem);
                pDialog->reject();
            });
            poll.start();
            fnCommand();
            poll.stop();
            EXPECT_TRUE(bSeen) << "no dialog";
        }
        QApplication::setFont(m_testFont);
        return problems;
    }
    static std::string Joined(const std::vector<std::string>& problems)
    {
        std::string strText;
        for (const std::string& strProblem : problems)
            strText += "\n  " + strProblem;
        return strText;
    }

    const QFont m_testFont = QApplication::font();
};
} // namespace

TEST_F(TreeWindowDialogsTextFitTest, TheWindWizardShowsEveryTextWhole)
{
    const std::vector<std::string> problems = ProblemsOfTheDialogOf([this]() { m_pWindow->SlotWindWizard(); });
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(TreeWindowDialogsTextFitTest, TheSimplifyDialogShowsEveryTextWhole)
{
    ASSERT_NE(Editor(), nullptr);
    CGenerator* pSource = nullptr;
    for (CGenerator* pGenerator : Model().GetGenerators())
    {
        if (pGenerator == nullptr || pGenerator == Model().GetTreeGenerator() || pGenerator->GetNodes().empty())
            continue;
        std::vector<CGenerator*> ancestors;
        Model().GetGraph().GetAncestorGenerators(pGenerator, ancestors);
        if (ancestors.size() >= 2)
            pSource = pGenerator;
    }
    ASSERT_NE(pSource, nullptr);
    SelectOnly(pSource);
    const std::vector<std::string> problems = ProblemsOfTheDialogOf([this]() { Editor()->SlotSimplify(); });
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}
