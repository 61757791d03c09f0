/*
 * Stores a skin's vertices, their extras and its triangle and quad lists, and writes them out for
 * drawing or copying. Counts are kept apart from capacities, so a rebuild that fits reuses its
 * storage. Occlusion outlives a rebuild in three steps: ApplyAmbientOcclusion sets
 * m_bKeepsOcclusion, the next ResizeVertices saves the values through KeepOcclusion, and the
 * following ApplyAmbientOcclusion puts them back if ShapeHash still matches. FinishPendingReads
 * runs before vertex data is freed or copied from another skin.
 */
#include "node/NodeSkin.h"

#include "node/NodeSkinBlocks.h"

#include "ZelImmediateModeBuffer.h"
#include "HostConsole.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kVertexBytes = sizeof(NodeSkinVertex);
constexpr std::size_t kExtraBytes = sizeof(NodeSkinVertexExtra);

void AddScaled(float* pPoint, const ZelVector3& v, float fScale)
{
    pPoint[0] += v.x * fScale;
    pPoint[1] += v.y * fScale;
    pPoint[2] += v.z * fScale;
}

// Drawing receives positions placed at the anchor, so that the programs and
// the fixed-function path draw the same geometry: a skin stored relative to
// its anchor gets the anchor added (1). "Draw relative" subtracts it from
// the position instead (-1); otherwise nothing changes (0).
int AnchorShiftForDrawing(std::uint8_t ucFlags)
{
    // Tested first, so draw relative wins when both flags are set.
    if ((ucFlags & NodeSkin::kFlagDrawRelative) != 0)
        return -1;
    return (ucFlags & NodeSkin::kFlagRelative) != 0 ? 1 : 0;
}
} // namespace

// --- construction -------------------------------------------------------------

NodeSkin::NodeSkin() = default;

// The assignment inspects this skin's own blocks and capacities, so the members must already hold
// their defaults when it runs.
NodeSkin::NodeSkin(const NodeSkin& other)
{
    *this = other;
}

NodeSkin::~NodeSkin()
{
    FreeAll();
}

NodeSkin& NodeSkin::operator=(const NodeSkin& other)
{
    if (this == &other)
        return *this;
    // Both skins have to be settled: this one is about to lose its data, and the other's is about
    // to be copied.
    FinishPendingReads();
    other.FinishPendingReads();

    // An empty source and a failed allocation end the same way, with this skin's list freed and
    // its count 0. The two index lists below follow the same pattern.
    if (other.m_uiNumVertices > 0 && ResizeVertices(other.m_uiNumVertices))
    {
        std::memcpy(m_pVertices, other.m_pVertices, kVertexBytes * other.m_uiNumVertices);
        std::memcpy(m_pExtras, other.m_pExtras, kExtraBytes * other.m_uiNumVertices);
    }
    else
    {
        ClearVertices(true);
    }

    if (other.m_uiNumIndices > 0 && ResizeIndices(other.m_uiNumIndices))
        std::memcpy(m_puiIndices, other.m_puiIndices, 4 * static_cast<std::size_t>(other.m_uiNumIndices));
    else
        ClearIndices(true);

    if (other.m_uiNumQuadIndices > 0 && ResizeQuadIndices(other.m_uiNumQuadIndices))
        std::memcpy(m_puiQuadIndices, other.m_puiQuadIndices, 4 * static_cast<std::size_t>(other.m_uiNumQuadIndices));
    else
        ClearQuadIndices(true);

    // Bits 6 and 7 belong to this skin's drawing pass.
    m_ucFlags = static_cast<std::uint8_t>((m_ucFlags & 0xC0) | (other.m_ucFlags & 0x3F));
    // The bit that says the vertices carry their own anchors has to travel with the copied
    // vertices; the other bits stay as they are here.
    m_ucFlags2 = static_cast<std::uint8_t>((m_ucFlags2 & ~kFlag2VertexAnchors) | (other.m_ucFlags2 & kFlag2VertexAnchors));
    m_vAnchor = other.m_vAnchor;
    m_vPendingAo = other.m_vPendingAo;
    // Has to follow the resize above, which may just have saved this skin's old occlusion into the
    // same list.
    m_vKeptAo = other.m_vKeptAo;
    m_uiKeptShape = other.m_uiKeptShape;
    m_uiAppliedShape = other.m_uiAppliedShape;
    m_bKeepsOcclusion = other.m_bKeepsOcclusion;
    m_uiLastStripVertex = other.m_uiLastStripVertex;
    m_nPrevStripVertex = other.m_nPrevStripVertex;

    // The caches describe the old geometry. The plane cache is recomputed from the vertices and
    // indices copied above, while the octree is just dropped.
    m_pPlaneCache.reset();
    m_pOctree.reset();
    if (other.m_pPlaneCache)
        BuildPlaneCache();
    // A backup kept from before would let RestoreTexCoords write the old skin's coordinates into
    // the new vertices.
    m_pBaseTexCoordBackup.reset();
    m_pUnwrappedBackup.reset();
    m_uiBackupCount = 0;
    return *this;
}

