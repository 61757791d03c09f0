/*
 * Fills a NodeSkin with one of three shapes: a spike, two crossed billboard cards or a copy of a
 * mesh level. BuildAssetForm picks the shape from what the asset holds and calls the matching
 * builder. The builders share one order: anchor and proxy flag, vertex room, defaults, vertex
 * data, then indices. When the vertex room can't be had they return early, with anchor and flag
 * already set.
 */
#include "meshing/proxy/ProxySkinForms.h"

#include "assets/SMeshAsset.h"
#include "geometry/SMeshLod.h"
#include "node/NodeSkin.h"
#include "meshing/proxy/ProxyBillboardData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const float kTwoPi = 6.2831855f;

// Takes p from the proxy's axes to the space those axes are given in. It adds no start point, so
// it serves directions as well as positions.
ZelVector3 Turn(const ZelVector3& p, const ZelVector3& x, const ZelVector3& y, const ZelVector3& z)
{
    return p.x * x + p.y * y + p.z * z;
}

// Every vertex and extra at its defaults, so no float is left unset.
void ClearVertices(NodeSkin& skin)
{
    NodeSkinVertex plain;
    plain.InitComplete();
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (std::uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        pVertices[i] = plain;
        pExtras[i] = NodeSkinVertexExtra();
    }
}

void SetIndices(NodeSkin& skin, const std::uint32_t* puiIndices, std::uint32_t uiCount)
{
    if (!skin.ResizeIndices(uiCount))
        return;
    // An empty list may come with a null pointer, which must not reach memcpy.
    if (uiCount > 0)
        std::memcpy(skin.GetIndices(), puiIndices, uiCount * sizeof(std::uint32_t));
}

void MarkProxySkin(NodeSkin& skin)
{
    // Or-ed in, so flags already on the skin stay set.
    skin.SetFlags(static_cast<std::uint8_t>(skin.GetFlags() | ProxySkinForms::kSkinFlagProxy));
}

