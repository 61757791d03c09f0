#include "assets/ObjMeshFile.h"

#include "StringToFloat.h"
#include "ZelSysApp.h"
#include "ZelTextScanner.h"
#include "ZelNumberText.h"
#include "ZelVector3.h"
#include "geometry/MeshVertexLess.h"
#include "geometry/Tesselator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Points the tesselator makes room for ahead of each polygon.
const int kTesselatorCapacity = 1000;
// Beyond any list an index can name; keeps the digit reading from overflowing.
const long long kIndexLimit = 1LL << 40;

// One face corner: 0-based references, -1 for none.
struct SObjCorner
{
    int64_t m_nPosition;
    int32_t m_nNormal;
    int32_t m_nTexCoord;
};

// A face: its corners in the corner list, and the line it came from.
struct SObjFace
{
    size_t m_nFirst;
    size_t m_nCount;
    int m_nLine;
};

struct SObjLists
{
    std::vector<ZelVector3> m_vPositions;
    std::vector<ZelVector3> m_vNormals;
    std::vector<float> m_vTexCoords; // u, v pairs
    std::vector<SObjCorner> m_vCorners;
    std::vector<SObjFace> m_vFaces;
    bool m_bHadNormals = false;
    // For the reason given when nothing could be read.
    int m_nLines = 0;
    int m_nPointsAndLines = 0;
    bool m_bUtf16 = false;
};

bool IsKeyword(const char* pWord, const char* pKeyword)
{
    const size_t nLength = std::strlen(pKeyword);
    if (std::strlen(pWord) != nLength)
        return false;
    for (size_t i = 0; i < nLength; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(pWord[i])) != pKeyword[i])
            return false;
    }
    return true;
}

// Reads the next nCount words of the line as numbers; a word that is not
// there (or empty) reads as 0. False when one was missing.
bool ReadNumbers(ZelTextScanner& scanner, float* pOut, int nCount)
{
    bool bComplete = true;
    for (int i = 0; i < nCount; ++i)
    {
        const char* pWord = scanner.NextWord(false);
        if (pWord == nullptr || pWord[0] == '\0')
        {
            pOut[i] = 0.0f;
            bComplete = false;
            // An empty word (two commas) takes a place; the end of the line
            // leaves nothing to read.
            if (pWord == nullptr)
            {
                for (int j = i + 1; j < nCount; ++j)
                    pOut[j] = 0.0f;
                return false;
            }
            continue;
        }
        pOut[i] = StringToFloat(pWord);
    }
    return bComplete;
}

// An integer at *ppText: optional sign and digits, saturated far beyond any
// list. False, with the text unmoved, when there are no digits.
bool ReadInteger(const char*& pText, long long& nValue)
{
    const char* p = pText;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    long long n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        if (n < kIndexLimit)
            n = n * 10 + (*p - '0');
        ++p;
    }
    // Any fraction or exponent is cut off, as a truncated number would be.
    while (*p != '\0' && *p != '/')
        ++p;
    nValue = bNegative ? -n : n;
    pText = p;
    return true;
}

// A texture or normal reference: a file number counting from 1, or from
// the end of the list read so far when negative; -1 (none) when absent or
// outside the list.
int32_t OptionalReference(bool bPresent, long long nFileValue, size_t nCount)
{
    if (!bPresent)
        return -1;
    long long nIndex = nFileValue - 1;
    if (nIndex < -1)
        nIndex = std::max<long long>(static_cast<long long>(nCount) + nIndex + 1, 0);
    return (nIndex >= 0 && nIndex < static_cast<long long>(nCount)) ? static_cast<int32_t>(nIndex) : -1;
}

