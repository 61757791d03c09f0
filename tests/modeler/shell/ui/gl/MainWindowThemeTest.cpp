// The dark theme through the real main window with the broadleaf sample
// open: an enabled control's text stands out from its face, and a disabled
// one's is visibly greyer, on the ribbon, in the property bar and in dialogs.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "../../../treewindow/ui/gl/SampleMainWindowFixture.h"

#include "CPropertyBar.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
// How far the text of a button stands out from its face: the face is the
// most common grey inside the frame, the text its farthest pixel within the
// columns the centred label's text takes (right of its icon), so that a
// coloured picture does not stand in for the text.
int TextContrast(QAbstractButton& button)
{
    QCoreApplication::processEvents();
    const QImage image = button.grab().toImage();
    const int nText = button.fontMetrics().horizontalAdvance(button.text());
    const int nIcon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    const int nLeft = std::max(3, (image.width() - nIcon - nText) / 2 + nIcon);
    const int nRight = std::min(image.width() - 3, nLeft + nText);
    std::array<int, 256> counts{};
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = nLeft; x < nRight; ++x)
            ++counts[static_cast<size_t>(qGray(image.pixel(x, y)))];
    const int nFace = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    int nContrast = 0;
    for (int nGrey = 0; nGrey < 256; ++nGrey)
        if (counts[static_cast<size_t>(nGrey)] > 0)
            nContrast = std::max(nContrast, std::abs(nGrey - nFace));
    return nContrast;
}

class MainWindowThemeTest : public SampleMainWindowFixture
{
protected:
    template <class T>
    T* Find(QWidget* pRoot, const std::function<bool(T*)>& fnWanted)
    {
        for (T* pWidget : pRoot->findChildren<T*>())
            if (pWidget->isVisible() && fnWanted(pWidget))
                return pWidget;
        return nullptr;
    }
    // The contrast of the button enabled, then disabled; it is enabled again after.
    std::pair<int, int> Contrasts(QAbstractButton& button)
    {
        button.setEnabled(true);
        const int nEnabled = TextContrast(button);
        button.setEnabled(false);
        const int nDisabled = TextContrast(button);
        button.setEnabled(true);
        return {nEnabled, nDisabled};
    }
    void ExpectReadableAndDistinct(const char* pWhat, QAbstractButton* pButton)
    {
        SCOPED_TRACE(pWhat);
        ASSERT_NE(pButton, nullptr);
        const auto [nEnabled, nDisabled] = Contrasts(*pButton);
        // Light text on a dark face, or the reverse: well apart when enabled.
        EXPECT_GE(nEnabled, 110) << "the enabled text hardly stands out";
        EXPECT_LE(nDisabled, nEnabled - 50) << "enabled " << nEnabled << ", disabled " << nDisabled;
    }
};
} // namespace

TEST_F(MainWindowThemeTest, EnabledControlsStandOutAndDisabledOnesAreGreyer)
{
    ASSERT_NE(Window(), nullptr);
    ExpectReadableAndDistinct("the ribbon's Render entry",
                              Find<QPushButton>(m_pWindow.get(), [](QPushButton* pButton) {
                                  return pButton->objectName() == "RibbonButton" && pButton->text() == "Render";
                              }));

    // The property bar's group headers show once a page is open.
    QAbstractButton* pTreeProperties = Find<QAbstractButton>(
        m_pWindow->GetPropertyBar(), [](QAbstractButton* pButton) { return pButton->text() == "Tree properties"; });
    ASSERT_NE(pTreeProperties, nullptr);
    pTreeProperties->click();
    Settle();
    ExpectReadableAndDistinct("a property group's header",
                              Find<QPushButton>(m_pWindow->GetPropertyBar(), [](QPushButton* pButton) {
                                  return pButton->objectName() == "PropertyGroupButton" && !pButton->text().isEmpty();
                              }));

    bool bShown = false;
    m_pWindow->SetDialogRunner([&](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        bShown = true;
        ExpectReadableAndDistinct("the Preferences' reset button",
                                  Find<QPushButton>(&dialog, [](QPushButton* pButton) {
                                      return pButton->objectName() == "pResetGeneral";
                                  }));
        dialog.hide();
        return static_cast<int>(QDialog::Rejected);
    });
    m_pWindow->slotPreferences(0);
    EXPECT_TRUE(bShown);
}
