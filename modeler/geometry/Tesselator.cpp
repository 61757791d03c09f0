/*
 * Feeds contours to a GLU tesselator and turns what its callbacks deliver into index triangles.
 * AddVertex stores a point in m_Vertices and hands GLU the address of that record; EndPolygon then
 * maps coordinates to indices and lets GLU run the callbacks, which translate vertices back to
 * indices and append finished batches to m_Triangles. The callbacks receive no instance, so they
 * find it through m_pRunningTesselator and keep their working data in g_Job, both used under
 * g_JobMutex. Reset also handles a polygon that was begun but not ended, because GLU then still
 * holds record addresses.
 */
#include "geometry/Tesselator.h"

#include "ZelSysApp.h"

#include <GL/glu.h>

#include <cassert>
#include <cstring>
#include <map>
#include <mutex>

namespace
{

using CoordKey = std::array<unsigned char, 3 * sizeof(double)>;

// Vertices are found by their raw bytes, so -0.0 and 0.0 are different keys.
CoordKey MakeKey(const double* pCoords)
{
    // Comparing bytes gives the map a strict order even for NaN coordinates, which are unordered
    // as doubles.
    CoordKey key;
    std::memcpy(key.data(), pCoords, key.size());
    return key;
}

// Working storage of the job GLU is running, shared by all instances.
struct SRunningJob
{
    GLenum nPrimitive = 0;
    std::vector<int32_t> vCollected;
    // Coordinates to index in the running instance's m_Vertices; filled by EndPolygon and extended
    // by OnTessCombine.
    std::map<CoordKey, int32_t> mCoords;

    void Clear()
    {
        nPrimitive = 0;
        vCollected.clear();
        mCoords.clear();
    }
};

SRunningJob g_Job;
// Held for the whole of a job, so that one runs at a time.
std::mutex g_JobMutex;

void ReportError(const char* pText)
{
    ZelPrintf(ZelSysApp::Instance(), "<error> Shapefile - Polygon tessellation error: %s\n", pText);
}

} // namespace

CTesselator* CTesselator::m_pRunningTesselator = nullptr;

CTesselator::CTesselator()
{
    CreateTess();
    Reset();
}

CTesselator::~CTesselator()
{
    // Must come before Reset: it clears m_bGluHoldsVertices, so Reset does not create a new GLU
    // object.
    DeleteTess();
    Reset();
}

