/*
 * Turns the generated geometry of one spine node into text that a test can compare. DumpNode goes
 * through levels and then parts, writes a header and the ring layout for each part, and hands the
 * skins that part owns to DumpSkin. Both functions only append to the caller's string, so several
 * nodes can be gathered into one. Word order, record order and separators are all part of the
 * baseline format, and changing any of them makes stored baselines differ even when the geometry
 * is the same.
 */
#pragma once

// A spine node's skins of every level and part as text, one record per line,
// for the stored spine baselines (compared with LeafSkinDump's words).

#include "../leaf/LeafSkinDump.h"

#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace SpineSkinDump
{
using LeafSkinDump::AppendAll;

// Writes a header with the vertex count, then a "v" and an "e" record for each vertex, then the
// two index lists. A skin without vertices or indices still gets its header and the bare words
// "indices" and "quads", so an empty skin can be told from an absent one, for which the caller
// writes nothing.
inline void DumpSkin(std::string& out, const char* pName, const NodeSkin& skin)
{
    out += pName;
    out += " vertices " + std::to_string(skin.GetVertexCount()) + "\n";
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        // One index reads both arrays, so the skin must hold an extra for every vertex it counts.
        AppendAll(out, "v", skin.GetVertices()[i].Floats(), NodeSkinVertex::kNumFloats);
        const NodeSkinVertexExtra& extra = skin.GetExtras()[i];
        float afExtra[16];
        // The first 64 bytes of the struct are taken as sixteen floats, so the dump depends on its
        // memory layout: reordering members changes the text, and the struct must be at least that
        // large. Copying the bytes avoids reading the struct through a float pointer.
        std::memcpy(afExtra, &extra, sizeof(afExtra));
        // Element 6 is replaced by the bone id converted by value, so bone 3 is passed on as 3.
        // The bit pattern of the integer 3 read as a float would be about 4.2e-45 instead. Ids up
        // to 16777216 convert exactly.
        afExtra[6] = static_cast<float>(extra.m_nBoneId);
        AppendAll(out, "e", afExtra, 16);
    }
    out += "indices";
    for (uint32_t i = 0; i < skin.GetIndexCount(); ++i)
        out += ' ' + std::to_string(skin.GetIndex(i));
    // The leading line break ends the index list, which is written as a single record whatever its
    // length.
    out += "\nquads";
    for (uint32_t i = 0; i < skin.GetQuadIndexCount(); ++i)
        out += ' ' + std::to_string(skin.GetQuadIndex(i));
    out += '\n';
}

// Every skin of every level and part of the node, with the ring layout.
inline void DumpNode(std::string& out, const CSpineNode& node)
{
    // The level count stands in the header, so a node without levels still leaves one line, and a
    // lost level shows up here first.
    out += "node " + std::to_string(node.m_uiSeedId) + " levels " + std::to_string(node.m_mesh.m_vLods.size()) + "\n";
    for (size_t n = 0; n < node.m_mesh.m_vLods.size(); ++n)
    {
        const SpineLod& lod = node.m_mesh.m_vLods[n];
        for (int p = 0; p < SpineLod::kPartCount; ++p)
        {
            const SpinePart* pPart = lod.m_apParts[p].get();
            // An empty part slot leaves no record, but the header below prints the slot number
            // rather than a running count. With slots 0 and 2 filled, the text shows part 0 and
            // part 2, so a part that moves to another slot changes the dump.
            if (pPart == nullptr)
                continue;
            out += "level " + std::to_string(n) + " part " + std::to_string(p) + " points " +
                   std::to_string(pPart->m_vSpine.size()) + "\n";
            // Each spine point gives its first ring vertex, ring vertex count and first band
            // index. The first two locate the ring among the "v" records of the branch skin: a
            // first vertex of 9 with a count of 9 covers records 9 to 17, counted from 0.
            for (const SpineVertex& point : pPart->m_vSpine)
                out += "ring " + std::to_string(point.m_nFirstRingVertex) + ' ' +
                       std::to_string(point.m_nRingVertexCount) + ' ' + std::to_string(point.m_nFirstBandIndex) + '\n';
            // Each skin is optional and is tested on its own, so a part may write none of them or
            // all four, in this fixed order. The name passed along is what tells the blocks apart
            // in the text.
            if (pPart->m_pBranchSkin)
                DumpSkin(out, "branch", *pPart->m_pBranchSkin);
            // The cap is an object that holds its skin by value, unlike the other three, which are
            // pointers to skins. Testing the cap pointer is therefore enough, and a cap with an
            // empty skin still writes its header.
            if (pPart->m_pCap)
                DumpSkin(out, "cap", pPart->m_pCap->m_sSkin);
            if (pPart->m_pFrondSkin)
                DumpSkin(out, "frond", *pPart->m_pFrondSkin);
            if (pPart->m_pFrondMeshSkin)
                DumpSkin(out, "frond mesh", *pPart->m_pFrondMeshSkin);
        }
    }
}
} // namespace SpineSkinDump
