/*
 * Builds the sample trees that the tests write out as bytes, and loads such bytes back either
 * straight through CParser or by way of a file and CCore::LoadTree. StandardTree puts a broad tree
 * together from the helper states and draw calls, while SmallTree holds little more than one
 * triangle. A draw call picks its render state by index, and its streams must name the same
 * properties as that state's attribute list, padding aside. Both loading functions empty the
 * library's message queue before and after the load, so the messages they hand back belong to that
 * load alone.
 */
#include "VrtTestTrees.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "Core/ErrorHandler.h"
#include "Core/Parser.h"
#include "Core/VertexDecl.h"

using namespace Verdaxion;

namespace VrtTest
{

namespace
{

// Fills the unused fourth slot of an attribute; no draw call has a stream for it.
const int c_nPad = VERTEX_PROPERTY_PAD;

// Relies on GetCoreError removing the message it returns and giving null when none is left. The
// text is copied into strings, so the list does not depend on the library's buffers.
std::vector<std::string> Drain(void)
{
    std::vector<std::string> vMessages;
    while (const char* pMessage = GetCoreError( ))
        vMessages.push_back(pMessage);
    return vMessages;
}

// The setters take byte offsets into the render-state record, the same ones the default tests use.
// The floats at 68 and 212 differ from their defaults of 1.0 and 1.4, so a value that was not read
// from the file shows up.
RenderState BarkState(void)
{
    RenderState sState;
    sState.m_asTextures[0] = "bark.png";
    sState.m_asTextures[1] = "bark_n.png";
    sState.m_strName = "Bark";
    sState.m_strUserData = "bark user";
    sState.SetInt(64, 1);
    sState.SetFloat(68, 0.5f);
    sState.SetFloat(72, 0.25f);
    sState.SetFloat(76, 0.125f);
    sState.SetInt(192, 2);
    sState.SetInt(196, 1);
    sState.SetFloat(212, 1.5f);
    sState.SetInt(216, 3);
    sState.m_mBytes[88] = 1;
    sState.m_mBytes[172] = 1;
    sState.m_mBytes[224] = 1;
    // Each entry is attribute index, format and a list of property and component pairs; format 0
    // is full float, 1 half and 2 byte. The first attribute packs the self-shadow offset behind x,
    // y and z, which lets a test check that writing a position spares its neighbour.
    sState.m_vAttribs =
    {
        { 0, 0, { { VERTEX_PROPERTY_POSITION, 0 }, { VERTEX_PROPERTY_POSITION, 1 }, { VERTEX_PROPERTY_POSITION, 2 },
                  { VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET, 0 } } },
        { 1, 1, { { VERTEX_PROPERTY_LOD_POSITION, 0 }, { VERTEX_PROPERTY_LOD_POSITION, 1 }, { VERTEX_PROPERTY_LOD_POSITION, 2 },
                  { c_nPad, 0 } } },
        { 2, 2, { { VERTEX_PROPERTY_NORMAL, 0 }, { VERTEX_PROPERTY_NORMAL, 1 }, { VERTEX_PROPERTY_NORMAL, 2 },
                  { VERTEX_PROPERTY_AMBIENT_OCCLUSION, 0 } } },
        { 3, 1, { { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0 }, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } } }
    };
    return sState;
}

// Stores positions as bytes and anchors as floats, the reverse of what a scale test would find in
// the bark alone: one property name, two formats.
RenderState LeafState(void)
{
    RenderState sState;
    sState.m_asTextures[0] = "leaf.png";
    sState.m_asTextures[4] = "leaf_spec.png";
    sState.m_strName = "Leaf";
    sState.SetFloat(120, 12.0f);
    sState.SetInt(184, 1);
    sState.m_mBytes[226] = 1;
    sState.m_vAttribs =
    {
        { 0, 2, { { VERTEX_PROPERTY_POSITION, 0 }, { VERTEX_PROPERTY_POSITION, 1 }, { VERTEX_PROPERTY_POSITION, 2 }, { c_nPad, 0 } } },
        { 1, 0, { { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0 }, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } } },
        { 2, 1, { { VERTEX_PROPERTY_LEAF_CARD_CORNER, 0 }, { VERTEX_PROPERTY_LEAF_CARD_CORNER, 1 },
                  { VERTEX_PROPERTY_LEAF_CARD_CORNER, 2 }, { c_nPad, 0 } } },
        { 3, 0, { { VERTEX_PROPERTY_LEAF_ANCHOR_POINT, 0 }, { VERTEX_PROPERTY_LEAF_ANCHOR_POINT, 1 },
                  { VERTEX_PROPERTY_LEAF_ANCHOR_POINT, 2 } } }
    };
    return sState;
}

