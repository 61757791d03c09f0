/*
 * Tests the text form of GUIDs and the index that finds nodes by GUID. The text tests encode and
 * decode one known identifier and feed the decoder strings it must refuse. The index tests reach
 * one shared LoadNodeIndex through Get, which gives null unless a Scope is alive. Their node
 * pointers are made-up addresses that may be compared but never followed.
 */
#include "document/GuidText.h"
#include "document/LoadNodeIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

TEST(GuidText, WordsAreWrittenLittleEndianInBase64)
{
    // The first word is stored as the bytes DE 91 F5 91, and the first three of them make the
    // base64 group "3pH1". Sixteen bytes give 22 characters plus two padding signs.
    const ZelGuid guid{{0x91F591DEu, 0x4C570154u, 0x59C83887u, 0x4F901991u}};
    EXPECT_EQ("3pH1kVQBV0yHOMhZkRmQTw==", GuidToText(guid));
    ZelGuid read;
    ASSERT_TRUE(GuidFromText("3pH1kVQBV0yHOMhZkRmQTw==", read));
    EXPECT_EQ(guid, read);
    // The padding is not needed for the 16 bytes.
    ASSERT_TRUE(GuidFromText("3pH1kVQBV0yHOMhZkRmQTw", read));
    EXPECT_EQ(guid, read);
}

TEST(GuidText, UndecodableTextLeavesTheIdentifierAlone)
{
    const char* const texts[] = {
        "",
        "&$UNKNOWN&$",                // the readers' marker
        "3pH1kVQBV0yHOMhZkRmQ",       // too short for 16 bytes
        "3pH1kVQB V0yHOMhZkRmQTw==",  // a blank inside
        "3pH1kVQBV0yHOMhZkRm#Tw==",   // outside the alphabet
    };
    for (const char* pText : texts)
    {
        // The preset value shows whether a failed decode wrote into the output. The 20-character
        // text, for example, would fill only 15 bytes.
        ZelGuid guid{{1, 2, 3, 4}};
        EXPECT_FALSE(GuidFromText(pText, guid)) << pText;
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((ZelGuid{{1, 2, 3, 4}}), guid) << pText;
    }
}

TEST(LoadNodeIndex, ExistsOnceAndOnlyInsideItsScope)
{
    EXPECT_EQ(nullptr, LoadNodeIndex::Get());
    {
        LoadNodeIndex::Scope outer;
        EXPECT_TRUE(outer.OwnsIndex());
        LoadNodeIndex* pIndex = LoadNodeIndex::Get();
        ASSERT_NE(nullptr, pIndex);
        auto* pNode = reinterpret_cast<CNode*>(0x1000);
        const ZelGuid guid{{5, 6, 7, 8}};
        pIndex->Enter(guid, pNode);
        // A null node is not entered, so the count below stays at 1.
        pIndex->Enter(ZelGuid{{9, 9, 9, 9}}, nullptr);
        EXPECT_EQ(1u, pIndex->GetCount());
        EXPECT_EQ(pNode, pIndex->Find(guid));
        EXPECT_TRUE(pIndex->Contains(guid));
        EXPECT_EQ(nullptr, pIndex->Find(ZelGuid{{5, 6, 7, 9}}));
        {
            // A second scope (a nested load) leaves the first one's index alone.
            LoadNodeIndex::Scope inner;
            EXPECT_FALSE(inner.OwnsIndex());
            EXPECT_FALSE(LoadNodeIndex::Create());
        }
        // The inner scope did not own the index, so its end must leave the index and its entries
        // in place.
        EXPECT_EQ(pIndex, LoadNodeIndex::Get());
        EXPECT_EQ(pNode, pIndex->Find(guid));
    }
    EXPECT_EQ(nullptr, LoadNodeIndex::Get());
}

TEST(LoadNodeIndex, KeysDifferingInAnyByteStayApart)
{
    LoadNodeIndex::Scope scope;
    LoadNodeIndex* pIndex = LoadNodeIndex::Get();
    ASSERT_NE(nullptr, pIndex);
    // Each identifier differs from the first in one byte only.
    const ZelGuid guids[] = {
        {{0x00000001u, 0, 0, 0}}, {{0x00000100u, 0, 0, 0}}, {{0x01000000u, 0, 0, 0}},
        {{0, 0x00000001u, 0, 0}}, {{0, 0, 0x00010000u, 0}}, {{0, 0, 0, 0x80000000u}},
    };
    for (size_t i = 0; i < sizeof(guids) / sizeof(guids[0]); ++i)
        pIndex->Enter(guids[i], reinterpret_cast<CNode*>(0x1000 + 16 * i));
    ASSERT_EQ(sizeof(guids) / sizeof(guids[0]), pIndex->GetCount());
    for (size_t i = 0; i < sizeof(guids) / sizeof(guids[0]); ++i)
        EXPECT_EQ(reinterpret_cast<CNode*>(0x1000 + 16 * i), pIndex->Find(guids[i])) << i;
}

// Enough identifiers to make the table grow several times; an identifier
// entered twice keeps its first node unless replaced on purpose.
TEST(LoadNodeIndex, KeepsEveryNodeAcrossGrowthAndEntersOnlyOnce)
{
    LoadNodeIndex::Scope scope;
    LoadNodeIndex* pIndex = LoadNodeIndex::Get();
    ASSERT_NE(nullptr, pIndex);
    const uint32_t kCount = 5000;
    // Only the third word varies, so two keys differ in at most two of their sixteen bytes.
    auto guidOf = [](uint32_t i) { return ZelGuid{{0x5EED0001u, 0, i, 0xB0A7u}}; };
    auto nodeOf = [](uint32_t i) { return reinterpret_cast<CNode*>(0x1000 + 16 * static_cast<uintptr_t>(i)); };
    for (uint32_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(pIndex->EnterIfAbsent(guidOf(i), nodeOf(i))) << i;
    EXPECT_EQ(kCount, pIndex->GetCount());
    for (uint32_t i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(nodeOf(i), pIndex->Find(guidOf(i))) << i;
        // A different node is offered on purpose: the refusal must leave the first one in place,
        // as the lookup of entry 7 confirms.
        EXPECT_FALSE(pIndex->EnterIfAbsent(guidOf(i), nodeOf(i + 1))) << i;
    }
    EXPECT_EQ(nodeOf(7), pIndex->Find(guidOf(7)));
    EXPECT_FALSE(pIndex->Contains(guidOf(kCount)));
    EXPECT_EQ(nullptr, pIndex->Find(guidOf(kCount)));
    EXPECT_FALSE(pIndex->EnterIfAbsent(guidOf(kCount), nullptr));

    // Unlike EnterIfAbsent, Enter replaces the node of a known key, and the count stays the same.
    pIndex->Enter(guidOf(7), nodeOf(kCount));
    EXPECT_EQ(nodeOf(kCount), pIndex->Find(guidOf(7)));
    EXPECT_EQ(kCount, pIndex->GetCount());
}

} // namespace
