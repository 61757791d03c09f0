#include "geometry/CutoutCard.h"

#include "ZelVector3.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace
{

// The card's frame in the mesh vertex: the direction of increasing v lies in
// floats 6-8 (the vertex's Tangent), that of increasing u in floats 9-11 (its
// Binormal).
ZelVector3& IncreasingV(SMeshVertex& v) { return v.Tangent; }
ZelVector3& IncreasingU(SMeshVertex& v) { return v.Binormal; }

// Images of the card's x, y and z axes for each orientation.
struct SOrientation
{
    ZelVector3 a, b, c;
    bool bMirrored;
};

const SOrientation c_aOrientations[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},   // XYZ
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, true},    // XZY
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, true},    // YXZ
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, false}, // YZX
    {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, false}, // ZXY
    {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, true},    // ZYX
};

// Mirrored world axes per flip value: bit 0 X, bit 1 Y, bit 2 Z.
const unsigned c_aFlipAxes[8] = {0u, 1u, 2u, 4u, 3u, 5u, 6u, 7u};

float SquaredDistanceFrom(const SCutoutPoint& p, float fOriginX, float fOriginY, bool bUseY)
{
    const float dx = p.x - fOriginX;
    const float dy = bUseY ? p.y - fOriginY : 0.0f;
    return dx * dx + dy * dy + p.z * p.z;
}

// Copies the sign of each component of sReference onto the non-negative sValue.
ZelVector3 WithSigns(const ZelVector3& sValue, const ZelVector3& sReference)
{
    return {sReference.x < 0.0f ? -sValue.x : sValue.x, sReference.y < 0.0f ? -sValue.y : sValue.y,
            sReference.z < 0.0f ? -sValue.z : sValue.z};
}

ZelVector3 Abs(const ZelVector3& a) { return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}; }

// The card's vertices: the points scaled so the longer image side spans the
// card, moved by the pivot and bulged in z by their distance from the
// falloff origin.
void AddCardVertices(const std::vector<SCutoutPoint>& vPoints, const CutoutSettings& s, int32_t nWidth,
                     int32_t nHeight, std::vector<SMeshVertex>& vVerts)
{
    const size_t nPoints = vPoints.size();
    float fOriginX = 0.0f, fOriginY = 0.0f;
    if (s.m_eFalloffFrom == 0)
    {
        fOriginX = s.m_fPivotX;
        fOriginY = s.m_fPivotY;
    }
    else if (s.m_eFalloffFrom == 1 && nPoints > 0)
    {
        for (const SCutoutPoint& p : vPoints)
        {
            fOriginX += p.x;
            fOriginY += p.y;
        }
        fOriginX /= static_cast<float>(nPoints);
        fOriginY /= static_cast<float>(nPoints);
    }
    // A grid bulges across its width only.
    const bool bAdaptive = s.m_eAlgorithm != 1;

    float sx = 1.0f, sy = 1.0f;
    if (nWidth > nHeight)
        sy = nWidth > 0 ? static_cast<float>(nHeight) / static_cast<float>(nWidth) : 1.0f;
    else
        sx = nHeight > 0 ? static_cast<float>(nWidth) / static_cast<float>(nHeight) : 1.0f;

    float fLargest = 0.0f;
    for (const SCutoutPoint& p : vPoints)
    {
        const float d = SquaredDistanceFrom(p, fOriginX, fOriginY, bAdaptive);
        if (d > fLargest)
            fLargest = d;
    }

    vVerts.reserve(s.m_bDoubleSided ? 2 * nPoints : nPoints);
    for (const SCutoutPoint& p : vPoints)
    {
        SMeshVertex v;
        // All points on the origin leave nothing to bulge: the card stays flat.
        const float fBulge = fLargest > 0.0f
            ? s.m_fFalloff * SquaredDistanceFrom(p, fOriginX, fOriginY, bAdaptive) / (fLargest * fLargest)
            : 0.0f;
        v.Position = ZelVector3(sx * (p.x - s.m_fPivotX), sy * (p.y - s.m_fPivotY), s.m_fZOffset + fBulge);
        v.TexCoords[0] = (p.x + 1.0f) * 0.5f;
        v.TexCoords[1] = (p.y + 1.0f) * 0.5f;
        v.Color[0] = v.Color[1] = v.Color[2] = 1.0f;
        vVerts.push_back(v);
    }
}