// A corner word p, p/t, p//n or p/t/n. False when its position is not a
// number or is 0.
bool ReadCorner(const char* pWord, const SObjLists& lists, SObjCorner& corner)
{
    const char* p = pWord;
    long long nPosition = 0;
    if (!ReadInteger(p, nPosition) || nPosition == 0)
        return false;
    long long nTexCoord = 0;
    long long nNormal = 0;
    bool bTexCoord = false;
    bool bNormal = false;
    if (*p == '/')
    {
        ++p;
        if (*p != '/')
            bTexCoord = ReadInteger(p, nTexCoord);
        while (*p != '\0' && *p != '/')
            ++p;
        if (*p == '/')
        {
            ++p;
            bNormal = ReadInteger(p, nNormal);
        }
    }
    long long nIndex = nPosition - 1;
    if (nIndex < -1)
        nIndex = std::max<long long>(static_cast<long long>(lists.m_vPositions.size()) + nIndex + 1, 0);
    corner.m_nPosition = nIndex;
    corner.m_nTexCoord = OptionalReference(bTexCoord, nTexCoord, lists.m_vTexCoords.size() / 2);
    corner.m_nNormal = OptionalReference(bNormal, nNormal, lists.m_vNormals.size());
    return true;
}

void WarnDroppedFace(const char* pSourceName, int nLine)
{
    ZelPrintf(ZelSysApp::Instance(),
              "<warning>OBJ file [%s] line %d: face refers to a missing position; the face was dropped.\n",
              pSourceName, nLine);
}

void ReadFace(ZelTextScanner& scanner, SObjLists& lists, const char* pSourceName)
{
    const size_t nFirst = lists.m_vCorners.size();
    bool bDropped = false;
    for (const char* pWord = scanner.NextWord(false); pWord != nullptr && pWord[0] != '\0';
         pWord = scanner.NextWord(false))
    {
        SObjCorner corner{};
        if (!ReadCorner(pWord, lists, corner))
        {
            bDropped = true;
            break;
        }
        lists.m_vCorners.push_back(corner);
    }
    if (bDropped)
    {
        lists.m_vCorners.resize(nFirst);
        WarnDroppedFace(pSourceName, scanner.GetLineNumber());
        return;
    }
    if (lists.m_vCorners.size() > nFirst)
        lists.m_vFaces.push_back(SObjFace{nFirst, lists.m_vCorners.size() - nFirst, scanner.GetLineNumber()});
}

void ReadStatements(ZelTextScanner& scanner, SObjLists& lists, const char* pSourceName)
{
    const char* pLine = nullptr;
    while ((pLine = scanner.ReadLine()) != nullptr)
    {
        if (++lists.m_nLines == 1 && (std::strncmp(pLine, "\xFF\xFE", 2) == 0 || std::strncmp(pLine, "\xFE\xFF", 2) == 0))
        {
            // UTF-16 text: every other byte is zero, nothing reads as a statement.
            lists.m_bUtf16 = true;
            return;
        }
        const char* pKeyword = scanner.NextWord(false);
        if (pKeyword == nullptr)
            continue;
        // A UTF-8 byte order mark before the first statement.
        if (lists.m_nLines == 1 && std::strncmp(pKeyword, "\xEF\xBB\xBF", 3) == 0)
            pKeyword += 3;
        float af[3];
        bool bComplete = true;
        if (IsKeyword(pKeyword, "v"))
        {
            bComplete = ReadNumbers(scanner, af, 3);
            lists.m_vPositions.emplace_back(af[0], af[1], af[2]);
        }
        else if (IsKeyword(pKeyword, "vn"))
        {
            bComplete = ReadNumbers(scanner, af, 3);
            lists.m_vNormals.push_back(Normalised(ZelVector3(af[0], af[1], af[2])));
            lists.m_bHadNormals = true;
        }
        else if (IsKeyword(pKeyword, "vt"))
        {
            bComplete = ReadNumbers(scanner, af, 2);
            lists.m_vTexCoords.push_back(af[0]);
            lists.m_vTexCoords.push_back(af[1]);
        }
        else if (IsKeyword(pKeyword, "f"))
            ReadFace(scanner, lists, pSourceName);
        else if (IsKeyword(pKeyword, "p") || IsKeyword(pKeyword, "l"))
            ++lists.m_nPointsAndLines;
        // Materials ("usemtl"), groups, objects and the rest shape nothing.
        if (!bComplete)
            ZelPrintf(ZelSysApp::Instance(), "<warning>OBJ file [%s] line %d: missing numbers read as 0.\n",
                      pSourceName, scanner.GetLineNumber());
    }
}