void CTesselator::CreateTess()
{
    m_pTess = gluNewTess();
    // Without a GLU object the polygon calls do nothing and the results stay empty.
    if (!m_pTess)
        return;
    gluTessCallback(m_pTess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&CTesselator::OnTessError));
    gluTessCallback(m_pTess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&CTesselator::OnTessBegin));
    gluTessCallback(m_pTess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&CTesselator::OnTessEnd));
    gluTessCallback(m_pTess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&CTesselator::OnTessVertex));
    gluTessCallback(m_pTess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&CTesselator::OnTessCombine));
    // No edge-flag callback: GLU may then emit strips and fans.
    gluTessProperty(m_pTess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    // Under the odd rule a contour inside another cuts a hole, and one inside that hole is filled
    // again, whatever their directions.
    gluTessProperty(m_pTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
}

void CTesselator::DeleteTess()
{
    if (m_pTess)
    {
        // Deleting in the middle of a polygon abandons it; that is not an error.
        gluTessCallback(m_pTess, GLU_TESS_ERROR, nullptr);
        gluDeleteTess(m_pTess);
    }
    m_pTess = nullptr;
    m_bGluHoldsVertices = false;
}

void CTesselator::Reset()
{
    // An unfinished polygon leaves GLU with pointers into the records cleared
    // below; a fresh GLU object forgets them.
    if (m_bGluHoldsVertices)
    {
        DeleteTess();
        CreateTess();
    }
    // BeginPolygon clears nothing, so a polygon begun without Reset adds to the earlier results.
    m_Vertices.clear();
    m_Triangles.clear();
}

void CTesselator::BeginPolygon(int32_t nCapacity)
{
    // A deque never moves its records, so the estimate needs no reservation.
    (void)nCapacity;
    if (!m_pTess)
        return;
    m_bGluHoldsVertices = true;
    gluTessBeginPolygon(m_pTess, nullptr);
}

void CTesselator::BeginContour()
{
    if (m_pTess)
        gluTessBeginContour(m_pTess);
}

void CTesselator::AddVertex(double x, double y, double z)
{
    if (!m_pTess)
        return;
    const double dMax = GLU_TESS_MAX_COORD;
    m_Vertices.push_back(Vertex{x > dMax ? dMax : x, y > dMax ? dMax : y, z > dMax ? dMax : z});
    // The record serves as both position and vertex data, so OnTessVertex gets a pointer from
    // which it can rebuild the coordinate key.
    double* pRecord = m_Vertices.back().data();
    m_bGluHoldsVertices = true;
    gluTessVertex(m_pTess, pRecord, pRecord);
}

void CTesselator::EndContour()
{
    if (m_pTess)
        gluTessEndContour(m_pTess);
}

void CTesselator::EndPolygon()
{
    if (!m_pTess)
        return;

    // Contours are fed without the lock; it is needed from here because the callbacks share g_Job
    // and m_pRunningTesselator.
    std::lock_guard<std::mutex> lock(g_JobMutex);
    g_Job.Clear();
    // A later vertex with the same coordinates replaces the earlier entry.
    for (size_t i = 0; i < m_Vertices.size(); ++i)
        g_Job.mCoords[MakeKey(m_Vertices[i].data())] = static_cast<int32_t>(i);

    m_pRunningTesselator = this;
    gluTessEndPolygon(m_pTess);
    m_pRunningTesselator = nullptr;
    m_bGluHoldsVertices = false;
    g_Job.Clear();
}

void CTesselator::OnTessBegin(unsigned int nPrimitive)
{
    assert(m_pRunningTesselator != NULL);
    g_Job.nPrimitive = nPrimitive;
    g_Job.vCollected.clear();
}

void CTesselator::OnTessVertex(void* pVertexData)
{
    assert(m_pRunningTesselator != NULL);
    if (!m_pRunningTesselator || !pVertexData)
        return;
    // The lookup goes by coordinates, not by address: if points 0 and 3 coincide, both come out as
    // 3, the later entry.
    g_Job.vCollected.push_back(g_Job.mCoords[MakeKey(static_cast<const double*>(pVertexData))]);
}

void CTesselator::OnTessCombine(double adCoords[3], void* apNeighbours[4], float afWeights[4],
                                void** ppOutData)
{
    (void)apNeighbours;
    (void)afWeights;
    assert(m_pRunningTesselator != NULL);
    CTesselator* pRunning = m_pRunningTesselator;
    if (!pRunning || !ppOutData)
        return;

    std::deque<Vertex>& vVertices = pRunning->m_Vertices;
    const CoordKey key = MakeKey(adCoords);
    const auto it = g_Job.mCoords.find(key);
    if (it != g_Job.mCoords.end() && it->second >= 0 &&
        static_cast<size_t>(it->second) < vVertices.size())
    {
        *ppOutData = vVertices[static_cast<size_t>(it->second)].data();
        return;
    }
    // The size before the push is the new record's index: after four added points the first
    // created vertex gets 4.
    g_Job.mCoords[key] = static_cast<int32_t>(vVertices.size());
    vVertices.push_back(Vertex{adCoords[0], adCoords[1], adCoords[2]});
    *ppOutData = vVertices.back().data();
}

void CTesselator::AppendBatch(unsigned int nPrimitive, const std::vector<int32_t>& c,
                              std::vector<int32_t>& vOut)
{
    const size_t k = c.size();
    switch (nPrimitive)
    {
    case GL_TRIANGLES:
        // Indices left over after the last full triple are dropped: of 7, the first 6 are used.
        vOut.insert(vOut.end(), c.begin(), c.begin() + static_cast<std::ptrdiff_t>(k - k % 3));
        break;
    case GL_TRIANGLE_STRIP:
        // Strip 0, 1, 2, 3 gives (0, 1, 2) and (1, 3, 2). Writing the bound as i + 2 < k avoids
        // unsigned wrap-around for batches of fewer than two.
        for (size_t i = 0; i + 2 < k; ++i)
        {
            // Every other strip triangle is reversed to keep the winding.
            const bool bOdd = (i & 1u) != 0;
            vOut.push_back(c[i]);
            vOut.push_back(bOdd ? c[i + 2] : c[i + 1]);
            vOut.push_back(bOdd ? c[i + 1] : c[i + 2]);
        }
        break;
    case GL_TRIANGLE_FAN:
        // Fan 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
        for (size_t i = 1; i + 1 < k; ++i)
        {
            vOut.push_back(c[0]);
            vOut.push_back(c[i]);
            vOut.push_back(c[i + 1]);
        }
        break;
    default:
        break;
    }
}

void CTesselator::OnTessEnd()
{
    assert(m_pRunningTesselator != NULL);
    if (m_pRunningTesselator)
        AppendBatch(g_Job.nPrimitive, g_Job.vCollected, m_pRunningTesselator->m_Triangles);
    g_Job.vCollected.clear();
}

// GLU can also report errors outside EndPolygon, for instance for calls out of order, so this uses
// neither m_pRunningTesselator nor g_Job.
void CTesselator::OnTessError(unsigned int nError)
{
    const GLubyte* pText = gluErrorString(nError);
    ReportError(pText ? reinterpret_cast<const char*>(pText) : "unknown error");
}