// Three bytes per vertex: the following 32-bit indices start unaligned.
RenderState TinyState(void)
{
    RenderState sState;
    sState.m_strName = "Tiny";
    sState.m_vAttribs =
    {
        { 0, 2, { { VERTEX_PROPERTY_POSITION, 0 }, { VERTEX_PROPERTY_POSITION, 1 }, { VERTEX_PROPERTY_POSITION, 2 } } }
    };
    return sState;
}

// Takes the state by value, so the original stays as it is. Texture 0 is kept and the others are
// cleared: the bark variant still has "bark.png" but not "bark_n.png".
RenderState Variant(RenderState sState, int nPass)
{
    for (size_t i = 1; i < sState.m_asTextures.size( ); ++i)
        sState.m_asTextures[i].clear( );
    sState.SetInt(220, nPass);
    return sState;
}

// Streams are flat lists, vertex after vertex, so 3 vertices need 9 position values but 6 texture
// coordinates. Both LODs use this draw call with their own indices.
DrawCall BarkDrawCall(std::vector<uint32_t> vIndices)
{
    DrawCall sDrawCall;
    sDrawCall.m_nRenderState = 0;
    sDrawCall.m_uiNumVertices = 3;
    sDrawCall.m_mStreams[VERTEX_PROPERTY_POSITION] = { 1.0f, 2.0f, 3.0f, -4.0f, 5.5f, 6.0f, 7.0f, -8.0f, 9.25f };
    sDrawCall.m_mStreams[VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET] = { 0.5f, 0.25f, -0.125f };
    sDrawCall.m_mStreams[VERTEX_PROPERTY_LOD_POSITION] = { 1.5f, 2.5f, 3.5f, -4.5f, 5.5f, 6.5f, 7.5f, 8.5f, -9.5f };
    sDrawCall.m_mStreams[VERTEX_PROPERTY_NORMAL] = { -1.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f };
    sDrawCall.m_mStreams[VERTEX_PROPERTY_AMBIENT_OCCLUSION] = { 1.0f, 0.5f, 0.0f };
    sDrawCall.m_mStreams[VERTEX_PROPERTY_DIFFUSE_TEXCOORDS] = { 0.25f, 0.5f, 0.75f, 1.0f, 0.125f, 0.375f };
    sDrawCall.m_vIndices = std::move(vIndices);
    return sDrawCall;
}

} // namespace

