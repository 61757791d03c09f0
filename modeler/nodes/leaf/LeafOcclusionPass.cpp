// The leaf's part of the ambient-occlusion bake: the sample points it hands
// the bake (seven around a camera-facing card, one per vertex otherwise)
// and the results it takes back into its level-0 skin, carried over to the
// other levels. Gathering and applying agree on which leaves take part and
// how many samples each one takes.

#include "nodes/leaf/LeafOcclusionPass.h"

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The two bits are tested separately, so a mask of 12 takes both kinds of leaf in one pass, while
// 4 or 8 alone leaves the other kind with no samples.
const int kMaskFacing = 0x4;
const int kMaskPerVertex = 0x8;
// Also the length of the offset table in the gather and of the averaging loop in the apply step,
// so changing it means changing the table's rows too.
const size_t kFacingSamples = 7;

// A level's extras 2-5 from level 0's vertex by vertex.
void CopyOcclusion(const NodeSkin& from, NodeSkin& to)
{
    // The shorter level bounds the copy. Surplus vertices in a longer target level keep the values
    // they had.
    const uint32_t n = std::min(from.GetVertexCount(), to.GetVertexCount());
    const NodeSkinVertexExtra* pFrom = from.GetExtras();
    NodeSkinVertexExtra* pTo = to.GetExtras();
    for (uint32_t k = 0; k < n; ++k)
        std::copy(pFrom[k].m_afAmbientOcclusion, pFrom[k].m_afAmbientOcclusion + 4, pTo[k].m_afAmbientOcclusion);
}

// A level of other geometry: every vertex blends level 0's values by
// 1 / d^4, d grown by the level's share of the size scale; only the
// occlusion factor is divided by the weight total, the direction is
// normalised instead.
void BlendOcclusion(const NodeSkin& from, NodeSkin& to, float fDistanceScale, bool bTwoSided)
{
    const NodeSkinVertex* pFromVertices = from.GetVertices();
    const NodeSkinVertexExtra* pFromExtras = from.GetExtras();
    const NodeSkinVertex* pToVertices = to.GetVertices();
    NodeSkinVertexExtra* pToExtras = to.GetExtras();
    for (uint32_t q = 0; q < to.GetVertexCount(); ++q)
    {
        float* pResult = pToExtras[q].m_afAmbientOcclusion;
        // Cleared first because the loop below accumulates with +=. What the level held before is
        // lost even if no source vertex contributes.
        std::fill(pResult, pResult + 4, 0.0f);
        const ZelVector3 vPosition = ZelVector3::Load(pToVertices[q].m_afPosition);
        const ZelVector3 vNormal = ZelVector3::Load(pToVertices[q].m_afNormal);
        float fTotal = 0.0f;
        for (uint32_t k = 0; k < from.GetVertexCount(); ++k)
        {
            // On a one-sided leaf, source vertices whose normal faces away from this one, or
            // stands at right angles to it, add neither value nor weight.
            if (!bTwoSided && Dot(vNormal, ZelVector3::Load(pFromVertices[k].m_afNormal)) <= 0.0f)
                continue;
            // The scale multiplies the squared distance and is squared once more below: at scale 2
            // a vertex at distance 1 gets d^4 = 4 and weight 0.25.
            const float fDistance2 =
                LengthSquared(vPosition - ZelVector3::Load(pFromVertices[k].m_afPosition)) * fDistanceScale;
            const float fDistance4 = fDistance2 * fDistance2;
            // Coincident vertices would divide by zero. Below a scaled distance of 0.01 (d^2 =
            // 1e-4, d^4 = 1e-8) the weight stays at 1e8, which is also what 1 / d^4 gives at that
            // limit, so there is no jump.
            const float fWeight = fDistance4 < 1e-8f ? 1e8f : 1.0f / fDistance4;
            for (int c = 0; c < 4; ++c)
                pResult[c] += fWeight * pFromExtras[k].m_afAmbientOcclusion[c];
            fTotal += fWeight;
        }
        // If every source vertex was rejected by the normal test, the total is 0 and the factor
        // stays at the 0 filled in above.
        if (fTotal > 0.0f)
            pResult[3] /= fTotal;
        const ZelVector3 vDirection = Normalised(ZelVector3::Load(pResult));
        vDirection.Store(pResult);
    }
}
} // namespace

LeafOcclusionPass::LeafOcclusionPass(CLeafNode& node)
    : NodeChildrenOcclusionPass(node)
    , m_node(node)
{
}

