#include "ZelTexture.h"
#include "ZelTextureCache.h"
#include "ZelTextureDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The cache is process-wide: each test starts and ends with it empty.
class ZelTextureCacheTest : public testing::Test
{
protected:
    void SetUp() override { Drain(); }
    void TearDown() override { Drain(); }

    static std::vector<uint32_t> Drain(bool bForce = true)
    {
        std::vector<uint32_t> names;
        ZelTextureCache::Instance().TakeNamesToDelete(bForce, names);
        std::sort(names.begin(), names.end());
        return names;
    }

    ZelTextureCache& m_cache = ZelTextureCache::Instance();
};

TEST_F(ZelTextureCacheTest, CountsFollowAddRefAndReleaseAndEntriesWaitForThePurge)
{
    m_cache.Add("a.dds", 11, 256, 128);
    EXPECT_TRUE(m_cache.IsDirty());
    ZelTextureCache::Entry* pEntry = ZelTextureCacheFind("a.dds");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->uiName, 11u);
    EXPECT_EQ(pEntry->nCount, 1);
    EXPECT_EQ(pEntry->uiWidth, 256);
    EXPECT_EQ(pEntry->uiHeight, 128);
    // Exact, case-sensitive paths.
    EXPECT_EQ(ZelTextureCacheFind("A.dds"), nullptr);

    EXPECT_TRUE(Drain(false).empty()); // still held
    EXPECT_FALSE(m_cache.IsDirty());
    EXPECT_EQ(ZelTextureCacheAddRef(11), 2);
    EXPECT_FALSE(m_cache.IsDirty()); // taking a reference is no reason to purge
    EXPECT_EQ(ZelTextureCacheRelease(11), 1);
    EXPECT_TRUE(m_cache.IsDirty());
    EXPECT_EQ(ZelTextureCacheRelease(11), 0);
    EXPECT_EQ(ZelTextureCacheRelease(11), 0); // never below 0
    // At 0 the entry stays until the purge, and can be taken again.
    ASSERT_NE(ZelTextureCacheFind("a.dds"), nullptr);
    EXPECT_EQ(ZelTextureCacheAddRef(11), 1);
    EXPECT_EQ(ZelTextureCacheRelease(11), 0);

    EXPECT_EQ(Drain(false), std::vector<uint32_t>{11});
    EXPECT_EQ(ZelTextureCacheFind("a.dds"), nullptr);
    EXPECT_EQ(m_cache.GetEntryCount(), 0u);
}

TEST_F(ZelTextureCacheTest, NameZeroAndUnknownNames)
{
    EXPECT_EQ(ZelTextureCacheAddRef(0), 0);
    EXPECT_EQ(ZelTextureCacheRelease(0), 0);
    EXPECT_TRUE(m_cache.GetOrphans().empty());
    EXPECT_EQ(ZelTextureCacheAddRef(77), 0);
    // An unknown name is not deleted at once but at the next purge.
    EXPECT_EQ(ZelTextureCacheRelease(77), 0);
    EXPECT_EQ(m_cache.GetOrphans(), std::vector<uint32_t>{77});
    EXPECT_EQ(Drain(false), std::vector<uint32_t>{77});
    EXPECT_TRUE(m_cache.GetOrphans().empty());
}

TEST_F(ZelTextureCacheTest, OnlyADirtyCacheIsSearchedUnlessForced)
{
    m_cache.Add("held.tga", 5, 1, 1);
    m_cache.Add("free.tga", 6, 1, 1);
    ZelTextureCacheRelease(6);
    EXPECT_EQ(Drain(false), std::vector<uint32_t>{6});
    EXPECT_EQ(m_cache.GetEntryCount(), 1u);
    // Force takes held entries too.
    EXPECT_EQ(Drain(true), std::vector<uint32_t>{5});
    EXPECT_EQ(m_cache.GetEntryCount(), 0u);
}

TEST_F(ZelTextureCacheTest, EmptyTexturesCopyAndDestroyWithoutTouchingTheCache)
{
    ZelTexture a;
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(a.GetName(), 0u);
    EXPECT_EQ(a.GetWidth(), 0);
    {
        ZelTexture b(a);
        ZelTexture c;
        c = b;
        const ZelTexture& sameC = c; // self-assignment through a second name
        c = sameC;
        c.Unload();
    }
    EXPECT_FALSE(m_cache.IsDirty());
    EXPECT_TRUE(m_cache.GetOrphans().empty());
}

TEST_F(ZelTextureCacheTest, TexturesHoldNewAndCachedNamesThroughTheCache)
{
    ZelTextureDef def;
    def.uiName = 7;
    def.uiWidth = 64;
    def.uiHeight = 32;
    ZelTexture made;
    made.HoldNew("leaf.png", def);
    EXPECT_EQ(made.GetName(), 7u);
    EXPECT_EQ(made.GetWidth(), 64);
    ASSERT_NE(ZelTextureCacheFind("leaf.png"), nullptr);
    EXPECT_EQ(ZelTextureCacheFind("leaf.png")->nCount, 1);

    ZelTexture shared;
    EXPECT_TRUE(shared.HoldCached("leaf.png"));
    EXPECT_EQ(shared.GetName(), 7u);
    EXPECT_EQ(shared.GetHeight(), 32);
    EXPECT_EQ(ZelTextureCacheFind("leaf.png")->nCount, 2);

    // An unknown path leaves the texture empty and releases what it held.
    EXPECT_FALSE(shared.HoldCached("bark.png"));
    EXPECT_FALSE(shared.IsLoaded());
    EXPECT_EQ(ZelTextureCacheFind("leaf.png")->nCount, 1);
}
} // namespace
