// Building an end cap: the ring topology and its strips, the positions on the
// spokes from the branch's end ring to the centre, the displacement along the
// spine, the vertex attributes and circular texture coordinates, and the weld
// of the branch's end ring to the cap's outer ring.

#include "meshing/spine/Cap.h"

#include "HostServices.h"
#include "meshing/spine/CapBands.h"
#include "node/NodePropertyRecord.h"
#include "meshing/spine/SpineVertex.h"
#include "node/NodeSkinVertexNoBlend.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
} // namespace

// The order of the steps matters: the end ring's positions are read before WeldEndRing overwrites
// them, all samples are gathered before Displace normalises them, and the border comes after the
// weld, so the end ring keeps the displaced rim while the cap moves away from it.
void Cap::Build(NodeSkin& branchSkin, const CapBuildInput& input)
{
    const int32_t nEndCount = m_pSpineVertex != nullptr ? m_pSpineVertex->m_nRingVertexCount : 0;
    const int64_t nEndLast = m_pSpineVertex != nullptr
                                 ? static_cast<int64_t>(m_pSpineVertex->m_nFirstRingVertex) + nEndCount
                                 : 0;
    const bool bBroken = m_pSpineVertex == nullptr || m_pSpineVertex->m_nFirstRingVertex < 0 || nEndCount < 2 ||
                         nEndLast > static_cast<int64_t>(branchSkin.GetVertexCount());
    if (bBroken)
    {
        // A broken invariant of the branch stage: no cap rather than a crash.
        ZelPrintf(input.m_pConsole, "<error>[INTERNAL ERROR]End cap built without %s.\n",
                  m_pSpineVertex == nullptr ? "a spine vertex" : "an end ring");
    }
    // The end ring repeats its first vertex at the seam, so 9 ring vertices make g = 8 spokes.
    // Requiring at least 2 keeps g at 1 or more.
    const uint32_t g = bBroken ? 0 : static_cast<uint32_t>(nEndCount - 1);
    // Taken before BuildTopology resizes the skin; SetAttributes resets the extras only when the
    // count has changed.
    const uint32_t uiOldCount = m_sSkin.GetVertexCount();
    HostConsole& console = *input.m_pConsole;
    // A cap whose skin gets no storage has no geometry, as a broken one.
    if (bBroken || m_nRingCount < 2 || !BuildTopology(console, g))
    {
        m_sSkin.ClearVertices(false);
        m_sSkin.ClearIndices(false);
        m_sSkin.ClearQuadIndices(false);
        // The rings point into the skin's vertices and must not outlive the cleared storage.
        m_aRings.clear();
        return;
    }
    PlaceAndSample(branchSkin, input, g);
    Displace(console, input.m_bGrowth, input.m_fGrowthScale, g);
    SetAttributes(branchSkin, m_sSkin.GetVertexCount() != uiOldCount);
    SetTexCoords(g);
    WeldEndRing(branchSkin, g);
    for (CapRing& ring : m_aRings)
        std::vector<float>().swap(ring.m_vSamples);

    // ApplyBorder calls ComputeFrames itself once it has moved the cap, because the frames depend
    // on the final positions.
    if (m_fBorder != 0.0f)
        ApplyBorder(m_pSpineVertex->m_mFrame.Column(2), branchSkin);
    else
        ComputeFrames();

    if (input.m_bQuads)
        BuildQuadIndices();
    else
        m_sSkin.ClearQuadIndices(true);

    m_sSkin.ApplyAmbientOcclusion(false, input.m_bDropSavedAmbientOcclusion, true);
}

