#include "assets/TextMeshFile.h"

#include "ZelVector3.h"
#include "StringToFloat.h"
#include "ZelSysApp.h"
#include "ZelTextScanner.h"
#include "ZelNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>


namespace
{
const int kNumbersPerLine = 13;
const int kRequiredNumbers = 8;
// Every index must fit 32 bits, so at most this many triangles are read.
const long long kMaxTriangles = 0xFFFFFFFFLL / 3;
// Room reserved ahead of reading: a large count in a short file allocates little.
const size_t kReserveLimit = 3 * 4096;

// The first number of the current line, truncated; 0 when the line has none.
long long ReadTriangleCount(ZelTextScanner& scanner)
{
    const char* pWord = scanner.NextWord(false);
    if (pWord == nullptr)
        return 0;
    const float fCount = StringToFloat(pWord);
    if (!(fCount >= 1.0f)) // also NaN
        return 0;
    if (fCount >= static_cast<float>(kMaxTriangles))
        return kMaxTriangles;
    return static_cast<long long>(fCount);
}

// Stores the numbers of the current line into the vertex; false when one of
// the required ones is missing. An empty field (two commas in a row) is a
// missing number in its place.
bool ReadVertexLine(ZelTextScanner& scanner, SMeshVertex& v)
{
    float* const apTargets[kNumbersPerLine] = {&v.Position.x,    &v.Position.y,    &v.Position.z,  &v.Normal.x,
                                               &v.Normal.y,      &v.Normal.z,      &v.TexCoords[0], &v.TexCoords[1],
                                               &v.TexCoords2[0], &v.TexCoords2[1], &v.Color[0],     &v.Color[1],
                                               &v.Color[2]};
    int nRequiredPresent = 0;
    for (int j = 0; j < kNumbersPerLine; ++j)
    {
        const char* pWord = scanner.NextWord(false);
        if (pWord == nullptr)
            break;
        if (pWord[0] == '\0')
            continue;
        *apTargets[j] = StringToFloat(pWord);
        if (j < kRequiredNumbers)
            ++nRequiredPresent;
    }
    return nRequiredPresent == kRequiredNumbers;
}

// The 13 floats MeshVertexLess compares.
void AppendKey(const SMeshVertex& v, std::vector<float>& vKeys)
{
    vKeys.insert(vKeys.end(), {v.Position.x, v.Position.y, v.Position.z, v.Normal.x, v.Normal.y, v.Normal.z,
                               v.TexCoords[0], v.TexCoords[1], v.TexCoords2[0], v.TexCoords2[1], v.Color[0],
                               v.Color[1], v.Color[2]});
}

// MeshVertexLess as a total order: the same answer whenever no NaN takes
// part, and NaN above every number (equal to itself), so sorting stays safe
// on any file.
int CompareFloat(float a, float b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    if (a == b)
        return 0;
    const bool bNanA = std::isnan(a);
    const bool bNanB = std::isnan(b);
    if (bNanA == bNanB)
        return 0;
    return bNanA ? 1 : -1;
}

int CompareKeys(const float* pA, const float* pB)
{
    for (int i = 0; i < kNumbersPerLine; ++i)
    {
        const int nOrder = CompareFloat(pA[i], pB[i]);
        if (nOrder != 0)
            return nOrder;
    }
    return 0;
}

void WidenBox(float* pBox, const ZelVector3& p)
{
    const float af[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a)
    {
        if (af[a] < pBox[a])
            pBox[a] = af[a];
        if (af[a] > pBox[3 + a])
            pBox[3 + a] = af[a];
    }
}

// Merges equal vertices: the level gets the distinct vertices in sorted order
// (the first of equal ones in file order) and one index per vertex read.
void WeldInto(const std::vector<SMeshVertex>& vRead, SMeshLod& lod)
{
    const size_t nRead = vRead.size();
    std::vector<float> vKeys;
    vKeys.reserve(nRead * kNumbersPerLine);
    for (const SMeshVertex& v : vRead)
        AppendKey(v, vKeys);

    std::vector<uint32_t> vOrder(nRead);
    for (size_t i = 0; i < nRead; ++i)
        vOrder[i] = static_cast<uint32_t>(i);
    auto keyOf = [&vKeys](uint32_t i) { return &vKeys[static_cast<size_t>(i) * kNumbersPerLine]; };
    std::sort(vOrder.begin(), vOrder.end(), [&keyOf](uint32_t a, uint32_t b) {
        const int nOrder = CompareKeys(keyOf(a), keyOf(b));
        return nOrder != 0 ? nOrder < 0 : a < b;
    });

    std::vector<SMeshVertex> vUnique;
    std::vector<uint32_t> vNumber(nRead);
    for (size_t k = 0; k < nRead; ++k)
    {
        const uint32_t i = vOrder[k];
        if (k == 0 || CompareKeys(keyOf(vOrder[k - 1]), keyOf(i)) != 0)
            vUnique.push_back(vRead[i]);
        vNumber[i] = static_cast<uint32_t>(vUnique.size() - 1);
    }
    lod.Vertices.swap(vUnique);
    lod.Indices.swap(vNumber);
}
} // namespace

