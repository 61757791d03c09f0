/*
 * Checks a progress dialog built without a parent, with a cancel button, without one, and with
 * zero steps, reading its state back through its button, bar and label. The bar and the label are
 * checked separately, because SetProgress feeds both.
 */
#include "CProgressDialog.h"
#include "EditorUiFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace
{

using CProgressDialogTest = EditorUiTest;

TEST_F(CProgressDialogTest, SizeFollowsTheCancelButton)
{
    CProgressDialog cancellable(nullptr, 10, true);
    EXPECT_EQ(cancellable.size(), QSize(250, 110));
    ASSERT_NE(cancellable.GetCancelButton(), nullptr);
    EXPECT_EQ(cancellable.GetCancelButton()->text(), "Cancel");
    EXPECT_EQ(cancellable.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(cancellable.IsCancelled());
    cancellable.GetCancelButton()->click();
    EXPECT_TRUE(cancellable.IsCancelled());

    CProgressDialog plain(nullptr, 10, false);
    EXPECT_EQ(plain.size(), QSize(250, 75));
    EXPECT_EQ(plain.GetCancelButton(), nullptr);
    plain.SetProgress(4, "Step four");
    EXPECT_EQ(plain.GetProgressBar()->value(), 4);
    EXPECT_EQ(plain.GetLabel()->text(), "Step four");
}

TEST_F(CProgressDialogTest, NoStepsShowABusyBarWhateverTheProgress)
{
    CProgressDialog busy(nullptr, 0, false);
    // A range of 0 to 0 leaves the bar no position to show, so the value before the first
    // SetProgress is the reference: 5 and 100 must not move it.
    const int nUntouched = busy.GetProgressBar()->value();
    for (int nValue : {0, 5, 100})
    {
        busy.SetProgress(nValue, "Working");
        EXPECT_EQ(busy.GetProgressBar()->minimum(), 0);
        EXPECT_EQ(busy.GetProgressBar()->maximum(), 0) << nValue;
        EXPECT_EQ(busy.GetProgressBar()->value(), nUntouched) << nValue;
    }
    EXPECT_EQ(busy.GetLabel()->text(), "Working");
}

} // namespace
