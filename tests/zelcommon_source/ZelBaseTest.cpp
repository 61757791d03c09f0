#include "RecordingSysApp.h"
#include "ZelBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A holder that remembers every deletion notice and, when asked, releases the
// deleted object at once (the well-behaved pattern).
class Holder : public ZelBase
{
public:
    explicit Holder(bool bReleaseOnNotice) : m_bReleaseOnNotice(bReleaseOnNotice) {}

    void OnHeldObjectDeleted(ZelBase* pObject) override
    {
        m_vNotices.push_back(pObject);
        if (m_bReleaseOnNotice)
            Release(pObject);
    }

    std::vector<ZelBase*> m_vNotices;
    bool m_bReleaseOnNotice;
};

class ZelBaseTest : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};

TEST_F(ZelBaseTest, NameDefaultsToUndefinedAndEmptyTextClearsIt)
{
    ZelBase object;
    EXPECT_STREQ(object.GetName(), "undefined");
    EXPECT_FALSE(object.HasName());
    EXPECT_TRUE(object.SetName("Spine 1"));
    EXPECT_STREQ(object.GetName(), "Spine 1");
    EXPECT_TRUE(object.SetName(""));
    EXPECT_STREQ(object.GetName(), "undefined");
    EXPECT_TRUE(object.SetName("again"));
    EXPECT_TRUE(object.SetName(nullptr));
    EXPECT_STREQ(object.GetName(), "undefined");
}

TEST_F(ZelBaseTest, HoldAndReleaseKeepBothSidesTogether)
{
    ZelBase a, b, c;
    a.Hold(&b);
    a.Hold(&b); // twice changes nothing
    a.Hold(&c);
    a.Hold(nullptr);
    EXPECT_TRUE(a.IsHolding(&b));
    EXPECT_TRUE(b.IsHeldBy(&a));
    EXPECT_EQ(a.GetHeldObjects().size(), 2u);
    EXPECT_EQ(b.GetHolders(), std::vector<ZelBase*>{&a});

    b.Release(&a); // b does not hold a: nothing changes
    EXPECT_TRUE(a.IsHolding(&b));

    a.Release(&b);
    EXPECT_FALSE(a.IsHolding(&b));
    EXPECT_FALSE(b.IsHeldBy(&a));
    EXPECT_TRUE(b.GetHolders().empty());
    a.Release(&b); // releasing again changes nothing
    EXPECT_EQ(a.GetHeldObjects(), std::vector<ZelBase*>{&c});
    a.Release(&c);
}

TEST_F(ZelBaseTest, DeleteTellsEveryHolderOnceAndLeavesTheHoldersSet)
{
    Holder first(false), second(false);
    ZelBase target;
    first.Hold(&target);
    second.Hold(&target);

    target.Delete();

    EXPECT_TRUE(target.IsDeleted());
    EXPECT_EQ(first.m_vNotices, std::vector<ZelBase*>{&target});
    EXPECT_EQ(second.m_vNotices, std::vector<ZelBase*>{&target});
    // Deleting does not break the holds; holders release on their own.
    EXPECT_EQ(target.GetHolders().size(), 2u);
    first.Release(&target);
    second.Release(&target);
    EXPECT_TRUE(m_app.ConsoleLines().empty());
}

TEST_F(ZelBaseTest, DeletingAHolderReleasesWhatItHoldsAndReportsOnlyWhenNamed)
{
    struct Case
    {
        const char* pName;
        size_t nExpectedLines;
    };
    const Case cases[] = {{"", 0}, {"Leaf 3", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_app.ClearRecords();
        ZelBase holder, held;
        holder.SetName(c.pName);
        holder.Hold(&held);

        holder.Delete();

        EXPECT_TRUE(holder.GetHeldObjects().empty());
        EXPECT_TRUE(held.GetHolders().empty());
        const std::vector<std::string> lines = m_app.ConsoleLines();
        ASSERT_EQ(lines.size(), c.nExpectedLines);
        if (c.nExpectedLines == 1)
        {
            EXPECT_EQ(lines[0], "<error> Object [Leaf 3] was deleted without releasing held objects correctly.\n");
        }
    }
}

TEST_F(ZelBaseTest, HoldersReleasingOnNoticeKeepNoPointerToTheDeletedObject)
{
    std::vector<std::unique_ptr<Holder>> holders;
    for (int i = 0; i < 4; ++i)
        holders.push_back(std::make_unique<Holder>(true));
    auto target = std::make_unique<ZelBase>();
    target->SetName("Force");
    for (auto& pHolder : holders)
        pHolder->Hold(target.get());

    target->Delete();
    ZelBase* pTarget = target.get();
    target.reset();

    for (auto& pHolder : holders)
    {
        EXPECT_EQ(pHolder->m_vNotices.size(), 1u);
        EXPECT_FALSE(pHolder->IsHolding(pTarget));
        EXPECT_TRUE(pHolder->GetHeldObjects().empty());
    }
    // Every holder released in time: no complaint from the destructor.
    EXPECT_EQ(m_app.CountConsole("without being released"), 0u);
}

TEST_F(ZelBaseTest, DestroyingAStillHeldObjectReportsAndDetachesItFromItsHolders)
{
    Holder careless(false);
    auto target = std::make_unique<ZelBase>();
    target->SetName("Collision 1");
    careless.Hold(target.get());
    ZelBase* pTarget = target.get();

    target->Delete();
    target.reset(); // the holder never released it

    EXPECT_EQ(careless.m_vNotices.size(), 1u);
    // The holder's set no longer points into freed memory; releasing or
    // deleting the holder afterwards is safe (ASan watches).
    EXPECT_FALSE(careless.IsHolding(pTarget));
    EXPECT_TRUE(careless.GetHeldObjects().empty());
    careless.Delete();
    EXPECT_EQ(m_app.CountConsole("<error> Object [Collision 1] was deleted without being released by holders "
                                 "correctly.\n"),
              1u);
}

TEST_F(ZelBaseTest, DestroyingAHolderDetachesItFromTheObjectsItHolds)
{
    ZelBase held;
    {
        Holder holder(false);
        holder.Hold(&held);
    }
    EXPECT_TRUE(held.GetHolders().empty());
    // A later Delete must not notify the destroyed holder (ASan watches).
    held.Delete();
    EXPECT_TRUE(held.IsDeleted());
}

TEST_F(ZelBaseTest, AHolderDestroyedByAnEarlierNoticeIsNotNotified)
{
    // The first holder to hear of the deletion destroys the other one.
    class Destroyer : public ZelBase
    {
    public:
        std::unique_ptr<Holder>* m_ppVictim = nullptr;
        void OnHeldObjectDeleted(ZelBase* pObject) override
        {
            Release(pObject);
            m_ppVictim->reset();
        }
    };

    ZelBase target;
    auto victim = std::make_unique<Holder>(true);
    Destroyer destroyer;
    destroyer.m_ppVictim = &victim;
    // Holders are told in address order, so the victim is either told first
    // and then destroyed, or destroyed first and skipped; either way nothing
    // touches freed memory (ASan watches).
    destroyer.Hold(&target);
    victim->Hold(&target);

    target.Delete();

    EXPECT_EQ(victim, nullptr);
    EXPECT_TRUE(target.GetHolders().empty());
}
} // namespace
