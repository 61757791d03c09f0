#include "ZelBase64.h"

#include <cstdint>
#include <cstring>

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A character that is no base64 digit, in the shifted tables: one high bit
// that survives the OR of a group's four entries.
const uint32_t kInvalid = 0x80000000u;

struct DecodeTable
{
    int8_t value[256];
    // Each character's six bits already in their place within a group's 24,
    // so a whole group is four look-ups and their OR.
    uint32_t shifted[4][256];
    DecodeTable()
    {
        std::memset(value, -1, sizeof(value));
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
        value[static_cast<unsigned char>('=')] = 0;
        for (int k = 0; k < 4; ++k)
        {
            for (int c = 0; c < 256; ++c)
                shifted[k][c] = value[c] < 0 ? kInvalid : uint32_t(value[c]) << (18 - 6 * k);
        }
    }
};
} // namespace

bool Base64Encode(const void* bytes, int count, std::string& out)
{
    if (count < 0 || (count > 0 && bytes == nullptr))
        return false;
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    const size_t n = static_cast<size_t>(count);
    out.clear();
    out.reserve((n + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= n; i += 3)
    {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    if (n - i == 1)
    {
        const uint32_t v = uint32_t(in[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    }
    else if (n - i == 2)
    {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return true;
}

bool Base64Decode(std::string_view text, void* buffer, int count)
{
    static const DecodeTable s_table;
    if (count < 0 || (count > 0 && buffer == nullptr))
        return false;
    const size_t n = static_cast<size_t>(count);
    if (text.size() / 4 * 3 + (text.size() % 4) * 6 / 8 < n)
        return false;
    if (n == 0)
        return true;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // Whole groups first: four characters give three bytes, with no bit
    // arithmetic per character (geometry blocks are most of a model file).
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text.data());
    const int8_t* value = s_table.value;
    const uint32_t(&shifted)[4][256] = s_table.shifted;
    size_t byte = 0;
    size_t k = 0;
    for (; byte + 3 <= n; byte += 3, k += 4)
    {
        const uint32_t v = shifted[0][in[k]] | shifted[1][in[k + 1]] | shifted[2][in[k + 2]] | shifted[3][in[k + 3]];
        if ((v & kInvalid) != 0)
        {
            std::memset(out + byte, 0, n - byte);
            return false;
        }
        out[byte] = static_cast<unsigned char>(v >> 16);
        out[byte + 1] = static_cast<unsigned char>(v >> 8);
        out[byte + 2] = static_cast<unsigned char>(v);
    }
    // The last one or two bytes, from as many characters as they need.
    std::memset(out + byte, 0, n - byte);
    const size_t bits = n * 8;
    size_t pos = byte * 8; // bit position of the next 6-bit group, most significant bits first
    for (; pos < bits; ++k, pos += 6)
    {
        const int v = value[in[k]];
        if (v < 0)
            return false;
        const size_t at = pos / 8;
        const unsigned off = static_cast<unsigned>(pos % 8);
        if (off <= 2)
        {
            out[at] |= static_cast<unsigned char>(v << (2 - off));
        }
        else
        {
            out[at] |= static_cast<unsigned char>(v >> (off - 2));
            if (at + 1 < n)
                out[at + 1] |= static_cast<unsigned char>((v << (10 - off)) & 0xFF);
        }
    }
    return true;
}
