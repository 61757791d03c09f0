// What the main window shows follows the model at once, through the real
// window with the broadleaf sample: the tab's modified mark after a property
// edit and the size of a freshly imported material.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "SampleWindowFixture.h"

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CScrollableToolboxItem.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "generation/CGenerator.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>

#include <string>

namespace
{
class MainWindowStateFollowsTest : public SampleWindowTest
{
protected:
    CPropertyBar& Bar() { return *m_pWindow->GetPropertyBar(); }
    QMdiSubWindow* SubWindow() const { return m_pWindow->findChild<QMdiArea*>()->currentSubWindow(); }
    template <class W> W* MaterialPaneWidget(const char* pName)
    {
        return m_pWindow->GetAssetPanes().GetMaterialPane()->findChild<W*>(QString::fromLatin1(pName));
    }
    // The shown number field of the first plain number row of the bar.
    QDoubleSpinBox* FirstNumberField()
    {
        QWidget* pViewport = Bar().GetToolbox()->viewport();
        for (QDoubleSpinBox* pField : pViewport->findChildren<QDoubleSpinBox*>())
            if (pField->isVisible() && pField->isEnabled() && pViewport->rect().contains(pField->geometry()) &&
                pField->decimals() > 0)
                return pField;
        return nullptr;
    }
};
} // namespace

TEST_F(MainWindowStateFollowsTest, APropertyEditMarksTheTabModifiedWithoutAnotherClick)
{
    CGenerator* pGenerator = Model().GetGenerators().back();
    m_pWindow->GetApp().SelectAll(false);
    static_cast<ZelSandboxIcon*>(pGenerator)->SetSelected(true);
    m_pWindow->GetApp().RequestRecompute();
    Settle();
    ASSERT_NE(SubWindow(), nullptr);
    ASSERT_FALSE(SubWindow()->isWindowModified());
    QDoubleSpinBox* pField = FirstNumberField();
    ASSERT_NE(pField, nullptr);

    // Typed as a user types it: the field takes a new value on Enter.
    auto* pText = pField->findChild<QLineEdit*>();
    ASSERT_NE(pText, nullptr);
    pField->setFocus(Qt::MouseFocusReason);
    pText->selectAll();
    QTest::keyClicks(pText, QString::number(pField->value() + 0.25, 'g', 6));
    QTest::keyClick(pText, Qt::Key_Return);
    Settle();
    ASSERT_TRUE(m_pTreeWindow->IsModified());
    EXPECT_TRUE(SubWindow()->isWindowModified());
    QTabBar* pTabs = m_pWindow->findChild<QMdiArea*>()->findChild<QTabBar*>();
    ASSERT_NE(pTabs, nullptr);
    EXPECT_TRUE(pTabs->tabText(pTabs->currentIndex()).contains(QLatin1Char('*')))
        << pTabs->tabText(pTabs->currentIndex()).toStdString();
}

TEST_F(MainWindowStateFollowsTest, AFreshlyImportedMaterialShowsItsSize)
{
    const QString strImage = m_output.filePath("wide.png");
    QImage image(64, 128, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(strImage));
    const size_t nMaterials = Model().GetAssets().GetMaterials().size();
    AnswerNextFileQuestion(strImage);
    m_pWindow->GetAssetPanes().ImportMaterialAsset();
    Settle();
    ASSERT_EQ(Model().GetAssets().GetMaterials().size(), nMaterials + 1);
    auto* pSize = MaterialPaneWidget<QPushButton>("m_pwDimensions");
    ASSERT_NE(pSize, nullptr);
    EXPECT_TRUE(pSize->text().startsWith("64x128")) << pSize->text().toStdString();
}
