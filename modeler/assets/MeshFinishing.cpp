#include "assets/MeshFinishing.h"

#include "ZelVector3.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>


namespace
{
// A face is degenerate when the sine of the angle its edges span at a corner
// is below 1e-6 (squared: 1e-12): a test of its shape alone, so that the same
// faces go whatever the mesh's size or unit. Two unit normals that cancel out
// below the same amount leave no face either.
const double kDegenerateSineSquared = 1e-12;
const float kDegenerateLengthSquared = 1e-12f;
const float kRadiansToDegrees = 57.295776f;
const float kShortFrameLength = 0.1f;

// The mapping of positions and normals into the system's frame, a signed
// permutation of the axes: output axis r is m_afSign[r] times source axis
// m_anAxis[r]. Faces turn around when it mirrors.
struct FrameMapping
{
    int m_anAxis[3];
    float m_afSign[3];
    bool m_bMirrors;

    ZelVector3 Apply(const ZelVector3& v) const
    {
        const float af[3] = {v.x, v.y, v.z};
        return ZelVector3(m_afSign[0] * af[m_anAxis[0]], m_afSign[1] * af[m_anAxis[1]], m_afSign[2] * af[m_anAxis[2]]);
    }
};

FrameMapping MakeMapping(const SMeshAsset& mesh)
{
    // Per Orient: the source axis (0 x, 1 y, 2 z) and sign of each output
    // axis, and the number of mirrorings.
    struct Orientation
    {
        int m_anAxis[3];
        float m_afSign[3];
        int m_nReflections;
    };
    static const Orientation s_aOrientations[10] = {
        {{0, 1, 2}, {1, 1, 1}, 0},   // 0 XYZ
        {{0, 2, 1}, {1, 1, 1}, 1},   // 1 XZY
        {{1, 0, 2}, {1, 1, 1}, 1},   // 2 YXZ
        {{1, 2, 0}, {1, -1, -1}, 0}, // 3 YZX
        {{2, 0, 1}, {-1, 1, -1}, 0}, // 4 ZXY
        {{2, 1, 0}, {1, 1, 1}, 1},   // 5 ZYX
        {{0, 1, 2}, {1, 1, 1}, 0},   // 6 Z-Up Right-handed
        {{0, 2, 1}, {1, -1, 1}, 0},  // 7 Y-Up Right-handed
        {{0, 1, 2}, {1, 1, -1}, 1},  // 8 Z-Up Left-handed
        {{0, 2, 1}, {1, 1, 1}, 1},   // 9 Y-Up Left-handed
    };
    // Per Flip: which output axes are negated.
    static const bool s_abFlips[8][3] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
    };

    const Orientation& o = s_aOrientations[(mesh.Orient >= 0 && mesh.Orient < 10) ? mesh.Orient : 6];
    const bool* pFlip = s_abFlips[(mesh.Flip >= 0 && mesh.Flip < 8) ? mesh.Flip : 0];
    FrameMapping mapping;
    int nReflections = o.m_nReflections + (mesh.FlipNormals ? 1 : 0);
    for (int r = 0; r < 3; ++r)
    {
        mapping.m_anAxis[r] = o.m_anAxis[r];
        mapping.m_afSign[r] = pFlip[r] ? -o.m_afSign[r] : o.m_afSign[r];
        nReflections += pFlip[r] ? 1 : 0;
    }
    mapping.m_bMirrors = (nReflections % 2) == 1;
    return mapping;
}

// Whether the face disagrees with the summed vertex normals s by more than
// 90 degrees (exactly 90 keeps it).
bool FacesAgainstNormals(const ZelVector3& face, ZelVector3 s)
{
    s = Normalised(s);
    const float fLengths = Length(s) * Length(face);
    if (fLengths == 0.0f)
        return false;
    const float c = Dot(face, s) / fLengths;
    return c <= -1.0f || (c < 1.0f && std::acos(c) * kRadiansToDegrees > 90.0f);
}

// Whether the edges from corner p0 to p1 and to p2 span (almost) no area
// against their lengths. In double, so that neither a tiny nor a huge mesh
// underflows or overflows; a value that is not a number counts as degenerate.
bool SpansNoArea(const ZelVector3& p0, const ZelVector3& p1, const ZelVector3& p2)
{
    const double ax = double{p1.x} - p0.x, ay = double{p1.y} - p0.y, az = double{p1.z} - p0.z;
    const double bx = double{p2.x} - p0.x, by = double{p2.y} - p0.y, bz = double{p2.z} - p0.z;
    const double cx = ay * bz - az * by;
    const double cy = az * bx - ax * bz;
    const double cz = ax * by - ay * bx;
    const double dArea = cx * cx + cy * cy + cz * cz;
    const double dLengths = (ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz);
    return !(dArea > kDegenerateSineSquared * dLengths);
}

bool IndicesInRange(const uint32_t* pFace, int nCorners, size_t nVertices)
{
    for (int k = 0; k < nCorners; ++k)
    {
        if (pFace[k] >= nVertices)
            return false;
    }
    return true;
}