// Faces naming a position beyond the file's positions go, with a warning.
void DropFacesPastPositions(SObjLists& lists, const char* pSourceName)
{
    const long long nPositions = static_cast<long long>(lists.m_vPositions.size());
    size_t nKept = 0;
    for (const SObjFace& face : lists.m_vFaces)
    {
        bool bValid = true;
        for (size_t k = 0; k < face.m_nCount && bValid; ++k)
            bValid = lists.m_vCorners[face.m_nFirst + k].m_nPosition < nPositions;
        if (bValid)
            lists.m_vFaces[nKept++] = face;
        else
            WarnDroppedFace(pSourceName, face.m_nLine);
    }
    lists.m_vFaces.resize(nKept);
}

// Without any "vn": per position the normalised sum of the unit normals of
// the faces using it; the corners then name their position's normal.
void GenerateNormals(SObjLists& lists)
{
    lists.m_vNormals.assign(lists.m_vPositions.size(), ZelVector3());
    for (const SObjFace& face : lists.m_vFaces)
    {
        if (face.m_nCount <= 2)
            continue;
        SObjCorner* pCorners = &lists.m_vCorners[face.m_nFirst];
        auto position = [&](size_t k) { return lists.m_vPositions[static_cast<size_t>(pCorners[k].m_nPosition)]; };
        ZelVector3 sum;
        for (size_t k = 2; k < face.m_nCount; ++k)
            sum = sum + Cross(position(k - 2) - position(k - 1), position(k - 1) - position(k));
        sum = Normalised(sum);
        // A face with a position that is not a finite number goes later; its
        // normal must not spoil those of its neighbours.
        if (!std::isfinite(sum.x) || !std::isfinite(sum.y) || !std::isfinite(sum.z))
            sum = ZelVector3();
        for (size_t k = 0; k < face.m_nCount; ++k)
        {
            pCorners[k].m_nNormal = static_cast<int32_t>(pCorners[k].m_nPosition);
            lists.m_vNormals[static_cast<size_t>(pCorners[k].m_nPosition)] += sum;
        }
    }
    for (ZelVector3& normal : lists.m_vNormals)
        normal = Normalised(normal);
}

SMeshVertex CornerVertex(const SObjLists& lists, const SObjCorner& corner)
{
    SMeshVertex v;
    v.Color[0] = v.Color[1] = v.Color[2] = 1.0f;
    v.Position = lists.m_vPositions[static_cast<size_t>(corner.m_nPosition)];
    v.Normal = corner.m_nNormal >= 0 ? lists.m_vNormals[static_cast<size_t>(corner.m_nNormal)]
                                     : ZelVector3(0.0f, 0.0f, 1.0f);
    if (corner.m_nTexCoord >= 0)
    {
        v.TexCoords[0] = lists.m_vTexCoords[2 * static_cast<size_t>(corner.m_nTexCoord)];
        v.TexCoords[1] = lists.m_vTexCoords[2 * static_cast<size_t>(corner.m_nTexCoord) + 1];
    }
    return v;
}

bool SameReferences(const SObjCorner& a, const SObjCorner& b)
{
    return a.m_nPosition == b.m_nPosition && a.m_nNormal == b.m_nNormal && a.m_nTexCoord == b.m_nTexCoord;
}

