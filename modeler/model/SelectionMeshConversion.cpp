/*
 * Converts gathered node vertices into mesh vertices, then changes their axes, winding and size in
 * place. ConvertMesh applies the axis conversion before the mirror and uses the reflection counts
 * of both to decide about the winding. FitToUnitSize measures the positions as they stand, so it
 * must run after ConvertMesh for the stored extents to match the final axes.
 */
#include "model/SelectionMeshConversion.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace SelectionMeshConversion
{
SMeshVertex ToMeshVertex(const NodeSkinVertex& vertex)
{
    SMeshVertex out;
    out.Position = ZelVector3::Load(vertex.m_afPosition);
    out.Normal = ZelVector3::Load(vertex.m_afNormal);
    out.Binormal = ZelVector3::Load(vertex.m_afBinormal);
    out.Tangent = ZelVector3::Load(vertex.m_afTangent);
    out.TexCoords[0] = vertex.m_afTexCoord[0];
    out.TexCoords[1] = vertex.m_afTexCoord[1];
    out.TexCoords2[0] = vertex.m_afDetailTexCoord[0];
    out.TexCoords2[1] = vertex.m_afDetailTexCoord[1];
    out.Color[0] = out.Color[1] = out.Color[2] = 1.0f;
    return out;
}

// Each case only reorders and negates components, so lengths and right angles survive and the same
// function serves positions and directions.
ZelVector3 ConvertAxes(int nAxes, const ZelVector3& v)
{
    switch (nAxes)
    {
    case 0: return v;                               // "XYZ"
    case 1: return ZelVector3(v.x, v.z, v.y);       // "XZY"
    case 2: return ZelVector3(v.y, v.x, v.z);       // "YXZ"
    case 3: return ZelVector3(-v.z, v.x, -v.y);     // "YZX"
    case 4: return ZelVector3(v.y, -v.z, -v.x);     // "ZXY"
    case 5: return ZelVector3(v.z, v.y, v.x);       // "ZYX"
    case 6: return v;                               // "Z-Up Right-handed"
    case 7: return ZelVector3(v.x, v.z, -v.y);      // "Y-Up Right-handed"
    case 8: return ZelVector3(v.x, v.y, -v.z);      // "Z-Up Left-handed"
    case 9: return ZelVector3(v.x, v.z, v.y);       // "Y-Up Left-handed"
    default: return v;
    }
}

// Lists the cases of ConvertAxes whose matrix has determinant -1. Cases 3, 4 and 7 also move axes,
// but their sign changes make them pure rotations. A changed case there needs its entry checked
// here.
bool IsReflectingConversion(int nAxes)
{
    switch (nAxes)
    {
    case 1:
    case 2:
    case 5:
    case 8:
    case 9: return true;
    default: return false;
    }
}

ZelVector3 Mirror(int nMirror, const ZelVector3& v)
{
    // Rows follow the mirror numbers, columns are x, y and z; s_anCounts below must match the
    // number of true entries in each row.
    static const bool s_abAxes[8][3] = {{false, false, false}, {true, false, false}, {false, true, false},
                                        {false, false, true},  {true, true, false},  {true, false, true},
                                        {false, true, true},   {true, true, true}};
    if (nMirror < 0 || nMirror > 7)
        return v;
    const bool* pAxes = s_abAxes[nMirror];
    return ZelVector3(pAxes[0] ? -v.x : v.x, pAxes[1] ? -v.y : v.y, pAxes[2] ? -v.z : v.z);
}

int CountMirroredAxes(int nMirror)
{
    static const int s_anCounts[8] = {0, 1, 1, 1, 2, 2, 2, 3};
    return nMirror >= 0 && nMirror <= 7 ? s_anCounts[nMirror] : 0;
}

void ConvertMesh(std::vector<SMeshVertex>& vertices, std::vector<uint32_t>& indices, int nAxes, int nMirror)
{
    for (SMeshVertex& v : vertices)
    {
        v.Position = Mirror(nMirror, ConvertAxes(nAxes, v.Position));
        v.Normal = Mirror(nMirror, ConvertAxes(nAxes, v.Normal));
        v.Binormal = Mirror(nMirror, ConvertAxes(nAxes, v.Binormal));
        v.Tangent = Mirror(nMirror, ConvertAxes(nAxes, v.Tangent));
    }
    // Two reflections cancel out. Axes 1 with mirror 1 gives 2, and the indices stay; axes 7 with
    // mirror 7 gives 3, and triangle (0, 1, 2) becomes (0, 2, 1).
    const int nReflections = (IsReflectingConversion(nAxes) ? 1 : 0) + CountMirroredAxes(nMirror);
    if (nReflections % 2 == 0)
        return;
    // Testing i + 2 avoids unsigned underflow on an empty list and leaves an incomplete last
    // triangle alone.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
}

void FitToUnitSize(SMeshLod& lod)
{
    // Starting from inverted bounds lets the first vertex set both ends. Without vertices they
    // stay inverted.
    ZelVector3 vMin(FLT_MAX, FLT_MAX, FLT_MAX);
    ZelVector3 vMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const SMeshVertex& v : lod.Vertices)
    {
        vMin = ZelVector3(std::min(vMin.x, v.Position.x), std::min(vMin.y, v.Position.y), std::min(vMin.z, v.Position.z));
        vMax = ZelVector3(std::max(vMax.x, v.Position.x), std::max(vMax.y, v.Position.y), std::max(vMax.z, v.Position.z));
    }
    float fSize = 0.0f;
    if (!lod.Vertices.empty())
        fSize = std::max(std::max(vMax.x - vMin.x, vMax.y - vMin.y), vMax.z - vMin.z);
    vMin.Store(lod.OrigExtents);
    vMax.Store(lod.OrigExtents + 3);
    lod.OrigScale = fSize;

    // One factor for all three axes keeps the proportions. Bounds of -2 to 6 on the longest axis
    // give size 8 and become -0.25 to 0.75; nothing is centred.
    const float fScale = fSize != 0.0f ? 1.0f / fSize : 0.0f;
    if (!lod.Vertices.empty())
    {
        (vMin * fScale).Store(lod.Extents);
        (vMax * fScale).Store(lod.Extents + 3);
    }
    else
    {
        // An empty level copies its inverted bounds unscaled, since the factor of 0 would turn
        // them into a point at the origin.
        std::copy(lod.OrigExtents, lod.OrigExtents + 6, lod.Extents);
    }
    for (SMeshVertex& v : lod.Vertices)
    {
        v.Position = v.Position * fScale;
        v.Normal = Normalised(v.Normal);
        v.Binormal = Normalised(v.Binormal);
        v.Tangent = Normalised(v.Tangent);
    }
}
} // namespace SelectionMeshConversion
