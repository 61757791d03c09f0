// Placing children on a mesh zone as the compute of a generator below the
// zone runs it: 100,000 surface placements on a zone whose mesh has 50,000
// triangles, with two masks (an elevation-and-slope band and an exclusive
// coordinate window), adapting to the masks and choosing triangles by area,
// on 1 and on 8 threads (one OpenMP loop over the children). The filter of
// the candidates by the masks runs once per mask set, on the first
// placement after the masks change; it is timed on its own.
//
// The machine's limits are measured in the same run on the same threads:
// for a placement, what any placement must do at the least (one binary
// search over the filtered running area sums and the barycentric point of
// the chosen triangle); for the filter, one pass that reads the three
// vertices of every triangle. "of_limit" and "filter_of_limit" are the
// limit's time over the measured time: near 1 the work costs its floor.

#include "BenchTreeHost.h"

#include "ZelMatrix3.h"
#include "ZelMultiProperty.h"
#include "assets/SMaskAsset.h"
#include "assets/SMeshAsset.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/PlaceholderNode.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "nodes/zone/ZoneNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const int kPlacements = 100000;
const int kCellsX = 125;
const int kCellsY = 200; // 2 x 125 x 200 = 50,000 triangles

void SetThreads(int nThreads)
{
#ifdef _OPENMP
    omp_set_num_threads(nThreads);
#else
    (void)nThreads;
#endif
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Places its zone at the origin with the identity frame.
class OriginParent : public CPlaceholderNode
{
public:
    OriginParent() : CPlaceholderNode("Spine") {}

    // A parent without length places nothing.
    float GetLength() const override { return 1.0f; }

    bool ComputeChildFrame(float, float, ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame,
                           float& fBaseDistance, PlacementContext*, uint32_t, CNodeGenerator*, bool) override
    {
        vPosition = ZelVector3();
        matFrame.SetIdentity();
        matStartFrame = matFrame;
        fBaseDistance = 0.0f;
        return true;
    }
};

// A rolling grid of uneven cells; base coordinates run 0..1 over it.
int AddGridMesh(CTreeModel& model)
{
    SMeshAsset* pMesh = model.GetAssets().GetMeshAt(model.GetAssets().AddMesh("Grid", -1));
    SMeshLod& lod = pMesh->Lods[0];
    lod.Vertices.clear();
    lod.Indices.clear();
    lod.QuadIndices.clear();
    lod.OrigScale = 1.0f;
    for (int j = 0; j <= kCellsY; ++j)
    {
        for (int i = 0; i <= kCellsX; ++i)
        {
            const float x = 0.1f * static_cast<float>(i) + 0.03f * std::sin(static_cast<float>(j));
            const float y = 0.11f * static_cast<float>(j);
            SMeshVertex v;
            v.Position = ZelVector3(x, y, 0.4f * std::sin(0.7f * x) * std::cos(0.5f * y));
            v.Normal = Normalised(ZelVector3(0.2f * std::cos(x), 0.1f * std::sin(y), 1.0f));
            v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
            v.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
            v.TexCoords[0] = static_cast<float>(i) / kCellsX;
            v.TexCoords[1] = static_cast<float>(j) / kCellsY;
            v.TexCoords2[0] = v.TexCoords[1];
            v.TexCoords2[1] = v.TexCoords[0];
            lod.Vertices.push_back(v);
        }
    }
    const uint32_t n = kCellsX + 1;
    for (uint32_t j = 0; j < kCellsY; ++j)
    {
        for (uint32_t i = 0; i < kCellsX; ++i)
        {
            const uint32_t a = j * n + i;
            lod.Indices.insert(lod.Indices.end(), {a, a + 1, a + n + 1, a, a + n + 1, a + n});
        }
    }
    return pMesh->ID;
}

struct Fixture
{
    BenchTreeHost m_app;
    CTreeModel m_model;
    OriginParent* m_pParent = new OriginParent(); // owned here: the model deletes only generators' nodes
    CZoneNode* m_pZone = nullptr;
    CGenerator* m_pChildren = nullptr;
    std::vector<ZelVector3> m_vOut = std::vector<ZelVector3>(kPlacements);

    Fixture()
    {
        m_model.GetRootNode()->AddChild(m_pParent, true);
        CGenerator* pZones = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateZone));
        m_pZone = static_cast<CZoneNode*>(AddBenchNode(pZones, m_pParent, 3));
        pZones->ApplyPropertiesToNode(m_pZone, false, true);
        for (int i : {CZoneNode::kAlignment, CZoneNode::kHang, CZoneNode::kUpRotation, CZoneNode::kRightRotation,
                      CZoneNode::kOutRotation, CZoneNode::kMaxDistance, CZoneNode::kMinDistance, CZoneNode::kAngle})
            m_pZone->SetRecordFloat(i, 0.0f, nullptr);
        m_pZone->SetRecordFloat(CZoneNode::kMeshesSize, 1.0f, nullptr);
        m_pZone->SetRecordFloat(CZoneNode::kIterationScale, 0.02f, nullptr);
        m_pZone->SetRecordFloat(CZoneNode::kSurfaceAdhesion, 0.7f, nullptr);
        m_pZone->SetRecordFloat(CZoneNode::kConstantSink, 0.05f, nullptr);
        m_pZone->SetRecordFloat(CZoneNode::kSlopeSink, 0.5f, nullptr);
        for (int i : {CZoneNode::kMeshesEnable, CZoneNode::kIncludeInModel, CZoneNode::kAdaptToMasks,
                      CZoneNode::kAreaInfluence})
            m_pZone->SetRecordValue(i, ZelVariant::FromBool(true), nullptr);
        m_pZone->SetRecordValue(CZoneNode::kUseActualSize, ZelVariant::FromBool(false), nullptr);
        m_pZone->SetRecordValue(CZoneNode::kMeshes, ZelVariant::FromInt(0), nullptr);
        m_pZone->Records().SetSecondaryValue(CZoneNode::kMeshes, ZelVariant::FromInt(AddGridMesh(m_model)));

        SMaskAsset& band = *m_model.GetAssets().GetMaskAt(m_model.GetAssets().AddMask("Band", -1));
        band.Type = 0;
        band.UseRelative = true;
        band.MinElevation = 0.1f;
        band.MaxElevation = 0.9f;
        band.MinSlope = 0.0f;
        band.MaxSlope = 0.5f;
        band.Fuzziness = 0.05f;
        const int nBand = band.ID;
        SMaskAsset& window = *m_model.GetAssets().GetMaskAt(m_model.GetAssets().AddMask("Window", -1));
        window.Type = 1;
        window.Exclusive = true;
        window.MinU = 0.4f;
        window.MaxU = 0.5f;
        window.MinV = 0.2f;
        window.MaxV = 0.6f;
        window.Fuzziness = 0.02f;
        const int nWindow = window.ID;
        m_pChildren = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        ZelMultiProperty* pMasks = m_pChildren->GetOwnProperties().m_pMasksProperty;
        while (pMasks->GetRowCount() > 0)
            pMasks->RemoveRow(-1);
        m_pChildren->GetAssetDrops().ApplyDroppedMask(nBand);
        m_pChildren->GetAssetDrops().ApplyDroppedMask(nWindow);
        m_pZone->ComputeSkeleton();
    }

    // The zone moves to the root before its parent leaves the tree.
    ~Fixture()
    {
        m_pParent->RemoveChild(m_pZone, false);
        m_model.GetRootNode()->AddChild(m_pZone, true);
        m_model.GetRootNode()->RemoveChild(m_pParent, false);
        delete m_pParent;
    }

    bool Place(int n)
    {
        ZelMatrix3 frame;
        ZelMatrix3 startFrame;
        frame.SetIdentity();
        float fRadius = 0.0f;
        const float fStart = static_cast<float>(n) / kPlacements;
        const float fAngle = static_cast<float>((n * 37) % 101) / 101.0f;
        return m_pZone->ComputeChildFrame(fStart, fAngle, m_vOut[static_cast<size_t>(n)], frame, startFrame, fRadius,
                                          nullptr, static_cast<uint32_t>(n * 7 + 1), m_pChildren, true);
    }

    // Seconds of the first placement after the masks changed: the filter
    // and one placement.
    double FilterSeconds()
    {
        m_pZone->RefreshMaskOptions();
        const auto start = std::chrono::steady_clock::now();
        Place(0);
        return SecondsSince(start);
    }

    // Seconds of every placement; the count of children placed.
    double PlaceSeconds(int& nPlaced)
    {
        int nCount = 0;
        const auto start = std::chrono::steady_clock::now();
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : nCount)
        for (int n = 0; n < kPlacements; ++n)
            nCount += Place(n) ? 1 : 0;
        const double dSeconds = SecondsSince(start);
        nPlaced = nCount;
        return dSeconds;
    }

    // The placement floor: a binary search over the filtered sums and the
    // chosen triangle's point, for as many children.
    double PlaceLimitSeconds(const std::vector<float>& sums, const std::vector<ZoneCandidate>& candidates)
    {
        const NodeSkin& skin = m_pZone->m_vSkins[0];
        const NodeSkinVertex* pVertices = skin.GetVertices();
        const uint32_t* pIndices = skin.GetIndices();
        const float fTotal = sums.back();
        const auto start = std::chrono::steady_clock::now();
#pragma omp parallel for schedule(dynamic, 256)
        for (int n = 0; n < kPlacements; ++n)
        {
            const float r = std::fmod(static_cast<float>(n) * 0.6180339f, 1.0f);
            const auto it = std::upper_bound(sums.begin(), sums.end(), r * fTotal);
            const size_t i = it == sums.end() ? sums.size() - 1 : static_cast<size_t>(it - sums.begin());
            const int32_t nFirst = candidates[i].m_nFirstIndex;
            const float l = 0.3f * r;
            const float l2 = 0.5f - l;
            m_vOut[static_cast<size_t>(n)] = l * ZelVector3::Load(pVertices[pIndices[nFirst]].m_afPosition) +
                                             l2 * ZelVector3::Load(pVertices[pIndices[nFirst + 1]].m_afPosition) +
                                             (1.0f - l - l2) * ZelVector3::Load(pVertices[pIndices[nFirst + 2]].m_afPosition);
        }
        return SecondsSince(start);
    }

    // The filter floor: every triangle's three vertices read once.
    double FilterLimitSeconds()
    {
        const NodeSkin& skin = m_pZone->m_vSkins[0];
        const NodeSkinVertex* pVertices = skin.GetVertices();
        const uint32_t* pIndices = skin.GetIndices();
        const auto start = std::chrono::steady_clock::now();
        std::vector<ZoneCandidate> kept;
        kept.reserve(m_pZone->m_vCandidates.size());
        for (const ZoneCandidate& candidate : m_pZone->m_vCandidates)
        {
            const int32_t nFirst = candidate.m_nFirstIndex;
            const float z = pVertices[pIndices[nFirst]].m_afPosition[2] + pVertices[pIndices[nFirst + 1]].m_afPosition[2] +
                            pVertices[pIndices[nFirst + 2]].m_afPosition[2];
            if (z > -1.0e30f)
                kept.push_back(candidate);
        }
        benchmark::DoNotOptimize(kept.data());
        return SecondsSince(start);
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Argument: the thread count.
void BM_ZoneSurfacePlacement(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    if (fixture.m_pZone->m_vSkins.empty() || fixture.m_pZone->m_vCandidates.size() != 2u * kCellsX * kCellsY)
    {
        state.SkipWithError("the zone has no 50,000-triangle mesh");
        return;
    }
    SetThreads(static_cast<int>(state.range(0)));
    double dPlace = 1e30;
    double dPlaceLimit = 1e30;
    double dFilter = 1e30;
    double dFilterLimit = 1e30;
    int nPlaced = 0;
    for (auto _ : state)
    {
        const double dThisFilter = fixture.FilterSeconds();
        dFilter = std::min(dFilter, dThisFilter);
        const double dThisPlace = fixture.PlaceSeconds(nPlaced);
        dPlace = std::min(dPlace, dThisPlace);
        state.SetIterationTime(dThisPlace);
        dFilterLimit = std::min(dFilterLimit, fixture.FilterLimitSeconds());
    }
    // The filtered list the placements used, for the floor's search.
    std::vector<float> sums;
    std::vector<ZoneCandidate> candidates;
    for (const auto& entry : fixture.m_pZone->m_mapMaskCandidates)
    {
        sums = entry.second.m_vAreaSums;
        candidates = entry.second.m_vCandidates;
    }
    if (sums.empty())
    {
        state.SkipWithError("the masks left no triangle");
        return;
    }
    for (int r = 0; r < 5; ++r)
        dPlaceLimit = std::min(dPlaceLimit, fixture.PlaceLimitSeconds(sums, candidates));
    benchmark::DoNotOptimize(fixture.m_vOut.data());
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.counters["triangles"] = static_cast<double>(fixture.m_pZone->m_vCandidates.size());
    state.counters["filtered"] = static_cast<double>(candidates.size());
    state.counters["placed"] = static_cast<double>(nPlaced);
    state.counters["placements/s"] = kPlacements / dPlace;
    state.counters["limit_placements/s"] = kPlacements / dPlaceLimit;
    state.counters["of_limit"] = dPlaceLimit / dPlace;
    state.counters["filter_ms"] = dFilter * 1e3;
    state.counters["filter_limit_ms"] = dFilterLimit * 1e3;
    state.counters["filter_of_limit"] = dFilterLimit / dFilter;
    SetThreads(1);
}
BENCHMARK(BM_ZoneSurfacePlacement)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
