/*
 * Checks which host CCompilerHost::Current returns before, during and after the life of registered
 * hosts, using recording hosts to see where a call arrives.
 */
#include "RecordingCompilerHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(CompilerHost, WithoutARegisteredHostEveryServiceDoesNothing)
{
    // Expects that no other host is alive in the process at this point.
    CCompilerHost& host = CCompilerHost::Current();
    host.EditEffectLod();
    host.EditWindLod();
    host.InvalidateTexture("bark.png");
    host.QueueTextureDeletion(7);
    host.ShowLodWarning("Oak");
    host.UpdateZoomText();
    EXPECT_FALSE(host.UseExtraSpaceNow(nullptr));
    EXPECT_FALSE(host.IsImageCreationSkipped());
    EXPECT_EQ(&CCompilerHost::Current(), &host) << "the same fallback every time";
}

TEST(CompilerHost, TheFirstHostBuiltIsCurrentUntilItIsDestroyed)
{
    // Taken before a host exists, so that its address can be compared after the block.
    CCompilerHost& fallback = CCompilerHost::Current();
    {
        RecordingCompilerHost first;
        RecordingCompilerHost second;
        EXPECT_TRUE(first.IsRegistered());
        EXPECT_FALSE(second.IsRegistered()) << "a second host does not displace the first";
        CCompilerHost::Current().EditWindLod();
        EXPECT_EQ(first.m_nWindLodEdits, 1);
        EXPECT_EQ(second.m_nWindLodEdits, 0);
    }
    EXPECT_EQ(&CCompilerHost::Current(), &fallback) << "a destroyed host is not reachable";

    auto pLater = std::make_unique<RecordingCompilerHost>();
    EXPECT_TRUE(pLater->IsRegistered());
    // The fallback answers false here, so a true answer below must come from the later host.
    pLater->m_bSkipImages = true;
    EXPECT_TRUE(CCompilerHost::Current().IsImageCreationSkipped());
}

} // namespace