// --- storage ------------------------------------------------------------------

void NodeSkin::FreeVertexBlock()
{
    FinishPendingReads();
    // The byte count must equal the one ResizeVertices took for this capacity. It covers the
    // extras as well, which live in the same block and are not freed on their own.
    NodeSkinBlocks::Give(m_pVertices, static_cast<std::size_t>(m_uiVertexCapacity) * (kVertexBytes + kExtraBytes));
    m_pVertices = nullptr;
    m_pExtras = nullptr;
    m_uiVertexCapacity = 0;
    m_uiNumVertices = 0;
}

// Sets the vertex count, taking a new block when the capacity is too small. Growth loses the old
// contents; a count that fits leaves them in place, so going from 100 to 80 keeps the first 80
// vertices. On failure the skin has no vertex storage and a count of 0.
bool NodeSkin::ResizeVertices(std::uint32_t uiCount)
{
    // A rebuild starts: what the vertices held is about to go.
    if (m_bKeepsOcclusion)
        KeepOcclusion();
    if (m_uiVertexCapacity < uiCount)
    {
        // Giving the old block back first avoids holding both at once, and leaves pointers, count
        // and capacity cleared should Take fail.
        FreeVertexBlock();
        // Vertices and extras share one block: capacity vertices, then capacity extras.
        const std::size_t nBytes = static_cast<std::size_t>(uiCount) * (kVertexBytes + kExtraBytes);
        bool bZeroed = false;
        unsigned char* pBlock = static_cast<unsigned char*>(NodeSkinBlocks::Take(nBytes, bZeroed));
        if (pBlock == nullptr)
            return false;
        // New storage never shows what the heap held before (results would
        // differ from run to run): writers that keep some extra values, such
        // as the lightmap coordinates through a subdivision refresh, read
        // them. Vertices start zeroed, extras at their defaults. A block
        // fresh from the system is zero already: writing it again would
        // only fault in its pages early.
        if (!bZeroed)
            std::memset(pBlock, 0, kVertexBytes * static_cast<std::size_t>(uiCount));
        m_pVertices = reinterpret_cast<NodeSkinVertex*>(pBlock);
        // The extras begin after the last vertex of the capacity, not of the current count, so a
        // smaller count later does not move them.
        m_pExtras = reinterpret_cast<NodeSkinVertexExtra*>(pBlock + kVertexBytes * uiCount);
        // Done for a zeroed block too, because the defaults come from NodeSkinVertexExtra and need
        // not be zero.
        std::fill_n(m_pExtras, uiCount, NodeSkinVertexExtra());
        m_uiVertexCapacity = uiCount;
    }
    m_uiNumVertices = uiCount;
    return true;
}

// Grows a list to exactly uiCount entries and leaves a large enough one alone. On failure the list
// and its capacity stay as they were. With bKeep the whole old capacity is copied, since the
// number of entries in use is not known here.
bool NodeSkin::GrowIndexList(std::uint32_t*& puiList, std::uint32_t& uiCapacity, std::uint32_t uiCount, bool bKeep)
{
    if (uiCapacity >= uiCount)
        return true;
    std::uint32_t* puiNew = new (std::nothrow) std::uint32_t[uiCount];
    if (puiNew == nullptr)
        return false;
    if (bKeep && puiList != nullptr)
        std::memcpy(puiNew, puiList, 4 * static_cast<std::size_t>(uiCapacity));
    delete[] puiList;
    puiList = puiNew;
    uiCapacity = uiCount;
    return true;
}

// Growing discards the old indices, and the caller is expected to write the list anew. If memory
// runs out the count becomes 0, but the old storage stays for a later, smaller request.
bool NodeSkin::ResizeIndices(std::uint32_t uiCount)
{
    if (!GrowIndexList(m_puiIndices, m_uiIndexCapacity, uiCount, false))
    {
        m_uiNumIndices = 0;
        return false;
    }
    m_uiNumIndices = uiCount;
    return true;
}

bool NodeSkin::ResizeQuadIndices(std::uint32_t uiCount)
{
    if (!GrowIndexList(m_puiQuadIndices, m_uiQuadIndexCapacity, uiCount, false))
    {
        m_uiNumQuadIndices = 0;
        return false;
    }
    m_uiNumQuadIndices = uiCount;
    return true;
}