void LeafOcclusionPass::GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const
{
    fOffset = m_node.RecordFloat(CLeafNode::kAoOffset);
    fContrast = m_node.RecordFloat(CLeafNode::kAoContrast);
    fMinimum = m_node.RecordFloat(CLeafNode::kAoMin);
    fMaximum = m_node.RecordFloat(CLeafNode::kAoMax);
}

// Gathering and applying each call this afresh instead of storing the count. The leaf's active
// state, facing flag and level-0 vertex count must therefore not change between the two, or the
// shared result index would slip for the nodes that follow.
size_t LeafOcclusionPass::CountOcclusionSamples(int nMask) const
{
    if (!m_node.IsActiveInTree() || m_node.m_vecLods.empty() || !m_node.m_vecLods[0].pSkin)
        return 0;
    const uint32_t n = m_node.m_vecLods[0].pSkin->GetVertexCount();
    // Holds for facing leaves as well, although their count does not depend on n: the apply step
    // reads the extras of vertex 0 and needs at least one vertex.
    if (n == 0)
        return 0;
    if (m_node.HasLeafFlag(CLeafNode::kFlagFacing))
        return (nMask & kMaskFacing) != 0 ? kFacingSamples : 0;
    return (nMask & kMaskPerVertex) != 0 ? n : 0;
}

void LeafOcclusionPass::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                                std::vector<float>& normals, std::vector<uint8_t>& twoSided)
{
    // The base class goes first here and in ApplyOcclusion. Results are matched to samples by
    // order alone, so the two must keep the same sequence.
    NodeChildrenOcclusionPass::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
    // Only level 0 is sampled. The other levels get their values from it after the bake.
    const size_t nSamples = nLod == 0 ? CountOcclusionSamples(nMask) : 0;
    if (nSamples == 0)
        return;
    const NodeSkin& skin = *m_node.m_vecLods[0].pSkin;
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t n = skin.GetVertexCount();
    const uint8_t uiTwoSided = ShowsBothSides(m_node, m_node.GetLeafMaterialId()) ? 1 : 0;
    positions.reserve(positions.size() + 3 * nSamples);
    normals.reserve(normals.size() + 3 * nSamples);
    // One flag per sample, against three floats per sample in positions and normals. All three
    // arrays have to grow by the same number of samples to stay aligned.
    twoSided.insert(twoSided.end(), nSamples, uiTwoSided);

    if (!m_node.HasLeafFlag(CLeafNode::kFlagFacing))
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            // Skin positions are relative to the leaf, so its own position is added to place the
            // sample. Normals are passed on as they are.
            const ZelVector3 vPosition = m_node.m_vecLeafPosition + ZelVector3::Load(pVertices[i].m_afPosition);
            positions.insert(positions.end(), {vPosition.x, vPosition.y, vPosition.z});
            normals.insert(normals.end(), pVertices[i].m_afNormal, pVertices[i].m_afNormal + 3);
        }
        return;
    }
    // A card turns with the camera: the points around it sample the space
    // it may face, all with the card's mean normal.
    ZelVector3 vNormal;
    for (uint32_t i = 0; i < n; ++i)
        vNormal += ZelVector3::Load(pVertices[i].m_afNormal);
    vNormal = Normalised(vNormal);
    // The longer side sets the reach: a card 2 wide and 3 high gets points 3 units out in both
    // directions of each axis.
    const float d = std::max(m_node.m_fWidth, m_node.m_fHeight);
    const ZelVector3 aOffsets[kFacingSamples] = {ZelVector3(),
                                                 ZelVector3(d, 0.0f, 0.0f),
                                                 ZelVector3(-d, 0.0f, 0.0f),
                                                 ZelVector3(0.0f, d, 0.0f),
                                                 ZelVector3(0.0f, -d, 0.0f),
                                                 ZelVector3(0.0f, 0.0f, d),
                                                 ZelVector3(0.0f, 0.0f, -d)};
    for (const ZelVector3& vOffset : aOffsets)
    {
        const ZelVector3 vPosition = m_node.m_vecLeafPosition + vOffset;
        positions.insert(positions.end(), {vPosition.x, vPosition.y, vPosition.z});
        normals.insert(normals.end(), {vNormal.x, vNormal.y, vNormal.z});
    }
}