// Adds the face's texture-space directions to its corners' tangent and
// binormal: the tangent gathers where V grows, the binormal against where U
// grows (turned around with the frames).
void GatherTangentSpace(std::vector<SMeshVertex>& vVertices, const uint32_t* pFace)
{
    SMeshVertex& v0 = vVertices[pFace[0]];
    SMeshVertex& v1 = vVertices[pFace[1]];
    SMeshVertex& v2 = vVertices[pFace[2]];
    const ZelVector3 e1 = v1.Position - v0.Position;
    const ZelVector3 e2 = v2.Position - v0.Position;
    const float dU1 = v1.TexCoords[0] - v0.TexCoords[0];
    const float dV1 = v1.TexCoords[1] - v0.TexCoords[1];
    const float dU2 = v2.TexCoords[0] - v0.TexCoords[0];
    const float dV2 = v2.TexCoords[1] - v0.TexCoords[1];
    const float d = dU1 * dV2 - dU2 * dV1;
    const float r = d != 0.0f ? 1.0f / d : 1.0f;
    const ZelVector3 tangent = (e2 * dU1 - e1 * dU2) * r;
    const ZelVector3 binormal = (e2 * dV1 - e1 * dV2) * r;
    for (SMeshVertex* pV : {&v0, &v1, &v2})
    {
        pV->Tangent = pV->Tangent + tangent;
        pV->Binormal = pV->Binormal + binormal;
    }
}

// Triangles: turned when the mapping mirrors, degenerate ones dropped, turned
// again against the normals when asked; the kept ones feed the tangent space.
// Returns how many went.
size_t FinishTriangles(SMeshLod& lod, const FrameMapping& mapping, bool bFixWinding)
{
    std::vector<uint32_t>& vIndices = lod.Indices;
    const size_t nTriangles = vIndices.size() / 3;
    size_t nKept = 0;
    for (size_t t = 0; t < nTriangles; ++t)
    {
        uint32_t* pFace = &vIndices[3 * nKept];
        for (int k = 0; k < 3; ++k)
            pFace[k] = vIndices[3 * t + static_cast<size_t>(k)];
        if (!IndicesInRange(pFace, 3, lod.Vertices.size()))
            continue;
        if (mapping.m_bMirrors)
            std::swap(pFace[1], pFace[2]);
        const SMeshVertex& v0 = lod.Vertices[pFace[0]];
        const SMeshVertex& v1 = lod.Vertices[pFace[1]];
        const SMeshVertex& v2 = lod.Vertices[pFace[2]];
        if (SpansNoArea(v0.Position, v1.Position, v2.Position))
            continue;
        const ZelVector3 n = Cross(v0.Position - v1.Position, v0.Position - v2.Position);
        GatherTangentSpace(lod.Vertices, pFace);
        if (bFixWinding && FacesAgainstNormals(n, v0.Normal + v1.Normal + v2.Normal))
            std::swap(pFace[1], pFace[2]);
        ++nKept;
    }
    vIndices.resize(3 * nKept);
    return nTriangles - nKept;
}

// Quads likewise; a quad goes only when both halves are degenerate or their
// unit normals cancel out.
void FinishQuads(SMeshLod& lod, const FrameMapping& mapping, bool bFixWinding)
{
    std::vector<uint32_t>& vIndices = lod.QuadIndices;
    const size_t nQuads = vIndices.size() / 4;
    size_t nKept = 0;
    for (size_t q = 0; q < nQuads; ++q)
    {
        uint32_t* pFace = &vIndices[4 * nKept];
        for (int k = 0; k < 4; ++k)
            pFace[k] = vIndices[4 * q + static_cast<size_t>(k)];
        if (!IndicesInRange(pFace, 4, lod.Vertices.size()))
            continue;
        if (mapping.m_bMirrors)
            std::swap(pFace[1], pFace[3]);
        const SMeshVertex* apV[4] = {&lod.Vertices[pFace[0]], &lod.Vertices[pFace[1]], &lod.Vertices[pFace[2]],
                                     &lod.Vertices[pFace[3]]};
        const ZelVector3 n1 = Cross(apV[1]->Position - apV[0]->Position, apV[2]->Position - apV[0]->Position);
        const ZelVector3 n2 = Cross(apV[2]->Position - apV[0]->Position, apV[3]->Position - apV[0]->Position);
        const bool bValid1 = !SpansNoArea(apV[0]->Position, apV[1]->Position, apV[2]->Position);
        const bool bValid2 = !SpansNoArea(apV[0]->Position, apV[2]->Position, apV[3]->Position);
        ZelVector3 f;
        if (bValid1)
            f = f + Normalised(n1);
        if (bValid2)
            f = f + Normalised(n2);
        if ((!bValid1 && !bValid2) || LengthSquared(f) < kDegenerateLengthSquared)
            continue;
        if (bFixWinding &&
            FacesAgainstNormals(f, apV[0]->Normal + apV[1]->Normal + apV[2]->Normal + apV[3]->Normal))
            std::swap(pFace[1], pFace[3]);
        ++nKept;
    }
    vIndices.resize(4 * nKept);
}

