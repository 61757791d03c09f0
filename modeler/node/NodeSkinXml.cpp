// A skin's part of the model file: its geometry as little-endian blocks in
// base64 text, in the full form or the short one, and reading it back.

#include "node/NodeSkin.h"

#include "ZelBase64.h"
#include "ZelDeferredReads.h"
#include "ZelMasterXMLInterface.h"
#include "ZelNumberText.h"
#include "HostConsole.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

namespace
{

// --- little-endian blocks of the model file ---------------------------------

void PutU32(std::vector<unsigned char>& v, std::uint32_t u)
{
    v.push_back(static_cast<unsigned char>(u & 0xFF));
    v.push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
    v.push_back(static_cast<unsigned char>((u >> 16) & 0xFF));
    v.push_back(static_cast<unsigned char>(u >> 24));
}

void PutFloat(std::vector<unsigned char>& v, float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(v, u);
}

void PutFloats(std::vector<unsigned char>& v, const float* p, int n)
{
    for (int i = 0; i < n; ++i)
        PutFloat(v, p[i]);
}

std::uint32_t GetU32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float GetFloat(const unsigned char* p)
{
    const std::uint32_t u = GetU32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

void WriteBlock(HostConsole& console, ZelMasterXMLInterface& xml, const char* pName,
                const std::vector<unsigned char>& vBytes)
{
    if (vBytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        ZelPrintf(&console, "<error> Skin data block \"%s\" is too large to be written.\n", pName);
        return;
    }
    xml.WriteBinary(pName, vBytes.data(), static_cast<int>(vBytes.size()));
}

// Bytes a base64 text can decode to (the decoder's own rule), so a count
// from the file is checked against the data before anything is sized by it.
std::size_t DecodableBytes(std::string_view strText)
{
    return strText.size() * 6 / 8;
}

// Decodes exactly nBytes from the element's text. False, with vBytes left
// empty, for a missing, empty, short or malformed element.
bool DecodeBlock(std::string_view strText, std::size_t nBytes, std::vector<unsigned char>& vBytes)
{
    if (nBytes == 0 || nBytes > static_cast<std::size_t>(INT_MAX) || strText.empty() ||
        DecodableBytes(strText) < nBytes)
    {
        vBytes.clear();
        return false;
    }
    // Every byte is written by the decode: the buffer is not cleared first.
    vBytes.resize(nBytes);
    if (!Base64Decode(strText, vBytes.data(), static_cast<int>(nBytes)))
    {
        vBytes.clear();
        return false;
    }
    return true;
}

// Whether the text can hold nBytes (no check of its characters).
bool IsDecodable(std::string_view strText, std::size_t nBytes)
{
    return nBytes > 0 && nBytes <= static_cast<std::size_t>(INT_MAX) && !strText.empty() &&
           DecodableBytes(strText) >= nBytes;
}

// Decodes nRecords records of nRecordBytes (at most 16) from a text that
// IsDecodable for them, a short run at a time into a buffer on the stack,
// and hands each record to put(i, pBytes): no block-sized buffer, and the
// run stays in the cache while it is spread out. False at the first
// malformed run; put has then seen the records before it.
template <typename Put>
bool DecodeRecords(std::string_view strText, std::size_t nRecords, std::size_t nRecordBytes, Put&& put)
{
    // A multiple of three records: every run starts on a whole base64 group.
    constexpr std::size_t kRunRecords = 3 * 64;
    unsigned char abRun[kRunRecords * 16];
    for (std::size_t nFirst = 0; nFirst < nRecords; nFirst += kRunRecords)
    {
        const std::size_t nTake = nRecords - nFirst < kRunRecords ? nRecords - nFirst : kRunRecords;
        const std::size_t nOffset = nFirst * nRecordBytes / 3 * 4;
        if (!Base64Decode(strText.substr(nOffset), abRun, static_cast<int>(nTake * nRecordBytes)))
            return false;
        for (std::size_t i = 0; i < nTake; ++i)
            put(nFirst + i, abRun + i * nRecordBytes);
    }
    return true;
}

// The values a skin element may hold, in the order the writer puts them.
enum SkinValue
{
    kNumVertices,
    kCompressedAo,
    kPositions,
    kNormals,
    kBinormals,
    kTangents,
    kBaseTexCoords,
    kLodPositions,
    kAmbientOcclusion,
    kWindData,
    kBoneIds,
    kDetailTexCoords,
    kWindExtra,
    kNumIndices,
    kIndices,
    kNumBlendedIndices,
    kBlendedIndices,
    kSkinValueCount
};

const char* const kSkinValueNames[kSkinValueCount] = {
    "m_uiNumVertices", "CompressedAO", "Positions", "Normals",     "Binormals",
    "Tangents",        "BaseTexCoords", "LodPositions", "AmbientOcclusion", "WindData",
    "BoneIDs",         "DetailTexCoords", "WindExtra", "m_uiNumIndices", "m_pIndices",
    "m_uiNumBlendedIndices", "m_pBlendedIndices"};

// An integer value as ZelMasterXMLInterface::ReadInt reads it.
int ReadIntValue(std::string_view strValue, int nDefault)
{
    return strValue.data() != nullptr ? ZelParseInt(strValue.data()) : nDefault;
}

// Occlusion factor as the compressed byte: clamped to 0..1, x255, truncated.
unsigned char CompressAo(float fFactor)
{
    if (!(fFactor > 0.0f)) // NaN too
        return 0;
    if (fFactor >= 1.0f)
        return 255;
    return static_cast<unsigned char>(fFactor * 255.0f);
}

// The integer part of a packed wind value (value x 1000, truncated) scaled
// back to the file's unit.
float WindFileValue(float f)
{
    return std::trunc(f) / 1000.0f;
}
} // namespace

// --- persistence ----------------------------------------------------------------

void NodeSkin::WriteXml(HostConsole& console, bool bFull, ZelMasterXMLInterface& xml, const char* pPrefix,
                        int nMaterialId, bool bDetail, bool bWindExtra, bool bBlend) const
{
    const std::string strElement = std::string(pPrefix != nullptr ? pPrefix : "") + "Skin";
    const std::uint32_t n = m_uiNumVertices;
    std::vector<unsigned char> vBytes;
    xml.AddChild(strElement.c_str());

    if (!bFull)
    {
        xml.WriteInt("m_uiNumVertices", static_cast<int>(n));
        if (n > 0)
        {
            vBytes.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i)
                vBytes.push_back(CompressAo(m_pExtras[i].m_afAmbientOcclusion[3]));
            WriteBlock(console, xml, "CompressedAO", vBytes);
        }
        xml.ToParent();
        return;
    }