// Only whole triangles whose corners exist make it into the mesh.
void AddWholeTriangles(const std::vector<int32_t>& vIndices, size_t nPoints, std::vector<uint32_t>& vTris)
{
    const size_t nTriangleIndices = vIndices.size() - vIndices.size() % 3;
    for (size_t i = 0; i < nTriangleIndices; i += 3)
    {
        const int32_t a = vIndices[i], b = vIndices[i + 1], c = vIndices[i + 2];
        const auto valid = [nPoints](int32_t n) { return n >= 0 && static_cast<size_t>(n) < nPoints; };
        if (!valid(a) || !valid(b) || !valid(c))
            continue;
        vTris.push_back(static_cast<uint32_t>(a));
        vTris.push_back(static_cast<uint32_t>(b));
        vTris.push_back(static_cast<uint32_t>(c));
    }
}

// Vertex normals: sum of the face normals around each vertex.
void SumVertexNormals(const std::vector<uint32_t>& vTris, std::vector<SMeshVertex>& vVerts)
{
    for (size_t i = 0; i + 2 < vTris.size(); i += 3)
    {
        const ZelVector3 p0 = vVerts[vTris[i]].Position;
        const ZelVector3 p1 = vVerts[vTris[i + 1]].Position;
        const ZelVector3 p2 = vVerts[vTris[i + 2]].Position;
        const ZelVector3 n = Normalised(Cross(p1 - p0, p2 - p0));
        for (size_t k = 0; k < 3; ++k)
            vVerts[vTris[i + k]].Normal = vVerts[vTris[i + k]].Normal + n;
    }
    for (SMeshVertex& v : vVerts)
        v.Normal = Normalised(v.Normal);
}

// The back side: every vertex again just behind, facing back, with its
// triangles turned.
void AddBackSide(float fBackUOffset, std::vector<SMeshVertex>& vVerts, std::vector<uint32_t>& vTris)
{
    const size_t nFront = vVerts.size();
    for (size_t i = 0; i < nFront; ++i)
    {
        SMeshVertex v = vVerts[i];
        v.Position.z -= 0.001f;
        v.Normal = -v.Normal;
        v.TexCoords[0] += fBackUOffset;
        vVerts.push_back(v);
    }
    const size_t nFrontIndices = vTris.size();
    const uint32_t nOffset = static_cast<uint32_t>(nFront);
    for (size_t i = 0; i + 2 < nFrontIndices; i += 3)
    {
        const uint32_t a = vTris[i], b = vTris[i + 1], c = vTris[i + 2];
        vTris.push_back(a + nOffset);
        vTris.push_back(c + nOffset);
        vTris.push_back(b + nOffset);
    }
}

// Orientation and flip applied to positions and normals; answers whether
// the result mirrors the card.
bool OrientAndFlip(const CutoutSettings& s, std::vector<SMeshVertex>& vVerts)
{
    SOrientation sAxes = c_aOrientations[s.m_eOrientation < 6 ? s.m_eOrientation : 0];
    const unsigned nFlip = c_aFlipAxes[s.m_eFlip < 8 ? s.m_eFlip : 0];
    int nParity = sAxes.bMirrored ? 1 : 0;
    for (unsigned nAxis = 0; nAxis < 3; ++nAxis)
    {
        if ((nFlip & (1u << nAxis)) == 0)
            continue;
        ++nParity;
        for (ZelVector3* pImage : {&sAxes.a, &sAxes.b, &sAxes.c})
        {
            float* pComponent = nAxis == 0 ? &pImage->x : nAxis == 1 ? &pImage->y : &pImage->z;
            *pComponent = -*pComponent;
        }
    }
    const auto transform = [&sAxes](const ZelVector3& p) { return sAxes.a * p.x + sAxes.b * p.y + sAxes.c * p.z; };
    for (SMeshVertex& v : vVerts)
    {
        v.Position = transform(v.Position);
        v.Normal = transform(v.Normal);
    }
    return nParity % 2 == 1;
}