// Without bFree the block stays, so that the next ResizeVertices can reuse it.
void NodeSkin::ClearVertices(bool bFree)
{
    m_bounds.SetEmpty();
    if (bFree)
        FreeVertexBlock();
    else
        m_uiNumVertices = 0;
}

void NodeSkin::ClearIndices(bool bFree)
{
    if (bFree)
    {
        delete[] m_puiIndices;
        m_puiIndices = nullptr;
        m_uiIndexCapacity = 0;
    }
    m_uiNumIndices = 0;
}

void NodeSkin::ClearQuadIndices(bool bFree)
{
    if (bFree)
    {
        delete[] m_puiQuadIndices;
        m_puiQuadIndices = nullptr;
        m_uiQuadIndexCapacity = 0;
    }
    m_uiNumQuadIndices = 0;
}

// Empties the skin but keeps its storage for the next build. Unlike DropGeometry, it leaves the
// caches and the occlusion lists alone.
void NodeSkin::Reset()
{
    m_bounds.SetEmpty();
    m_uiNumVertices = 0;
    m_uiNumIndices = 0;
    m_uiNumQuadIndices = 0;
}

void NodeSkin::FreeAll()
{
    FinishPendingReads();
    ClearVertices(true);
    ClearIndices(true);
    ClearQuadIndices(true);
    m_pPlaneCache.reset();
    m_pOctree.reset();
    // Swapping with an empty vector releases the memory, which clear() would not promise.
    std::vector<AoRecord>().swap(m_vPendingAo);
    std::vector<AoRecord>().swap(m_vKeptAo);
    m_bKeepsOcclusion = false;
}

// A count of 0 may come with a null pointer; a null pointer with a higher count changes nothing.
// The source may lie inside this skin's own block only while uiCount fits the capacity, because
// growing gives that block back before the copy.
void NodeSkin::SetVertices(const NodeSkinVertex* pVertices, std::uint32_t uiCount)
{
    if (uiCount > 0 && pVertices == nullptr)
        return;
    if (ResizeVertices(uiCount) && uiCount > 0)
        std::memmove(m_pVertices, pVertices, kVertexBytes * uiCount);
}

// Replaces the triangle list by two triangles per quad and optionally keeps the quads beside it.
// For 10 indices, 2 quads are used, giving 8 quad indices and 12 triangle indices. A null pointer
// yields quads whose indices are all 0.
void NodeSkin::SetQuads(const std::uint32_t* pQuadIndices, std::uint32_t uiCount, bool bKeepQuads)
{
    // A trailing partial quad is ignored. The range may be this skin's own
    // quad list, which is replaced below, so it is copied first.
    const std::uint32_t uiQuads = uiCount / 4;
    std::vector<std::uint32_t> vQuads;
    if (pQuadIndices != nullptr)
        vQuads.assign(pQuadIndices, pQuadIndices + 4 * static_cast<std::size_t>(uiQuads));
    else
        vQuads.assign(4 * static_cast<std::size_t>(uiQuads), 0);

    if (bKeepQuads && uiQuads > 0 && ResizeQuadIndices(4 * uiQuads))
        std::memcpy(m_puiQuadIndices, vQuads.data(), 4 * vQuads.size());
    else
        ClearQuadIndices(true);

    if (!ResizeIndices(6 * uiQuads))
        return;
    for (std::uint32_t q = 0; q < uiQuads; ++q)
    {
        const std::uint32_t* p = &vQuads[4 * static_cast<std::size_t>(q)];
        std::uint32_t* pOut = &m_puiIndices[6 * static_cast<std::size_t>(q)];
        // Quad a, b, c, d becomes a, b, c and a, c, d: both halves share the diagonal from a to c
        // and keep the quad's winding.
        pOut[0] = p[0];
        pOut[1] = p[1];
        pOut[2] = p[2];
        pOut[3] = p[0];
        pOut[4] = p[2];
        pOut[5] = p[3];
    }
}

// Lowers the count to what a build really used. A higher number is reported and the count stays
// unchanged, since those vertices were not asked for.
void NodeSkin::SetVertexCount(HostConsole& console, std::uint32_t uiCount)
{
    if (uiCount > m_uiNumVertices)
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR] Actual vertices used greater than number computed.\n");
        return;
    }
    m_uiNumVertices = uiCount;
}

// Dropping more than there are gives 0 instead of wrapping round: 5 held and 8 dropped leaves 0.
void NodeSkin::DropVertices(std::uint32_t uiCount)
{
    m_uiNumVertices = uiCount > m_uiNumVertices ? 0 : m_uiNumVertices - uiCount;
}