// The corners of the faces of three or more corners, ordered by position
// (a counting sort over the positions) and, within one position, by normal
// and texture coordinate references, so that equal references lie together.
std::vector<uint32_t> CornersByReferences(const SObjLists& lists)
{
    const std::vector<SObjCorner>& corners = lists.m_vCorners;
    std::vector<uint32_t> vOffsets(lists.m_vPositions.size() + 1, 0);
    for (const SObjFace& face : lists.m_vFaces)
    {
        if (face.m_nCount <= 2)
            continue;
        for (size_t k = 0; k < face.m_nCount; ++k)
            ++vOffsets[static_cast<size_t>(corners[face.m_nFirst + k].m_nPosition) + 1];
    }
    for (size_t i = 1; i < vOffsets.size(); ++i)
        vOffsets[i] += vOffsets[i - 1];
    std::vector<uint32_t> vCorners(vOffsets.back());
    std::vector<uint32_t> vFill(vOffsets.begin(), vOffsets.end() - 1);
    for (const SObjFace& face : lists.m_vFaces)
    {
        if (face.m_nCount <= 2)
            continue;
        for (size_t k = 0; k < face.m_nCount; ++k)
        {
            const size_t nCorner = face.m_nFirst + k;
            vCorners[vFill[static_cast<size_t>(corners[nCorner].m_nPosition)]++] = static_cast<uint32_t>(nCorner);
        }
    }
    auto referencesLess = [&corners](uint32_t a, uint32_t b) {
        const SObjCorner& ca = corners[a];
        const SObjCorner& cb = corners[b];
        return ca.m_nNormal != cb.m_nNormal ? ca.m_nNormal < cb.m_nNormal : ca.m_nTexCoord < cb.m_nTexCoord;
    };
    for (size_t p = 0; p + 1 < vOffsets.size(); ++p)
    {
        if (vOffsets[p + 1] - vOffsets[p] > 1)
            std::sort(vCorners.begin() + vOffsets[p], vCorners.begin() + vOffsets[p + 1], referencesLess);
    }
    return vCorners;
}

// Welds the corners of the faces of three or more corners: the level gets
// each distinct corner vertex once, in MeshVertexLess order, with its normal
// normalised; vLevelIndex receives per corner its vertex's index in the
// level. Corners of the same references share one vertex before the
// vertices themselves are compared, so the sort runs over distinct
// reference triples only.
void WeldCorners(const SObjLists& lists, SMeshLod& lod, std::vector<uint32_t>& vLevelIndex)
{
    const std::vector<SObjCorner>& corners = lists.m_vCorners;
    const std::vector<uint32_t> vCorners = CornersByReferences(lists);

    std::vector<SMeshVertex> vDistinct;
    std::vector<uint32_t> vCornerDistinct(corners.size(), 0);
    for (size_t i = 0; i < vCorners.size(); ++i)
    {
        if (i == 0 || !SameReferences(corners[vCorners[i - 1]], corners[vCorners[i]]))
            vDistinct.push_back(CornerVertex(lists, corners[vCorners[i]]));
        vCornerDistinct[vCorners[i]] = static_cast<uint32_t>(vDistinct.size() - 1);
    }

    const std::vector<uint32_t> vOrder = MeshVertexOrder(vDistinct);
    std::vector<uint32_t> vDistinctLevel(vDistinct.size(), 0);
    lod.Vertices.reserve(lod.Vertices.size() + vDistinct.size());
    for (size_t i = 0; i < vOrder.size(); ++i)
    {
        const SMeshVertex& v = vDistinct[vOrder[i]];
        if (i == 0 || CompareMeshVertices(vDistinct[vOrder[i - 1]], v) != 0)
        {
            lod.Vertices.push_back(v);
            lod.Vertices.back().Normal = Normalised(v.Normal);
        }
        vDistinctLevel[vOrder[i]] = static_cast<uint32_t>(lod.Vertices.size() - 1);
    }

    vLevelIndex.assign(corners.size(), 0);
    for (uint32_t nCorner : vCorners)
        vLevelIndex[nCorner] = vDistinctLevel[vCornerDistinct[nCorner]];
}

void AppendFan(const uint32_t* pIndex, size_t nCount, SMeshLod& lod)
{
    for (size_t k = 1; k + 1 < nCount; ++k)
        lod.Indices.insert(lod.Indices.end(), {pIndex[0], pIndex[k], pIndex[k + 1]});
}