// Winding fix for mirroring, removal of small triangles (kept ones keep
// their order), and the sums of each triangle's u and v directions onto its
// corners.
void KeepTrianglesSumTangents(bool bMirrored, float fMinArea, std::vector<SMeshVertex>& vVerts,
                              std::vector<uint32_t>& vTris)
{
    const float fMinTwice = 2.0f * fMinArea;
    size_t nKept = 0;
    for (size_t i = 0; i + 2 < vTris.size(); i += 3)
    {
        if (bMirrored)
            std::swap(vTris[i + 1], vTris[i + 2]);
        SMeshVertex& v0 = vVerts[vTris[i]];
        SMeshVertex& v1 = vVerts[vTris[i + 1]];
        SMeshVertex& v2 = vVerts[vTris[i + 2]];
        const ZelVector3 p0 = v0.Position, p1 = v1.Position, p2 = v2.Position;
        const ZelVector3 sAreaCross = Cross(p0 - p1, p0 - p2);
        const ZelVector3 n = Normalised(Cross(p1 - p0, p2 - p0));
        if (fMinTwice * fMinTwice > Dot(sAreaCross, sAreaCross) || n == ZelVector3())
            continue;
        const ZelVector3 e1 = p1 - p0, e2 = p2 - p0;
        const float du1 = v1.TexCoords[0] - v0.TexCoords[0], dv1 = v1.TexCoords[1] - v0.TexCoords[1];
        const float du2 = v2.TexCoords[0] - v0.TexCoords[0], dv2 = v2.TexCoords[1] - v0.TexCoords[1];
        const float fDet = du1 * dv2 - du2 * dv1;
        ZelVector3 t = e2 * dv1 - e1 * dv2;
        ZelVector3 b = e2 * du1 - e1 * du2;
        if (fDet != 0.0f)
        {
            t = t * (1.0f / fDet);
            b = b * (1.0f / fDet);
        }
        for (SMeshVertex* pV : {&v0, &v1, &v2})
        {
            IncreasingU(*pV) = IncreasingU(*pV) + t;
            IncreasingV(*pV) = IncreasingV(*pV) + b;
        }
        for (size_t k = 0; k < 3; ++k)
            vTris[nKept + k] = vTris[i + k];
        nKept += 3;
    }
    vTris.resize(nKept);
}

// Tangent frame: perpendicular to the normal, keeping the summed signs.
void SetTangentFrame(std::vector<SMeshVertex>& vVerts)
{
    for (SMeshVertex& v : vVerts)
    {
        const ZelVector3 t = -IncreasingU(v);
        const ZelVector3 b = IncreasingV(v);
        const ZelVector3 n = v.Normal;
        const ZelVector3 sNewT = Normalised(Abs(Cross(n, -b)));
        const ZelVector3 sNewB = Normalised(Abs(Cross(Abs(Cross(n, -b)), -n)));
        IncreasingU(v) = WithSigns(sNewT, t);
        IncreasingV(v) = WithSigns(sNewB, b);
    }
}

} // namespace

void BuildCutoutCard(const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices,
                     const CutoutSettings& s, int32_t nWidth, int32_t nHeight, SMeshLod& sLod)
{
    std::vector<SMeshVertex>& vVerts = sLod.Vertices;
    std::vector<uint32_t>& vTris = sLod.Indices;
    vVerts.clear();
    vTris.clear();
    AddCardVertices(vPoints, s, nWidth, nHeight, vVerts);
    AddWholeTriangles(vIndices, vPoints.size(), vTris);
    SumVertexNormals(vTris, vVerts);
    if (s.m_bDoubleSided)
        AddBackSide(s.m_fBackUOffset, vVerts, vTris);
    const bool bMirrored = OrientAndFlip(s, vVerts);
    KeepTrianglesSumTangents(bMirrored, s.m_fMinArea, vVerts, vTris);
    SetTangentFrame(vVerts);
}
