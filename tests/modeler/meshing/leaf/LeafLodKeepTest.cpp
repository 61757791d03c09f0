// The keep test at the ends of its range: the override edits, a keep curve
// that keeps every leaf, and one that keeps none but the keep share.

#include "meshing/leaf/LeafLodKeep.h"

#include <gtest/gtest.h>

TEST(LeafLodKeep, TheOverrideAndTheKeepShareDecideAtTheExtremes)
{
    struct Case
    {
        const char* pWhat;
        int32_t nOverride;
        float fCurve; // the keep curve, flat
        float fKeep;
        float t;
        bool bAbsent;
    };
    const Case cases[] = {
        {"a full curve keeps the leaf everywhere", 0, 1.0f, 0.0f, 1.0f, false},
        {"an empty curve drops it wherever the share is short of all", 0, 0.0f, 0.5f, 0.0f, true},
        {"an empty curve with the whole share keeps it", 0, 0.0f, 1.0f, 1.0f, false},
        {"kept by the override against an empty curve", 1, 0.0f, 0.0f, 1.0f, false},
        {"the other override drops it at the last level", 2, 1.0f, 1.0f, 1.0f, true},
        {"and keeps the earlier ones to the curve", 2, 1.0f, 1.0f, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        LeafMeshSettings settings;
        settings.m_nKeepOverride = c.nOverride;
        settings.m_lodKeep.m_fConstant = c.fCurve;
        settings.m_fLodKeep = c.fKeep;
        EXPECT_EQ(c.bAbsent, LeafLodKeep::IsAbsent(settings, c.t)) << c.pWhat;
    }
}