// The limit is the capacity and not the current count, because AddStripIndex writes and grows the
// list without touching m_uiNumIndices. After a strip build this call makes the written indices
// count.
void NodeSkin::SetIndexCount(HostConsole& console, std::uint32_t uiCount)
{
    if (uiCount > m_uiIndexCapacity)
    {
        // More indices than were ever stored would read past the list.
        ZelPrintf(&console, "<error>[INTERNAL ERROR] Index count %u exceeds the %u stored indices.\n", uiCount,
                  m_uiIndexCapacity);
        uiCount = m_uiIndexCapacity;
    }
    m_uiNumIndices = uiCount;
}

// An index outside the list reads as 0.
std::uint32_t NodeSkin::GetIndex(std::uint32_t i) const
{
    return i < m_uiNumIndices ? m_puiIndices[i] : 0;
}

std::uint32_t NodeSkin::GetQuadIndex(std::uint32_t i) const
{
    return i < m_uiNumQuadIndices ? m_puiQuadIndices[i] : 0;
}

// Quads take precedence over the triangles made from them: 2 quads count as 2 primitives, though
// the triangle list holds 4.
std::uint32_t NodeSkin::GetPrimitiveCount() const
{
    return HasQuads() ? m_uiNumQuadIndices / 4 : m_uiNumIndices / 3;
}

// Records the anchor and whether the stored positions are relative to it. The vertices are not
// moved.
void NodeSkin::SetAnchor(const ZelVector3& vAnchor, bool bRelative)
{
    m_vAnchor = vAnchor;
    if (bRelative)
        m_ucFlags |= kFlagRelative;
    else
        m_ucFlags &= static_cast<std::uint8_t>(~kFlagRelative);
}

// Reaches just the vertices the skin holds now, so it has to be called after they are sized.
void NodeSkin::SetBoneId(std::int32_t nBoneId)
{
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
        m_pExtras[i].m_nBoneId = nBoneId;
}

// Stores what CopyToRenderBatch uses later: the occlusion offset, scale and limits, the bounds and
// two drawing flags. The bounds are taken as given, not computed from the vertices.
void NodeSkin::SetRenderInfo(bool bNoShading, float fOffset, float fScale, float fMinimum, float fMaximum,
                             const ZelBox& box, bool bDrawRelative)
{
    m_ucFlags = static_cast<std::uint8_t>(bNoShading ? (m_ucFlags | kFlagNoShading) : (m_ucFlags & ~kFlagNoShading));
    m_fAoOffset = fOffset;
    m_fAoScale = fScale;
    m_fAoMinimum = fMinimum;
    m_fAoMaximum = fMaximum;
    m_bounds = box;
    m_ucFlags =
        static_cast<std::uint8_t>(bDrawRelative ? (m_ucFlags | kFlagDrawRelative) : (m_ucFlags & ~kFlagDrawRelative));
}

// Empties the skin and drops what was derived from its geometry, but keeps the vertex block and
// the triangle storage for reuse.
void NodeSkin::DropGeometry()
{
    FinishPendingReads();
    m_bounds.SetEmpty();
    m_uiNumVertices = 0;
    m_uiNumIndices = 0;
    ClearQuadIndices(true);
    m_pPlaneCache.reset();
    m_pOctree.reset();
    m_vPendingAo.clear();
    m_vKeptAo.clear();
    // Stops the next ResizeVertices from saving occlusion for geometry that is gone.
    m_bKeepsOcclusion = false;
}

// --- strips -------------------------------------------------------------------

void NodeSkin::BeginStrip()
{
    // The parity starts set, so the first triangle keeps the order in which its vertices arrive.
    // The two markers below say that no vertex has been seen yet.
    m_ucFlags |= kFlagStripParity;
    m_uiLastStripVertex = kNoStripVertex;
    m_nPrevStripVertex = -1;
}