// Vertex k of ring r lies at r * g + k: with R = 4 and g = 8 the centre is vertex 24 of 25. The
// resizes come first because the rings keep raw pointers into the storage, which a later resize
// could leave dangling. False means the skin got no storage.
bool Cap::BuildTopology(HostConsole& console, uint32_t g)
{
    const uint32_t R = static_cast<uint32_t>(m_nRingCount);
    const uint32_t uiCentre = (R - 1) * g;
    if (!m_sSkin.ResizeVertices(uiCentre + 1) || !m_sSkin.ResizeIndices(CapBands::CountStripRoom(R, g)))
        return false;
    m_aRings.resize(R);
    NodeSkinVertex* pVertices = m_sSkin.GetVertices();
    NodeSkinVertexExtra* pExtras = m_sSkin.GetExtras();
    for (uint32_t r = 0; r < R; ++r)
    {
        CapRing& ring = m_aRings[r];
        const uint32_t uiCount = r + 1 < R ? g : 1;
        ring.m_aVertices.resize(uiCount);
        ring.m_aExtras.resize(uiCount);
        for (uint32_t k = 0; k < uiCount; ++k)
        {
            ring.m_aVertices[k] = pVertices + r * g + k;
            ring.m_aExtras[k] = pExtras + r * g + k;
        }
    }

    // Scratch lists kept per thread, so a compute allocates them once.
    thread_local std::vector<uint32_t> strips;
    thread_local std::vector<size_t> starts;
    CapBands::BuildStrips(R, g, strips, starts);
    // CountStripRoom gives only an upper bound, so the final write position becomes the skin's
    // real index count.
    uint32_t uiWrite = 0;
    for (size_t s = 0; s < starts.size(); ++s)
    {
        m_sSkin.BeginStrip();
        const size_t nEnd = s + 1 < starts.size() ? starts[s + 1] : strips.size();
        for (size_t i = starts[s]; i < nEnd; ++i)
            m_sSkin.AddStripIndex(strips[i], uiWrite);
    }
    m_sSkin.SetIndexCount(console, uiWrite);
    return true;
}

// Each spoke runs straight from its end ring vertex to the spine point. The seam duplicate pEnd[g]
// is not read.
void Cap::PlaceAndSample(const NodeSkin& branchSkin, const CapBuildInput& input, uint32_t g)
{
    const uint32_t R = static_cast<uint32_t>(m_nRingCount);
    const ZelVector3 P = m_pSpineVertex->m_vPosition;
    const NodeSkinVertex* pEnd = branchSkin.GetVertices() + m_pSpineVertex->m_nFirstRingVertex;
    // Starting values of the running maximum and minimum. With every sample at 0.5 both end at
    // 0.5, the range is 0 and Displace adds no sampled height.
    m_fSampleHighest = -0.5f;
    m_fSampleLowest = 0.5f;
    // The spokes sample the full circle: the last spoke meets the first.
    const float fSampleStep = g > 1 ? kTwoPi / static_cast<float>(g - 1) : 0.0f;
    for (uint32_t r = 0; r < R; ++r)
    {
        CapRing& ring = m_aRings[r];
        // 0 at the rim and 1 at the centre; R = 4 gives 0, 1/3, 2/3, 1. Build lets no cap of fewer
        // than 2 rings through, so the divisor is never 0.
        const float t = static_cast<float>(r) / static_cast<float>(R - 1);
        ring.m_vSamples.resize(ring.m_aVertices.size());
        for (size_t k = 0; k < ring.m_aVertices.size(); ++k)
        {
            NodeSkinVertex& vertex = *ring.m_aVertices[k];
            vertex = NodeSkinVertex();
            float u = 0.5f;
            float v = 0.5f;
            if (r + 1 < R)
            {
                Lerp(Position(pEnd[k]), P, t).Store(vertex.m_afPosition);
                // With g = 9 the step is 45 degrees and spoke 8 samples the same point as spoke 0.
                // Halfway in, spoke 0 reads u = 0.75, v = 0.5.
                const float phi = fSampleStep * static_cast<float>(k);
                u = Lerp((std::cos(phi) + 1.0f) * 0.5f, 0.5f, t);
                v = Lerp((std::sin(phi) + 1.0f) * 0.5f, 0.5f, t);
            }
            else
                P.Store(vertex.m_afPosition);
            const float s = SampleDisplacement(input.m_pAssets, input.m_nSource, input.m_nMaterial, u, v);
            ring.m_vSamples[k] = s;
            m_fSampleHighest = std::max(m_fSampleHighest, s);
            m_fSampleLowest = std::min(m_fSampleLowest, s);
        }
    }
}