void LeafOcclusionPass::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    NodeChildrenOcclusionPass::ApplyOcclusion(nLod, nMask, results, nIndex);
    const size_t nSamples = nLod == 0 ? CountOcclusionSamples(nMask) : 0;
    if (nSamples == 0)
        return;
    // The first test keeps the unsigned subtraction from wrapping round. The second counts whole
    // samples of four floats: with 40 results and the index at 16, 24 / 4 = 6 samples remain, too
    // few for a card's 7. On failure neither the skin nor the index is changed.
    if (nIndex > results.size() || (results.size() - nIndex) / 4 < nSamples)
    {
        ZelPrintf(&m_node.GetHostServices(), "<error>[INTERNAL ERROR - %s]Too few ambient occlusion samples.\n",
                  m_node.GetName());
        return;
    }
    NodeSkin& skin = *m_node.m_vecLods[0].pSkin;
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const uint32_t n = skin.GetVertexCount();
    const float* pSamples = results.data() + nIndex;
    // Moves the shared index past this leaf's results, 28 floats for a card, so that the next
    // reader starts at its own.
    nIndex += 4 * nSamples;

    if (m_node.HasLeafFlag(CLeafNode::kFlagFacing))
    {
        float afMean[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (size_t s = 0; s < kFacingSamples; ++s)
            for (int c = 0; c < 4; ++c)
                afMean[c] += pSamples[4 * s + c];
        for (float& f : afMean)
            f *= 1.0f / static_cast<float>(kFacingSamples);
        // Vertex 0's factor is read before the loop overwrites it and caps the whole card. With a
        // mean of 0.8, vertex 0 at 0.6 and another vertex at 0.9, both end at 0.6.
        afMean[3] = std::min(afMean[3], pExtras[0].m_afAmbientOcclusion[3]);
        for (uint32_t i = 0; i < n; ++i)
        {
            float* pTarget = pExtras[i].m_afAmbientOcclusion;
            std::copy(afMean, afMean + 3, pTarget);
            pTarget[3] = std::min(pTarget[3], afMean[3]);
        }
    }
    else
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            float* pTarget = pExtras[i].m_afAmbientOcclusion;
            // Sample i belongs to vertex i because the gather walked the vertices in the same
            // order. The direction is replaced, but the factor only ever falls, so applying
            // results again without a reset cannot brighten a vertex.
            std::copy(pSamples + 4 * i, pSamples + 4 * i + 3, pTarget);
            pTarget[3] = std::min(pTarget[3], pSamples[4 * i + 3]);
        }
    }
    // Has to come after both branches, since the other levels are derived from level 0's finished
    // values.
    CarryOcclusionToLods();
}

void LeafOcclusionPass::CarryOcclusionToLods()
{
    const size_t nCount = m_node.m_vecLods.size();
    if (nCount < 2)
        return;
    // The skin is dereferenced without a test: the caller gets here only with a non-zero sample
    // count, which requires a level-0 skin.
    const NodeSkin& first = *m_node.m_vecLods[0].pSkin;
    // Cards are the same quad at every level; a mesh is when its coarser
    // levels repeat the first one's file and vertex count.
    bool bSameGeometry = true;
    // With mesh id 0, or an id that finds no mesh, the flag stays true and the values are copied
    // by vertex index.
    const int nMeshId = m_node.GetLeafMeshId();
    if (nMeshId != 0)
    {
        const SMeshAsset* pMesh = m_node.FindMesh(nMeshId);
        for (int k = 1; pMesh != nullptr && k < SMeshAsset::kLodCount; ++k)
        {
            const SMeshLod& lod = pMesh->Lods[k];
            // An empty mesh level says nothing about the geometry and does not count as a
            // difference.
            if (lod.Vertices.empty())
                continue;
            if (lod.Vertices.size() != pMesh->Lods[0].Vertices.size() || lod.FileName != pMesh->Lods[0].FileName)
            {
                bSameGeometry = false;
                break;
            }
        }
    }
    const bool bTwoSided = ShowsBothSides(m_node, m_node.GetLeafMaterialId());
    const float v = std::max(1.0f, m_node.RecordFloat(CLeafNode::kLodSizeScale));
    for (size_t i = 1; i < nCount; ++i)
    {
        LeafLod& lod = m_node.m_vecLods[i];
        // Absent levels and levels without a skin are passed over, but they still count in nCount
        // and so in the level fractions below.
        if ((lod.uFlags & LeafLod::kFlagAbsent) != 0 || !lod.pSkin)
            continue;
        if (bSameGeometry)
        {
            CopyOcclusion(first, *lod.pSkin);
            continue;
        }
        // Runs from just above 0 to 1 at the last level; nCount is at least 2, so the divisor is
        // not 0. With four levels and v = 2.5 the scales are 1.5, 2 and 2.5.
        const float fLevel = static_cast<float>(i) / static_cast<float>(nCount - 1);
        BlendOcclusion(first, *lod.pSkin, (v - 1.0f) * fLevel + 1.0f, bTwoSided);
    }
}