// Turns a strip, fed one vertex at a time, into separate triangles at uiWritePos. The first two
// vertices after BeginStrip are just remembered; each later one forms a triangle with the two
// before it. Returns true when a triangle was written, so false covers the opening vertices,
// degenerate triangles and a list that could not grow.
bool NodeSkin::AddStripIndex(std::uint32_t uiVertex, std::uint32_t& uiWritePos)
{
    if (m_uiLastStripVertex == kNoStripVertex)
    {
        m_uiLastStripVertex = uiVertex;
        return false;
    }
    if (m_nPrevStripVertex == -1)
    {
        m_nPrevStripVertex = static_cast<std::int32_t>(m_uiLastStripVertex);
        m_uiLastStripVertex = uiVertex;
        return false;
    }

    const bool bParity = (m_ucFlags & kFlagStripParity) != 0;
    // Flipped for degenerate triangles as well: the winding follows the position in the strip, not
    // the number of triangles written, so repeated vertices can join two strips.
    m_ucFlags ^= kFlagStripParity;
    const std::uint32_t uiPrev = static_cast<std::uint32_t>(m_nPrevStripVertex);
    const std::uint32_t uiLast = m_uiLastStripVertex;
    bool bWritten = false;
    // A triangle with a repeated vertex has no area and is left out, but the strip still moves on
    // below.
    if (uiVertex != uiLast && uiVertex != uiPrev && uiLast != uiPrev)
    {
        // Strips may outgrow the generator's estimate; the list grows keeping
        // what is written.
        const std::uint64_t ulNeeded = static_cast<std::uint64_t>(uiWritePos) + 3;
        if (ulNeeded > m_uiIndexCapacity)
        {
            // At least doubling keeps reallocations rare: with 6 entries stored and 6 written, 9
            // are needed and 12 are allocated. The 64-bit sums cannot wrap before the limit is
            // checked.
            const std::uint64_t ulGrown = std::max<std::uint64_t>(ulNeeded, 2ull * m_uiIndexCapacity);
            const std::uint32_t uiNew = static_cast<std::uint32_t>(std::min<std::uint64_t>(ulGrown, UINT32_MAX));
            if (ulNeeded > UINT32_MAX || !GrowIndexList(m_puiIndices, m_uiIndexCapacity, uiNew, true))
                return false;
        }
        std::uint32_t* pOut = &m_puiIndices[uiWritePos];
        // Every second triangle is reversed to keep one winding. Vertices 0, 1, 2, 3 give 0, 1, 2
        // and then 3, 2, 1.
        pOut[0] = bParity ? uiPrev : uiVertex;
        pOut[1] = uiLast;
        pOut[2] = bParity ? uiVertex : uiPrev;
        uiWritePos += 3;
        bWritten = true;
    }
    m_nPrevStripVertex = static_cast<std::int32_t>(uiLast);
    m_uiLastStripVertex = uiVertex;
    return bWritten;
}

// --- output -------------------------------------------------------------------

void NodeSkin::CopyToRenderBatch(NodeSkinVertex* pOut, ZelBox& box, bool bSkipPreparation, bool bWithUnwrapped)
{
    const int nShift = AnchorShiftForDrawing(m_ucFlags);
    const bool bNoShading = (m_ucFlags & (kFlagNoShading | kFlagNoShadingThisPass)) != 0;
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
    {
        NodeSkinVertex& v = m_pVertices[i];
        // The preparation is written into the skin's own vertices, not just the output, so a later
        // call with bSkipPreparation reuses the anchors and occlusion stored by an earlier one.
        if (!bSkipPreparation)
        {
            // Vertices with anchors of their own keep them; otherwise they receive the skin's
            // anchor.
            if ((m_ucFlags2 & kFlag2VertexAnchors) == 0)
            {
                v.m_afAnchor[0] = m_vAnchor.x;
                v.m_afAnchor[1] = m_vAnchor.y;
                v.m_afAnchor[2] = m_vAnchor.z;
            }
            if (bNoShading)
            {
                v.m_fAmbientOcclusion = 1.0f;
            }
            else
            {
                // The offset is added first, then the scale stretches the result around 0.5. An
                // occlusion of 0.8 with offset 0.1 and scale 2 gives 0.4 * 2 + 0.5 = 1.3, which
                // the limits below then cut.
                float s = (m_pExtras[i].m_afAmbientOcclusion[3] + m_fAoOffset - 0.5f) * m_fAoScale + 0.5f;
                s = std::max(s, m_fAoMinimum);
                // Applied last, so the maximum wins if the limits cross.
                s = std::min(s, m_fAoMaximum);
                v.m_fAmbientOcclusion = s;
            }
        }
        NodeSkinVertex& out = pOut[i];
        out = v;
        // The shift goes to the output copy. Applied to v, it would add up with each call.
        if (nShift != 0)
            AddScaled(out.m_afPosition, m_vAnchor, static_cast<float>(nShift));
        // The LOD position gets the anchor added but not subtracted, so draw relative leaves it as
        // stored.
        if (nShift > 0)
            AddScaled(out.m_afLodPosition, m_vAnchor, 1.0f);
        // The unwrapped coordinates take the place of the detail coordinates in the output; the
        // skin keeps its own.
        if (bWithUnwrapped)
        {
            out.m_afDetailTexCoord[0] = m_pExtras[i].m_afUnwrappedUv[0];
            out.m_afDetailTexCoord[1] = m_pExtras[i].m_afUnwrappedUv[1];
        }
    }
    // Empty bounds are left out, so they cannot disturb the caller's box.
    if (m_bounds.IsValid())
        box.Union(m_bounds);
}