    xml.WriteInt("Material", nMaterialId);
    xml.WriteFloat("AnchorX", m_vAnchor.x);
    xml.WriteFloat("AnchorY", m_vAnchor.y);
    xml.WriteFloat("AnchorZ", m_vAnchor.z);
    xml.WriteInt("m_uiNumVertices", static_cast<int>(n));

    if (n > 0)
    {
        const bool bRelative = (m_ucFlags & kFlagRelative) != 0;
        const float afAnchor[3] = {bRelative ? m_vAnchor.x : 0.0f, bRelative ? m_vAnchor.y : 0.0f,
                                   bRelative ? m_vAnchor.z : 0.0f};
        // One block per attribute, one record per vertex in vertex order.
        auto writeVertexBlock = [&](const char* pName, std::size_t nRecordBytes, auto&& put) {
            vBytes.clear();
            vBytes.reserve(nRecordBytes * n);
            for (std::uint32_t i = 0; i < n; ++i)
                put(m_pVertices[i], m_pExtras[i]);
            WriteBlock(console, xml, pName, vBytes);
        };
        writeVertexBlock("Positions", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            for (int k = 0; k < 3; ++k)
                PutFloat(vBytes, v.m_afPosition[k] + afAnchor[k]);
        });
        writeVertexBlock("Normals", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            PutFloats(vBytes, v.m_afNormal, 3);
        });
        writeVertexBlock("Binormals", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            PutFloats(vBytes, v.m_afBinormal, 3);
        });
        writeVertexBlock("Tangents", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            PutFloats(vBytes, v.m_afTangent, 3);
        });
        writeVertexBlock("BaseTexCoords", 8, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            PutFloats(vBytes, v.m_afTexCoord, 2);
        });
        writeVertexBlock("LodPositions", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            for (int k = 0; k < 3; ++k)
                PutFloat(vBytes, v.m_afLodPosition[k] + afAnchor[k]);
        });
        writeVertexBlock("AmbientOcclusion", 16, [&](const NodeSkinVertex&, const NodeSkinVertexExtra& e) {
            PutFloats(vBytes, e.m_afAmbientOcclusion, 4);
        });
        writeVertexBlock("WindData", 16, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
            PutFloat(vBytes, WindFileValue(v.m_afWindBranch[0]));
            PutFloat(vBytes, v.m_afWindBranch[1]);
            PutFloat(vBytes, WindFileValue(v.m_afWindBranch[2]));
            PutFloat(vBytes, v.m_afWindBranch[3]);
        });
        writeVertexBlock("BoneIDs", 4, [&](const NodeSkinVertex&, const NodeSkinVertexExtra& e) {
            PutU32(vBytes, static_cast<std::uint32_t>(e.m_nBoneId));
        });
        if (bDetail)
            writeVertexBlock("DetailTexCoords", 8, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
                PutFloats(vBytes, v.m_afDetailTexCoord, 2);
            });
        if (bBlend)
        {
            writeVertexBlock("BlendTexCoords", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
                PutFloats(vBytes, v.m_afBlendTexCoord, 3);
            });
            writeVertexBlock("BlendDetailTexCoords", 8, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
                PutFloats(vBytes, v.m_afBlendDetailTexCoord, 2);
            });
        }
        if (bWindExtra)
            writeVertexBlock("WindExtra", 12, [&](const NodeSkinVertex& v, const NodeSkinVertexExtra&) {
                PutFloats(vBytes, v.m_afWindNonBranch, 2);
                PutFloat(vBytes, v.m_fWindNonBranchZ);
            });
        writeVertexBlock("UnwrappedUVs", 8, [&](const NodeSkinVertex&, const NodeSkinVertexExtra& e) {
            PutFloats(vBytes, e.m_afUnwrappedUv, 2);
        });
    }

    auto writeIndices = [&](const char* pCountName, const char* pListName, const std::vector<std::uint32_t>& vList) {
        xml.WriteInt(pCountName, static_cast<int>(vList.size()));
        if (vList.empty())
            return;
        vBytes.clear();
        vBytes.reserve(4 * vList.size());
        for (std::uint32_t u : vList)
            PutU32(vBytes, u);
        WriteBlock(console, xml, pListName, vBytes);
    };

    if (!bBlend)
    {
        writeIndices("m_uiNumIndices", "m_pIndices",
                     std::vector<std::uint32_t>(m_puiIndices, m_puiIndices + m_uiNumIndices));
    }
    else
    {
        // A triangle is plain only when all three vertices are unblended (weight >= 1).
        std::vector<std::uint32_t> vPlain;
        std::vector<std::uint32_t> vBlended;
        const std::uint32_t uiTriangles = GetTriangleCount();
        for (std::uint32_t t = 0; t < uiTriangles; ++t)
        {
            const std::uint32_t* pTri = &m_puiIndices[3 * static_cast<std::size_t>(t)];
            bool bPlain = true;
            for (int k = 0; k < 3; ++k)
                bPlain = bPlain && pTri[k] < n && m_pVertices[pTri[k]].m_afBlendTexCoord[2] >= 1.0f;
            std::vector<std::uint32_t>& vList = bPlain ? vPlain : vBlended;
            vList.insert(vList.end(), pTri, pTri + 3);
        }
        if (!vPlain.empty())
            writeIndices("m_uiNumIndices", "m_pIndices", vPlain);
        if (!vBlended.empty())
            writeIndices("m_uiNumBlendedIndices", "m_pBlendedIndices", vBlended);
    }
    xml.ToParent();
}

