// The property bar in a program that has the Compiler's objects and no
// Modeler library: the bar needs nothing of the Modeler.

#include "BarTestHost.h"
#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "EditorUiFixture.h"
#include "PropertyTreeDescription.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QPushButton>
#include <QTest>

namespace
{

// Runs a shown CPropertyBar in its Compiler form and checks its rows as text. The bar is declared
// after the host, so it is destroyed first and does not outlive it.
class CompilerPropertyBarTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        // Set before the bar is created, so that building its contents already finds the Compiler
        // as the running program.
        m_host.m_eProgram = CEditorHost::EProgram::Compiler;
        m_pBar = std::make_unique<CPropertyBar>(nullptr, CPropertyBar::EForm::Compiler);
        m_pBar->BuildContents();
        m_pBar->resize(400, 900);
        m_pBar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pBar.get()));
    }
    std::string Rows() const { return DescribeTree(m_pBar->GetToolbox()->GetItems()); }

    BarTestHost m_host;
    std::unique_ptr<CPropertyBar> m_pBar;
};

TEST_F(CompilerPropertyBarTest, ATreeShowsOnlyItsEnabledProperties)
{
    CSettingsTree tree;
    tree.SetName("Oak");
    m_pBar->SetSelection({&tree}, false);
    EXPECT_EQ(m_pBar->windowTitle(), "Properties - Oak");
    // Taken once as a snapshot; after a change of selection the rows have to be described again.
    const std::string strRows = Rows();
    EXPECT_NE(strRows.find("Filename CStiString"), std::string::npos) << strRows;
    EXPECT_NE(strRows.find("Number CStiNumber"), std::string::npos) << strRows;
    for (const char* pHidden : {"Used as grass", "Ambient image", "Distance scalar", "Effect LOD...", "Wind LOD..."})
        EXPECT_EQ(strRows.find(pHidden), std::string::npos) << pHidden << "\n" << strRows;

    // The property can be found and set on the tree although the bar shows no row for it. The same
    // tree is then selected again to bring the rows up to date.
    tree.FindProperty("Tree:Used as grass")->SetBool(true);
    m_pBar->SetSelection({&tree}, true);
    EXPECT_EQ(Rows().find("Billboards"), std::string::npos) << Rows();
}

TEST_F(CompilerPropertyBarTest, AnAtlasSeedRowHasARandomizeButton)
{
    CSettingsAtlas atlas;
    m_pBar->SetSelection({&atlas}, false);
    // Lets pending events run and forces a paint, so that the buttons are counted in a toolbox
    // that has been laid out and drawn.
    QTest::qWait(20);
    m_pBar->GetToolbox()->viewport()->repaint();
    const std::string strRows = Rows();
    EXPECT_NE(strRows.find("Summary CStiButton"), std::string::npos) << strRows;
    int nRandomize = 0;
    // Buttons are found by object name. isVisible adds 1 or 0, so buttons that exist but are
    // hidden do not count.
    for (const QPushButton* pButton : m_pBar->GetToolbox()->viewport()->findChildren<QPushButton*>("RandomizeButton"))
        nRandomize += pButton->isVisible();
    // Both seeds; the billboard seed is listed (disabled) while merged.
    EXPECT_EQ(nRandomize, 2) << strRows;
}

} // namespace