// Replaces both vectors with a copy whose positions have the anchor added if they are stored
// relative to it. Without vertices or indices the vectors stay untouched, yet the vertex count is
// still returned, so a result above 0 does not prove that something was copied.
std::uint32_t NodeSkin::CopyVerticesOut(std::vector<NodeSkinVertex>& vVertices, std::vector<std::uint32_t>& vIndices) const
{
    if (m_uiNumVertices > 0 && m_uiNumIndices > 0)
    {
        vVertices.assign(m_pVertices, m_pVertices + m_uiNumVertices);
        if (m_ucFlags & kFlagRelative)
        {
            for (NodeSkinVertex& v : vVertices)
            {
                v.m_afPosition[0] += m_vAnchor.x;
                v.m_afPosition[1] += m_vAnchor.y;
                v.m_afPosition[2] += m_vAnchor.z;
            }
        }
        vIndices.assign(m_puiIndices, m_puiIndices + m_uiNumIndices);
    }
    return m_uiNumVertices;
}

// Like CopyVerticesOut, but hands out pointers into the skin's own block, with positions as
// stored. They are good until the block is freed, for instance by a ResizeVertices that grows it.
std::uint32_t NodeSkin::GetVertexPointers(std::vector<NodeSkinVertex*>& vVertices, std::vector<std::uint32_t>& vIndices)
{
    if (m_uiNumVertices > 0 && m_uiNumIndices > 0)
    {
        vVertices.resize(m_uiNumVertices);
        for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
            vVertices[i] = &m_pVertices[i];
        vIndices.assign(m_puiIndices, m_puiIndices + m_uiNumIndices);
    }
    return m_uiNumVertices;
}

void NodeSkin::AddToBuffer(ZelImmediateModeBuffer* pBuffer) const
{
    if (pBuffer == nullptr || m_uiNumVertices == 0 || m_uiNumIndices == 0)
        return;
    // Taken before the vertices are added, because the skin's indices start at 0: with 40 vertices
    // already in the buffer, index 2 becomes 42.
    const int nBase = pBuffer->GetVertexCount();
    const int nShift = AnchorShiftForDrawing(m_ucFlags);
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
    {
        const NodeSkinVertex& v = m_pVertices[i];
        float afPosition[3] = {v.m_afPosition[0], v.m_afPosition[1], v.m_afPosition[2]};
        float afLodPosition[3] = {v.m_afLodPosition[0], v.m_afLodPosition[1], v.m_afLodPosition[2]};
        if (nShift != 0)
            AddScaled(afPosition, m_vAnchor, static_cast<float>(nShift));
        if (nShift > 0)
            AddScaled(afLodPosition, m_vAnchor, 1.0f);
        pBuffer->Color4(1.0f, 1.0f, 1.0f, 1.0f);
        pBuffer->Normal3v(v.m_afNormal);
        pBuffer->TexCoord4(0, v.m_afTexCoord[0], v.m_afTexCoord[1], v.m_afWindNonBranch[0], v.m_afWindNonBranch[1]);
        pBuffer->TexCoord3v(1, v.m_afTangent);
        pBuffer->TexCoord3v(2, v.m_afBinormal);
        pBuffer->TexCoord3v(5, v.m_afBlendTexCoord);
        pBuffer->TexCoord4(3, v.m_afDetailTexCoord[0], v.m_afDetailTexCoord[1], v.m_afBlendDetailTexCoord[0],
                           v.m_afBlendDetailTexCoord[1]);
        pBuffer->TexCoord4v(6, v.m_afWindBranch);
        pBuffer->TexCoord4(7, m_vAnchor.x, m_vAnchor.y, m_vAnchor.z, v.m_fWindNonBranchZ);
        pBuffer->TexCoord3v(4, afLodPosition);
        pBuffer->Vertex3v(afPosition);
    }
    // With quads present the buffer gets four indices per primitive instead of three.
    const std::uint32_t* puiList = HasQuads() ? m_puiQuadIndices : m_puiIndices;
    const std::uint32_t uiCount = HasQuads() ? m_uiNumQuadIndices : m_uiNumIndices;
    for (std::uint32_t i = 0; i < uiCount; ++i)
        pBuffer->AddIndex(nBase + static_cast<int>(puiList[i]));
}

// --- ambient occlusion and lightmap coordinates ------------------------------