Tree StandardTree(void)
{
    Tree sTree;

    // Wind: every 32-bit value distinct, two half floats 0.25 and 0.75.
    sTree.m_vWind.resize(1332);
    // 333 words of 4 bytes make up the 1332. Word n holds n + 1, so a value read from the wrong
    // offset or scaled by mistake is noticed.
    for (uint32_t uiWord = 0; uiWord < 333; ++uiWord)
    {
        const float fValue = 1.0f + static_cast<float>(uiWord);
        std::memcpy(&sTree.m_vWind[uiWord * 4], &fValue, 4);
    }
    const uint16_t auiHalves[2] = { 0x3400, 0x3A00 };
    // Must follow the loop, because it overwrites word 321 (1284 / 4). The bits 0x3400 and 0x3A00
    // are 0.25 and 0.75.
    std::memcpy(&sTree.m_vWind[1284], auiHalves, 4);
    for (size_t i = 0; i < sTree.m_auiWindOptions.size( ); ++i)
        sTree.m_auiWindOptions[i] = static_cast<uint8_t>(i % 3 == 0);
    sTree.m_afWindAnchor[0] = 1.0f;
    sTree.m_afWindAnchor[1] = -2.0f;
    sTree.m_afWindAnchor[2] = 3.0f;
    sTree.m_afWindAnchor[3] = 40.0f;

    CollisionObject sTrunk;
    sTrunk.m_strName = "trunk";
    const float afTrunk[7] = { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 0.5f };
    std::copy(afTrunk, afTrunk + 7, sTrunk.m_afValues);
    CollisionObject sUnnamed;
    const float afUnnamed[7] = { -1.0f, -2.0f, -3.0f, 1.0f, 2.0f, 3.0f, 0.25f };
    std::copy(afUnnamed, afUnnamed + 7, sUnnamed.m_afValues);
    // One object has a name and one has none, so both cases pass through the writer and the
    // parser.
    sTree.m_vCollisionObjects = { sTrunk, sUnnamed };

    sTree.m_vBillboards = { { { 0.0f, 0.0f, 0.5f, 0.5f }, 1 }, { { 0.5f, 0.0f, 0.5f, 0.25f }, 0 } };
    sTree.m_vCutoutVertices = { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f };
    // Two triangles over the four corners above, sharing the diagonal from 0 to 2.
    sTree.m_vCutoutIndices = { 0, 1, 2, 0, 2, 3 };
    sTree.m_uiHorizontal = 1;
    for (int i = 0; i < 8; ++i)
        sTree.m_afHorizontalTexCoords[i] = 0.125f * static_cast<float>(i);
    // Runs from -5.5 to 5.5 without touching 0, so each corner changes visibly when scaled.
    for (int i = 0; i < 12; ++i)
        sTree.m_afHorizontalCorners[i] = static_cast<float>(i) - 5.5f;

    // Includes an empty string and a repeated "Data0" on purpose; neither may shift the entries
    // around it.
    sTree.m_asUserData = { "Data0", "Data1", "", "Data3", "Data0" };
    sTree.m_strShaderPath = "shaders/";

    // The order matters: draw calls refer to these states by position, 0 for bark, 1 for leaves
    // and 2 for tiny.
    sTree.m_vRenderStates = { BarkState( ), LeafState( ), TinyState( ) };
    for (const RenderState& sState : sTree.m_vRenderStates)
        sTree.m_vDepthStates.push_back(Variant(sState, 1));

    sTree.m_sBillboardState.m_asTextures[0] = "billboard.png";
    sTree.m_sBillboardState.m_asTextures[1] = "billboard_n.png";
    sTree.m_sBillboardState.m_strName = "Billboards";
    sTree.m_sBillboardState.m_mBytes[173] = 1;
    sTree.m_sBillboardState.m_vAttribs =
    {
        { 0, 0, { { VERTEX_PROPERTY_POSITION, 0 }, { VERTEX_PROPERTY_POSITION, 1 }, { VERTEX_PROPERTY_POSITION, 2 },
                  { VERTEX_PROPERTY_POSITION, 3 } } },
        { 1, 0, { { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0 }, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } } }
    };
    // Copied from the finished billboard state, so later changes to that state must go above this
    // line.
    sTree.m_sBillboardDepthState = Variant(sTree.m_sBillboardState, 1);

    Lod sLod0;
    sLod0.m_vDrawCalls.push_back(BarkDrawCall({ 0, 1, 2 }));
    DrawCall sLeaves;
    sLeaves.m_nRenderState = 1;
    sLeaves.m_uiNumVertices = 4;
    sLeaves.m_mStreams[VERTEX_PROPERTY_POSITION] = { -1.0f, 0.0f, 1.0f, 0.5f, -0.5f, 0.25f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };
    sLeaves.m_mStreams[VERTEX_PROPERTY_DIFFUSE_TEXCOORDS] = { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f };
    sLeaves.m_mStreams[VERTEX_PROPERTY_LEAF_CARD_CORNER] = { -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f, -0.5f, -0.5f, 0.0f };
    sLeaves.m_mStreams[VERTEX_PROPERTY_LEAF_ANCHOR_POINT] = { 10.0f, 11.0f, 12.0f, 10.0f, 11.0f, 12.0f, 10.0f, 11.0f, 12.0f, 10.0f, 11.0f, 12.0f };
    sLeaves.m_vIndices = { 0, 1, 2, 0, 2, 3 };
    sLeaves.m_b32BitIndices = true;
    sLod0.m_vDrawCalls.push_back(sLeaves);
    Bone sRoot;
    sRoot.m_nId = 0;
    // No parent: the branch below names bone 0, this one, as its parent.
    sRoot.m_nParent = -1;
    const float afRoot[7] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0.75f };
    std::copy(afRoot, afRoot + 7, sRoot.m_afSpatial);
    sRoot.m_afMass[0] = 3.0f;
    sRoot.m_afMass[1] = 4.0f;
    Bone sBranch;
    sBranch.m_nId = 1;
    sBranch.m_nParent = 0;
    const float afBranch[7] = { 0.0f, 0.0f, 2.5f, 1.0f, 1.5f, 4.0f, 0.25f };
    std::copy(afBranch, afBranch + 7, sBranch.m_afSpatial);
    sBranch.m_afMass[0] = 1.0f;
    sBranch.m_afMass[1] = 1.0f;
    sBranch.m_uiBreakable = 1;
    sLod0.m_vBones = { sRoot, sBranch };

    Lod sLod1;
    DrawCall sTiny;
    sTiny.m_nRenderState = 2;
    // 5 vertices of 3 bytes take 15 bytes, which is what leaves the 32-bit indices behind them off
    // a 4-byte boundary.
    sTiny.m_uiNumVertices = 5;
    sTiny.m_mStreams[VERTEX_PROPERTY_POSITION] = { -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f, -0.5f, 1.0f, 0.0f, -1.0f, 0.25f, 0.75f, -0.75f };
    sTiny.m_vIndices = { 0, 1, 2, 2, 3, 4 };
    sTiny.m_b32BitIndices = true;
    sLod1.m_vDrawCalls.push_back(sTiny);
    // Four 16-bit indices fill 8 bytes, whereas the three in the first LOD fill 6, which is not a
    // multiple of 4.
    sLod1.m_vDrawCalls.push_back(BarkDrawCall({ 0, 1, 2, 1 }));
    sLod1.m_vBones = { sRoot };

    sTree.m_vLods = { sLod0, sLod1 };
    return sTree;
}

