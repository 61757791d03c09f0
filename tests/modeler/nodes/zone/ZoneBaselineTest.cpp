/*
 * Computes zones with fixed settings, writes the results as text and checks that text twice: bit
 * for bit between one thread and eight, then against a stored file within a small tolerance. The
 * first half covers what a skeleton compute leaves in a zone: frame, sizes, outline and level
 * skins. The second half covers where a masked mesh zone puts a thousand children. Zones and
 * settings are built on the test thread before a parallel loop starts, and each loop iteration
 * works on its own zone or its own output slot, so the text does not depend on scheduling.
 */
#include "ZoneTestFixture.h"

#include "TestDataFiles.h"
#include "TolerantWords.h"
#include "ZelMultiProperty.h"
#include "assets/SMaskAsset.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Nine significant digits are enough to tell any two different floats apart, so equal texts mean
// equal values. The longest result, such as " -1.17549435e-38", is 16 characters and fits the
// buffer with room to spare.
void Floats(std::ostringstream& out, const char* pLabel, const float* pValues, int nCount)
{
    out << pLabel;
    char acBuffer[32];
    for (int i = 0; i < nCount; ++i)
    {
        std::snprintf(acBuffer, sizeof(acBuffer), " %.9g", static_cast<double>(pValues[i]));
        out << acBuffer;
    }
    out << "\n";
}

// Every vertex float of a mesh skin; only the positions of an outline (its
// other fields are cleared).
void DumpSkin(std::ostringstream& out, const char* pName, const NodeSkin& skin, bool bFull)
{
    // The counts come first, so a skin that changed size shows up as such before its vertices
    // differ line by line.
    out << pName << " vertices " << skin.GetVertexCount() << " indices " << skin.GetIndexCount() << " quads "
        << skin.GetQuadIndexCount() << " relative " << skin.IsRelative() << "\n";
    const float afAnchor[3] = {skin.GetAnchor().x, skin.GetAnchor().y, skin.GetAnchor().z};
    Floats(out, "anchor", afAnchor, 3);
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        if (!bFull)
        {
            Floats(out, "p", skin.GetVertices()[i].m_afPosition, 3);
            continue;
        }
        Floats(out, "v", skin.GetVertices()[i].Floats(), NodeSkinVertex::kNumFloats);
        Floats(out, "ao", skin.GetExtras()[i].m_afAmbientOcclusion, 4);
        Floats(out, "uv2", skin.GetExtras()[i].m_afUnwrappedUv, 2);
    }
    out << "i";
    // Indices are written for outlines as well as mesh skins; the short form above leaves out only
    // vertex fields.
    for (uint32_t i = 0; i < skin.GetIndexCount(); ++i)
        out << " " << skin.GetIndex(i);
    out << "\n";
}

// Writes the zones in list order, whichever thread computed them. Zone and level numbers in the
// text make it possible to find the place of a difference.
std::string Dump(const std::vector<CZoneNode*>& zones)
{
    std::ostringstream out;
    for (size_t n = 0; n < zones.size(); ++n)
    {
        const CZoneNode& zone = *zones[n];
        out << "zone " << n << " mesh " << zone.IsMeshActive() << "\n";
        const float afCentre[3] = {zone.m_vecCenter.x, zone.m_vecCenter.y, zone.m_vecCenter.z};
        Floats(out, "centre", afCentre, 3);
        Floats(out, "frame", zone.m_matFrame.m_af, 9);
        const float afSizes[5] = {zone.m_fDistance, zone.m_fRadius, zone.m_fArea, zone.m_fMinHeight,
                                  zone.m_fMaxHeight};
        Floats(out, "sizes", afSizes, 5);
        // The outline counts only while no mesh is active. The level loop below needs no such
        // test, as it simply runs over the skins that are there.
        if (!zone.IsMeshActive())
            DumpSkin(out, "outline", zone.m_skinOutline, false);
        for (size_t t = 0; t < zone.m_vSkins.size(); ++t)
            DumpSkin(out, ("level " + std::to_string(t)).c_str(), zone.m_vSkins[t], true);
    }
    return out.str();
}

