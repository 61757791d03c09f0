#include "import/SceneFileBudget.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace
{
// A PLY header ends well within this; longer ones are not looked at.
constexpr size_t kHeadBytes = 64 * 1024;
constexpr uint64_t kSaturated = UINT64_MAX;

std::string Lower(std::string strText)
{
    for (char& c : strText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strText;
}

std::string ExtensionOf(const std::string& strPath)
{
    const std::string strName = std::filesystem::path(strPath).filename().string();
    const size_t nDot = strName.rfind('.');
    return nDot == std::string::npos ? std::string() : Lower(strName.substr(nDot + 1));
}

// Leading decimal digits, saturated; false without any.
bool ParseCount(std::string_view text, size_t& nAt, uint64_t& nValue)
{
    size_t i = nAt;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    uint64_t n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        const uint64_t nDigit = static_cast<uint64_t>(text[i] - '0');
        n = n > (kSaturated - nDigit) / 10 ? kSaturated : n * 10 + nDigit;
    }
    nAt = i;
    nValue = n;
    return true;
}

std::string Refusal(const char* pWhat, uint64_t nClaimed, const char* pLimit, uint64_t nLimit)
{
    return std::string("the file claims ") + std::to_string(nClaimed) + " " + pWhat + ", beyond the import limit of " +
           std::to_string(nLimit) + " " + pLimit;
}

// "element <name> <count>" lines up to "end_header".
bool CheckPlyHeader(std::string_view head, const SImportLimits& limits, std::string& strError)
{
    size_t nLine = 0;
    while (nLine < head.size())
    {
        size_t nEnd = head.find('\n', nLine);
        if (nEnd == std::string_view::npos)
            nEnd = head.size();
        std::string_view line = head.substr(nLine, nEnd - nLine);
        nLine = nEnd + 1;
        if (line.substr(0, 10) == "end_header")
            break;
        if (line.substr(0, 8) != "element ")
            continue;
        const size_t nNameEnd = line.find(' ', 8);
        if (nNameEnd == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(8, nNameEnd - 8);
        size_t nAt = line.find_first_not_of(' ', nNameEnd);
        uint64_t nCount = 0;
        if (nAt == std::string_view::npos || !ParseCount(line, nAt, nCount))
            continue;
        const bool bVertex = name == "vertex";
        const uint64_t nLimit = bVertex ? limits.MaxVertices : limits.MaxFaces;
        if (nCount > nLimit)
        {
            strError = Refusal(bVertex ? "vertices" : "faces", nCount, bVertex ? "vertices" : "faces", nLimit);
            return false;
        }
    }
    return true;
}

// The elements one list may hold: vertices, or three indices per face.
uint64_t ElementLimit(const SImportLimits& limits)
{
    return std::max(limits.MaxVertices, limits.MaxFaces > kSaturated / 3 ? kSaturated : 3 * limits.MaxFaces);
}

// Values one element of a count may carry (x, y, z, w; or r, g, b, a).
constexpr uint64_t kValuesPerElement = 4;

// Every "count": <number> of the JSON text: accessors (and their sparse
// parts) are the glTF objects that carry one. An index accessor holds three
// per face, so the larger of the two limits applies.
bool CheckGltfCounts(std::string_view json, const SImportLimits& limits, std::string& strError)
{
    const uint64_t nLimit = ElementLimit(limits);
    const std::string_view key = "\"count\"";
    for (size_t nAt = json.find(key); nAt != std::string_view::npos; nAt = json.find(key, nAt + key.size()))
    {
        size_t i = nAt + key.size();
        while (i < json.size() && std::isspace(static_cast<unsigned char>(json[i])))
            ++i;
        if (i >= json.size() || json[i] != ':')
            continue;
        ++i;
        while (i < json.size() && std::isspace(static_cast<unsigned char>(json[i])))
            ++i;
        uint64_t nCount = 0;
        if (ParseCount(json, i, nCount) && nCount > nLimit)
        {
            strError = Refusal("elements in one accessor", nCount, "elements (vertices, or three indices per face)",
                               nLimit);
            return false;
        }
    }
    return true;
}

uint32_t ReadLittle32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool StartsAsJson(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const size_t nFirst = text.find_first_not_of(" \t\r\n");
    return nFirst != std::string_view::npos && text[nFirst] == '{';
}

// Calls check on the whole file in overlapping pieces, so that a claim that
// straddles two pieces is whole in one of them; false as soon as check is.
constexpr uint64_t kPieceOverlap = 4096;

template <class TReadRange, class TCheck>
bool ScanPieces(uint64_t nSize, TReadRange readRange, TCheck check)
{
    constexpr uint64_t kPiece = 1 << 20;
    constexpr uint64_t kOverlap = kPieceOverlap;
    for (uint64_t nAt = 0; nAt < nSize; nAt += kPiece - kOverlap)
    {
        const std::string strPiece = readRange(nAt, std::min(kPiece, nSize - nAt));
        if (!check(std::string_view(strPiece)))
            return false;
        if (nAt + kPiece >= nSize)
            break;
    }
    return true;
}

// How far a claim's element or object name is looked for: every search
// stays this short, so a file of many claims costs no more than its length.
constexpr size_t kTagReach = 256;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool LooksLikeOff(std::string_view head)
{
    const size_t nFirst = head.find_first_not_of(" \t\r\n");
    if (nFirst == std::string_view::npos)
        return false;
    const size_t nEnd = std::min(head.find_first_of(" \t\r\n", nFirst), head.size());
    const std::string_view keyword = head.substr(nFirst, nEnd - nFirst);
    return keyword.size() >= 3 && keyword.size() <= 6 && keyword.substr(keyword.size() - 3) == "OFF";
}

// An OFF header: the keyword (OFF, COFF, NOFF, STOFF, ...) when there is
// one, then the vertex, face and edge counts, with comment lines between.
bool CheckOffHeader(std::string_view head, const SImportLimits& limits, std::string& strError)
{
    // The reader takes a file named .off without the keyword too.
    size_t i = LooksLikeOff(head) ? head.find("OFF") + 3 : 0;
    uint64_t anCounts[2] = {};
    for (uint64_t& nCount : anCounts)
    {
        for (;;)
        {
            while (i < head.size() && IsSpace(head[i]))
                ++i;
            if (i < head.size() && head[i] == '#')
            {
                i = head.find('\n', i);
                if (i == std::string_view::npos)
                    return true;
                continue;
            }
            break;
        }
        if (!ParseCount(head, i, nCount))
            return true; // the reader refuses a header without counts
    }
    if (anCounts[0] > limits.MaxVertices)
    {
        strError = Refusal("vertices", anCounts[0], "vertices", limits.MaxVertices);
        return false;
    }
    if (anCounts[1] > limits.MaxFaces)
    {
        strError = Refusal("faces", anCounts[1], "faces", limits.MaxFaces);
        return false;
    }
    return true;
}

bool IsXmlNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == ':' || c == '-' || c == '.' || u >= 0x80;
}

// What the checks need of an element's start tag.
struct SStartTag
{
    std::string_view Name;
    std::string_view Count; // the value of its "count" attribute
    bool HasCount = false;
    bool Ended = false;     // its '>' lies within the text
    bool Malformed = false; // not a tag an XML reader would read
};

// The start tag from the name at nAt on, attributes quoted either way.
SStartTag ReadStartTag(std::string_view text, size_t nAt)
{
    SStartTag tag;
    size_t i = nAt;
    while (i < text.size() && IsXmlNameChar(text[i]))
        ++i;
    tag.Name = text.substr(nAt, i - nAt);
    for (;;)
    {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size())
            return tag;
        if (text[i] == '>' || text[i] == '/')
        {
            tag.Ended = true;
            return tag;
        }
        const size_t nName = i;
        while (i < text.size() && IsXmlNameChar(text[i]))
            ++i;
        const std::string_view attribute = text.substr(nName, i - nName);
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size())
            return tag;
        if (attribute.empty() || text[i] != '=')
        {
            tag.Malformed = true;
            return tag;
        }
        ++i;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size())
            return tag;
        const char cQuote = text[i];
        if (cQuote != '"' && cQuote != '\'')
        {
            tag.Malformed = true;
            return tag;
        }
        const size_t nEnd = text.find(cQuote, i + 1);
        if (nEnd == std::string_view::npos)
            return tag;
        // A repeated attribute reads as its first.
        if (attribute == "count" && !tag.HasCount)
        {
            tag.HasCount = true;
            tag.Count = text.substr(i + 1, nEnd - i - 1);
        }
        i = nEnd + 1;
    }
}

