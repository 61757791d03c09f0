// A model handed host services of its own asks them, never the registered
// application: the document that made it decides where its requests go.

#include "ModelTestFixture.h"

#include "generation/CGenerator.h"
#include "model/ObjectManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The registered application is m_app; m_own is a second host that is not
// registered, handed to the model.
class TreeModelHostServicesTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.IsInstalled());
        ASSERT_FALSE(m_own.IsInstalled());
        m_model.SetHostServices(&m_own);
    }
    void TearDown() override { m_model.SetHostServices(nullptr); }

    RecordingSysApp m_own;
};

TEST_F(TreeModelHostServicesTest, ComputeVisibilityAndDeletionAskTheModelsOwnServices)
{
    CGenerator* pGenerator = MakeGenerator("Spine");
    // The compute's nodes and generators have hosts of their own; the
    // model's own requests are the ones counted around these two calls.
    const int nAppUpdates = m_app.ViewUpdateRequests();
    m_model.GetCompute().InvalidateTree();
    m_model.GetVisibility().ToggleObjectVisibility();
    EXPECT_EQ(nAppUpdates, m_app.ViewUpdateRequests());
    EXPECT_GT(m_own.ViewUpdateRequests(), 0);
    EXPECT_GT(m_own.TreeWindowRefreshRequests(), 0);

    ASSERT_TRUE(m_model.GetCompute().Compute());
    ASSERT_TRUE(m_model.DeleteObjects({pGenerator}, true));
    EXPECT_FALSE(m_own.UndoPushes().empty());
    EXPECT_EQ(0, m_app.TreeWindowRefreshRequests());
    EXPECT_TRUE(m_app.UndoPushes().empty());
}
} // namespace
