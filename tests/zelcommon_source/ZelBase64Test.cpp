// Base64 coding of binary blocks in model files.

#include "ZelBase64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(ZelBase64, EncodesStandardAlphabetWithPaddingAndNoLineBreaks)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {std::string("\x00", 1), "AA=="},
        {std::string("\x00\x10", 2), "ABA="},
        {std::string("\x00\x10\x83", 3), "ABCD"},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const Case& c : cases)
    {
        std::string out = "stale";
        ASSERT_TRUE(Base64Encode(c.bytes.data(), static_cast<int>(c.bytes.size()), out));
        EXPECT_EQ(out, c.text);
        std::string back(c.bytes.size(), '\x55');
        ASSERT_TRUE(Base64Decode(c.text, back.data(), static_cast<int>(back.size()))) << c.text;
        EXPECT_EQ(back, c.bytes) << c.text;
    }
    // Long blocks stay on one line.
    std::string out;
    const std::vector<unsigned char> block(3000, 0xA5);
    ASSERT_TRUE(Base64Encode(block.data(), static_cast<int>(block.size()), out));
    EXPECT_EQ(out.size(), 4000u);
    EXPECT_EQ(out.find('\n'), std::string::npos);
}

TEST(ZelBase64, EveryLengthRoundTrips)
{
    for (int n = 0; n <= 70; ++n)
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 73 + n);
        std::string text;
        ASSERT_TRUE(Base64Encode(bytes.data(), n, text));
        EXPECT_EQ(text.size(), static_cast<size_t>((n + 2) / 3 * 4));
        std::vector<unsigned char> back(static_cast<size_t>(n), 0xEE);
        ASSERT_TRUE(Base64Decode(text, back.data(), n)) << n;
        EXPECT_EQ(back, bytes) << n;
    }
}

TEST(ZelBase64, DecodeNeedsOnlyEnoughCharacters)
{
    // 22 characters carry 132 bits: enough for 16 bytes (a GUID) without padding.
    const std::string guid = "AAECAwQFBgcICQoLDA0ODw";
    unsigned char bytes[16];
    ASSERT_TRUE(Base64Decode(guid, bytes, 16));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], i);
    // Characters after the last needed one are never looked at.
    ASSERT_TRUE(Base64Decode(guid + "\n!!", bytes, 16));
    unsigned char two[2];
    ASSERT_TRUE(Base64Decode("ABA=garbage\n", two, 2));
    EXPECT_EQ(two[0], 0x00);
    EXPECT_EQ(two[1], 0x10);
    // "=" reads as zero bits.
    unsigned char one[1];
    ASSERT_TRUE(Base64Decode("/=", one, 1));
    EXPECT_EQ(one[0], 0xFC);
}

TEST(ZelBase64, DecodeFailures)
{
    unsigned char buffer[4];
    // Too short: the buffer is untouched.
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_FALSE(Base64Decode("AAAA", buffer, 4));
    EXPECT_FALSE(Base64Decode("", buffer, 1));
    for (unsigned char b : buffer)
        EXPECT_EQ(b, 0xEE);
    // A line break or other byte among the needed characters fails.
    EXPECT_FALSE(Base64Decode("AA\nAAA", buffer, 3));
    EXPECT_FALSE(Base64Decode("AA AAA", buffer, 3));
    EXPECT_FALSE(Base64Decode("AA-_AA", buffer, 3));
    EXPECT_FALSE(Base64Decode(std::string("AA\0AAA", 6), buffer, 3));
    EXPECT_FALSE(Base64Decode("\xff\xff\xff\xff", buffer, 3));
    EXPECT_FALSE(Base64Decode("AAAA", buffer, -1));
    EXPECT_FALSE(Base64Decode("AAAA", nullptr, 3));
    // Nothing asked, nothing needed.
    EXPECT_TRUE(Base64Decode("", buffer, 0));
    std::string out;
    EXPECT_FALSE(Base64Encode(nullptr, 3, out));
    EXPECT_FALSE(Base64Encode(buffer, -1, out));
}

TEST(ZelBase64, ABadCharacterAnywhereAmongTheNeededOnesFailsALongBlock)
{
    // Long blocks are decoded a group of four characters at a time: a bad
    // character in any slot of any group, or in the short last group, fails.
    for (const int n : {98, 99, 100})
    {
        std::vector<unsigned char> bytes(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 37 + 11);
        std::string text;
        ASSERT_TRUE(Base64Encode(bytes.data(), n, text));
        const size_t nNeeded = (static_cast<size_t>(n) * 8 + 5) / 6;
        for (size_t k = 0; k < text.size(); ++k)
        {
            std::string broken = text;
            broken[k] = '*';
            std::vector<unsigned char> back(static_cast<size_t>(n), 0xEE);
            EXPECT_EQ(Base64Decode(broken, back.data(), n), k >= nNeeded) << n << " " << k;
            if (k >= nNeeded)
            {
                EXPECT_EQ(back, bytes) << n << " " << k;
            }
        }
    }
}
