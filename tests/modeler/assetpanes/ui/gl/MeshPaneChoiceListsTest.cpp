// The mesh pane's choice lists in the real main window with the broadleaf
// sample open: every entry of every list shows whole in its box at the
// default font ("Branches", not "Branche"), whichever entry is current.
// MAIN_WINDOW_PICTURES=<folder> saves the pane as shown.
#include "../../../treewindow/ui/gl/SampleMainWindowFixture.h"
#include "TextFit.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include <QComboBox>
#include <QDockWidget>

#include <cstdlib>

namespace
{
class MeshPaneChoiceListsTest : public SampleMainWindowFixture
{
};

TEST_F(MeshPaneChoiceListsTest, EveryEntryOfEveryListFitsItsBox)
{
    QDockWidget* pPane = m_pWindow->GetAssetPanes().GetMeshPane();
    ASSERT_NE(pPane, nullptr);
    pPane->show();
    pPane->raise();
    Settle();
    ASSERT_TRUE(pPane->isVisible());
    // The lists the pane is built with, so that a renamed or lost one is
    // noticed rather than passed over.
    for (const char* pName : {"m_pwNameCombo", "m_pwOrient", "m_pwFlip", "m_pwSpineCollectionStyle", "m_pwPivotStyle",
                              "m_pwWind", "m_pwRipple", "m_pwLodCombo"})
    {
        const QComboBox* pBox = pPane->findChild<QComboBox*>(QString::fromLatin1(pName));
        ASSERT_NE(pBox, nullptr) << pName;
        EXPECT_TRUE(pBox->isVisible()) << pName;
    }
    if (const char* pFolder = std::getenv("MAIN_WINDOW_PICTURES"))
        pPane->grab().save(QString::fromLocal8Bit(pFolder) + "/mesh_pane_in_main_window.png");

    std::string strProblems;
    for (const std::string& strProblem : FindCutComboEntries(pPane))
        strProblems += "\n  " + strProblem;
    EXPECT_TRUE(strProblems.empty()) << strProblems;
}
} // namespace
