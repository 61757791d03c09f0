// The Modeler's small shell widgets on Qt's offscreen platform.

#include "assetpanes/ui/CCMyLineEditBuddy.h"
#include "assetpanes/ui/CMyLineEdit.h"
#include "assetpanes/ui/COpenGLPushButton.h"

#include "WidgetsApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>

#include <vector>

namespace
{
// Stands in for the owner of a line edit. It stores the pointer from each call, so the test can
// check both how many notices arrived and which edit they named.
class RecordingBuddy : public CCMyLineEditBuddy
{
public:
    void OnLineEditFocusIn(QLineEdit* pLineEdit) override { m_vFocused.push_back(pLineEdit); }
    std::vector<QLineEdit*> m_vFocused;
};

TEST(CMyLineEdit, TellsItsBuddyAfterGainingTheFocus)
{
    EnsureWidgetsApplication();
    CMyLineEdit edit;
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusIn); // no buddy yet: nothing to tell
    RecordingBuddy buddy;
    edit.SetBuddy(&buddy);
    // The first send came before SetBuddy, so the list must hold exactly one entry, from this
    // second send.
    QApplication::sendEvent(&edit, &focusIn);
    ASSERT_EQ(buddy.m_vFocused.size(), 1u);
    EXPECT_EQ(buddy.m_vFocused[0], &edit);
}

TEST(COpenGLPushButton, HoldsAHiddenPreviewThatLetsClicksThrough)
{
    EnsureWidgetsApplication();
    COpenGLPushButton button;
    EXPECT_EQ(button.objectName(), "OpenGLPushButton");
    ASSERT_NE(button.layout(), nullptr);
    EXPECT_EQ(button.layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    QWidget* pPreview = button.GetPreview();
    // isHidden reports the preview's own state. isVisible would prove nothing here, since it is
    // false for any child of a button that has not been shown.
    EXPECT_TRUE(pPreview->isHidden());
    EXPECT_TRUE(pPreview->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(pPreview->focusPolicy(), Qt::NoFocus);
}

} // namespace
