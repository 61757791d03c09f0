#include "CApplication.h"
#include "CModelerStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <memory>

namespace
{

// What a style paints for the primitive on a white 20 x 20 picture.
QImage Painted(const QStyle& style, QStyle::PrimitiveElement eElement)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionButton option;
    option.rect = QRect(2, 2, 16, 16);
    option.state = QStyle::State_Enabled | QStyle::State_On;
    option.palette = QPalette(QColor(200, 200, 200)); // the same for every style
    QPainter painter(&image);
    style.drawPrimitive(eElement, &option, &painter, nullptr);
    return image;
}

// The application of this test, on Qt's offscreen platform.
TEST(CModelerStyle, FusionWithTheWindowsSizesAndIndicatorsAndThreeHintsOff)
{
    // A program has one application: this test makes its own, so it runs
    // only in a process of its own (as the test runner starts every test).
    // Ending another test's application would leave the later widget tests
    // without one.
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "needs a process without an application";
    int nArgc = 3;
    char acProgram[] = "editor_ui_tests";
    char acPlatformSwitch[] = "-platform";
    char acPlatform[] = "offscreen";
    char* apArgv[] = {acProgram, acPlatformSwitch, acPlatform, nullptr};
    CApplication application(nArgc, apArgv, "VerdaxionModeler7");
    const auto* pStyle = dynamic_cast<const CModelerStyle*>(QApplication::style());
    ASSERT_NE(pStyle, nullptr) << "the application's style";

    const std::unique_ptr<QStyle> pFusion(QStyleFactory::create("Fusion"));
    const std::unique_ptr<QStyle> pWindows(QStyleFactory::create("Windows"));
    ASSERT_TRUE(pFusion && pWindows);
    for (QStyle::StyleHint eHint : {QStyle::SH_ComboBox_Popup, QStyle::SH_DialogButtonLayout,
                                    QStyle::SH_DialogButtonBox_ButtonsHaveIcons})
        EXPECT_EQ(pStyle->styleHint(eHint), 0) << eHint;
    EXPECT_EQ(pStyle->styleHint(QStyle::SH_Menu_SloppySubMenus), pFusion->styleHint(QStyle::SH_Menu_SloppySubMenus));

    QStyleOptionButton button;
    button.text = "Compile";
    for (QStyle::ContentsType eType : {QStyle::CT_PushButton, QStyle::CT_CheckBox, QStyle::CT_ComboBox})
        EXPECT_EQ(pStyle->sizeFromContents(eType, &button, QSize(40, 12)),
                  pWindows->sizeFromContents(eType, &button, QSize(40, 12)))
            << eType;

    ASSERT_NE(Painted(*pFusion, QStyle::PE_IndicatorCheckBox), Painted(*pWindows, QStyle::PE_IndicatorCheckBox));
    EXPECT_EQ(Painted(*pStyle, QStyle::PE_IndicatorCheckBox), Painted(*pWindows, QStyle::PE_IndicatorCheckBox));
    EXPECT_EQ(Painted(*pStyle, QStyle::PE_IndicatorRadioButton), Painted(*pFusion, QStyle::PE_IndicatorRadioButton));
}

} // namespace