// Moves each vertex along the frame's third column by the normalised sample, shaped by the
// profile, plus a tilt. N = 0.25, A = 0.4, c = 1, fSlope = 0.5 and f = 1 give 0.1 + 0.5 = 0.6. The
// distances stay in m_vDisplacement for WeldEndRing.
void Cap::Displace(HostConsole& console, bool bGrowth, float fGrowthScale, uint32_t g)
{
    const uint32_t R = static_cast<uint32_t>(m_nRingCount);
    const float a = m_fAngle;
    m_fTextureAngle = a;
    const ZelVector3 X = m_pSpineVertex->m_mFrame.Column(0);
    const ZelVector3 Y = m_pSpineVertex->m_mFrame.Column(1);
    const ZelVector3 D = m_pSpineVertex->m_mFrame.Column(2);
    // ComputeFrames derives the binormals and tangents from this axis, so it must be set first.
    m_vTextureAxis = Normalised(std::cos(a) * X - std::sin(a) * Y);

    const float fRange = m_fSampleHighest - m_fSampleLowest;
    const float A = (m_pDisplacementAmount != nullptr ? m_pDisplacementAmount->GetFloat() : 0.0f) * m_fSizeScalar;
    const float fSlope = std::fabs(m_fSlope * m_pSpineVertex->m_fRadius);
    m_vDisplacement.assign(m_sSkin.GetVertexCount(), 0.0f);
    for (uint32_t r = 0; r < R; ++r)
    {
        CapRing& ring = m_aRings[r];
        const float t = static_cast<float>(r) / static_cast<float>(R - 1);
        const float c =
            m_pDisplacementAmount != nullptr ? m_pDisplacementAmount->EvaluateProfile(console, 1.0f - t) : 1.0f;
        for (size_t k = 0; k < ring.m_aVertices.size(); ++k)
        {
            // Samples ranging from 0.2 to 0.6 put 0.3 at N = 0.25. A range of 0 gives 0 instead of
            // a division by zero.
            const float N = fRange > 0.0f ? (ring.m_vSamples[k] - m_fSampleLowest) / fRange : 0.0f;
            float f = 0.5f;
            if (r + 1 < R)
                f = (std::cos(kTwoPi * static_cast<float>(k) / static_cast<float>(g) + a) + 1.0f) * 0.5f;
            // fSlope holds only the magnitude, so a negative slope raises the opposite side
            // instead: f = 1 becomes 0. The centre stays at 0.5.
            if (m_fSlope < 0.0f)
                f = 1.0f - f;
            float F = N * A * c + fSlope * f;
            if (bGrowth)
                F *= fGrowthScale;
            m_vDisplacement[r * g + k] = F;
            NodeSkinVertex& vertex = *ring.m_aVertices[k];
            (Position(vertex) + F * D).Store(vertex.m_afPosition);
        }
    }
}

// The whole cap shares the branch wind and growth velocity of the end ring's first vertex. When
// the vertex count is unchanged, extras keep the fields not written here.
void Cap::SetAttributes(const NodeSkin& branchSkin, bool bFreshExtras)
{
    const uint32_t uiFirst = static_cast<uint32_t>(m_pSpineVertex->m_nFirstRingVertex);
    const NodeSkinVertex& end = branchSkin.GetVertices()[uiFirst];
    const NodeSkinVertexExtra& endExtra = branchSkin.GetExtras()[uiFirst];
    for (CapRing& ring : m_aRings)
    {
        for (size_t k = 0; k < ring.m_aVertices.size(); ++k)
        {
            NodeSkinVertex& vertex = *ring.m_aVertices[k];
            NodeSkinVertexExtra& extra = *ring.m_aExtras[k];
            // A grown skin has no occlusion to keep yet.
            if (bFreshExtras)
                extra = NodeSkinVertexExtra();
            vertex.m_fAmbientOcclusion = 1.0f;
            ClearBlend(vertex);
            vertex.m_afWindNonBranch[0] = 0.0f;
            vertex.m_afWindNonBranch[1] = 0.0f;
            vertex.m_fWindNonBranchZ = 0.0f;
            std::copy(end.m_afWindBranch, end.m_afWindBranch + 4, vertex.m_afWindBranch);
            std::copy(endExtra.m_afGrowthVelocity, endExtra.m_afGrowthVelocity + 3, extra.m_afGrowthVelocity);
            std::fill(extra.m_afBaseUSpan, extra.m_afBaseUSpan + 2, 0.0f);
            std::fill(extra.m_afDetailUSpan, extra.m_afDetailUSpan + 2, 0.0f);
            std::fill(extra.m_afUnwrappedUv, extra.m_afUnwrappedUv + 2, 0.0f);
        }
    }
}

