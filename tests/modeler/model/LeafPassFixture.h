#pragma once

#include "LeafStandIns.h"
#include "ModelTestFixture.h"

#include "model/ObjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test host with a progress display that records what it is shown and
// answers false at one step.
class ProgressRecordingApp : public ModelTestApp
{
public:
    bool BeginProgress(const char* pTitle, int nSteps, bool) override
    {
        m_vTitles.push_back(std::string(pTitle) + " " + std::to_string(nSteps));
        return true;
    }
    bool StepProgress(int nStep, const char* pMessage) override
    {
        m_vStepIndices.push_back(nStep);
        m_vSteps.push_back(pMessage);
        return static_cast<int>(m_vSteps.size()) != m_nCancelAt;
    }
    void EndProgress() override { ++m_nEnded; }

    void Forget()
    {
        m_vTitles.clear();
        m_vSteps.clear();
        m_vStepIndices.clear();
        m_nEnded = 0;
    }

    int m_nCancelAt = -1; // 1-based step that answers false
    std::vector<std::string> m_vTitles;
    std::vector<std::string> m_vSteps;
    std::vector<int> m_vStepIndices;
    int m_nEnded = 0;
};

// A model with a generator of stand-in leaves (and one of stand-in proxies)
// below the root node.
class LeafPassTest : public ::testing::Test
{
protected:
    LeafPassTest()
        : m_pLeafGenerator(CreateGenerator(&m_model, &m_leafTemplate))
        , m_pProxyGenerator(CreateGenerator(&m_model, &m_proxyTemplate))
    {
        // The model's own settings ran the passes once already.
        m_app.Forget();
    }

    StandInLeaf* Leaf(float x, float y, float z, float r)
    {
        StandInLeaf* pLeaf = AddStandIn<StandInLeaf>(m_pLeafGenerator, m_model.GetRootNode());
        pLeaf->Grow(x, y, z, r);
        m_vLeaves.push_back(pLeaf);
        return pLeaf;
    }

    std::vector<bool> Culled() const
    {
        std::vector<bool> culled;
        for (const StandInLeaf* pLeaf : m_vLeaves)
            culled.push_back(pLeaf->IsCulled());
        return culled;
    }

    // A root-node setting through the root's own records, as the property
    // bar would set it (the dispatch runs).
    void SetRoot(int nIndex, const ZelVariant& value)
    {
        m_model.GetRootNode()->SetRecordValue(nIndex, value, nullptr);
    }

    ProgressRecordingApp m_app;
    // The templates outlive the model that refers to them.
    StandInLeaf m_leafTemplate;
    StandInProxy m_proxyTemplate;
    CTreeModel m_model;
    CGenerator* m_pLeafGenerator;
    CGenerator* m_pProxyGenerator;
    std::vector<StandInLeaf*> m_vLeaves;
};
