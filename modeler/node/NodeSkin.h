#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class COctree;
class HostConsole;
struct OctreeRayHit;
class ZelDeferredReads;
class ZelImmediateModeBuffer;
class ZelMasterXMLInterface;

// The renderable geometry one node produces for one kind of geometry at one
// level of detail (a branch, its cap, a frond, a leaf mesh ...). Generators
// fill it, the tree model draws it, the lightmap pass remaps its texture
// coordinates and the model file stores it as an element "<prefix>Skin".
//
// Storage only grows: resizing to a smaller count keeps the memory, and
// resizing does not keep contents. Invariants: every index is below the vertex
// count, the index count is a multiple of 3 and the quad count of 4.
class NodeSkin
{
public:
    // Flag bits.
    static constexpr std::uint8_t kFlagFileWindExtra = 0x01;
    static constexpr std::uint8_t kFlagNoShadingThisPass = 0x04;
    static constexpr std::uint8_t kFlagStripParity = 0x10;
    static constexpr std::uint8_t kFlagRelative = 0x20;
    static constexpr std::uint8_t kFlagNoShading = 0x40;
    static constexpr std::uint8_t kFlagDrawRelative = 0x80;
    // Second flags.
    static constexpr std::uint8_t kFlag2VertexAnchors = 0x01;

    static constexpr std::uint32_t kNoStripVertex = 0xFFFFFFFFu;

    // Per triangle: plane (a, b, c, d), its unit normal and the edges from the
    // first corner to the second and to the third.
    struct TrianglePlane
    {
        float m_afPlane[4];
        float m_afNormal[3];
        float m_afEdge1[3];
        float m_afEdge2[3];
    };

    using AoRecord = std::array<float, 4>;

    NodeSkin();
    NodeSkin(const NodeSkin& other);
    NodeSkin& operator=(const NodeSkin& other);
    ~NodeSkin();

    // Storage. Each answers false (count 0) when memory runs out; the caller
    // decides what that means for its geometry.
    bool ResizeVertices(std::uint32_t uiCount);
    bool ResizeIndices(std::uint32_t uiCount);
    bool ResizeQuadIndices(std::uint32_t uiCount); // also known as ResizeBlendedIndices
    void ClearVertices(bool bFree);
    void ClearIndices(bool bFree);
    void ClearQuadIndices(bool bFree); // also known as ClearBlendedIndices
    void Reset();
    void FreeAll();
    void SetVertices(const NodeSkinVertex* pVertices, std::uint32_t uiCount);
    // Triangles (q0, q1, q2) and (q0, q2, q3) per quad; the quad list is kept
    // as a copy with bKeepQuads, else released. Also known as SetQuadIndices.
    void SetQuads(const std::uint32_t* pQuadIndices, std::uint32_t uiCount, bool bKeepQuads);
    // Internal errors go to the console.
    void SetVertexCount(HostConsole& console, std::uint32_t uiCount);
    void DropVertices(std::uint32_t uiCount); // also known as ReduceVertexCount
    void SetIndexCount(HostConsole& console, std::uint32_t uiCount);

    std::uint32_t GetVertexCount() const { return m_uiNumVertices; }
    std::uint32_t GetVertexCapacity() const { return m_uiVertexCapacity; }
    std::uint32_t GetIndexCount() const { return m_uiNumIndices; }
    std::uint32_t GetQuadIndexCount() const { return m_uiNumQuadIndices; }
    bool HasQuads() const { return m_puiQuadIndices != nullptr; }
    NodeSkinVertex* GetVertices() { return m_pVertices; }
    const NodeSkinVertex* GetVertices() const { return m_pVertices; }
    NodeSkinVertexExtra* GetExtras() { return m_pExtras; }
    const NodeSkinVertexExtra* GetExtras() const { return m_pExtras; }
    std::uint32_t* GetIndices() { return m_puiIndices; }
    const std::uint32_t* GetIndices() const { return m_puiIndices; }
    std::uint32_t* GetQuadIndices() { return m_puiQuadIndices; }
    const std::uint32_t* GetQuadIndices() const { return m_puiQuadIndices; }
    // Element i of the list; 0 for an i past the list.
    std::uint32_t GetIndex(std::uint32_t i) const;
    std::uint32_t GetQuadIndex(std::uint32_t i) const;
    std::uint32_t GetTriangleCount() const { return m_uiNumIndices / 3; }
    std::uint32_t GetPrimitiveCount() const;

    void SetAnchor(const ZelVector3& vAnchor, bool bRelative);
    const ZelVector3& GetAnchor() const { return m_vAnchor; }
    void SetBoneId(std::int32_t nBoneId);
    void SetRenderInfo(bool bNoShading, float fOffset, float fScale, float fMinimum, float fMaximum, const ZelBox& box,
                       bool bDrawRelative);
    const ZelBox& GetBounds() const { return m_bounds; }
    std::uint8_t GetFlags() const { return m_ucFlags; }
    void SetFlags(std::uint8_t ucFlags) { m_ucFlags = ucFlags; }
    std::uint8_t GetFlags2() const { return m_ucFlags2; }
    void SetFlags2(std::uint8_t ucFlags) { m_ucFlags2 = ucFlags; }