// What a comment or a character data section holds is no element: the
// position of the end of the one that starts at nAt (npos when it does not
// end within the text), nAt itself when none does.
size_t EndOfUnparsedSection(std::string_view text, size_t nAt)
{
    static constexpr std::string_view kSections[][2] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}};
    for (const auto& section : kSections)
    {
        if (text.substr(nAt, section[0].size()) == section[0])
            return text.find(section[1], nAt + section[0].size());
    }
    return nAt;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Every count of a Collada file's elements: sources' arrays and accessors,
// and primitives. The scene library cannot read an array without a count it
// can use: none at all, one that is no number, or one that claims no values.
// nPieceOverlap: how much of the text's end the next piece holds again.
bool CheckColladaCounts(std::string_view text, size_t nPieceOverlap, const SImportLimits& limits,
                        std::string& strError)
{
    const uint64_t nElements = ElementLimit(limits);
    const uint64_t nValues = nElements > kSaturated / kValuesPerElement ? kSaturated : nElements * kValuesPerElement;
    for (size_t nAt = text.find('<'); nAt != std::string_view::npos; nAt = text.find('<', nAt + 1))
    {
        const size_t nSectionEnd = EndOfUnparsedSection(text, nAt);
        if (nSectionEnd == std::string_view::npos)
            return true;
        if (nSectionEnd != nAt)
        {
            nAt = nSectionEnd;
            continue;
        }
        if (nAt + 1 >= text.size() || !IsXmlNameChar(text[nAt + 1]))
            continue;
        const SStartTag tag = ReadStartTag(text, nAt + 1);
        const bool bArray = EndsWith(tag.Name, "_array");
        if (tag.Malformed)
            continue;
        if (!tag.Ended)
        {
            // One that starts in the overlap is read whole with the next piece.
            if (!bArray || nAt + nPieceOverlap >= text.size())
                continue;
            strError = "the file holds an array (\"" + std::string(tag.Name) + "\") whose start tag is longer than " +
                       std::to_string(nPieceOverlap) + " bytes, too long to check";
            return false;
        }
        if (!tag.HasCount)
        {
            if (!bArray)
                continue;
            strError = "the file holds an array (\"" + std::string(tag.Name) +
                       "\") without a count, which the scene library cannot read";
            return false;
        }
        size_t i = 0;
        uint64_t nCount = 0;
        const bool bDigits = ParseCount(tag.Count, i, nCount);
        // The library reads an array's count that starts with no digit as
        // no values at all.
        if (bArray && !bDigits)
        {
            strError = "the file holds an array whose count is not a number, which the scene library cannot read";
            return false;
        }
        if (!bDigits)
            continue;
        if (bArray && nCount == 0)
        {
            strError = "the file holds an array that claims no values (count=\"0\"), which the scene library "
                       "cannot read";
            return false;
        }
        const uint64_t nLimit = bArray ? nValues : nElements;
        if (nCount > nLimit)
        {
            strError = bArray ? Refusal("values in one array", nCount,
                                        "values (four per vertex, or per three indices of a face)", nLimit)
                              : Refusal("elements in one list", nCount,
                                        "elements (vertices, or three indices per face)", nLimit);
            return false;
        }
    }
    return true;
}