// Sets up sixteen zones, computes them on a chosen number of threads and returns their dump. The
// thread count is a setting of the whole process, so the tear-down has to put it back.
class ZoneBaseline : public ZoneTest
{
protected:
    void TearDown() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
        ZoneTest::TearDown();
    }

    // Eight disc zones and eight three-level mesh zones with fixed values.
    void BuildZones()
    {
        m_model.GetRootSettings().SetLodCount(3);
        m_model.GetRootSettings().SetLodEnabled(true);
        // 0.85 x 0.4 = 0.34 is the radius the parent reports to every zone here.
        m_pParent->m_fRadiusAnswer = 0.85f * 0.4f;
        // The three rows form a turn about z with cosine 0.6 and sine 0.8: each has length 1 (0.36
        // + 0.64) and the first two are at right angles (-0.48 + 0.48 = 0). No x or y axis lines
        // up with the world, so rows and columns mixed up would change the result.
        ZelVector3(0.6f, 0.8f, 0.0f).Store(m_pParent->m_frame.m_af);
        ZelVector3(-0.8f, 0.6f, 0.0f).Store(m_pParent->m_frame.m_af + 3);
        ZelVector3(0.0f, 0.0f, 1.0f).Store(m_pParent->m_frame.m_af + 6);
        // The plain mesh has no third level and the collection no second one, so the baseline also
        // covers the fall back to a finer level.
        const int nMesh = AddSquareMesh({true, true, false});
        const int nCollection = AddSquareMesh({true, false, true}, true);
        // The three steps choose mesh levels 0, 1 and 2 for the three model levels.
        MakeSteps(m_curve, 0.9f, 0.5f, 0.1f);
        for (uint32_t n = 0; n < 16; ++n)
        {
            CZoneNode* pZone = AddZone(n);
            // The factor starts again at zone 8, so a disc and a mesh zone share each set of
            // placement values: zones 3 and 11 both get radius 0.9 and angle 0.15.
            const float f = static_cast<float>(n % 8);
            SetFloat(pZone, Zone::kRadius, 0.3f * f);
            SetFloat(pZone, Zone::kAngle, 0.05f * f);
            SetFloat(pZone, Zone::kAlignment, 0.125f * f);
            SetFloat(pZone, Zone::kHang, 0.1f * f);
            // Runs from 0.2 down to -0.01, so the last zone of each group turns the other way.
            SetFloat(pZone, Zone::kOutRotation, 0.2f - 0.03f * f);
            SetFloat(pZone, Zone::kUpRotation, -0.5f + 0.1f * f);
            SetFloat(pZone, Zone::kRightRotation, 0.07f * f);
            SetFloat(pZone, Zone::kMaxDistance, 2.0f);
            SetFloat(pZone, Zone::kMinDistance, 0.5f);
            SetFloat(pZone, Zone::kDistance, 0.1f * f);
            SetFloat(pZone, Zone::kExponent, 1.5f);
            pZone->SetLocalSizeScalar(1.0f + 0.25f * f);
            pZone->SetSink(0.05f * f);
            pZone->SetRelativeStartPercent(0.1f * f);
            if (n >= 8)
            {
                SetBool(pZone, Zone::kMeshesEnable, true);
                SetBool(pZone, Zone::kIncludeInModel, true);
                // Wind falls on zones 9, 12 and 15, actual size on 8, 10, 12 and 14. Zone 12
                // therefore has both, and zone 15 is a collection with wind.
                SetBool(pZone, Zone::kApplyWind, n % 3 == 0);
                SetBool(pZone, Zone::kUseActualSize, n % 2 == 0);
                SetFloat(pZone, Zone::kMeshesSize, 0.5f + 0.2f * f);
                SetFloat(pZone, Zone::kLevelOfDetail, 1.0f, &m_curve);
                SetMesh(pZone, n == 15 ? nCollection : nMesh, 2);
            }
        }
    }

    // Computes the same zones again on each call. Comparing two calls therefore also requires that
    // a second compute leaves exactly what the first one left, with nothing added up.
    std::string ComputeOn(int nThreads)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#else
        (void)nThreads;
#endif
        const int nCount = static_cast<int>(m_vZones.size());
#pragma omp parallel for schedule(static, 1)
        // The static schedule with chunk 1 deals the zones out in turn. With eight threads the
        // first one gets zones 0 and 8, so each thread handles a disc and a mesh zone.
        for (int i = 0; i < nCount; ++i)
            m_vZones[static_cast<size_t>(i)]->ComputeSkeleton();
        return Dump(m_vZones);
    }
};

TEST_F(ZoneBaseline, DiscAndMeshZonesMatchTheirStoredResultOnAnyThreadCount)
{
    BuildZones();
    const std::string strOne = ComputeOn(1);
    const std::string strEight = ComputeOn(8);
    EXPECT_EQ(strOne, strEight) << "one and eight threads give the same bits";

    // The stored numbers are met within 4e-6, unlike the thread comparison above, which allows no
    // difference at all.
    ASSERT_TRUE(MatchesStoredWords(strOne, "zones/zone_skins.txt", 4e-6f));
}