// Corner c (0 to 3) of an image's rectangle, counter-clockwise from (u, v).
void Corner(const ProxyBillboardData& billboards, int nImage, int c, float afTexCoord[2])
{
    // Four floats per image, so image 3 starts at float 12. The caller must have checked the image
    // with HasRectangle.
    const float* r = billboards.m_pRectangles + 4 * nImage;
    const float u = r[0];
    const float v = r[1];
    const float w = r[2];
    const float h = r[3];
    // Rotated images run their rectangle the other way round.
    static const float kPlain[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static const float kRotated[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float(*pCorners)[2] = billboards.m_pRotated[nImage] != 0 ? kRotated : kPlain;
    // For corner 1 a plain image gives (u + w, v) and a rotated one (u, v + h); corners 0 and 2
    // are the same in both tables.
    afTexCoord[0] = u + pCorners[c][0] * w;
    const float fV = v + pCorners[c][1] * h;
    afTexCoord[1] = billboards.m_bFlipV ? fV : 1.0f - fV;
}

// Every index names a vertex of the level.
bool IndicesFit(const SMeshLod& lod)
{
    // An empty index list passes; BuildAssetForm has already sent such a level to the spike.
    const size_t nVertices = lod.Vertices.size();
    return std::all_of(lod.Indices.begin(), lod.Indices.end(),
                       [nVertices](uint32_t uiIndex) { return uiIndex < nVertices; });
}
} // namespace

void ProxySkinForms::BuildSpike(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fRadius,
                                float fHeight)
{
    skin.SetAnchor(ZelVector3(), false);
    MarkProxySkin(skin);
    if (!skin.ResizeVertices(4))
        return;
    ClearVertices(skin);
    const ZelVector3 x = frame.Column(0);
    const ZelVector3 y = frame.Column(1);
    const ZelVector3 z = frame.Column(2);
    NodeSkinVertex* pVertices = skin.GetVertices();
    for (int i = 0; i < 3; ++i)
    {
        // Corner 1 lies at -120 degrees: c is -0.5 and s about -0.866, so it sits at -0.5 x -
        // 0.866 y times the radius.
        const float a = static_cast<float>(i) / 3.0f * -kTwoPi;
        const float c = std::cos(a);
        const float s = std::sin(a);
        const ZelVector3 vOut = c * x + s * y;
        (vStart + fRadius * vOut).Store(pVertices[i].m_afPosition);
        vOut.Store(pVertices[i].m_afNormal);
        // The base corners use the bare cosine and sine, so these coordinates run from -1 to 1
        // rather than 0 to 1.
        pVertices[i].m_afTexCoord[0] = c;
        pVertices[i].m_afTexCoord[1] = s;
    }
    (vStart + fHeight * z).Store(pVertices[3].m_afPosition);
    z.Store(pVertices[3].m_afNormal);
    pVertices[3].m_afTexCoord[0] = 0.5f;
    pVertices[3].m_afTexCoord[1] = 0.5f;
    // Three sides that share the tip, vertex 3. No triangle covers 0, 1, 2, which leaves the base
    // open.
    static const std::uint32_t kIndices[9] = {0, 3, 1, 1, 3, 2, 2, 3, 0};
    SetIndices(skin, kIndices, 9);
}

void ProxySkinForms::BuildBillboardCross(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fSize,
                                         const ProxyBillboardData& billboards, float& fHeight)
{
    // Half the width, as a card reaches w to either side of the axis: size 10 and width 0.8 give
    // corners at -4 and +4.
    const float w = fSize * billboards.m_fWidth * 0.5f;
    const float h = fSize * billboards.m_fHeight;
    const float b = fSize * billboards.m_fBottom;
    // Written before the vertex room is asked for, so the caller has the height even if that
    // fails. It is the top edge's height above the start, not the distance from bottom to top
    // edge.
    fHeight = h;
    // The start point goes into the anchor alone; the corners below leave it out, and adding it
    // there would count it twice.
    skin.SetAnchor(vStart, true);
    MarkProxySkin(skin);
    if (!skin.ResizeVertices(8))
        return;
    ClearVertices(skin);
    const ZelVector3 z = frame.Column(2);
    const int anImages[2] = {0, billboards.QuarterTurnImage()};
    NodeSkinVertex* pVertices = skin.GetVertices();
    for (int nCard = 0; nCard < 2; ++nCard)
    {
        // Card 1 spans X, card 2 spans Y.
        const ZelVector3 side = frame.Column(nCard);
        // Bottom edge first, then the top edge backwards. This must stay the order Corner uses, or
        // the image would be twisted on the card.
        const ZelVector3 aCorners[4] = {-w * side + b * z, w * side + b * z, w * side + h * z, -w * side + h * z};
        for (int c = 0; c < 4; ++c)
        {
            NodeSkinVertex& vertex = pVertices[4 * nCard + c];
            aCorners[c].Store(vertex.m_afPosition);
            // Both cards get the same fixed normal, tangent and binormal, whatever the frame is.
            ZelVector3(0.0f, 0.0f, 1.0f).Store(vertex.m_afNormal);
            ZelVector3(-1.0f, 0.0f, 0.0f).Store(vertex.m_afTangent);
            ZelVector3(0.0f, -1.0f, 0.0f).Store(vertex.m_afBinormal);
            Corner(billboards, anImages[nCard], c, vertex.m_afTexCoord);
        }
    }
    // Two triangles per card: vertices 0 to 3 are the first card, 4 to 7 the second.
    static const std::uint32_t kIndices[12] = {0, 3, 1, 1, 3, 2, 4, 7, 5, 5, 7, 6};
    SetIndices(skin, kIndices, 12);
}

void ProxySkinForms::BuildMesh(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fScale,
                               const SMeshLod& lod)
{
    skin.SetAnchor(ZelVector3(), false);
    MarkProxySkin(skin);
    const std::uint32_t uiVertices = static_cast<std::uint32_t>(lod.Vertices.size());
    if (!skin.ResizeVertices(uiVertices))
        return;
    ClearVertices(skin);
    const ZelVector3 x = frame.Column(0);
    const ZelVector3 y = frame.Column(1);
    const ZelVector3 z = frame.Column(2);
    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        const SMeshVertex& in = lod.Vertices[i];
        NodeSkinVertex& out = pVertices[i];
        (vStart + fScale * Turn(in.Position, x, y, z)).Store(out.m_afPosition);
        // Directions are turned but neither scaled nor moved, so they keep their length as long as
        // the frame's axes are unit and square to each other.
        Turn(in.Normal, x, y, z).Store(out.m_afNormal);
        Turn(in.Tangent, x, y, z).Store(out.m_afTangent);
        Turn(in.Binormal, x, y, z).Store(out.m_afBinormal);
        out.m_afTexCoord[0] = in.TexCoords[0];
        out.m_afTexCoord[1] = in.TexCoords[1];
        const float afOcclusion[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(pExtras[i].m_afAmbientOcclusion, afOcclusion, sizeof(afOcclusion));
    }
    // The indices are copied unchecked. BuildAssetForm runs IndicesFit first, and any other caller
    // has to make sure of the same.
    SetIndices(skin, lod.Indices.data(), static_cast<std::uint32_t>(lod.Indices.size()));
}

bool ProxySkinForms::BuildAssetForm(NodeSkin& skin, const ZelVector3& vStart, const ZelMatrix3& frame, float fSize,
                                    float fSpikeRadius, const SMeshAsset* pMesh, float& fSpikeHeight)
{
    // Tested before the triangles, so an asset that has a run-time model takes this branch even if
    // its levels hold indices too.
    if (pMesh != nullptr && pMesh->RunTimeModel)
    {
        ProxyBillboardData billboards;
        // fSpikeHeight works both ways: the spike reads it as its height, while the cross
        // overwrites it with the card height.
        if (ProxyBillboardData::FromMesh(*pMesh, billboards) && billboards.IsUsable())
            BuildBillboardCross(skin, vStart, frame, fSize, billboards, fSpikeHeight);
        else
            BuildSpike(skin, vStart, frame, fSpikeRadius, fSpikeHeight);
        return false;
    }
    if (pMesh != nullptr && !pMesh->Lods[0].Indices.empty())
    {
        const SMeshLod& lod = pMesh->Lods[0];
        // The level's own scale multiplies the size: size 2 with OrigScale 0.5 copies the vertices
        // at scale 1.
        if (IndicesFit(lod))
            BuildMesh(skin, vStart, frame, fSize * lod.OrigScale, lod);
        else
            skin.Reset(); // a broken level draws nothing rather than reading past its vertices
        // True also after the reset, so the result tells which form was chosen, not that there is
        // something to draw.
        return true;
    }
    BuildSpike(skin, vStart, frame, fSpikeRadius, fSpikeHeight);
    return false;
}