bool NodeSkin::ReadXml(HostConsole& console, ZelMasterXMLInterface& xml, const char* pPrefix, const char* pAltPrefix,
                       bool bFull)
{
    // A decode still pending for this skin would write over what this read puts.
    FinishPendingReads();
    std::string strElement = std::string(pPrefix != nullptr ? pPrefix : "") + "Skin";
    if (!xml.ToChild(strElement.c_str()))
    {
        if (pAltPrefix == nullptr || pAltPrefix[0] == '\0')
            return true;
        strElement = std::string(pAltPrefix) + "Skin";
        if (!xml.ToChild(strElement.c_str()))
            return true;
    }

    // Every value of the skin in one pass over its element.
    std::string_view astrValues[kSkinValueCount];
    xml.ReadStringViews(kSkinValueNames, kSkinValueCount, astrValues);

    std::string strFault;
    const int nCount = ReadIntValue(astrValues[kNumVertices], 0);
    if (nCount < 0)
    {
        strFault = "negative vertex count";
    }
    else
    {
        const std::uint32_t n = static_cast<std::uint32_t>(nCount);
        const std::size_t nBig = n;
        // The count must be backed by data before anything is sized by it: the
        // ambient occlusion (either form) for a short read, the positions for a
        // full one. Writers always store these.
        if (n > 0 && bFull && DecodableBytes(astrValues[kPositions]) < 12 * nBig)
            strFault = "vertex count without matching positions";
        else if (n > 0 && !bFull && DecodableBytes(astrValues[kAmbientOcclusion]) < 16 * nBig &&
                 DecodableBytes(astrValues[kCompressedAo]) < nBig)
            strFault = "vertex count without matching ambient occlusion";

        if (strFault.empty())
        {
            // Records added by growing the list are all zero.
            m_vPendingAo.resize(n, AoRecord{0.0f, 0.0f, 0.0f, 0.0f});
            if (bFull)
                ReadGeometry(astrValues, n, strFault, xml.GetDeferredReads());
            else
                ReadPendingAo(astrValues, n);
        }
    }

    xml.ToParent();
    if (strFault.empty())
        return true;

    ZelPrintf(&console, "<error> The model file's \"%s\" is damaged (%s); the skin was dropped.\n", strElement.c_str(),
              strFault.c_str());
    if (bFull)
        DropGeometry();
    else
        m_vPendingAo.clear();
    return false;
}