// Compares a text with the stored one word by word.
void ExpectStored(const std::string& strText, const char* pFile)
{
    // A fatal assertion inside a helper leaves just the helper, so a test that calls this goes on
    // after a mismatch.
    ASSERT_TRUE(MatchesStoredWords(strText, pFile, 4e-6f));
}

// Adds an uneven mesh and a parallel placement run to the zone set-up; the thread count is still
// restored by the inherited tear-down.
class ZonePlacementBaseline : public ZoneBaseline
{
protected:
    // A 12 x 12 grid of uneven cells, two triangles each, heights and
    // normals varying across it; base coordinates run 0..1 over the grid.
    int AddGridMesh()
    {
        // AddMesh gives a position in the asset list, which GetMeshAt takes. Zones refer to a mesh
        // by its ID instead, which is what this method returns at the end.
        const unsigned nIndex = m_model.GetAssets().AddMesh("Grid", -1);
        SMeshAsset* pMesh = m_model.GetAssets().GetMeshAt(nIndex);
        SMeshLod& lod = pMesh->Lods[0];
        lod.Vertices.clear();
        lod.Indices.clear();
        lod.QuadIndices.clear();
        lod.OrigScale = 1.0f;
        const int n = 12;
        // Both loops include n, as 12 cells need 13 vertices a side: 169 in all.
        for (int j = 0; j <= n; ++j)
        {
            for (int i = 0; i <= n; ++i)
            {
                // Each row is shifted sideways by up to 0.3, which makes the cells uneven and
                // leaves the triangles with different areas for the area weighting to act on.
                const float x = static_cast<float>(i) + 0.3f * std::sin(static_cast<float>(j));
                const float y = static_cast<float>(j) * 1.1f;
                SMeshVertex v;
                v.Position = ZelVector3(x, y, 0.4f * std::sin(0.7f * x) * std::cos(0.5f * y));
                v.Normal = Normalised(ZelVector3(0.2f * std::cos(x), 0.1f * std::sin(y), 1.0f));
                v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
                v.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
                v.TexCoords[0] = static_cast<float>(i) / static_cast<float>(n);
                v.TexCoords[1] = static_cast<float>(j) / static_cast<float>(n);
                // The second set has u and v swapped, so reading the wrong set would give
                // different coordinates.
                v.TexCoords2[0] = v.TexCoords[1];
                v.TexCoords2[1] = v.TexCoords[0];
                lod.Vertices.push_back(v);
            }
        }
        for (int j = 0; j < n; ++j)
        {
            for (int i = 0; i < n; ++i)
            {
                // The first corner of the cell; the row above starts n + 1 = 13 vertices later.
                // For j = 1 and i = 2 it is 15, and the triangles are 15, 16, 29 and 15, 29, 28.
                const uint32_t a = static_cast<uint32_t>(j * (n + 1) + i);
                lod.Indices.insert(lod.Indices.end(), {a, a + 1, a + n + 2, a, a + n + 2, a + n + 1});
            }
        }
        return pMesh->ID;
    }

    // Asks the zone for 1000 child places and returns them as one text in child order. The zone
    // must have been computed before, as its candidates are what the children are placed on.
    std::string PlaceOn(CZoneNode* pZone, CNodeGenerator* pChildren, int nThreads)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#else
        (void)nThreads;
#endif
        // Runs once before the loop, so the threads start from mask options that are already up to
        // date.
        pZone->RefreshMaskOptions();
        const int nCount = 1000;
        // One slot for each child: no two threads write the same string, and joining the slots
        // afterwards restores the order however the work was shared out.
        std::vector<std::string> lines(static_cast<size_t>(nCount));
#pragma omp parallel for schedule(dynamic, 13)
        // The dynamic schedule gives chunks of 13 to whichever thread is free, so the split
        // differs from run to run, and a result that depended on it would show.
        for (int n = 0; n < nCount; ++n)
        {
            ZelVector3 vPosition;
            ZelMatrix3 frame;
            ZelMatrix3 startFrame;
            frame.SetIdentity();
            float fRadius = 0.0f;
            const float fStart = static_cast<float>(n) / static_cast<float>(nCount);
            // 37 and 101 have no common factor, so any 101 children in a row get 101 different
            // angles. The first ones are 0, 37/101, 74/101 and 10/101.
            const float fAngle = static_cast<float>((n * 37) % 101) / 101.0f;
            // The number passed for each child (1, 8, 15 and so on) comes from the child's index
            // and not from the thread, so it is the same in every run.
            const bool bPlaced = pZone->ComputeChildFrame(fStart, fAngle, vPosition, frame, startFrame, fRadius,
                                                          nullptr, static_cast<uint32_t>(n * 7 + 1), pChildren, true);
            std::ostringstream out;
            out << "child " << n << " " << bPlaced << "\n";
            // Position and frame are written only for a placed child; for the others the flag is
            // the whole result.
            if (bPlaced)
            {
                const float afPosition[3] = {vPosition.x, vPosition.y, vPosition.z};
                Floats(out, "p", afPosition, 3);
                Floats(out, "f", frame.m_af, 9);
            }
            lines[static_cast<size_t>(n)] = out.str();
        }
        std::string strText;
        for (const std::string& line : lines)
            strText += line;
        return strText;
    }
};