void NodeSkin::ApplyAmbientOcclusion(bool bResetWhenMissing, bool bDiscard, bool bKeepBaked)
{
    // Fills the occlusion from the first source that applies: the pending list, then the values
    // kept from before a rebuild, then unoccluded if bResetWhenMissing asks for it. Otherwise the
    // extras keep what they hold.
    FinishPendingReads();
    if (m_pVertices == nullptr)
        return;
    // Applied again without a rebuild between: what is held now (a bake since) is kept.
    if (m_bKeepsOcclusion)
        KeepOcclusion();
    // The fourth component is the one CopyToRenderBatch reads, so 1 there means no darkening
    // before offset and scale.
    const AoRecord unoccluded = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool bPending = !m_vPendingAo.empty();
    const bool bKeptFits = m_vKeptAo.size() == m_uiNumVertices;
    // Only a skin that may hold occlusion pays for the hash (and, at its
    // next rebuild, the copy): one given a saved or a kept list, or rebuilt
    // for a bake, which writes its results after this (the model drops saved
    // occlusion meanwhile). A tree never baked skips both.
    const bool bHashed = bKeepBaked && (bDiscard || bPending || bKeptFits);
    const std::uint64_t uiShape = bHashed ? ShapeHash() : 0;
    // Kept values go by vertex number, so they are put back just when the count and the shape hash
    // both match.
    const bool bKept = bHashed && !bDiscard && bKeptFits && m_uiKeptShape == uiShape;
    if (bPending)
    {
        // A pending list of another length cannot be matched to the vertices, so the whole skin
        // becomes unoccluded.
        const bool bMatches = m_vPendingAo.size() == m_uiNumVertices;
        for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
        {
            const AoRecord& rec = bMatches ? m_vPendingAo[i] : unoccluded;
            std::copy(rec.begin(), rec.end(), m_pExtras[i].m_afAmbientOcclusion);
        }
        // Otherwise the list stays pending and is applied again by the next call.
        if (bResetWhenMissing || bDiscard)
            m_vPendingAo.clear();
    }
    else if (bKept)
    {
        for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
            std::copy(m_vKeptAo[i].begin(), m_vKeptAo[i].end(), m_pExtras[i].m_afAmbientOcclusion);
    }
    else if (bResetWhenMissing)
    {
        for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
            std::copy(unoccluded.begin(), unoccluded.end(), m_pExtras[i].m_afAmbientOcclusion);
    }
    // A kept list that was not used no longer fits this skin, so its memory is released.
    if (!bKept)
        std::vector<AoRecord>().swap(m_vKeptAo);
    // Stored now, while the vertices have this shape; KeepOcclusion later files it with the saved
    // values. Whenever the next line sets the flag, the hash was really computed.
    m_uiAppliedShape = uiShape;
    m_bKeepsOcclusion = bKeepBaked && (bDiscard || bPending || bKept);
}

// Covers the vertex count and the positions and normals in vertex order. Changes to indices,
// texture coordinates or the anchor do not show in it. Bits are compared, not values, so 0.0 and
// -0.0 count as different.
std::uint64_t NodeSkin::ShapeHash() const
{
    // 64-bit FNV-1a over the float bits: cheap beside the rebuild it guards.
    std::uint64_t uiHash = 0xcbf29ce484222325ull;
    auto mix = [&uiHash](std::uint32_t uiWord) {
        uiHash ^= uiWord;
        uiHash *= 0x100000001b3ull;
    };
    mix(m_uiNumVertices);
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
    {
        const NodeSkinVertex& v = m_pVertices[i];
        std::uint32_t auiWords[6];
        // The 12 bytes are three floats, copied as bits into words.
        std::memcpy(auiWords, v.m_afPosition, 12);
        std::memcpy(auiWords + 3, v.m_afNormal, 12);
        for (std::uint32_t uiWord : auiWords)
            mix(uiWord);
    }
    return uiHash;
}

// Saves the occlusion of the current vertices together with the hash of the shape it was applied
// to, for the next ApplyAmbientOcclusion to compare.
void NodeSkin::KeepOcclusion()
{
    // Cleared first, so that a second ResizeVertices in the same rebuild does not overwrite the
    // saved values with those of half-built vertices.
    m_bKeepsOcclusion = false;
    if (m_pExtras == nullptr || m_uiNumVertices == 0)
    {
        m_vKeptAo.clear();
        return;
    }
    m_vKeptAo.resize(m_uiNumVertices);
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
        std::copy(m_pExtras[i].m_afAmbientOcclusion, m_pExtras[i].m_afAmbientOcclusion + 4, m_vKeptAo[i].begin());
    m_uiKeptShape = m_uiAppliedShape;
}

// Starts the unwrapped coordinates as a copy of the base ones and saves both, so that later
// changes to either can be undone by RestoreTexCoords. With no vertices, an earlier backup is left
// in place.
void NodeSkin::BackupTexCoords()
{
    if (m_uiNumVertices == 0)
        return;
    const std::size_t n = m_uiNumVertices;
    m_pBaseTexCoordBackup.reset(new float[2 * n]);
    m_pUnwrappedBackup.reset(new float[2 * n]);
    m_uiBackupCount = m_uiNumVertices;
    for (std::size_t i = 0; i < n; ++i)
    {
        m_pExtras[i].m_afUnwrappedUv[0] = m_pVertices[i].m_afTexCoord[0];
        m_pExtras[i].m_afUnwrappedUv[1] = m_pVertices[i].m_afTexCoord[1];
        m_pBaseTexCoordBackup[2 * i] = m_pVertices[i].m_afTexCoord[0];
        m_pBaseTexCoordBackup[2 * i + 1] = m_pVertices[i].m_afTexCoord[1];
        m_pUnwrappedBackup[2 * i] = m_pExtras[i].m_afUnwrappedUv[0];
        m_pUnwrappedBackup[2 * i + 1] = m_pExtras[i].m_afUnwrappedUv[1];
    }
}