void ReadTextMeshLod(ZelTextScanner& scanner, SMeshAsset& mesh, int nLevel, const char* pSourceName)
{
    if (nLevel < 0 || nLevel >= SMeshAsset::kLodCount)
        return;
    SMeshLod& lod = mesh.Lods[nLevel];
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);

    if (scanner.ReadLine() == nullptr)
        return;
    const long long nTriangles = ReadTriangleCount(scanner);
    if (nTriangles <= 0)
        return;
    const long long nExpected = 3 * nTriangles;

    std::vector<SMeshVertex> vRead;
    vRead.reserve(static_cast<size_t>(std::min<long long>(nExpected, static_cast<long long>(kReserveLimit))));
    bool bLine = scanner.ReadLine() != nullptr;
    while (bLine && static_cast<long long>(vRead.size()) < nExpected)
    {
        SMeshVertex v;
        v.Color[0] = v.Color[1] = v.Color[2] = 1.0f;
        if (!ReadVertexLine(scanner, v))
            ZelPrintf(ZelSysApp::Instance(), "<error> Invalid mesh vertex data on line %lld\n",
                      static_cast<long long>(vRead.size()) + 2);
        v.Normal = Normalised(v.Normal);
        vRead.push_back(v);
        if (static_cast<long long>(vRead.size()) < nExpected)
            bLine = scanner.ReadLine() != nullptr;
    }

    if (static_cast<long long>(vRead.size()) < nExpected)
    {
        ZelPrintf(ZelSysApp::Instance(), "<warning> Mesh file [%s] ends after %lld of %lld triangles\n",
                  pSourceName ? pSourceName : "", static_cast<long long>(vRead.size() / 3), nTriangles);
        vRead.resize(vRead.size() / 3 * 3);
    }
    for (const SMeshVertex& v : vRead)
        WidenBox(lod.OrigExtents, v.Position);
    WeldInto(vRead, lod);
}

ZelFileResult LoadTextMeshFile(const char* pFileName, SMeshAsset& mesh)
{
    ZelTextScanner scanner;
    if (pFileName == nullptr || pFileName[0] == '\0' || !scanner.Open(pFileName))
        return ZelFileResult::Failed("<error>Failed to load model '%s'.\n", pFileName != nullptr ? pFileName : "");
    ReadTextMeshLod(scanner, mesh, 0, pFileName);
    return ZelFileResult::Success();
}

namespace
{
bool IndicesInRange(const std::vector<uint32_t>& indices, size_t nCount, size_t nVertices)
{
    for (size_t i = 0; i < nCount; ++i)
    {
        if (indices[i] >= nVertices)
            return false;
    }
    return true;
}

void AppendNumbers(std::string& text, const float* pValues, int nCount, float fScale)
{
    for (int i = 0; i < nCount; ++i)
    {
        text += ZelFormatReal(static_cast<double>(pValues[i] * fScale));
        text += ' ';
    }
}
} // namespace

bool WriteTextMeshLod(const SMeshLod& lod, float fScale, std::string& text)
{
    const size_t nTriangles = lod.Indices.size() / 3;
    if (!IndicesInRange(lod.Indices, 3 * nTriangles, lod.Vertices.size()))
        return false;
    text += std::to_string(nTriangles);
    text += '\n';
    for (size_t i = 0; i < 3 * nTriangles; ++i)
    {
        const SMeshVertex& v = lod.Vertices[lod.Indices[i]];
        const float afPosition[3] = {v.Position.x, v.Position.y, v.Position.z};
        const float afNormal[3] = {v.Normal.x, v.Normal.y, v.Normal.z};
        AppendNumbers(text, afPosition, 3, fScale);
        AppendNumbers(text, afNormal, 3, 1.0f);
        AppendNumbers(text, v.TexCoords, 2, 1.0f);
        AppendNumbers(text, v.TexCoords2, 2, 1.0f);
        AppendNumbers(text, v.Color, 3, 1.0f);
        // The line ends with the last number.
        text.back() = '\n';
    }
    return true;
}
