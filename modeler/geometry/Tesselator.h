#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

struct GLUtesselator;

// Turns a polygon given as 3D contours into plain triangles through the GLU
// tesselator (odd winding rule), including the vertices GLU creates where
// edges cross. No GL context is needed.
//
// Calling order: Reset, BeginPolygon, then per contour BeginContour,
// AddVertex per point, EndContour; then EndPolygon; then read GetVertices and
// GetTriangles. Indices below the number of added points refer to them in the
// order added; larger ones to created vertices, stored once each after them.
//
// GLU hands results back through plain callbacks, so the state of the running
// job (batch type, collected indices, coordinate map) is program-wide. Only one
// EndPolygon runs at a time: concurrent calls from other threads wait for it.
// Each instance is used by one thread at a time.
class CTesselator
{
public:
    using Vertex = std::array<double, 3>;

    CTesselator();
    ~CTesselator();
    CTesselator(const CTesselator&) = delete;
    CTesselator& operator=(const CTesselator&) = delete;

    void Reset();
    // nCapacity is the caller's estimate of the vertex count; the vertex store
    // never moves its records, so faces of any size are safe.
    void BeginPolygon(int32_t nCapacity);
    void BeginContour();
    // Coordinates above 1e150 are clamped to 1e150 before GLU sees them.
    void AddVertex(double x, double y, double z);
    void EndContour();
    void EndPolygon();

    const std::deque<Vertex>& GetVertices() const { return m_Vertices; }
    const std::vector<int32_t>& GetTriangles() const { return m_Triangles; }

    // Appends the triangles of one GLU batch (GL_TRIANGLES, GL_TRIANGLE_STRIP
    // or GL_TRIANGLE_FAN; other types give none) to vTriangles.
    static void AppendBatch(unsigned int nPrimitive, const std::vector<int32_t>& vBatch,
                            std::vector<int32_t>& vTriangles);

private:
    void CreateTess();
    void DeleteTess();

    static void OnTessBegin(unsigned int nPrimitive);
    static void OnTessEnd();
    static void OnTessVertex(void* pVertexData);
    static void OnTessCombine(double adCoords[3], void* apNeighbours[4], float afWeights[4],
                              void** ppOutData);
    static void OnTessError(unsigned int nError);

    // The instance whose polygon GLU is processing; set only inside EndPolygon.
    static CTesselator* m_pRunningTesselator;

    // Records keep their addresses while the deque grows: GLU holds pointers
    // to them from AddVertex until EndPolygon returns.
    std::deque<Vertex> m_Vertices;
    std::vector<int32_t> m_Triangles;
    GLUtesselator* m_pTess = nullptr;
    // GLU may still refer to records of the current polygon.
    bool m_bGluHoldsVertices = false;
};