// Works once per backup, which is released at the end; without one it does nothing.
void NodeSkin::RestoreTexCoords()
{
    if (!m_pBaseTexCoordBackup || !m_pUnwrappedBackup)
        return;
    // The skin may have been resized since the backup; only vertices both have are restored.
    const std::uint32_t n = std::min(m_uiNumVertices, m_uiBackupCount);
    for (std::size_t i = 0; i < n; ++i)
    {
        m_pVertices[i].m_afTexCoord[0] = m_pBaseTexCoordBackup[2 * i];
        m_pVertices[i].m_afTexCoord[1] = m_pBaseTexCoordBackup[2 * i + 1];
        m_pExtras[i].m_afUnwrappedUv[0] = m_pUnwrappedBackup[2 * i];
        m_pExtras[i].m_afUnwrappedUv[1] = m_pUnwrappedBackup[2 * i + 1];
    }
    m_pBaseTexCoordBackup.reset();
    m_pUnwrappedBackup.reset();
    m_uiBackupCount = 0;
}

// Overwrites the base coordinates. Getting them back takes a BackupTexCoords made beforehand.
void NodeSkin::ApplyUnwrappedUvs()
{
    for (std::uint32_t i = 0; i < m_uiNumVertices; ++i)
    {
        m_pVertices[i].m_afTexCoord[0] = m_pExtras[i].m_afUnwrappedUv[0];
        m_pVertices[i].m_afTexCoord[1] = m_pExtras[i].m_afUnwrappedUv[1];
    }
}

// Appends the coordinates corner by corner, so a shared vertex appears once for each index that
// uses it: 6 indices add 12 floats to vUvs and 18 to pPositions. An index without a vertex is
// skipped in both lists, which keeps them in step.
void NodeSkin::GatherUnwrappedUvs(std::vector<float>& vUvs, std::vector<float>* pPositions) const
{
    for (std::uint32_t i = 0; i < m_uiNumIndices; ++i)
    {
        const std::uint32_t k = m_puiIndices[i];
        if (k >= m_uiNumVertices)
            continue;
        vUvs.push_back(m_pExtras[k].m_afUnwrappedUv[0]);
        vUvs.push_back(m_pExtras[k].m_afUnwrappedUv[1]);
        if (pPositions != nullptr)
            pPositions->insert(pPositions->end(), m_pVertices[k].m_afPosition, m_pVertices[k].m_afPosition + 3);
    }
}

// --- plane cache ----------------------------------------------------------------

void NodeSkin::BuildPlaneCache()
{
    if (!m_pPlaneCache)
        m_pPlaneCache.reset(new std::vector<TrianglePlane>());
    const std::uint32_t uiTriangles = GetTriangleCount();
    // One entry per triangle, so that entry t belongs to triangle t even where the loop skips a
    // triangle with an index out of range.
    m_pPlaneCache->assign(uiTriangles, TrianglePlane{});
    for (std::uint32_t t = 0; t < uiTriangles; ++t)
    {
        const std::uint32_t* pTri = &m_puiIndices[3 * static_cast<std::size_t>(t)];
        if (pTri[0] >= m_uiNumVertices || pTri[1] >= m_uiNumVertices || pTri[2] >= m_uiNumVertices)
            continue;
        const ZelVector3 a = ZelVector3::Load(m_pVertices[pTri[0]].m_afPosition);
        const ZelVector3 e1 = ZelVector3::Load(m_pVertices[pTri[1]].m_afPosition) - a;
        const ZelVector3 e2 = ZelVector3::Load(m_pVertices[pTri[2]].m_afPosition) - a;
        // The direction of the normal follows the winding of the triangle.
        const ZelVector3 n = Normalised(Cross(e1, e2));
        TrianglePlane& plane = (*m_pPlaneCache)[t];
        e1.Store(plane.m_afEdge1);
        e2.Store(plane.m_afEdge2);
        n.Store(plane.m_afPlane);
        n.Store(plane.m_afNormal);
        // Completes the plane equation Dot(n, p) + d = 0. A triangle at z = 5 with normal (0, 0,
        // 1) gets d = -5.
        plane.m_afPlane[3] = -Dot(n, a);
    }
}
