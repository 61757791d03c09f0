// The Modeler's small shell widgets on Qt's offscreen platform.

#include "shell/ui/CCMyLineEditBuddy.h"
#include "shell/ui/CMyLineEdit.h"
#include "shell/ui/COpenGLPushButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>

#include <vector>

namespace
{
void EnsureWidgetsApplication()
{
    // Qt allows one application object per process, so an existing one is kept, whichever code
    // made it.
    if (QCoreApplication::instance() != nullptr)
        return;
    // QApplication keeps referring to argc and argv for as long as it lives, so both must have
    // static storage.
    static int s_nArgc = 3;
    static char s_acProgram[] = "modeler_ui_tests";
    static char s_acPlatformSwitch[] = "-platform";
    static char s_acPlatform[] = "offscreen";
    static char* s_apArgv[] = {s_acProgram, s_acPlatformSwitch, s_acPlatform, nullptr};
    static QApplication* s_pApplication = new QApplication(s_nArgc, s_apArgv);
    (void)s_pApplication;
}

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
    // The event is sent straight to the widget, so the test needs neither a shown window nor real
    // keyboard focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusIn); // no buddy yet: nothing to tell
    RecordingBuddy buddy;
    edit.SetBuddy(&buddy);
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
    // isHidden is true only for a widget hidden in its own right; isVisible would be false for any
    // child of this unshown button and prove nothing.
    EXPECT_TRUE(pPreview->isHidden());
    EXPECT_TRUE(pPreview->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(pPreview->focusPolicy(), Qt::NoFocus);
}

} // namespace