TEST_F(ZonePlacementBaseline, MaskedAreaWeightedChildrenMatchTheirStoredStartsOnAnyThreadCount)
{
    m_pParent->m_fRadiusAnswer = -1.0f;
    CZoneNode* pZone = AddZone(3);
    // With these at zero, the out rotation set below is the one turn the zone adds to its parent's
    // frame.
    for (int i : {Zone::kAlignment, Zone::kHang, Zone::kUpRotation, Zone::kRightRotation, Zone::kMaxDistance,
                  Zone::kMinDistance, Zone::kAngle})
        SetFloat(pZone, i, 0.0f);
    SetFloat(pZone, Zone::kOutRotation, 0.1f);
    SetFloat(pZone, Zone::kMeshesSize, 1.0f);
    SetBool(pZone, Zone::kUseActualSize, false);
    SetBool(pZone, Zone::kMeshesEnable, true);
    SetBool(pZone, Zone::kIncludeInModel, true);
    SetBool(pZone, Zone::kAdaptToMasks, true);
    SetBool(pZone, Zone::kAreaInfluence, true);
    SetFloat(pZone, Zone::kIterationScale, 0.02f);
    SetFloat(pZone, Zone::kSurfaceAdhesion, 0.7f);
    SetFloat(pZone, Zone::kConstantSink, 0.05f);
    SetFloat(pZone, Zone::kSlopeSink, 0.5f);
    SetMesh(pZone, AddGridMesh(), 2);

    // An elevation-and-slope band and an exclusive coordinate window.
    const unsigned nBand = m_model.GetAssets().AddMask("Band", -1);
    const unsigned nWindow = m_model.GetAssets().AddMask("Window", -1);
    // Both masks are added before a reference to either is taken, so a list that moves its
    // elements while growing cannot leave this one dangling.
    SMaskAsset& band = *m_model.GetAssets().GetMaskAt(nBand);
    band.Type = 0;
    band.UseRelative = true;
    band.MinElevation = 0.4f;
    band.MaxElevation = 0.7f;
    band.MinSlope = 0.0f;
    band.MaxSlope = 0.2f;
    band.Fuzziness = 0.05f;
    SMaskAsset& window = *m_model.GetAssets().GetMaskAt(nWindow);
    window.Type = 1;
    window.Exclusive = true;
    // The grid's u is i / 12 and its v is j / 12, so the window spans columns 3 to 6 and roughly
    // rows 5 to 9, before the fuzzy edge.
    window.MinU = 0.25f;
    window.MaxU = 0.5f;
    window.MinV = 0.4f;
    window.MaxV = 0.8f;
    window.Fuzziness = 0.02f;
    CGenerator* pChildren = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    ASSERT_NE(nullptr, pChildren);
    ZelMultiProperty* pMasks = pChildren->GetOwnProperties().m_pMasksProperty;
    ASSERT_NE(nullptr, pMasks);
    // Empties the list first, so the band and the window are the only masks that act on the
    // children.
    while (pMasks->GetRowCount() > 0)
        pMasks->RemoveRow(-1);
    pChildren->GetAssetDrops().ApplyDroppedMask(band.ID);
    pChildren->GetAssetDrops().ApplyDroppedMask(window.ID);
    pZone->ComputeSkeleton();
    // 12 x 12 cells with two triangles each make 288 candidates, one for each triangle, masked or
    // not. The test stops here otherwise, as the placements would mean nothing.
    ASSERT_EQ(288u, pZone->m_vCandidates.size());

    const std::string strOne = PlaceOn(pZone, pChildren, 1);
    const std::string strEight = PlaceOn(pZone, pChildren, 8);
    EXPECT_EQ(strOne, strEight) << "one and eight threads give the same bits";
    EXPECT_NE(std::string::npos, strOne.find(" 0\n")) << "some children find no place";
    EXPECT_NE(std::string::npos, strOne.find(" 1\n"));
    ExpectStored(strOne, "zones/zone_placements.txt");
}
} // namespace