// A skin's vertex blocks, decoded when the document's deferred reads run.
class NodeSkin::PendingVertexRead final : public ZelDeferredRead
{
public:
    PendingVertexRead(NodeSkin& skin, const std::string_view* astrValues, std::uint32_t uiCount)
        : m_skin(skin)
        , m_uiCount(uiCount)
    {
        std::copy(astrValues, astrValues + kSkinValueCount, m_astrValues);
    }

    void Run() override
    {
        m_skin.m_pPendingReads = nullptr;
        m_skin.ReadVertexBlocks(m_astrValues, m_uiCount);
    }

private:
    NodeSkin& m_skin;
    std::string_view m_astrValues[kSkinValueCount];
    std::uint32_t m_uiCount;
};

void NodeSkin::FinishPendingReads() const
{
    if (m_pPendingReads != nullptr)
        m_pPendingReads->Run();
}

void NodeSkin::ReadPendingAo(const std::string_view* astrValues, std::uint32_t n)
{
    if (n == 0)
        return;
    const std::size_t nBig = n;
    std::vector<unsigned char> vAo;
    std::vector<unsigned char> vCompressed;
    const bool bAo = DecodeBlock(astrValues[kAmbientOcclusion], 16 * nBig, vAo);
    const bool bCompressed = !bAo && DecodeBlock(astrValues[kCompressedAo], nBig, vCompressed);
    if (bAo)
    {
        for (std::uint32_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k)
                m_vPendingAo[i][k] = GetFloat(&vAo[16 * static_cast<std::size_t>(i) + 4 * k]);
    }
    else if (bCompressed)
    {
        for (std::uint32_t i = 0; i < n; ++i)
            m_vPendingAo[i] = AoRecord{0.0f, 0.0f, 0.0f, static_cast<float>(vCompressed[i]) / 255.0f};
    }
}

