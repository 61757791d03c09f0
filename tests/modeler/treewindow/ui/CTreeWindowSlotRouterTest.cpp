// Entries and buttons name the slot they call by signature; the router finds
// the receiver among several that has it, so a slot that moves from one
// role object to another keeps its entries working.
#include "treewindow/ui/CTreeWindowSlotRouter.h"

#include "WidgetsApplication.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace
{
class SlotRouterTest : public ::testing::Test
{
protected:
    // Before the fixture's actions exist.
    static void SetUpTestSuite() { EnsureWidgetsApplication(); }
    SlotRouterTest()
    {
        m_target.setCheckable(true);
        QObject::connect(&m_target, &QAction::triggered, [this]() { ++m_nTriggered; });
        // The timer comes first: a slot both have would go to it.
        m_router.AddReceiver(&m_timer);
        m_router.AddReceiver(&m_target);
    }

    QTimer m_timer;
    QAction m_target;
    int m_nTriggered = 0;
    CTreeWindowSlotRouter m_router;
};

TEST_F(SlotRouterTest, FindsTheFirstReceiverThatHasTheSlot)
{
    struct Case
    {
        const char* m_pSignature;
        const QObject* m_pExpected;
    };
    const Case cases[] = {{"start()", &m_timer},
                          {"setChecked(bool)", &m_target},
                          {"setChecked( bool )", &m_target},
                          {"deleteLater()", &m_timer},
                          {"noSuchSlot()", nullptr},
                          {"trigger(bool)", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(m_router.FindReceiver(c.m_pSignature), c.m_pExpected) << c.m_pSignature;
}

TEST_F(SlotRouterTest, EntriesReachTheirSlotAndPassTheirCheckedStateToAToggledOne)
{
    QMenu menu;
    QAction* pPlain = m_router.AddEntry(&menu, "Plain", "trigger()");
    QAction* pToggle = m_router.AddValueEntry(&menu, "Toggle", "setChecked(bool)", 7, true, false);
    QAction* pMissing = m_router.AddEntry(&menu, "Missing", "noSuchSlot()");
    EXPECT_EQ(pToggle->data().toInt(), 7);
    EXPECT_EQ(pMissing->property("windowSlot").toString(), QStringLiteral("noSuchSlot()"));

    pPlain->trigger();
    EXPECT_EQ(m_nTriggered, 1);
    pToggle->trigger();
    EXPECT_TRUE(m_target.isChecked());
    pToggle->trigger();
    EXPECT_FALSE(m_target.isChecked());
    pMissing->trigger();
    EXPECT_EQ(m_nTriggered, 1);
}

TEST_F(SlotRouterTest, InvokesASlotByNameWhereverItIs)
{
    EXPECT_TRUE(m_router.Invoke("trigger"));
    EXPECT_EQ(m_nTriggered, 1);
    EXPECT_TRUE(m_router.Invoke("setChecked", true));
    EXPECT_TRUE(m_target.isChecked());
    EXPECT_TRUE(m_router.Invoke("start"));
    EXPECT_TRUE(m_timer.isActive());
    EXPECT_FALSE(m_router.Invoke("noSuchSlot"));
    EXPECT_FALSE(m_router.Invoke("start", true));
}
} // namespace
