/*
 * Checks how a colour enters and leaves the button: as a packed number, through the copy and paste
 * menu, and by drag and drop. Copying on one button enables pasting on another, so the clipboard
 * is state shared between buttons, and signal spies confirm that a paste or drop is reported with
 * its colour.
 */
#include "CColorButton.h"
#include "EditorUiFixture.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

namespace
{

using CColorButtonTest = EditorUiTest;

TEST_F(CColorButtonTest, PackedColoursSwapRedAndBlue)
{
    CColorButton button;
    // Packed values hold alpha, blue, green and red from the high byte down, the reverse of
    // QColor's order for red and blue. 0x80336699 below thus means alpha 0x80, blue 0x33, green
    // 0x66 and red 0x99.
    button.SetPackedColor(0xFF0000FFu);
    EXPECT_EQ(button.GetColor(), QColor(255, 0, 0, 255));
    EXPECT_EQ(button.GetPackedColor(), 0xFF0000FFu);
    button.SetPackedColor(0x80336699u);
    EXPECT_EQ(button.GetColor().rgba(), qRgba(0x99, 0x66, 0x33, 0x80));
    EXPECT_EQ(button.GetPackedColor(), 0x80336699u);
}

// The clipboard lives for the process, so one test walks it from the start.
TEST_F(CColorButtonTest, PasteIsDisabledUntilSomeButtonCopied)
{
    CColorButton source(nullptr, Qt::green);
    CColorButton target(nullptr, Qt::blue);
    std::unique_ptr<QMenu> pMenu(target.CreateContextMenu());
    ASSERT_EQ(pMenu->actions().size(), 2);
    EXPECT_EQ(pMenu->actions().at(0)->text(), "Copy color");
    EXPECT_EQ(pMenu->actions().at(1)->text(), "Paste color");
    EXPECT_FALSE(pMenu->actions().at(1)->isEnabled());

    // The temporary menu lives until the end of the statement, long enough for the trigger. The
    // target's menu is then created afresh, and the new one has its paste item enabled.
    std::unique_ptr<QMenu>(source.CreateContextMenu())->actions().at(0)->trigger();
    pMenu.reset(target.CreateContextMenu());
    ASSERT_TRUE(pMenu->actions().at(1)->isEnabled());
    QSignalSpy pasted(&target, &CColorButton::pasteColor);
    pMenu->actions().at(1)->trigger();
    ASSERT_EQ(pasted.count(), 1);
    EXPECT_EQ(pasted.at(0).at(0).value<QColor>(), QColor(Qt::green));
    EXPECT_EQ(target.GetColor(), QColor(Qt::green));
}

TEST_F(CColorButtonTest, ADroppedColourIsShownAndReported)
{
    CColorButton button(nullptr, Qt::black);
    EXPECT_TRUE(button.acceptDrops());
    QSignalSpy changed(&button, &CColorButton::colorChanged);

    // Text that names a colour is not colour data, so this drop must change and report nothing.
    QMimeData text;
    text.setText("red");
    QDropEvent ignored(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &ignored);
    EXPECT_EQ(changed.count(), 0);

    QMimeData colour;
    colour.setColorData(QColor(10, 20, 30, 40));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &colour, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &colour, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &drop);
    ASSERT_EQ(changed.count(), 1);
    // Alpha 40 survives the drop, both in the signal and in the button.
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(10, 20, 30, 40));
    EXPECT_EQ(button.GetColor(), QColor(10, 20, 30, 40));
}

} // namespace