// The index lists of Collada primitives ("<p>", "<vcount>") hold whole
// numbers only: the scene library never finishes reading one that holds
// another character.
bool CheckColladaIndexLists(std::string_view text, std::string& strError)
{
    for (const std::string_view open : {std::string_view("<p>"), std::string_view("<vcount>")})
    {
        for (size_t nAt = text.find(open); nAt != std::string_view::npos; nAt = text.find(open, nAt + 1))
        {
            for (size_t i = nAt + open.size(); i < text.size() && text[i] != '<'; ++i)
            {
                const char c = text[i];
                if (!std::isdigit(static_cast<unsigned char>(c)) && !IsSpace(c))
                {
                    strError = std::string("the file's index list \"") + std::string(open) +
                               "\" holds a character that is not part of a whole number ('" + c + "')";
                    return false;
                }
            }
        }
    }
    return true;
}

// An input's offset="<number>" names its place in each vertex's index
// tuple; the scene library allocates the tuples by the largest one, so a
// far offset in a small file asks for more memory than any machine has.
constexpr uint64_t kMaxColladaOffset = 1024;

bool CheckColladaOffsets(std::string_view text, std::string& strError)
{
    const std::string_view key = "offset=\"";
    for (size_t nAt = text.find(key); nAt != std::string_view::npos; nAt = text.find(key, nAt + key.size()))
    {
        size_t i = nAt + key.size();
        uint64_t nOffset = 0;
        if (nAt > 0 && IsSpace(text[nAt - 1]) && ParseCount(text, i, nOffset) && nOffset > kMaxColladaOffset)
        {
            strError = "the file claims an input offset of " + std::to_string(nOffset) + ", beyond the limit of " +
                       std::to_string(kMaxColladaOffset);
            return false;
        }
    }
    return true;
}

