/*
 * Subdivides a quad mesh with OpenSubdiv and flattens the finest level into plain arrays. Refine
 * first checks the level and the estimated memory, then has ShareRecords turn the per-corner
 * records into indexed face-varying values, because the refiner takes its seams from differing
 * indices. Positions and values are then interpolated one level at a time, and the last level is
 * copied out per vertex and per face corner. Errors reach Refine through a thread-local flag that
 * the library's callback sets, so the flag is cleared before the refiner is built and tested after
 * each stage.
 */
#include "meshing/cage/CageRefinement.h"

#include <opensubdiv/far/error.h>
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefiner.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

using namespace OpenSubdiv;

namespace
{
// Set by the refiner's error callback on the thread that refines.
thread_local bool t_bRefinerError = false;

// The callback gets no context pointer, so a flag per thread is how the error finds its way back
// to the call that caused it. Refinements on other threads don't see it.
void OnRefinerError(Far::ErrorType, const char*)
{
    t_bRefinerError = true;
}

void InstallErrorCallback()
{
    static std::once_flag s_once;
    // The library holds a single callback for the whole process, so it is set once even when
    // several threads start refining together.
    std::call_once(s_once, [] { Far::SetErrorCallback(&OnRefinerError); });
}

// The element type the primvar refiner works on: it clears each destination and then adds weighted
// sources, so both methods must keep these names and signatures.
template <int N>
struct Values
{
    float m_af[N];
    void Clear(void* = nullptr) { std::memset(m_af, 0, sizeof(m_af)); }
    void AddWithWeight(const Values& source, float fWeight)
    {
        for (int i = 0; i < N; ++i)
            m_af[i] += fWeight * source.m_af[i];
    }
};

using Position = Values<3>;
using Record = Values<CageRefinement::kChannels>;

// A record holding a NaN doesn't even equal itself, so each corner carrying one gets a value of
// its own.
bool SameRecord(const float* pA, const float* pB)
{
    // Exact equality, as values: -0 and +0 match, a NaN matches nothing.
    for (int i = 0; i < CageRefinement::kChannels; ++i)
    {
        if (!(pA[i] == pB[i]))
            return false;
    }
    return true;
}

// One face-varying value per distinct record at a vertex; a value index per
// face corner.
void ShareRecords(const std::vector<int32_t>& faceVertices, const std::vector<float>& cornerRecords,
                  size_t nVertices, std::vector<Record>& values, std::vector<Far::Index>& valueIndices)
{
    // Each entry of faceVertices must lie in 0..nVertices-1, as it indexes lastValue directly, and
    // cornerRecords must hold kChannels floats for each entry.
    const size_t nCorners = faceVertices.size();
    const uint32_t kNone = 0xFFFFFFFFu;
    // Per vertex the last value made for it; each value links to the
    // previous one of its vertex.
    std::vector<uint32_t> lastValue(nVertices, kNone);
    std::vector<uint32_t> previous;
    previous.reserve(nCorners);
    values.reserve(nCorners);
    valueIndices.resize(nCorners);
    for (size_t c = 0; c < nCorners; ++c)
    {
        const size_t v = static_cast<size_t>(faceVertices[c]);
        const float* pRecord = &cornerRecords[c * CageRefinement::kChannels];
        uint32_t uiFound = kNone;
        // Only the values already made for this vertex are searched, newest first. For a vertex
        // whose corners carry records A, B, A, the first two make values 0 and 1 with previous[1]
        // = 0; the third walks from 1 to 0, finds A and makes nothing new.
        for (uint32_t i = lastValue[v]; i != kNone; i = previous[i])
        {
            if (SameRecord(values[i].m_af, pRecord))
            {
                uiFound = i;
                break;
            }
        }
        if (uiFound == kNone)
        {
            uiFound = static_cast<uint32_t>(values.size());
            Record record;
            std::memcpy(record.m_af, pRecord, sizeof(record.m_af));
            values.push_back(record);
            // The old head has to be linked before lastValue is overwritten, or the vertex's
            // earlier values would be lost to the search.
            previous.push_back(lastValue[v]);
            lastValue[v] = uiFound;
        }
        valueIndices[c] = static_cast<Far::Index>(uiFound);
    }
}
} // namespace

double CageRefinement::EstimateBytes(size_t nQuads, int nLevel)
{
    // Per finest face: its topology and the coarser levels (about a third
    // more), its face-varying values, its corners' records, and the skin
    // vertex, index and lookup entries made from it.
    const double dBytesPerFace = 1024.0;
    // Each step splits a quad into four, so 1000 quads at level 3 give 64000 faces and 65536000
    // bytes. Working in double keeps large levels from overflowing an integer.
    return static_cast<double>(nQuads) * std::pow(4.0, nLevel) * dBytesPerFace;
}

double CageRefinement::GetMemoryBudget()
{
    const long nPages = sysconf(_SC_PHYS_PAGES);
    const long nPageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when it can't tell; the budget is then a flat 1 GiB.
    if (nPages <= 0 || nPageSize <= 0)
        return 1024.0 * 1024.0 * 1024.0;
    return static_cast<double>(nPages) * static_cast<double>(nPageSize) / 4.0;
}