// Maps the rim to a circle about (0.5, 0.5) and draws the inner rings towards its middle. At angle
// 0 a texture scale of 2 takes the rim's u from 1 to 1.5. The rim comes first because the other
// rings interpolate from it.
void Cap::SetTexCoords(uint32_t g)
{
    const uint32_t R = static_cast<uint32_t>(m_nRingCount);
    const float a = m_fAngle;
    const CapRing& outer = m_aRings[0];
    for (uint32_t k = 0; k < g; ++k)
    {
        // Divides by g, not by g - 1 as the sampling does, so no two spokes share an angle.
        const float phi = kTwoPi * static_cast<float>(k) / static_cast<float>(g) + a;
        NodeSkinVertex& vertex = *outer.m_aVertices[k];
        vertex.m_afTexCoord[0] = ((std::cos(phi) + 1.0f) * 0.5f - 0.5f) * m_fTextureScale + 0.5f;
        vertex.m_afTexCoord[1] = ((std::sin(phi) + 1.0f) * 0.5f - 0.5f) * m_fTextureScale + 0.5f;
    }
    for (uint32_t r = 1; r < R; ++r)
    {
        const float t = static_cast<float>(r) / static_cast<float>(R - 1);
        const CapRing& ring = m_aRings[r];
        for (size_t k = 0; k < ring.m_aVertices.size(); ++k)
        {
            NodeSkinVertex& vertex = *ring.m_aVertices[k];
            const NodeSkinVertex& rim = *outer.m_aVertices[k];
            vertex.m_afTexCoord[0] = r + 1 < R ? Lerp(rim.m_afTexCoord[0], 0.5f, t) : 0.5f;
            vertex.m_afTexCoord[1] = r + 1 < R ? Lerp(rim.m_afTexCoord[1], 0.5f, t) : 0.5f;
        }
    }
    for (CapRing& ring : m_aRings)
    {
        for (NodeSkinVertex* pVertex : ring.m_aVertices)
        {
            pVertex->m_afDetailTexCoord[0] = pVertex->m_afTexCoord[0];
            pVertex->m_afDetailTexCoord[1] = pVertex->m_afTexCoord[1];
        }
    }
}

// Carries V on over the distance a vertex moved. Absolute V scales with the length: v = 2, length
// 10 and distance 0.5 give 2.1. Otherwise distance 0.5, tile 2 and step 0.075 add 0.075. V changes
// in place, so a second call on the same vertex would extend it again.
void Cap::ContinueV(NodeSkinVertex& vertex, float fDistance) const
{
    const auto continued = [&](const TexCoordSettings& settings, float v) {
        if (settings.vAbsolute)
            return m_fTextureLength != 0.0f ? v * (m_fTextureLength + fDistance) / m_fTextureLength : v;
        return v + fDistance * settings.vTile * m_fTextureStep;
    };
    vertex.m_afTexCoord[1] = continued(m_sBaseTexCoords, vertex.m_afTexCoord[1]);
    vertex.m_afDetailTexCoord[1] =
        m_sDetailTexCoords.ClampedV(continued(m_sDetailTexCoords, vertex.m_afDetailTexCoord[1]));
}

// Closes the gap that the displacement opened between branch and cap. The outer ring's entries
// come first in m_vDisplacement, so spoke k finds its distance at k.
void Cap::WeldEndRing(NodeSkin& branchSkin, uint32_t g) const
{
    NodeSkinVertex* pEnd = branchSkin.GetVertices() + m_pSpineVertex->m_nFirstRingVertex;
    const CapRing& outer = m_aRings[0];
    for (uint32_t k = 0; k < g; ++k)
    {
        std::copy(outer.m_aVertices[k]->m_afPosition, outer.m_aVertices[k]->m_afPosition + 3, pEnd[k].m_afPosition);
        ContinueV(pEnd[k], m_vDisplacement[k]);
    }
    // The seam duplicate follows vertex 0.
    std::copy(outer.m_aVertices[0]->m_afPosition, outer.m_aVertices[0]->m_afPosition + 3, pEnd[g].m_afPosition);
    // The duplicate takes vertex 0's finished V but keeps its own U, so the two may differ in U
    // across the seam.
    pEnd[g].m_afTexCoord[1] = pEnd[0].m_afTexCoord[1];
    pEnd[g].m_afDetailTexCoord[1] = pEnd[0].m_afDetailTexCoord[1];
}