// The bytes written from this tree are compared with the committed small_tree.vrt, so a changed
// value here needs a new file there too. The third vertex has z = 2, the value the layout test
// reads back.
Tree SmallTree(void)
{
    Tree sTree;
    sTree.m_strShaderPath = "sh";
    RenderState sState;
    sState.SetFloat(212, 1.4f);
    sState.m_vAttribs =
    {
        { 0, 0, { { VERTEX_PROPERTY_POSITION, 0 }, { VERTEX_PROPERTY_POSITION, 1 }, { VERTEX_PROPERTY_POSITION, 2 } } }
    };
    sTree.m_vRenderStates = { sState };
    DrawCall sDrawCall;
    sDrawCall.m_uiNumVertices = 3;
    sDrawCall.m_mStreams[VERTEX_PROPERTY_POSITION] = { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f };
    sDrawCall.m_vIndices = { 0, 1, 2 };
    Lod sLod;
    sLod.m_vDrawCalls = { sDrawCall };
    sTree.m_vLods = { sLod };
    return sTree;
}

std::unique_ptr<Parsed> Parse(const std::vector<uint8_t>& vBytes, size_t uiLength)
{
    Drain( );
    std::unique_ptr<Parsed> pParsed(new Parsed);
    // Cuts the input to uiLength bytes, which lets a caller parse a shortened file; a length
    // beyond the end means the whole of it.
    const size_t uiSize = std::min(uiLength, vBytes.size( ));
    // The copy is exactly as long as the input, so a memory checker can catch a read past the end.
    // It lives in Parsed beside the geometry, and empty input still gets a one-byte buffer, so the
    // parser receives a real pointer.
    pParsed->m_pBytes.reset(new unsigned char[uiSize ? uiSize : 1]);
    if (uiSize)
        std::memcpy(pParsed->m_pBytes.get( ), vBytes.data( ), uiSize);
    CParser cParser;
    pParsed->m_bOk = cParser.Parse(pParsed->m_pBytes.get( ), static_cast<uint32_t>(uiSize), pParsed->m_cTree, &pParsed->m_sGeometry);
    pParsed->m_vMessages = Drain( );
    return pParsed;
}

bool LoadThroughFile(const std::vector<uint8_t>& vBytes, const std::string& strPath, CCore& cTree,
                     float fScale, std::vector<std::string>& vMessages)
{
    {
        std::ofstream cFile(strPath, std::ios::binary);
        cFile.write(reinterpret_cast<const char*>(vBytes.data( )), static_cast<std::streamsize>(vBytes.size( )));
    }
    Drain( );
    const bool bOk = cTree.LoadTree(strPath.c_str( ), false, fScale);
    // Replaces what the caller's list held, so one list can serve several loads.
    vMessages = Drain( );
    return bOk;
}

} // namespace VrtTest
