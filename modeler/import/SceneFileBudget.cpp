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

// Every "count": <number> of the JSON text: accessors (and their sparse
// parts) are the glTF objects that carry one. An index accessor holds three
// per face, so the larger of the two limits applies.
bool CheckGltfCounts(std::string_view json, const SImportLimits& limits, std::string& strError)
{
    const uint64_t nLimit =
        std::max(limits.MaxVertices, limits.MaxFaces > kSaturated / 3 ? kSaturated : 3 * limits.MaxFaces);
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

bool CheckSceneDataBudget(const void* pData, size_t nSize, const std::string& strHint, const SImportLimits& limits,
                          std::string& strError)
{
    if (!CheckFileSizeLimit(nSize, limits, strError))
        return false;
    if (pData == nullptr)
        return true;
    const std::string_view data(static_cast<const char*>(pData), nSize);
    auto readRange = [&data](uint64_t nAt, uint64_t nCount) {
        return std::string(data.substr(static_cast<size_t>(nAt), static_cast<size_t>(nCount)));
    };
    return CheckContent(data.substr(0, kHeadBytes), nSize, Lower(strHint), limits, readRange, strError);
}
