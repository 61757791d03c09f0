// The property bar of the real main window with copies of both samples
// open: its start width shows the usual labels of the samples' pages whole
// (the label column's share still cuts them in a bar the user narrows), seeds
// show every digit, and no stacked group header ever lies over a row whose
// label or editor shows, while groups revealed by a click show every row.
// PROPERTY_BAR_PICTURES=<folder> saves the bar after each click.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "SampleMainWindowFixture.h"

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CScrollableToolboxItem.h"
#include "ZelProperty.h"
#include "ToolboxMetrics.h"
#include "ZelSandboxIcon.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
class MainWindowPropertyBarTest : public SampleMainWindowFixture
{
protected:
    void SetUp() override
    {
        SampleMainWindowFixture::SetUp();
        const QDir samples(QString::fromStdString(TestDataPath("../../samples")));
        for (const QString& strFile : samples.entryList({QStringLiteral("conifer*")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(samples.filePath(strFile), m_folder.filePath(strFile)));
    }
    CPropertyBar& Bar() const { return *m_pWindow->GetPropertyBar(); }
    CScrollableToolbox& Toolbox() const { return *Bar().GetToolbox(); }
    CTreeModel& Model() const { return Window()->GetTreeModel(); }
    // Shows the generator's page as a click on it in the view does.
    void Show(CGenerator* pGenerator)
    {
        m_pWindow->GetApp().SelectAll(false);
        static_cast<ZelSandboxIcon*>(pGenerator)->SetSelected(true);
        m_pWindow->GetApp().RequestRecompute();
        Settle();
        // The label column is measured as the bar paints.
        Toolbox().viewport()->repaint();
        Settle();
    }
    CGenerator* Generator(const char* pName) const
    {
        for (CGenerator* pGenerator : Model().GetGenerators())
            if (std::string(pGenerator->GetName()) == pName)
                return pGenerator;
        return nullptr;
    }
    // Every row (an item without children) under the item, depth first.
    static void ForEachRow(CScrollableToolboxItem* pItem, const std::function<void(CScrollableToolboxItem&)>& fnRow)
    {
        if (!pItem->HasChildren())
            fnRow(*pItem);
        for (CScrollableToolboxItem* pChild : pItem->GetChildren())
            ForEachRow(pChild, fnRow);
    }
    // The labels the painted column cuts, of those up to the length given.
    std::vector<std::string> CutLabels(int nUpToLength = 1000) const
    {
        const QFontMetrics metrics = Toolbox().viewport()->fontMetrics();
        const int nColumn = Toolbox().GetLabelWidth();
        std::vector<std::string> cut;
        for (CScrollableToolboxItem* pGroup : Toolbox().GetItems())
            ForEachRow(pGroup, [&](CScrollableToolboxItem& row) {
                if (row.GetLabel().size() <= nUpToLength &&
                    metrics.horizontalAdvance(row.GetLabel()) > nColumn - row.GetRowRect().left() + 1)
                    cut.push_back(row.GetLabel().toStdString());
            });
        return cut;
    }
    bool IsBetweenTheStacks(const CScrollableToolboxItem& row) const
    {
        return row.GetRowRect().top() >= Toolbox().GetStackTop() && row.GetRowRect().bottom() <= Toolbox().GetStackBottom();
    }
    // Rows whose editor shows though a stacked header lies over them.
    std::vector<std::string> CoveredRows() const
    {
        std::vector<std::string> covered;
        for (CScrollableToolboxItem* pGroup : Toolbox().GetItems())
            ForEachRow(pGroup, [&](CScrollableToolboxItem& row) {
                if (row.GetGroupButton() != nullptr && row.GetGroupButton()->isVisible() && !IsBetweenTheStacks(row))
                    covered.push_back(row.GetLabel().toStdString());
            });
        return covered;
    }
    // Runs the bar's scroll to its end, as its timer does.
    void FinishScroll()
    {
        QScrollBar* pScroll = Toolbox().verticalScrollBar();
        for (int i = 0; i < 100 && pScroll->value() != Toolbox().GetScrollTarget(); ++i)
            Toolbox().ScrollTimer();
        Settle();
    }
};
} // namespace

TEST_F(MainWindowPropertyBarTest, TheBarStartsWideEnoughForTheSamplesUsualLabelsAndANarrowedBarCutsThem)
{
    // On the tests' screen a third of its width, where the bar's start width
    // ends, holds whole labels of this length.
    constexpr int kUsualLabelLength = 16;
    ASSERT_TRUE(m_pWindow->OpenFile(m_folder.filePath(QStringLiteral("conifer.vpm"))));
    Settle();
    QMdiArea* pArea = m_pWindow->findChild<QMdiArea*>();
    for (QMdiSubWindow* pSample : pArea->subWindowList())
    {
        SCOPED_TRACE(pSample->windowTitle().toStdString());
        pArea->setActiveSubWindow(pSample);
        Settle();
        for (CGenerator* pGenerator : Model().GetGenerators())
        {
            SCOPED_TRACE(pGenerator->GetName());
            Show(pGenerator);
            ASSERT_FALSE(Toolbox().GetItems().empty());
            const std::vector<std::string> cut = CutLabels(kUsualLabelLength);
            EXPECT_TRUE(cut.empty()) << cut.size() << " cut, first '" << cut.front() << "' in a viewport "
                                     << Toolbox().viewport()->width() << " wide";
        }
    }

    // Narrowed by the user, the column keeps to its share of the width.
    m_pWindow->resizeDocks({&Bar()}, {300}, Qt::Horizontal);
    Show(Generator("Trunk"));
    EXPECT_LE(Toolbox().GetLabelWidth(), Toolbox().viewport()->width() / 4);
    EXPECT_FALSE(CutLabels().empty());
}

TEST_F(MainWindowPropertyBarTest, ASeedShowsEveryDigit)
{
    CGenerator* pTrunk = Generator("Trunk");
    ASSERT_NE(pTrunk, nullptr);
    Show(pTrunk);
    CScrollableToolboxItem* pSeeds = nullptr;
    for (CScrollableToolboxItem* pGroup : Toolbox().GetItems())
        if (pGroup->GetLabel() == QStringLiteral("Random Seeds"))
            pSeeds = pGroup;
    ASSERT_NE(pSeeds, nullptr);
    QTest::mouseClick(pSeeds->GetGroupButton(), Qt::LeftButton);
    FinishScroll();
    int nLarge = 0;
    for (CScrollableToolboxItem* pRow : pSeeds->GetChildren())
    {
        auto* pField = qobject_cast<QDoubleSpinBox*>(pRow->GetGroupButton());
        if (pField == nullptr || pRow->GetProperty() == nullptr)
            continue;
        SCOPED_TRACE(pRow->GetLabel().toStdString());
        const int nSeed = pRow->GetProperty()->GetInt();
        nLarge += nSeed >= 1000000 ? 1 : 0;
        EXPECT_EQ(pField->text(), QString::number(nSeed));
        // Wide enough to show it.
        QLineEdit* pText = pField->findChild<QLineEdit*>();
        ASSERT_NE(pText, nullptr);
        EXPECT_LE(pText->fontMetrics().horizontalAdvance(pField->text()), pText->width());
    }
    // The sample's seeds are nine and ten digits long.
    EXPECT_GT(nLarge, 0);
}

TEST_F(MainWindowPropertyBarTest, ARevealedGroupShowsEveryRowAndNoHeaderLiesOverAShownRow)
{
    // A short window: the stacked headers take much of the bar.
    m_pWindow->resize(1280, 700);
    CGenerator* pTrunk = Generator("Trunk");
    ASSERT_NE(pTrunk, nullptr);
    Show(pTrunk);
    const std::vector<CScrollableToolboxItem*> groups = Toolbox().GetItems();
    ASSERT_GT(groups.size(), 10u);
    const int nBand = Toolbox().viewport()->height() - SToolboxMetrics::kRowHeight * static_cast<int>(groups.size());
    for (CScrollableToolboxItem* pGroup : groups)
    {
        SCOPED_TRACE(pGroup->GetLabel().toStdString());
        QTest::mouseClick(pGroup->GetGroupButton(), Qt::LeftButton);
        FinishScroll();
        if (const char* pFolder = std::getenv("PROPERTY_BAR_PICTURES"))
            Bar().grab().save(QString(pFolder) + "/bar_" + pGroup->GetLabel() + ".png");
        const std::vector<std::string> covered = CoveredRows();
        EXPECT_TRUE(covered.empty()) << covered.size() << " covered, first '" << covered.front() << "'";
        if (pGroup->GetFrameRect().height() > nBand)
            continue;
        ForEachRow(pGroup, [this](CScrollableToolboxItem& row) {
            EXPECT_TRUE(IsBetweenTheStacks(row)) << "hidden: " << row.GetLabel().toStdString();
        });
    }
    // Scrolled by hand through the whole page.
    QScrollBar* pScroll = Toolbox().verticalScrollBar();
    for (int nValue = 0; nValue <= pScroll->maximum(); nValue += 37)
    {
        pScroll->setValue(nValue);
        Settle();
        const std::vector<std::string> covered = CoveredRows();
        EXPECT_TRUE(covered.empty()) << "at " << nValue << ": " << covered.size() << " covered, first '"
                                     << covered.front() << "'";
    }
}
