// Stored skins of the three proxy forms, computed on one and on eight threads.

#include "ProxyTestFixture.h"

#include "TestDataFiles.h"
#include "TolerantWords.h"
#include "meshing/proxy/ProxySkinForms.h"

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
// Nine significant digits are enough to tell any two different finite floats apart, so equal text
// means equal values. The longest number, with sign and exponent, stays well inside the 32
// characters.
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

// Writes the skin as labelled lines with two for each vertex, so the extras must have an entry for
// every vertex. Labels and order are part of the stored result: changing them here calls for a new
// stored file.
void DumpSkin(std::ostringstream& out, const NodeSkin& skin)
{
    // The cast makes the flags print as a number; a byte-wide value would go out as a character.
    out << "skin vertices " << skin.GetVertexCount() << " indices " << skin.GetIndexCount() << " relative "
        << skin.IsRelative() << " flags " << static_cast<int>(skin.GetFlags()) << "\n";
    const float afAnchor[3] = {skin.GetAnchor().x, skin.GetAnchor().y, skin.GetAnchor().z};
    Floats(out, "anchor", afAnchor, 3);
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        Floats(out, "v", skin.GetVertices()[i].Floats(), NodeSkinVertex::kNumFloats);
        Floats(out, "ao", skin.GetExtras()[i].m_afAmbientOcclusion, 4);
    }
    out << "i";
    for (uint32_t i = 0; i < skin.GetIndexCount(); ++i)
        out << " " << skin.GetIndex(i);
    out << "\n";
}

// Computes one fixed set of proxies and turns the results into text, so that whole runs can be
// compared as strings.
class ProxyBaseline : public ProxyTest
{
protected:
    void TearDown() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
        ProxyTest::TearDown();
    }

    // Twelve proxies with fixed values: spikes, meshes and proxies of a
    // missing mesh, turned, sized and sunk differently.
    void BuildProxies()
    {
        // The three rows are at right angles and of length 1 (0.36 + 0.64 = 1), a turn about Z by
        // about 53 degrees. With a turned parent, mixed-up axes change the result, which an
        // identity frame could hide.
        ZelVector3(0.6f, 0.8f, 0.0f).Store(m_pParent->m_frame.m_af);
        ZelVector3(-0.8f, 0.6f, 0.0f).Store(m_pParent->m_frame.m_af + 3);
        ZelVector3(0.0f, 0.0f, 1.0f).Store(m_pParent->m_frame.m_af + 6);
        const int nMesh = AddTetrahedronMesh();
        for (uint32_t n = 0; n < 12; ++n)
        {
            CProxyNode* pProxy = AddPlainProxy(n);
            // The values repeat every four proxies, so each of the three forms gets the same four
            // sets and only the weight goes on rising. Proxy 6 has f = 2: height 9, radius 1,
            // global scale 2, weight 1.5.
            const float f = static_cast<float>(n % 4);
            SetFloat(pProxy, Proxy::kSpikeHeight, 5.0f + 2.0f * f);
            SetFloat(pProxy, Proxy::kSpikeRadius, 0.5f + 0.25f * f);
            SetFloat(pProxy, Proxy::kUpRotation, 0.1f * f);
            SetFloat(pProxy, Proxy::kOutRotation, 0.05f * f);
            SetFloat(pProxy, Proxy::kRightRotation, 0.02f * f);
            SetFloat(pProxy, Proxy::kGlobalScale, 1.0f + 0.5f * f);
            SetFloat(pProxy, Proxy::kWeightScale, 0.25f * static_cast<float>(n));
            pProxy->SetLocalSizeScalar(1.0f + 0.25f * f);
            pProxy->SetSink(0.1f * f);
            // Proxies 0 to 3 have no mesh and become spikes, 4 to 7 use the tetrahedron, and 8 to
            // 11 ask for a mesh number that does not exist.
            SetMesh(pProxy, n < 4 ? 0 : (n < 8 ? nMesh : 999), 2);
        }
    }

    // Computes the same proxies again on each call, so a result that depended on the run before
    // would also show as a difference.
    std::string ComputeOn(int nThreads)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#else
        (void)nThreads;
#endif
        const int nCount = static_cast<int>(m_vProxies.size());
        // Sized before the loop so that each thread writes its own element; growing the vector
        // inside would move it under the other threads.
        std::vector<NodeSkin> crosses(m_vProxies.size());
        TestBillboards billboards(8);
#pragma omp parallel for schedule(static, 1)
        // Chunks of one deal the proxies out in turn: with eight threads, proxies 0 and 8 go to
        // the first thread and neighbours are computed at the same time.
        for (int i = 0; i < nCount; ++i)
        {
            CProxyNode* pProxy = m_vProxies[static_cast<size_t>(i)];
            // The skeleton comes before the geometry, and the cross after both, as it reads the
            // proxy's position, frame and size.
            pProxy->ComputeSkeleton();
            pProxy->ComputeGeometry();
            // The billboard cross of the same place and size.
            float fHeight = 0.0f;
            ProxySkinForms::BuildBillboardCross(crosses[static_cast<size_t>(i)], pProxy->m_vecPosition,
                                                pProxy->m_matFrame, pProxy->GetSizeScalar(), billboards.m_data,
                                                fHeight);
        }
        // The text is written after the parallel loop and in index order, so its order does not
        // depend on which thread finished first.
        std::ostringstream out;
        for (size_t n = 0; n < m_vProxies.size(); ++n)
        {
            const CProxyNode& proxy = *m_vProxies[n];
            out << "proxy " << n << " form " << static_cast<int>(proxy.m_uiProxyFlags) << "\n";
            const float afStart[3] = {proxy.m_vecPosition.x, proxy.m_vecPosition.y, proxy.m_vecPosition.z};
            Floats(out, "start", afStart, 3);
            Floats(out, "frame", proxy.m_matFrame.m_af, 9);
            const float afValues[4] = {proxy.m_fSpikeHeight, proxy.m_fSpikeRadius, proxy.m_fCullingRadius,
                                       proxy.m_fCullingWeight};
            Floats(out, "values", afValues, 4);
            const ZelBox& box = proxy.GetBounds();
            const float afBox[6] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z, box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
            Floats(out, "box", afBox, 6);
            DumpSkin(out, proxy.m_skin);
            out << "cross\n";
            DumpSkin(out, crosses[n]);
        }
        return out.str();
    }
};

TEST_F(ProxyBaseline, SpikesMeshesAndCrossesMatchTheirStoredResultOnAnyThreadCount)
{
    BuildProxies();
    const std::string strOne = ComputeOn(1);
    const std::string strEight = ComputeOn(8);
    // The thread counts must agree in every digit, while the stored file is matched within a
    // tolerance. Without OpenMP both runs are serial, and this only shows that computing twice
    // gives the same result.
    EXPECT_EQ(strOne, strEight) << "one and eight threads give the same bits";

    // One text is enough here, since the other has just been compared with it.
    ASSERT_TRUE(MatchesStoredWords(strOne, "proxies/proxy_skins.txt", 4e-6f));
}
} // namespace