    // Strip building: BeginStrip, then AddStripIndex for each new strip vertex.
    // A triangle goes to the index list at uiWritePos (advanced by 3); the
    // caller sets the index count with SetIndexCount afterwards. Returns whether
    // a triangle was written.
    void BeginStrip();
    bool AddStripIndex(std::uint32_t uiVertex, std::uint32_t& uiWritePos);

    // Output.
    // Writes every vertex to pOut (room for the vertex count), preparing the
    // skin's own vertices first unless bSkipPreparation; grows box by the
    // skin's bounds.
    void CopyToRenderBatch(NodeSkinVertex* pOut, ZelBox& box, bool bSkipPreparation, bool bWithUnwrapped);
    std::uint32_t CopyVerticesOut(std::vector<NodeSkinVertex>& vVertices, std::vector<std::uint32_t>& vIndices) const;
    std::uint32_t GetVertexPointers(std::vector<NodeSkinVertex*>& vVertices, std::vector<std::uint32_t>& vIndices);
    void AddToBuffer(ZelImmediateModeBuffer* pBuffer) const;

    // Ambient occlusion and lightmap coordinates.
    // Called once a rebuild has finished the vertices. A pending (saved) list
    // of the vertex count is applied; it is cleared after with either flag.
    // bKeepBaked: the occlusion the skin holds when its next rebuild starts
    // (a bake's, a saved list's) comes back when that rebuild gives the same
    // positions and normals, so that recomputing an unchanged part keeps its
    // bake; bDiscard (the model drops saved occlusion) ends that too.
    // Otherwise bResetWhenMissing sets every vertex unoccluded.
    void ApplyAmbientOcclusion(bool bResetWhenMissing, bool bDiscard, bool bKeepBaked);
    std::vector<AoRecord>& GetPendingAmbientOcclusion()
    {
        FinishPendingReads();
        return m_vPendingAo;
    }
    const std::vector<AoRecord>& GetPendingAmbientOcclusion() const
    {
        FinishPendingReads();
        return m_vPendingAo;
    }
    void BackupTexCoords();
    void RestoreTexCoords();
    bool HasTexCoordBackup() const { return m_pBaseTexCoordBackup != nullptr; }
    void ApplyUnwrappedUvs();
    // Two floats per entry in vUvs, three per entry in pPositions.
    void GatherUnwrappedUvs(std::vector<float>& vUvs, std::vector<float>* pPositions) const;

    // Plane cache (used by closest-point queries). Also known as
    // ComputeTrianglePlanes.
    void BuildPlaneCache();
    bool HasPlaneCache() const { return m_pPlaneCache != nullptr; }
    const std::vector<TrianglePlane>* GetPlaneCache() const { return m_pPlaneCache.get(); }

    // Geometric queries and edits (NodeSkinQueries.cpp).
    void FlipWinding();
    void Invert();
    void FixWindingByNormals();
    void MakeDoubleSided(HostConsole& console);
    void Translate(const ZelVector3& vPoint);
    // Float 15 of every vertex = distance to the nearest point of the list.
    void StoreNearestPointDistance(const std::vector<ZelVector3>& vPoints);
    void ExpandBounds(ZelBox& box) const;
    // afSphere = centre x, y, z and radius; returns the radius.
    float GetBoundingSphere(float afSphere[4]) const;
    float GetSurfaceArea() const;
    // Closest counted hit of the triangles from uiFirstIndex on; see the source.
    bool RayCast(const ZelVector3& vOrigin, const ZelVector3& vDirection, NodeSkinVertex& vertex,
                 NodeSkinVertexExtra& extra, float& fDistance, float fMaxDistance, std::uint32_t uiFirstIndex,
                 bool bAnchored, bool bStopEarly, float fFacingLimit) const;
    bool RayCastOctree(const ZelVector3& vOrigin, const ZelVector3& vDirection, NodeSkinVertex& vertex,
                       NodeSkinVertexExtra& extra, float& fDistance) const;
    // First index of the nearest triangle the point is not behind, or -1.
    // Needs the plane cache; the point and result are in stored positions.
    std::int64_t FindClosestPoint(HostConsole& console, const ZelVector3& vPoint, ZelVector3& vClosest,
                                  float& fDistance) const;
    bool BuildOctree(HostConsole& console, const ZelBox& box);
    const COctree* GetOctree() const { return m_pOctree.get(); }
    // Distance along the ray to the nearest front face it hits (the octree's
    // ray cast; false without an octree or a hit).
    bool IntersectSegment(const ZelVector3& vOrigin, const ZelVector3& vDirection, float& fDistance) const;
    // Appends every hit (also known as GatherRayHits).
    void RayCastAll(const ZelVector3& vOrigin, const ZelVector3& vDirection, std::vector<OctreeRayHit>& vHits) const;
    // Corners of the triangle whose first index is uiFirst (nine floats),
    // with the anchor added when bWithAnchor; false for an index past the list
    // or a vertex past the vertex count.
    bool GetTriangleCorners(std::uint32_t uiFirst, bool bWithAnchor, float afCorners[9]) const;
    bool IsRelative() const { return (m_ucFlags & kFlagRelative) != 0; }
    // Blends the triangle's vertices with weights (1 - u - v, u, v) into the
    // position (anchor added when bWithAnchor), base and detail texture
    // coordinates, tangent, binormal, normal and the three wind extras of
    // vertex, and values 0-5 (detail source, ambient occlusion) and 7-10 of
    // extra. Other fields keep their values.
    void InterpolateTriangle(std::uint32_t uiFirst, float fU, float fV, bool bWithAnchor, NodeSkinVertex& vertex,
                             NodeSkinVertexExtra& extra) const;