// The counts of a line-based text format: each "<keyword> <number>" claims
// vertices or faces ("numvert" and "numsurf" of AC3D, "*MESH_NUMVERTEX" and
// "*MESH_NUMFACES" of ASE).
struct SKeywordCount
{
    std::string_view Keyword;
    bool Vertices;
};

bool CheckKeywordCounts(std::string_view text, const SKeywordCount* pKeywords, size_t nKeywords,
                        const SImportLimits& limits, std::string& strError)
{
    for (size_t k = 0; k < nKeywords; ++k)
    {
        const SKeywordCount& keyword = pKeywords[k];
        for (size_t nAt = text.find(keyword.Keyword); nAt != std::string_view::npos;
             nAt = text.find(keyword.Keyword, nAt + keyword.Keyword.size()))
        {
            size_t i = nAt + keyword.Keyword.size();
            if (i >= text.size() || (text[i] != ' ' && text[i] != '\t'))
                continue;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            uint64_t nCount = 0;
            if (!ParseCount(text, i, nCount))
                continue;
            const uint64_t nLimit = keyword.Vertices ? limits.MaxVertices : limits.MaxFaces;
            if (nCount > nLimit)
            {
                const char* pWhat = keyword.Vertices ? "vertices" : "faces";
                strError = Refusal(pWhat, nCount, pWhat, nLimit);
                return false;
            }
        }
    }
    return true;
}

// The first number inside the braces of each "Mesh", "MeshNormals",
// "MeshTextureCoords" and "MeshVertexColors" of a DirectX text file: the
// vertices (or normals, coordinates, colours) it goes on to list.
bool CheckXTextCounts(std::string_view text, const SImportLimits& limits, std::string& strError)
{
    const std::string_view key = "Mesh";
    for (size_t nAt = text.find(key); nAt != std::string_view::npos; nAt = text.find(key, nAt + key.size()))
    {
        if (nAt > 0 && (std::isalnum(static_cast<unsigned char>(text[nAt - 1])) || text[nAt - 1] == '_'))
            continue;
        // The template's own name, an optional object name, then the brace.
        const std::string_view name = text.substr(nAt, kTagReach);
        const size_t nBrace = name.find('{');
        if (nBrace == std::string_view::npos || name.substr(0, nBrace).find_first_of(";}") != std::string_view::npos)
            continue;
        const size_t nOpen = nAt + nBrace;
        size_t i = nOpen + 1;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        uint64_t nCount = 0;
        if (ParseCount(text, i, nCount) && nCount > limits.MaxVertices)
        {
            strError = Refusal("vertices", nCount, "vertices", limits.MaxVertices);
            return false;
        }
    }
    return true;
}

constexpr SKeywordCount kAc3dCounts[] = {{"numvert", true}, {"numsurf", false}};
constexpr SKeywordCount kAseCounts[] = {{"*MESH_NUMVERTEX", true},  {"*MESH_NUMTVERTEX", true},
                                        {"*MESH_NUMCVERTEX", true}, {"*MESH_NUMFACES", false},
                                        {"*MESH_NUMTVFACES", false}, {"*MESH_NUMCVFACES", false}};

