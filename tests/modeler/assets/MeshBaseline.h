#pragma once

// Mesh levels written as text, one record per line, and compared with a
// result stored under tests/data. Run with VERDAXION_WRITE_BASELINES=1 to
// store the results anew after an intended change.

#include "TestDataFiles.h"
#include "assets/SMeshLod.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace MeshBaseline
{
inline void Append(std::string& out, float value)
{
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 9);
    out.append(text, result.ptr);
    out += ' ';
}

inline void AppendAll(std::string& out, const char* label, const float* values, int count)
{
    out += label;
    out += ' ';
    for (int i = 0; i < count; ++i)
        Append(out, values[i]);
    out += '\n';
}

// Everything the level holds, one record per line.
inline std::string Dump(const SMeshLod& lod)
{
    std::string out;
    AppendAll(out, "extents", lod.Extents, 6);
    AppendAll(out, "orig_extents", lod.OrigExtents, 6);
    AppendAll(out, "orig_scale", &lod.OrigScale, 1);
    for (const SMeshVertex& v : lod.Vertices)
        AppendAll(out, "vertex", &v.Position.x, 37);
    for (const char* label : {"indices", "quads"})
    {
        out += label;
        for (uint32_t i : label[0] == 'i' ? lod.Indices : lod.QuadIndices)
            out += ' ' + std::to_string(i);
        out += '\n';
    }
    return out;
}

inline std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Numbers agree to a few units in the last place; everything else exactly.
inline bool SameWord(const std::string& a, const std::string& b)
{
    float x = 0.0f;
    float y = 0.0f;
    const auto rx = std::from_chars(a.data(), a.data() + a.size(), x);
    const auto ry = std::from_chars(b.data(), b.data() + b.size(), y);
    if (rx.ec != std::errc() || ry.ec != std::errc() || rx.ptr != a.data() + a.size())
        return a == b;
    return std::fabs(x - y) <= 4e-7f * std::fmax(1.0f, std::fabs(x));
}

// Compares the result with the stored file under tests/data (stores it first
// when VERDAXION_WRITE_BASELINES is set).
inline void ExpectMatchesStored(const std::string& result, const std::string& strRelative)
{
    const std::string baselinePath = TestDataPath(strRelative);
    if (std::getenv("VERDAXION_WRITE_BASELINES"))
        std::ofstream(baselinePath, std::ios::binary) << result;
    std::ifstream in(baselinePath, std::ios::binary);
    ASSERT_TRUE(in) << baselinePath;
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> expected = Words(stored);
    const std::vector<std::string> actual = Words(result);
    ASSERT_EQ(actual.size(), expected.size()) << result;
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_TRUE(SameWord(actual[i], expected[i]))
            << "word " << i << ": " << actual[i] << " against " << expected[i];
}
} // namespace MeshBaseline