    // Persistence.
    void WriteXml(HostConsole& console, bool bFull, ZelMasterXMLInterface& xml, const char* pPrefix, int nMaterialId,
                  bool bDetail, bool bWindExtra, bool bBlend) const;
    // Answers false when the element existed but its data did not fit together;
    // the skin's geometry is then dropped and the fault reported. While the
    // document defers reads, the vertex values (and the pending occlusion)
    // are decoded when it finishes them; counts, indices and faults are known
    // at once, and copying, re-reading, freeing or handing out the pending
    // occlusion finishes them first.
    bool ReadXml(HostConsole& console, ZelMasterXMLInterface& xml, const char* pPrefix, const char* pAltPrefix,
                 bool bFull);

    float GetAoMinimum() const { return m_fAoMinimum; }
    float GetAoMaximum() const { return m_fAoMaximum; }
    float GetAoOffset() const { return m_fAoOffset; }
    float GetAoScale() const { return m_fAoScale; }

private:
    class PendingVertexRead;

    bool GrowIndexList(std::uint32_t*& puiList, std::uint32_t& uiCapacity, std::uint32_t uiCount, bool bKeep);
    // astrValues: the skin element's texts, in the order of the reader's
    // names. The vertex blocks are decoded at once without pDeferred.
    bool ReadGeometry(const std::string_view* astrValues, std::uint32_t uiCount, std::string& strFault,
                      ZelDeferredReads* pDeferred);
    // Occlusion (either form) into the pending list, sized already.
    void ReadPendingAo(const std::string_view* astrValues, std::uint32_t uiCount);
    // The per-vertex blocks into the vertices, sized already.
    void ReadVertexBlocks(const std::string_view* astrValues, std::uint32_t uiCount);
    // Runs the document's deferred reads when one of them is this skin's.
    void FinishPendingReads() const;
    void FreeVertexBlock();
    void DropGeometry();
    // The vertex count, positions and normals, hashed.
    std::uint64_t ShapeHash() const;
    // The occlusion held now, with the shape it was applied to, into the
    // kept list; ends the keeping started by ApplyAmbientOcclusion.
    void KeepOcclusion();

    NodeSkinVertex* m_pVertices = nullptr;
    NodeSkinVertexExtra* m_pExtras = nullptr;
    std::uint32_t m_uiNumVertices = 0;
    std::uint32_t m_uiVertexCapacity = 0;
    std::uint32_t* m_puiIndices = nullptr;
    std::uint32_t m_uiNumIndices = 0;
    std::uint32_t m_uiIndexCapacity = 0;
    std::uint32_t* m_puiQuadIndices = nullptr;
    std::uint32_t m_uiNumQuadIndices = 0;
    std::uint32_t m_uiQuadIndexCapacity = 0;
    ZelVector3 m_vAnchor;
    std::vector<AoRecord> m_vPendingAo;
    // Occlusion kept through a rebuild, of the shape m_uiKeptShape; the shape
    // the last ApplyAmbientOcclusion saw, and whether it asked for keeping.
    std::vector<AoRecord> m_vKeptAo;
    std::uint64_t m_uiKeptShape = 0;
    std::uint64_t m_uiAppliedShape = 0;
    bool m_bKeepsOcclusion = false;
    std::uint32_t m_uiLastStripVertex = kNoStripVertex;
    std::int32_t m_nPrevStripVertex = -1;
    std::unique_ptr<std::vector<TrianglePlane>> m_pPlaneCache;
    struct OctreeDeleter
    {
        void operator()(COctree* pOctree) const;
    };
    std::unique_ptr<COctree, OctreeDeleter> m_pOctree;
    std::unique_ptr<float[]> m_pBaseTexCoordBackup;
    std::unique_ptr<float[]> m_pUnwrappedBackup;
    std::uint32_t m_uiBackupCount = 0;
    float m_fAoMinimum = 0.0f;
    float m_fAoMaximum = 1.0f;
    float m_fAoOffset = 1.0f;
    float m_fAoScale = 1.0f;
    ZelBox m_bounds;
    std::uint8_t m_ucFlags = kFlagStripParity;
    std::uint8_t m_ucFlags2 = 0;
    // The deferred reads holding this skin's vertex decode until they run.
    ZelDeferredReads* m_pPendingReads = nullptr;
};
