// The tree model's proxy culling run over real proxy nodes.

#include "ProxyTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Puts proxies at chosen points and reads back which of them a culling run has hidden.
class ProxyCulling : public ProxyTest
{
protected:
    // A spike proxy of the radius and weight, computed at the point.
    CProxyNode* Place(const ZelVector3& vAt, float fRadius, float fWeight, bool bAllow = true)
    {
        CProxyNode* pProxy = AddPlainProxy();
        SetFloat(pProxy, Proxy::kSpikeRadius, fRadius);
        SetFloat(pProxy, Proxy::kWeightScale, fWeight);
        SetBool(pProxy, Proxy::kAllow, bAllow);
        // All proxies share one parent, which is moved to the point before the compute. Those
        // placed earlier are not computed again and keep their places.
        m_pParent->m_vStart = vAt;
        Compute(pProxy);
        return pProxy;
    }

    // The culled flags of the proxies from the first one on.
    std::vector<bool> Culled(size_t nFirst = 0) const
    {
        // Follows the order in which the proxies were added, so expected lists are written in the
        // order of the Place calls.
        std::vector<bool> culled;
        for (size_t i = nFirst; i < m_vProxies.size(); ++i)
            culled.push_back(m_vProxies[i]->IsCulled());
        return culled;
    }
};

TEST_F(ProxyCulling, HeavierProxiesClaimTheirSpaceFirst)
{
    struct Case
    {
        const char* pWhat;
        float fScale;
        bool bLightAllowsCulling;
        std::vector<bool> culled; // heavy, light, far
    };
    const Case cases[] = {
        {"the lighter of two at one place goes", 1.0f, true, {false, true, false}},
        {"scale 0 keeps everything", 0.0f, true, {false, false, false}},
        {"a proxy that does not allow culling stays", 1.0f, false, {false, false, false}},
        {"smaller spheres no longer overlap", 0.4f, true, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        // Taken before the three proxies are placed, so that only this case's flags are compared.
        const size_t nFirst = m_vProxies.size();
        m_model.GetRootSettings().SetProxyCullingAmount(c.fScale, false);
        // Radii 1 and 2, 2.5 apart: they overlap at scale 1, not at 0.4.
        Place(ZelVector3(0, 0, 0), 1.0f, 2.0f);
        // The radii add up to 3 at scale 1, more than the distance of 2.5, but only to 1.2 at
        // scale 0.4. The weights 2 and 1 decide that the second proxy yields, although it is the
        // larger one. The third, at 50, is out of reach and stays in each case.
        Place(ZelVector3(2.5f, 0, 0), 2.0f, 1.0f, c.bLightAllowsCulling);
        Place(ZelVector3(50, 0, 0), 1.0f, 0.5f);
        m_model.GetLeafPasses().CullProxies();
        EXPECT_EQ(c.culled, Culled(nFirst));
        // The next case starts afresh: these take part no more.
        for (size_t i = nFirst; i < m_vProxies.size(); ++i)
            m_vProxies[i]->SetDisabled(true);
    }
}

TEST_F(ProxyCulling, AProxyThatStaysVisibleStillDisplacesLighterOnes)
{
    // With no proxies in the model, neither culling nor restoring may open a progress display.
    m_app.m_vTitles.clear();
    m_model.GetLeafPasses().CullProxies();
    m_model.GetLeafPasses().RestoreProxies();
    EXPECT_TRUE(m_app.m_vTitles.empty()) << "no proxies, no progress display";

    // Weight 3 puts this proxy first, but it does not allow culling. The two are 1 apart with
    // radii of 1, so the lighter one has to give way to a proxy that could not have been hidden
    // itself.
    CProxyNode* pStubborn = Place(ZelVector3(0, 0, 0), 1.0f, 3.0f, false);
    CProxyNode* pLight = Place(ZelVector3(1, 0, 0), 1.0f, 1.0f);
    m_app.m_vTitles.clear();
    m_app.m_nEnded = 0;
    m_model.GetLeafPasses().CullProxies();
    EXPECT_FALSE(pStubborn->IsCulled());
    EXPECT_TRUE(pLight->IsCulled());
    EXPECT_EQ((std::vector<std::string>{"Culling Proxies 2"}), m_app.m_vTitles);
    // The steps were not cleared above, so this also shows that the runs without proxies reported
    // none.
    EXPECT_EQ((std::vector<std::string>{"Pass 0 of 2", "Pass 1 of 2"}), m_app.m_vSteps);
    EXPECT_EQ(1, m_app.m_nEnded);
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
}

TEST_F(ProxyCulling, UnplacedDeletedAndDisabledProxiesStayCulled)
{
    CProxyNode* pKept = Place(ZelVector3(0, 0, 0), 1.0f, 1.0f);
    // The parent refuses to place only while this one proxy is computed; switching it back later
    // does not place the proxy, as it is not computed again.
    m_pParent->m_bPlaces = false;
    CProxyNode* pUnplaced = Place(ZelVector3(10, 0, 0), 1.0f, 1.0f);
    m_pParent->m_bPlaces = true;
    CProxyNode* pDeleted = Place(ZelVector3(20, 0, 0), 1.0f, 1.0f);
    CProxyNode* pDisabled = Place(ZelVector3(30, 0, 0), 1.0f, 1.0f);
    // Both were placed normally and are marked only afterwards, so the marks alone keep them
    // hidden. The proxies are 10 apart with radii of 1, which rules out overlap as the reason.
    pDeleted->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    pDisabled->SetDisabled(true);
    m_app.m_vSteps.clear();
    m_model.GetLeafPasses().CullProxies();
    EXPECT_FALSE(pKept->IsCulled());
    EXPECT_TRUE(pUnplaced->IsCulled());
    EXPECT_TRUE(pDeleted->IsCulled());
    EXPECT_TRUE(pDisabled->IsCulled());
    EXPECT_EQ(1u, m_app.m_vSteps.size()) << "skipped proxies take no step";
}

TEST_F(ProxyCulling, ACancelledRunLeavesAllCulledUntilRestored)
{
    // At 10 apart a finished run would hide neither proxy, so both flags asserted below come from
    // the cancelled run.
    Place(ZelVector3(0, 0, 0), 1.0f, 2.0f);
    Place(ZelVector3(10, 0, 0), 1.0f, 1.0f);
    m_app.m_vSteps.clear();
    m_app.m_nCancelAt = 2;
    m_model.GetLeafPasses().CullProxies();
    EXPECT_EQ((std::vector<bool>{true, true}), Culled());

    // Cancelling is lifted first because restoring reports its steps to the same host and has to
    // run to its end.
    m_app.m_nCancelAt = -1;
    m_app.m_vSteps.clear();
    m_model.GetLeafPasses().RestoreProxies();
    EXPECT_EQ((std::vector<bool>{false, false}), Culled());
    EXPECT_EQ((std::vector<std::string>{"Proxy 0 of 2", "Proxy 1 of 2"}), m_app.m_vSteps);

    // The automatic switch culls when turned on and shows all when turned off.
    Place(ZelVector3(0.5f, 0, 0), 1.0f, 0.5f);
    // The new proxy lies 0.5 from the first one and is lighter, 0.5 against 2, so it alone goes.
    m_model.GetRootSettings().SetProxyCulling(true);
    EXPECT_EQ((std::vector<bool>{false, false, true}), Culled());
    m_model.GetRootSettings().SetProxyCulling(false);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Culled());
}
} // namespace