bool IsFinite(const ZelVector3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Cuts a face of five or more corners with the tesselator. Points it creates
// where edges cross become new vertices with the normal and texture
// coordinates of the nearest corner. A face it gives no triangle (or one
// with a coordinate that is not finite) is fanned.
void AppendPolygon(CTesselator& tesselator, const SObjLists& lists, const SObjFace& face, const uint32_t* pIndex,
                   SMeshLod& lod)
{
    const size_t n = face.m_nCount;
    const SObjCorner* pCorners = &lists.m_vCorners[face.m_nFirst];
    bool bFinite = true;
    for (size_t k = 0; k < n && bFinite; ++k)
        bFinite = IsFinite(lists.m_vPositions[static_cast<size_t>(pCorners[k].m_nPosition)]);
    if (!bFinite)
    {
        AppendFan(pIndex, n, lod);
        return;
    }

    tesselator.Reset();
    tesselator.BeginPolygon(kTesselatorCapacity);
    tesselator.BeginContour();
    for (size_t k = 0; k < n; ++k)
    {
        const ZelVector3& p = lists.m_vPositions[static_cast<size_t>(pCorners[k].m_nPosition)];
        tesselator.AddVertex(p.x, p.y, p.z);
    }
    tesselator.EndContour();
    tesselator.EndPolygon();

    const std::vector<int32_t>& vTriangles = tesselator.GetTriangles();
    const auto& vPoints = tesselator.GetVertices();
    if (vTriangles.empty())
    {
        AppendFan(pIndex, n, lod);
        return;
    }
    const size_t m = lod.Vertices.size();
    for (size_t j = n; j < vPoints.size(); ++j)
    {
        const ZelVector3 created(static_cast<float>(vPoints[j][0]), static_cast<float>(vPoints[j][1]),
                                 static_cast<float>(vPoints[j][2]));
        size_t nNearest = 0;
        float fNearest = INFINITY;
        for (size_t k = 0; k < n; ++k)
        {
            const float fDistance = DistanceSquared(lod.Vertices[pIndex[k]].Position, created);
            if (fDistance < fNearest)
            {
                fNearest = fDistance;
                nNearest = k;
            }
        }
        SMeshVertex v = lod.Vertices[pIndex[nNearest]];
        v.Position = created;
        lod.Vertices.push_back(v);
    }
    for (size_t i = 0; i + 2 < vTriangles.size(); i += 3)
    {
        uint32_t auiTriangle[3];
        bool bValid = true;
        for (int c = 0; c < 3; ++c)
        {
            const int32_t r = vTriangles[i + static_cast<size_t>(c)];
            bValid = bValid && r >= 0 && static_cast<size_t>(r) < vPoints.size();
            if (bValid)
                auiTriangle[c] = static_cast<size_t>(r) < n ? pIndex[r] : static_cast<uint32_t>(r - n + m);
        }
        if (bValid)
            lod.Indices.insert(lod.Indices.end(), std::begin(auiTriangle), std::end(auiTriangle));
    }
}

void AppendFaces(const SObjLists& lists, const std::vector<uint32_t>& vLevelIndex, SMeshLod& lod)
{
    std::unique_ptr<CTesselator> pTesselator;
    for (const SObjFace& face : lists.m_vFaces)
    {
        const uint32_t* pIndex = &vLevelIndex[face.m_nFirst];
        if (face.m_nCount == 3)
            lod.Indices.insert(lod.Indices.end(), pIndex, pIndex + 3);
        else if (face.m_nCount == 4)
            lod.QuadIndices.insert(lod.QuadIndices.end(), pIndex, pIndex + 4);
        else if (face.m_nCount >= 5)
        {
            // One tesselator for the file: its GLU object is made once.
            if (!pTesselator)
                pTesselator = std::make_unique<CTesselator>();
            AppendPolygon(*pTesselator, lists, face, pIndex, lod);
        }
    }
}
} // namespace

