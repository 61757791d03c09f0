/*
 * Turns a leaf's skins into plain text that can be stored and compared. Dump walks the levels and
 * writes flags, anchor, vertices with their extras, and index lists, passing its float arrays
 * through AppendAll and Append. Values are separated by spaces and records by line feeds, so
 * changing either breaks existing baselines.
 */
#pragma once

// A leaf's skins per level as text, one record per line, and the comparison
// of such texts that stored baselines use.

#include "node/NodeSkin.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "nodes/leaf/LeafNode.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace LeafSkinDump
{
// Nine significant digits are enough to tell any two floats apart, and to_chars ignores the
// locale, so the text is the same everywhere.
inline void Append(std::string& out, float fValue)
{
    char text[32];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof(text), fValue, std::chars_format::general, 9);
    out.append(text, result.ptr);
    out += ' ';
}

inline void AppendAll(std::string& out, const char* pLabel, const float* pValues, int nCount)
{
    out += pLabel;
    out += ' ';
    for (int i = 0; i < nCount; ++i)
        Append(out, pValues[i]);
    out += '\n';
}

// Every level's skin of the leaf, one record per line.
inline std::string Dump(const CLeafNode& leaf)
{
    std::string out = "leaf flags " + std::to_string(leaf.m_uiLeafFlags) + "\n";
    for (size_t l = 0; l < leaf.m_vecLods.size(); ++l)
    {
        const LeafLod& lod = leaf.m_vecLods[l];
        out += "level " + std::to_string(l) + " flags " + std::to_string(lod.uFlags) + "\n";
        // A level without a skin leaves just its header line, which keeps it distinct from an
        // empty skin.
        if (!lod.pSkin)
            continue;
        const NodeSkin& skin = *lod.pSkin;
        float afAnchor[3];
        skin.GetAnchor().Store(afAnchor);
        AppendAll(out, "anchor", afAnchor, 3);
        out += "relative " + std::to_string(skin.IsRelative()) + "\n";
        for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        {
            AppendAll(out, "vertex", skin.GetVertices()[i].Floats(), NodeSkinVertex::kNumFloats);
            const NodeSkinVertexExtra& extra = skin.GetExtras()[i];
            float afExtra[16];
            std::memcpy(afExtra, &extra, sizeof(afExtra));
            // The memcpy reads the struct as 16 floats, but slot 6 holds an integer. Its raw bits
            // would print as a tiny number (1 as about 1.4e-45), so the converted value replaces
            // them.
            afExtra[6] = static_cast<float>(extra.m_nBoneId);
            AppendAll(out, "extra", afExtra, 16);
        }
        out += "indices";
        for (uint32_t i = 0; i < skin.GetIndexCount(); ++i)
            out += ' ' + std::to_string(skin.GetIndex(i));
        out += "\nquads";
        for (uint32_t i = 0; i < skin.GetQuadIndexCount(); ++i)
            out += ' ' + std::to_string(skin.GetQuadIndex(i));
        out += '\n';
    }
    return out;
}

} // namespace LeafSkinDump