bool NodeSkin::ReadGeometry(const std::string_view* astrValues, std::uint32_t n, std::string& strFault,
                            ZelDeferredReads* pDeferred)
{
    // Indices first: nothing is replaced until the whole skin is known to fit together.
    std::vector<std::uint32_t> vIndices;
    const int anCountSlots[2] = {kNumIndices, kNumBlendedIndices};
    const int anListSlots[2] = {kIndices, kBlendedIndices};
    for (int nList = 0; nList < 2; ++nList)
    {
        const char* pCountName = kSkinValueNames[anCountSlots[nList]];
        const char* pListName = kSkinValueNames[anListSlots[nList]];
        const int nIndices = ReadIntValue(astrValues[anCountSlots[nList]], 0);
        if (nIndices == 0)
            continue;
        if (nIndices < 0 || nIndices % 3 != 0)
        {
            strFault = std::string("bad ") + pCountName;
            return false;
        }
        // The count is backed by the block before the list is sized by it.
        const std::string_view strList = astrValues[anListSlots[nList]];
        const std::size_t nFirst = vIndices.size();
        std::uint32_t uiLargest = 0;
        bool bDecoded = IsDecodable(strList, 4 * static_cast<std::size_t>(nIndices));
        if (bDecoded)
        {
            vIndices.resize(nFirst + static_cast<std::size_t>(nIndices));
            std::uint32_t* pOut = vIndices.data() + nFirst;
            bDecoded = DecodeRecords(strList, static_cast<std::size_t>(nIndices), 4,
                                     [&](std::size_t i, const unsigned char* p) {
                                         const std::uint32_t u = GetU32(p);
                                         uiLargest = u > uiLargest ? u : uiLargest;
                                         pOut[i] = u;
                                     });
        }
        if (!bDecoded)
        {
            strFault = std::string("index count without matching ") + pListName;
            return false;
        }
        if (uiLargest >= n)
        {
            strFault = std::string("vertex index out of range in ") + pListName;
            return false;
        }
    }

    if (!ResizeVertices(n))
    {
        strFault = "out of memory";
        return false;
    }
    if (pDeferred != nullptr && n > 0)
    {
        std::size_t nTextBytes = 0;
        for (int i = 0; i < kSkinValueCount; ++i)
            nTextBytes += astrValues[i].size();
        pDeferred->Add(std::make_unique<PendingVertexRead>(*this, astrValues, n), nTextBytes);
        m_pPendingReads = pDeferred;
    }
    else
    {
        ReadVertexBlocks(astrValues, n);
    }
    // The file holds absolute positions.
    m_ucFlags &= static_cast<std::uint8_t>(~kFlagRelative);

    // A new triangle list (plain, then blended triangles); the file has no quads,
    // and a plane cache of the old triangles would no longer match.
    ClearIndices(true);
    if (!vIndices.empty() && ResizeIndices(static_cast<std::uint32_t>(vIndices.size())))
        std::memcpy(m_puiIndices, vIndices.data(), 4 * vIndices.size());
    ClearQuadIndices(true);
    m_pPlaneCache.reset();
    m_pOctree.reset();
    return true;
}