bool IsUsableBox(const float* pBox)
{
    for (int a = 0; a < 3; ++a)
    {
        if (pBox[a] == FLT_MAX || pBox[3 + a] == -FLT_MAX || !(pBox[a] <= pBox[3 + a]))
            return false;
    }
    return true;
}

void WidenBox(float* pBox, const float* pMin, const float* pMax)
{
    for (int a = 0; a < 3; ++a)
    {
        if (pMin[a] < pBox[a])
            pBox[a] = pMin[a];
        if (pMax[a] > pBox[3 + a])
            pBox[3 + a] = pMax[a];
    }
}

// The box of the positions, widened to hold the origin and, for levels 1 and
// 2, level 0's box.
void MeasureLod(SMeshLod& lod, const SMeshLod* pLevel0)
{
    float* pBox = lod.OrigExtents;
    for (int a = 0; a < 3; ++a)
    {
        pBox[a] = FLT_MAX;
        pBox[3 + a] = -FLT_MAX;
    }
    for (const SMeshVertex& v : lod.Vertices)
    {
        const float af[3] = {v.Position.x, v.Position.y, v.Position.z};
        WidenBox(pBox, af, af);
    }
    const float afOrigin[3] = {0.0f, 0.0f, 0.0f};
    WidenBox(pBox, afOrigin, afOrigin);
    if (pLevel0 != nullptr && IsUsableBox(pLevel0->OrigExtents))
        WidenBox(pBox, pLevel0->OrigExtents, pLevel0->OrigExtents + 3);
    lod.OrigScale = std::fmax(std::fmax(pBox[3] - pBox[0], pBox[4] - pBox[1]), pBox[5] - pBox[2]);
}

// Rebuilds the tangent and binormal from the gathered directions: both made
// perpendicular to the normal and of unit length, keeping the signs of the
// gathered components.
void BuildVertexFrame(SMeshVertex& v)
{
    const ZelVector3 b = -v.Binormal;
    const ZelVector3 t = v.Tangent;
    const ZelVector3& n = v.Normal;
    auto absolute = [](const ZelVector3& a) { return ZelVector3(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)); };
    auto signOf = [](const ZelVector3& magnitude, const ZelVector3& sign) {
        return ZelVector3(sign.x < 0.0f ? -magnitude.x : magnitude.x, sign.y < 0.0f ? -magnitude.y : magnitude.y,
                          sign.z < 0.0f ? -magnitude.z : magnitude.z);
    };
    ZelVector3 bPrime = absolute(Cross(t, n));
    ZelVector3 tPrime = absolute(Cross(n, bPrime));
    tPrime = Normalised(tPrime);
    bPrime = Normalised(bPrime);
    v.Tangent = signOf(tPrime, t);
    v.Binormal = signOf(bPrime, b);
    RepairVertexFrame(v);
}
} // namespace

void RepairVertexFrame(SMeshVertex& v)
{
    // Written so that a frame that is not a number is rebuilt too.
    if (Length(v.Binormal) >= kShortFrameLength && Length(v.Tangent) >= kShortFrameLength)
        return;
    const ZelVector3& n = v.Normal;
    const bool bNormalIsX = n.x == 1.0f && n.y == 0.0f && n.z == 0.0f;
    const ZelVector3 axis = bNormalIsX ? ZelVector3(0.0f, 1.0f, 0.0f) : ZelVector3(1.0f, 0.0f, 0.0f);
    v.Tangent = Normalised(Cross(n, axis));
    v.Binormal = Normalised(Cross(v.Tangent, n));
}

size_t FinishMeshLod(SMeshAsset& mesh, int nLevel)
{
    if (nLevel < 0 || nLevel >= SMeshAsset::kLodCount)
        return 0;
    SMeshLod& lod = mesh.Lods[nLevel];
    const FrameMapping mapping = MakeMapping(mesh);

    for (SMeshVertex& v : lod.Vertices)
    {
        v.Position = mapping.Apply(v.Position);
        v.Normal = mapping.Apply(v.Normal);
        if (mesh.FlipNormals)
            v.Normal = -v.Normal;
        v.Tangent = ZelVector3();
        v.Binormal = ZelVector3();
    }
    // The quad list holds the same surface as the triangles (a quad goes
    // only with both its halves), so the triangles are what is counted.
    const size_t nDropped = FinishTriangles(lod, mapping, mesh.FixWinding);
    FinishQuads(lod, mapping, mesh.FixWinding);

    const SMeshLod& level0 = mesh.Lods[0];
    MeasureLod(lod, nLevel == 0 ? nullptr : &level0);
    const float fDivisor = (mesh.Unitized || nLevel == 0) ? lod.OrigScale : level0.OrigScale;
    const float k = fDivisor != 0.0f ? 1.0f / fDivisor : 0.0f;
    for (int i = 0; i < 6; ++i)
        lod.Extents[i] = lod.OrigExtents[i] * k;
    for (SMeshVertex& v : lod.Vertices)
    {
        v.Position = v.Position * k;
        BuildVertexFrame(v);
    }
    return nDropped;
}
