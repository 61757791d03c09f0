#pragma once

// Mesh levels written as text, one record per line, and compared with a
// result stored under tests/data. Run with VERDAXION_REWRITE_BASELINES=1 to
// store the results anew after an intended change.

#include "TestDataFiles.h"
#include "TolerantWords.h"
#include "geometry/SMeshLod.h"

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

// Compares the result with the stored file under tests/data (stores it first
// when VERDAXION_REWRITE_BASELINES is set).
inline void ExpectMatchesStored(const std::string& result, const std::string& strRelative)
{
    ASSERT_TRUE(MatchesStoredWords(result, strRelative, 4e-7f));
}
} // namespace MeshBaseline