namespace
{
// Why a file gave no face: printed by the reader, as the loading's own
// failure line carries no reason for a text file.
void WarnNothingRead(const SObjLists& lists, const char* pSourceName)
{
    if (lists.m_bUtf16)
        ZelPrintf(ZelSysApp::Instance(), "<warning>OBJ file [%s]: the file is UTF-16 text; save it as UTF-8 or ASCII.\n",
                  pSourceName);
    else if (lists.m_nLines == 0)
        ZelPrintf(ZelSysApp::Instance(), "<warning>OBJ file [%s]: the file is empty.\n", pSourceName);
    else
    {
        size_t nPolygons = 0;
        for (const SObjFace& face : lists.m_vFaces)
            nPolygons += face.m_nCount > 2 ? 1 : 0;
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning>OBJ file [%s]: no faces to read (%llu positions, %llu faces of three or more corners, "
                  "%d point or line statements).\n",
                  pSourceName, static_cast<unsigned long long>(lists.m_vPositions.size()),
                  static_cast<unsigned long long>(nPolygons), lists.m_nPointsAndLines);
    }
}
} // namespace

void ReadObjMeshLod(ZelTextScanner& scanner, SMeshAsset& mesh, int nLevel, const char* pSourceName)
{
    if (nLevel < 0 || nLevel >= SMeshAsset::kLodCount)
        return;
    if (pSourceName == nullptr)
        pSourceName = "";
    SObjLists lists;
    ReadStatements(scanner, lists, pSourceName);
    DropFacesPastPositions(lists, pSourceName);
    if (lists.m_vPositions.empty() || lists.m_vFaces.empty())
    {
        WarnNothingRead(lists, pSourceName);
        return;
    }
    if (!lists.m_bHadNormals)
        GenerateNormals(lists);

    SMeshLod& lod = mesh.Lods[nLevel];
    std::vector<uint32_t> vLevelIndex;
    const size_t nTriangles = lod.Indices.size();
    const size_t nQuads = lod.QuadIndices.size();
    WeldCorners(lists, lod, vLevelIndex);
    AppendFaces(lists, vLevelIndex, lod);
    if (lod.Indices.size() == nTriangles && lod.QuadIndices.size() == nQuads)
        WarnNothingRead(lists, pSourceName);
}

namespace
{
void AppendLine(std::string& text, const char* pKeyword, const float* pValues, int nCount, float fScale)
{
    text += pKeyword;
    for (int i = 0; i < nCount; ++i)
    {
        text += ' ';
        text += ZelFormatReal(static_cast<double>(pValues[i] * fScale));
    }
    text += '\n';
}

// " i/i/i" for a 0-based index.
void AppendCorner(std::string& text, uint32_t uiIndex)
{
    const std::string strNumber = ZelFormatInt(static_cast<int>(uiIndex + 1));
    text += ' ';
    text += strNumber;
    text += '/';
    text += strNumber;
    text += '/';
    text += strNumber;
}
} // namespace

bool WriteObjMeshLod(const SMeshLod& lod, float fScale, bool bQuads, std::string& text)
{
    const std::vector<uint32_t>& faces = bQuads ? lod.QuadIndices : lod.Indices;
    const size_t nCorners = bQuads ? 4 : 3;
    const size_t nFaces = faces.size() / nCorners;
    for (size_t i = 0; i < nFaces * nCorners; ++i)
    {
        // OBJ indices are ints: a level that large is refused as well.
        if (faces[i] >= lod.Vertices.size() || faces[i] >= static_cast<uint32_t>(INT32_MAX))
            return false;
    }

    for (const SMeshVertex& v : lod.Vertices)
    {
        const float afPosition[3] = {v.Position.x, v.Position.y, v.Position.z};
        const float afNormal[3] = {v.Normal.x, v.Normal.y, v.Normal.z};
        AppendLine(text, "v", afPosition, 3, fScale);
        AppendLine(text, "vn", afNormal, 3, 1.0f);
        AppendLine(text, "vt", v.TexCoords, 2, 1.0f);
    }
    for (size_t f = 0; f < nFaces; ++f)
    {
        const uint32_t* p = &faces[f * nCorners];
        text += 'f';
        AppendCorner(text, p[0]);
        AppendCorner(text, p[1]);
        AppendCorner(text, p[2]);
        // A quad holding a lone triangle repeats its third corner.
        if (bQuads && p[3] != p[2])
            AppendCorner(text, p[3]);
        text += '\n';
    }
    return true;
}