void NodeSkin::ReadVertexBlocks(const std::string_view* astrValues, std::uint32_t n)
{
    ReadPendingAo(astrValues, n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // Values the file does not carry start from the complete default
        // instead of whatever the storage held.
        m_pVertices[i].InitComplete();
        NodeSkinVertexExtra& e = m_pExtras[i];
        e = NodeSkinVertexExtra();
        for (int k = 0; k < 4; ++k)
            e.m_afAmbientOcclusion[k] = m_vPendingAo[i][k];
    }
    // One attribute at a time, decoded straight into the vertices; a missing
    // or unusable attribute reads as zeros.
    static const unsigned char s_abZeros[16] = {};
    auto readFloats = [&](int nSlot, std::size_t nPerVertex, auto&& put) {
        const bool bRead = IsDecodable(astrValues[nSlot], 4 * nPerVertex * n) &&
                           DecodeRecords(astrValues[nSlot], n, 4 * nPerVertex, [&](std::size_t i, const unsigned char* p) {
                               put(m_pVertices[i], p);
                           });
        if (!bRead)
        {
            for (std::uint32_t i = 0; i < n; ++i)
                put(m_pVertices[i], s_abZeros);
        }
        return bRead;
    };
    readFloats(kPositions, 3, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 3; ++k)
            v.m_afPosition[k] = GetFloat(p + 4 * k);
    });
    readFloats(kNormals, 3, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 3; ++k)
            v.m_afNormal[k] = GetFloat(p + 4 * k);
    });
    readFloats(kBinormals, 3, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 3; ++k)
            v.m_afBinormal[k] = GetFloat(p + 4 * k);
    });
    readFloats(kTangents, 3, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 3; ++k)
            v.m_afTangent[k] = GetFloat(p + 4 * k);
    });
    readFloats(kBaseTexCoords, 2, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 2; ++k)
            v.m_afTexCoord[k] = GetFloat(p + 4 * k);
    });
    readFloats(kDetailTexCoords, 2, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 2; ++k)
            v.m_afDetailTexCoord[k] = GetFloat(p + 4 * k);
    });
    readFloats(kLodPositions, 3, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 3; ++k)
            v.m_afLodPosition[k] = GetFloat(p + 4 * k);
    });
    readFloats(kWindData, 4, [](NodeSkinVertex& v, const unsigned char* p) {
        for (int k = 0; k < 4; ++k)
            v.m_afWindBranch[k] = GetFloat(p + 4 * k);
    });
    const bool bBones = IsDecodable(astrValues[kBoneIds], 4 * static_cast<std::size_t>(n)) &&
                        DecodeRecords(astrValues[kBoneIds], n, 4, [&](std::size_t i, const unsigned char* p) {
                            m_pExtras[i].m_nBoneId = static_cast<std::int32_t>(GetU32(p));
                        });
    if (!bBones)
    {
        // A block that broke part way keeps none of it.
        const std::int32_t nDefaultBone = NodeSkinVertexExtra().m_nBoneId;
        for (std::uint32_t i = 0; i < n; ++i)
            m_pExtras[i].m_nBoneId = nDefaultBone;
    }
    // Kept from the file only when it has them.
    const bool bWindExtra = IsDecodable(astrValues[kWindExtra], 12 * static_cast<std::size_t>(n)) &&
                            DecodeRecords(astrValues[kWindExtra], n, 12, [&](std::size_t i, const unsigned char* p) {
                                NodeSkinVertex& v = m_pVertices[i];
                                v.m_afWindNonBranch[0] = GetFloat(p);
                                v.m_afWindNonBranch[1] = GetFloat(p + 4);
                                v.m_fWindNonBranchZ = GetFloat(p + 8);
                            });
    if (!bWindExtra)
    {
        NodeSkinVertex complete;
        complete.InitComplete();
        for (std::uint32_t i = 0; i < n; ++i)
        {
            NodeSkinVertex& v = m_pVertices[i];
            v.m_afWindNonBranch[0] = complete.m_afWindNonBranch[0];
            v.m_afWindNonBranch[1] = complete.m_afWindNonBranch[1];
            v.m_fWindNonBranchZ = complete.m_fWindNonBranchZ;
        }
    }
    m_ucFlags = static_cast<std::uint8_t>(bWindExtra ? (m_ucFlags | kFlagFileWindExtra) : (m_ucFlags & ~kFlagFileWindExtra));
}