// The header checks on the file's content. pRest reads more of the file when
// the first bytes are not enough (a glTF text, a GLB's JSON chunk).
template <class TReadRange>
bool CheckContent(std::string_view head, uint64_t nSize, const std::string& strExtension,
                  const SImportLimits& limits, TReadRange readRange, std::string& strError)
{
    if (head.substr(0, 4) == "ply\n" || head.substr(0, 5) == "ply\r\n")
        return CheckPlyHeader(head, limits, strError);
    if (head.substr(0, 4) == "glTF" && head.size() >= 20)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(head.data());
        const uint64_t nJson = ReadLittle32(p + 12);
        if (std::memcmp(p + 16, "JSON", 4) != 0 || nJson > nSize - 20)
            return true;
        const std::string strJson = readRange(20, nJson);
        return CheckGltfCounts(strJson, limits, strError);
    }
    if (strExtension == "gltf" || (StartsAsJson(head) && head.find("\"asset\"") != std::string_view::npos))
        return CheckGltfCounts(readRange(0, nSize), limits, strError);
    if (strExtension == "off" || LooksLikeOff(head))
        return CheckOffHeader(head, limits, strError);
    if (strExtension == "dae" || strExtension == "zae" || head.find("<COLLADA") != std::string_view::npos)
        return ScanPieces(nSize, readRange,
                          [&](std::string_view piece) {
                              return CheckColladaCounts(piece, kPieceOverlap, limits, strError) &&
                                     CheckColladaIndexLists(piece, strError) &&
                                     CheckColladaOffsets(piece, strError);
                          });
    if (strExtension == "ac" || strExtension == "ac3d" || strExtension == "acc" || head.substr(0, 4) == "AC3D")
        return ScanPieces(nSize, readRange, [&](std::string_view piece) {
            return CheckKeywordCounts(piece, kAc3dCounts, std::size(kAc3dCounts), limits, strError);
        });
    if (strExtension == "ase" || strExtension == "ask" || head.find("*3DSMAX_ASCIIEXPORT") != std::string_view::npos)
        return ScanPieces(nSize, readRange, [&](std::string_view piece) {
            return CheckKeywordCounts(piece, kAseCounts, std::size(kAseCounts), limits, strError);
        });
    if (head.substr(0, 4) == "xof " && head.substr(8, 3) == "txt")
        return ScanPieces(nSize, readRange,
                          [&](std::string_view piece) { return CheckXTextCounts(piece, limits, strError); });
    if (strExtension == "stl" && head.size() >= 84 && head.substr(0, 5) != "solid")
    {
        const uint64_t nTriangles = ReadLittle32(reinterpret_cast<const unsigned char*>(head.data()) + 80);
        if (nTriangles > limits.MaxFaces)
        {
            strError = Refusal("triangles", nTriangles, "faces", limits.MaxFaces);
            return false;
        }
    }
    return true;
}
} // namespace

bool CheckFileSizeLimit(uint64_t nSize, const SImportLimits& limits, std::string& strError)
{
    if (nSize <= limits.MaxFileBytes)
        return true;
    strError = "the file has " + std::to_string(nSize) + " bytes, beyond the import limit of " +
               std::to_string(limits.MaxFileBytes) + " bytes";
    return false;
}

bool CheckSceneFileBudget(const std::string& strPath, const SImportLimits& limits, std::string& strError)
{
    std::error_code error;
    const uint64_t nSize = std::filesystem::file_size(strPath, error);
    if (error)
        return true; // the reader reports what is wrong with the file
    if (!CheckFileSizeLimit(nSize, limits, strError))
        return false;
    std::ifstream file(strPath, std::ios::binary);
    std::string strHead(static_cast<size_t>(std::min<uint64_t>(nSize, kHeadBytes)), '\0');
    file.read(strHead.data(), static_cast<std::streamsize>(strHead.size()));
    strHead.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    auto readRange = [&file](uint64_t nAt, uint64_t nCount) {
        std::string strText(static_cast<size_t>(nCount), '\0');
        file.clear();
        file.seekg(static_cast<std::streamoff>(nAt));
        file.read(strText.data(), static_cast<std::streamsize>(nCount));
        strText.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        return strText;
    };
    return CheckContent(strHead, nSize, ExtensionOf(strPath), limits, readRange, strError);
}
