/*
 * Covers what a cap needs around its building: where its vertices go during a level change, how
 * displacement is looked up, how ambient occlusion is handed out, and storage as XML.
 * SetDisplacementTransform fills the matrix that SampleDisplacement reads, so it has to come first
 * for the placement to count. The other methods work on the skin and on the rings that point into
 * it.
 */
#include "meshing/spine/Cap.h"

#include "node/AssetLibrary.h"
#include "meshing/spine/SpineVertex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Every vertex from nFirst on moves to vTarget at the next level, or stays
// where it is.
void SetLodPositions(NodeSkin& skin, uint32_t uiFirst, const ZelVector3* pTarget)
{
    NodeSkinVertex* pVertices = skin.GetVertices();
    for (uint32_t i = uiFirst; i < skin.GetVertexCount(); ++i)
    {
        NodeSkinVertex& vertex = pVertices[i];
        if (pTarget != nullptr)
            pTarget->Store(vertex.m_afLodPosition);
        else
            ZelVector3::Load(vertex.m_afPosition).Store(vertex.m_afLodPosition);
    }
}
} // namespace

void Cap::SetNextLodPositions(NodeSkin* pBranchSkin, bool bCapDropsNext, bool bBranchDropsNext)
{
    const ZelVector3* pEnd = m_pSpineVertex != nullptr ? &m_pSpineVertex->m_vPosition : nullptr;
    SetLodPositions(m_sSkin, 0, (bCapDropsNext || bBranchDropsNext) ? pEnd : nullptr);
    // Without an end point the cap's vertices stay in place even when a drop is asked for. A
    // negative ring index must stop here, since the cast below would turn it into a huge unsigned
    // one.
    if (pEnd == nullptr || pBranchSkin == nullptr || m_pSpineVertex->m_nFirstRingVertex < 0)
        return;
    SetLodPositions(*pBranchSkin, static_cast<uint32_t>(m_pSpineVertex->m_nFirstRingVertex),
                    bBranchDropsNext ? pEnd : nullptr);
}

void Cap::SetDisplacementTransform(float fUOffset, float fVOffset, float fTile, float fAngle)
{
    // Columns: the tiled, turned texture axes and the offsets.
    const float c = std::cos(fAngle) * fTile;
    const float s = std::sin(fAngle) * fTile;
    ZelMatrix4& m = m_mDisplacementTransform;
    m.SetIdentity();
    m.At(0, 0) = c;
    m.At(1, 0) = s;
    m.At(0, 1) = -s;
    m.At(1, 1) = c;
    m.At(0, 3) = fUOffset;
    m.At(1, 3) = fVOffset;
}

float Cap::SampleDisplacement(const AssetLibrary* pAssets, int32_t nSource, int32_t nMaterial, float u, float v) const
{
    // Moving the centre to the origin makes scale and turn act around it: with tile 2, no angle
    // and no offset, u = 0.75 becomes 0.25 * 2 + 0.5 = 1.0.
    const ZelVector3 vMapped = m_mDisplacementTransform.TransformPoint(ZelVector3(u - 0.5f, v - 0.5f, 0.0f));
    return pAssets != nullptr ? pAssets->SampleDisplacement(nSource, nMaterial, vMapped.x + 0.5f, vMapped.y + 0.5f)
                              : 0.5f;
}

void Cap::SetAmbientOcclusion(const std::vector<NodeSkin::AoRecord>& records, size_t& uiCursor)
{
    for (CapRing& ring : m_aRings)
    {
        for (NodeSkinVertexExtra* pExtra : ring.m_aExtras)
        {
            // The cursor belongs to the caller and moves on past the records used here. If they
            // run out, the remaining vertices keep their old values.
            if (uiCursor >= records.size())
                return;
            const NodeSkin::AoRecord& record = records[uiCursor++];
            std::copy(record.begin(), record.end(), pExtra->m_afAmbientOcclusion);
        }
    }
}

void Cap::WriteXml(HostConsole& console, bool bFull, ZelMasterXMLInterface& xml, int nMaterial) const
{
    m_sSkin.WriteXml(console, bFull, xml, "Cap", nMaterial, false, false, false);
}

bool Cap::ReadXml(HostConsole& console, ZelMasterXMLInterface& xml)
{
    return m_sSkin.ReadXml(console, xml, "Cap", "", true);
}