bool CageRefinement::Refine(const std::vector<ZelVector3>& positions, const std::vector<int32_t>& faceVertices,
                            const std::vector<float>& cornerRecords, int nLevel, Result& result)
{
    const size_t nQuads = faceVertices.size() / 4;
    // Level 0 and an empty mesh return false with the result untouched.
    if (nLevel < 1 || nQuads == 0)
        return false;
    // The refiner's level field holds 4 bits; more than fits in memory
    // fails here either way.
    if (nLevel > 15 || EstimateBytes(nQuads, nLevel) > GetMemoryBudget())
        throw std::bad_alloc();
    InstallErrorCallback();
    // The flag outlives a call, so an error left by an earlier refinement on this thread would
    // otherwise fail this one.
    t_bRefinerError = false;

    std::vector<Record> values;
    std::vector<Far::Index> valueIndices;
    ShareRecords(faceVertices, cornerRecords, positions.size(), values, valueIndices);

    // The descriptor stores only pointers, so this vector, the value indices and the channel must
    // all stay alive until Create has returned.
    std::vector<int> vertsPerFace(nQuads, 4);
    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = static_cast<int>(positions.size());
    descriptor.numFaces = static_cast<int>(nQuads);
    descriptor.numVertsPerFace = vertsPerFace.data();
    descriptor.vertIndicesPerFace = faceVertices.data();
    Far::TopologyDescriptor::FVarChannel channel;
    channel.numValues = static_cast<int>(values.size());
    channel.valueIndices = valueIndices.data();
    descriptor.numFVarChannels = 1;
    descriptor.fvarChannels = &channel;

    Sdc::Options options;
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    options.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_BOUNDARIES);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::unique_ptr<Far::TopologyRefiner> pRefiner(
        Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, options)));
    if (!pRefiner || t_bRefinerError)
        return false;
    pRefiner->RefineUniform(Far::TopologyRefiner::UniformOptions(nLevel));
    // Anything short of the requested level counts as failure, since the loop below asks for each
    // level up to nLevel.
    if (t_bRefinerError || pRefiner->GetMaxLevel() != nLevel)
        return false;

    // Level by level: each level's values from the one before.
    std::vector<Position> coarse(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        coarse[i].m_af[0] = positions[i].x;
        coarse[i].m_af[1] = positions[i].y;
        coarse[i].m_af[2] = positions[i].z;
    }
    std::vector<Position> fine;
    std::vector<Record> fineValues;
    const Far::PrimvarRefiner primvar(*pRefiner);
    // Before pass l, coarse and values hold level l - 1; the swaps make them hold level l
    // afterwards. The old buffers become the next targets and are resized to the new level's
    // counts before anything is written. After the loop, coarse and values hold the finest level.
    for (int l = 1; l <= nLevel; ++l)
    {
        const Far::TopologyLevel& level = pRefiner->GetLevel(l);
        fine.resize(static_cast<size_t>(level.GetNumVertices()));
        fineValues.resize(static_cast<size_t>(level.GetNumFVarValues(0)));
        Position* pFine = fine.data();
        Record* pFineValues = fineValues.data();
        primvar.Interpolate(l, coarse.data(), pFine);
        primvar.InterpolateFaceVarying(l, values.data(), pFineValues, 0);
        coarse.swap(fine);
        values.swap(fineValues);
    }
    if (t_bRefinerError)
        return false;

    const Far::TopologyLevel& finest = pRefiner->GetLevel(nLevel);
    const size_t nFaces = static_cast<size_t>(finest.GetNumFaces());
    result.m_vPositions.resize(coarse.size() * 3);
    for (size_t i = 0; i < coarse.size(); ++i)
        std::memcpy(&result.m_vPositions[3 * i], coarse[i].m_af, sizeof(coarse[i].m_af));
    result.m_vFaceVertices.resize(nFaces * 4);
    result.m_vFaceVarying.resize(nFaces * 4 * kChannels);
    for (size_t f = 0; f < nFaces; ++f)
    {
        const Far::ConstIndexArray faceVerts = finest.GetFaceVertices(static_cast<Far::Index>(f));
        const Far::ConstIndexArray faceValues = finest.GetFaceFVarValues(static_cast<Far::Index>(f), 0);
        // The output layout has room for exactly four corners per face. By now the result is
        // partly filled, so a caller must not use it after false.
        if (faceVerts.size() != 4 || faceValues.size() != 4)
            return false;
        for (int k = 0; k < 4; ++k)
        {
            result.m_vFaceVertices[4 * f + static_cast<size_t>(k)] = faceVerts[k];
            // Records are written out per corner again, no longer shared: corner 1 of face 2 is
            // corner 9 and fills floats 108 to 119.
            std::memcpy(&result.m_vFaceVarying[(4 * f + static_cast<size_t>(k)) * kChannels],
                        values[static_cast<size_t>(faceValues[k])].m_af, sizeof(float) * kChannels);
        }
    }
    return true;
}
