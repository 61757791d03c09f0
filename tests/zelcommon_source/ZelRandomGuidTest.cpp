#include "ZelRandomGuid.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

TEST(ZelRandomGuid, EveryIdentifierIsANewVersionFourUuidInFieldOrder)
{
    std::set<ZelGuid> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const ZelGuid guid = NewRandomGuid();
        EXPECT_TRUE(seen.insert(guid).second) << "repeated at " << i;
        // The version sits in the top nibble of the third field, which is the
        // upper half of the second word; the variant in the first byte of the
        // eight, the lowest byte of the third word.
        EXPECT_EQ(guid.m_auiData[1] >> 28, 4u);
        EXPECT_EQ(guid.m_auiData[2] & 0xC0u, 0x80u);
    }
}

} // namespace
