#include "ModelTestFixture.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "assets/SMaterialAsset.h"
#include "forces/CForceObject.h"
#include "model/PlaceholderNode.h"
#include "node/LightmapLayout.h"
#include "node/LightmapParts.h"
#include "node/NodeSkin.h"
#include "node/UnwrapSettings.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The test host with a progress display that records titles and texts and
// answers false at one text.
class LightmapTestApp : public ModelTestApp
{
public:
    // Joins title and step count with a blank, so a display opened with "Lightmap" and 0 steps is
    // kept as "Lightmap 0".
    bool BeginProgress(const char* pTitle, int nSteps, bool) override
    {
        m_vTitles.push_back(std::string(pTitle) + " " + std::to_string(nSteps));
        return true;
    }
    // The message is stored before the answer is worked out, so a refused step is still the last
    // entry of m_vSteps. The whole text has to match m_strCancelAt.
    bool StepProgress(int, const char* pMessage) override
    {
        m_vSteps.push_back(pMessage);
        return m_strCancelAt.empty() || m_strCancelAt != pMessage;
    }
    // Counted so that a test can require one close per run, for refused runs as well as finished
    // ones.
    void EndProgress() override { ++m_nEnded; }

    std::string m_strCancelAt; // empty: never
    std::vector<std::string> m_vTitles;
    std::vector<std::string> m_vSteps;
    int m_nEnded = 0;
};

// A stand-in geometry node: one w x h quad piece (material 1) that it
// gathers and applies with the branch mode, remembering the levels asked
// for and the size the pass requested for its entry.
class LightmapPieceNode : public CPlaceholderNode
{
public:
    // Scales one unit square twice: by w and h for the positions in the plane z = 0, and by du and
    // dv for the piece's own coordinates. The surface is therefore w * h and the coordinate extent
    // du x dv, chosen independently. With (3, 3, 4, 6), corner 2 lies at (3, 3, 0) with
    // coordinates (4, 6).
    LightmapPieceNode(float w, float h, float du, float dv) : CPlaceholderNode("Spine")
    {
        m_skin.ResizeVertices(4);
        m_skin.SetVertexCount(UnownedHostServices(), 4);
        const float afCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
        {
            m_skin.GetVertices()[i].m_afPosition[0] = afCorner[i][0] * w;
            m_skin.GetVertices()[i].m_afPosition[1] = afCorner[i][1] * h;
            m_skin.GetVertices()[i].m_afPosition[2] = 0.0f;
            m_afOwnUv[i][0] = afCorner[i][0] * du;
            m_afOwnUv[i][1] = afCorner[i][1] * dv;
        }
        // Two triangles share the diagonal from corner 0 to corner 2, so each covers half of w * h
        // and together they cover the quad once.
        const uint32_t auiIndices[6] = {0, 1, 2, 0, 2, 3};
        m_skin.ResizeIndices(6);
        m_skin.SetIndexCount(UnownedHostServices(), 6);
        for (int i = 0; i < 6; ++i)
            m_skin.GetIndices()[i] = auiIndices[i];
    }

    NodeLightmapPass& GetLightmapPass() override { return m_pass; }

    NodeSkin m_skin;
    // Kept apart from the skin's unwrapped coordinates, which each gather resets from here.
    float m_afOwnUv[4][2];
    // Passed as the last argument of GatherLightmapPart; 1.5 here makes the requested size one and
    // a half times as large.
    float m_fScalar = 1.0f;
    // Both level lists grow with each run in call order, so a test that runs the pass again has to
    // clear them first.
    std::vector<int> m_vGathered;
    std::vector<int> m_vApplied;
    // Stays at 0 until an apply finds the piece's layout entry, and keeps its old value when a run
    // stops before that.
    float m_afRequested[2] = {0.0f, 0.0f};

private:
    class Pass : public NodeChildrenLightmapPass
    {
    public:
        explicit Pass(LightmapPieceNode& node)
            : NodeChildrenLightmapPass(node)
            , m_node(node)
        {
        }

        // Records the level, resets the coordinates, adds the quad to the layout and then hands
        // the same arguments to the base pass.
        void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override
        {
            m_node.m_vGathered.push_back(nLod);
            // Every pass starts from the piece's own coordinates, as geometry
            // rebuilt by a compute would.
            for (int i = 0; i < 4; ++i)
            {
                m_node.m_skin.GetExtras()[i].m_afUnwrappedUv[0] = m_node.m_afOwnUv[i][0];
                m_node.m_skin.GetExtras()[i].m_afUnwrappedUv[1] = m_node.m_afOwnUv[i][1];
            }
            const float afSettings[4] = {0, 0, 0, 0};
            // The node with the values 0 and 1 identifies this entry: the apply step has to pass
            // the same three to Find() and ApplyLightmapLayout() to get it back.
            GatherLightmapPart(GetUnwrapSettings().m_nBranchMode, layout, &m_node, &m_node.m_skin, 0, 1, afSettings, 0,
                               m_node.m_fScalar);
            NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
        }
        // The counterpart of the gather: reads the requested size from the layout, writes the
        // packed result into the skin at level 0 and then continues with the base pass.
        void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override
        {
            m_node.m_vApplied.push_back(nLod);
            // Find() can return null, in which case the last requested size is left as it was.
            // This runs at each level, so after several levels the value from the last one found
            // stands.
            if (const LightmapLayoutEntry* pEntry = layout.Find(&m_node, 0, 1))
            {
                m_node.m_afRequested[0] = pEntry->m_sPack.m_fBaseWidth;
                m_node.m_afRequested[1] = pEntry->m_sPack.m_fBaseHeight;
            }
            // Higher levels are recorded and passed on to the base, but the quad adds its
            // coordinates to the list only once, at level 0.
            if (nLod == 0)
            {
                ApplyLightmapLayout(UnownedHostServices(), GetUnwrapSettings().m_nBranchMode, layout, &m_node,
                                    &m_node.m_skin, 0, 1, nullptr);
                // Has to follow ApplyLightmapLayout, so that the list takes the coordinates as the
                // layout left them and not the piece's own.
                m_node.m_skin.GatherUnwrappedUvs(coordinates, nullptr);
            }
            NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved,
                                                         bFinal);
        }

    private:
        LightmapPieceNode& m_node;
    };

    // Holds a reference to the enclosing piece, so the piece must stay at one address; the fixture
    // keeps each one in its own heap allocation.
    Pass m_pass{*this};
};

class TreeModelLightmapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler reads m_bAnswer when the question is asked, not when it is installed, so a
        // test may change the answer at any time before the run.
        m_model.GetBakeTools().SetQuestionHandler([this](const char* pTitle, const char* pText) {
            m_vQuestions.push_back(std::string(pTitle) + "|" + pText);
            return m_bAnswer;
        });
        m_model.GetRootNode()->SetRecordFloat(CStartNode::kLightmapTargetResolution, 2.0f, nullptr); // 64
    }

    // The vector owns the piece while the root node gets a plain pointer. The returned reference
    // survives further AddPiece calls, since growing the vector moves only the owning pointers,
    // but it ends with m_vPieces.clear().
    LightmapPieceNode& AddPiece(float w, float h, float du, float dv)
    {
        m_vPieces.push_back(std::make_unique<LightmapPieceNode>(w, h, du, dv));
        m_model.GetRootNode()->AddChild(m_vPieces.back().get(), true);
        return *m_vPieces.back();
    }

    // Declared before the model, so the host is there while the model is built and is destroyed
    // after it.
    LightmapTestApp m_app;
    CTreeModel m_model;
    std::vector<std::unique_ptr<LightmapPieceNode>> m_vPieces; // leave the tree before the model goes
    std::vector<std::string> m_vQuestions;
    bool m_bAnswer = false;
};

// Written in the form the handlers store: title, a bar, then the text.
const char* const kSaveQuestion =
    "Save|You cancelled lightmap computation.\n\nDo you wish to save the tree anyway, without lightmap UVs?";
} // namespace

// A successful run asks nothing, closes its progress once and leaves sizes and coordinates behind
// for the model to use.
TEST_F(TreeModelLightmapTest, PassesThroughProgressAndStoresResults)
{
    LightmapPieceNode& piece = AddPiece(2.0f, 2.0f, 1.0f, 1.0f);
    GetUnwrapSettings() = UnwrapSettings();
    // Frond mode 0 and margin 0.3 differ from what is expected after the run, so the checks for
    // mode 2 and margin 0.05 show that the pass itself sets them.
    GetUnwrapSettings().m_nFrondMode = 0;
    GetUnwrapSettings().m_fMargin = 0.3f;

    ASSERT_TRUE(m_model.GetBakeTools().EnsureLightmapUVs(true));
    EXPECT_TRUE(m_vQuestions.empty());
    ASSERT_EQ(m_app.m_vTitles.size(), 1u);
    EXPECT_EQ(m_app.m_vTitles[0], "Lightmap 0");
    EXPECT_EQ(m_app.m_nEnded, 1);
    ASSERT_FALSE(m_app.m_vSteps.empty());
    EXPECT_EQ(m_app.m_vSteps.front(), "Gathering parts...");
    EXPECT_EQ(m_app.m_vSteps.back(), "Applying results...");

    const UnwrapSettings& settings = GetUnwrapSettings();
    for (int nMode : {settings.m_nBranchMode, settings.m_nCapMode, settings.m_nFacingLeafMode, settings.m_nFrondMode,
                      settings.m_nMeshMode, settings.m_nNonFacingLeafMode})
    {
        EXPECT_EQ(nMode, 2);
    }
    EXPECT_FLOAT_EQ(settings.m_fMargin, 0.05f);

    EXPECT_EQ(m_model.GetBakeTools().GetLightmapTargetSize(), 64);
    EXPECT_EQ(m_model.GetBakeTools().GetLightmapPackedWidth(), 64);
    EXPECT_FLOAT_EQ(m_model.GetBakeTools().GetLightmapAtlasSize()[1], 64.0f);
    EXPECT_EQ(m_model.GetBakeTools().GetLightmapDisplayResolution(),
              m_model.GetRootNode()->GetLightmapResolution(true));
    // Remembered for the second run below: appending would double the count, while refilling gives
    // the same one.
    const size_t uiCoordinates = m_model.GetBakeTools().GetUnwrappedCoordinates().size();
    EXPECT_GT(uiCoordinates, 0u);
    // The piece lies inside the atlas.
    for (int i = 0; i < 4; ++i)
    {
        for (float f : piece.m_skin.GetExtras()[i].m_afUnwrappedUv)
        {
            EXPECT_TRUE(f >= 0.0f && f <= 1.0f) << f;
        }
    }

    // A second pass refills the list rather than appending to it.
    ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs());
    EXPECT_EQ(m_model.GetBakeTools().GetUnwrappedCoordinates().size(), uiCoordinates);
}

// Root area a = sqrt(surface); requested size ((d - a) / 2 + a) times the
// material's unwrap scale and the piece's own scalar; areas are divided by
// half the largest only when that lies strictly between 0 and 1.
TEST_F(TreeModelLightmapTest, RequestedSizesFollowAreaExtentAndScales)
{
    struct Case
    {
        float fSide;          // square piece of this side: root area = side
        float fExpectedRoot;  // a as used
    };
    // With coordinates of 4 x 6, side 3 requests 3.5 x 4.5. Side 1 sits on the limit, so its area
    // is not divided and gives 2.5 x 3.5. Side 0.5 is divided by 0.25, which makes 2 and requests
    // 3 x 4.
    const Case cases[] = {{3.0f, 3.0f}, {1.0f, 1.0f}, {0.5f, 2.0f}};
    for (const Case& c : cases)
    {
        // The piece of the previous case has to go first, or its larger area would be the largest
        // and change the divisor.
        m_vPieces.clear();
        LightmapPieceNode& piece = AddPiece(c.fSide, c.fSide, 4.0f, 6.0f);
        ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs()) << c.fSide;
        EXPECT_FLOAT_EQ(piece.m_afRequested[0], (4.0f - c.fExpectedRoot) * 0.5f + c.fExpectedRoot) << c.fSide;
        EXPECT_FLOAT_EQ(piece.m_afRequested[1], (6.0f - c.fExpectedRoot) * 0.5f + c.fExpectedRoot) << c.fSide;
    }

    // Two pieces below 1: both divided by half the larger root area.
    m_vPieces.clear();
    LightmapPieceNode& small = AddPiece(0.25f, 0.25f, 2.0f, 2.0f);
    LightmapPieceNode& large = AddPiece(0.5f, 0.5f, 2.0f, 2.0f);
    ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs());
    // Half the larger root area is 0.25. The small piece becomes 0.25 / 0.25 = 1 and requests (2 -
    // 1) / 2 + 1 = 1.5; the large one becomes 0.5 / 0.25 = 2, which equals its extent, so it
    // requests 2.
    EXPECT_FLOAT_EQ(small.m_afRequested[0], 2.0f * 0.5f + 1.0f * 0.5f);
    EXPECT_FLOAT_EQ(large.m_afRequested[0], 2.0f);

    // Material 1's unwrap scale and the piece's scalar multiply the size.
    m_vPieces.clear();
    // Id 1 matches the material the piece gathers itself with; a scale set on another id would not
    // reach it.
    m_model.GetAssets().AddMaterial("Bark", 1);
    m_model.GetAssets().GetMaterial(1)->UnwrapScale = 2.0f;
    LightmapPieceNode& scaled = AddPiece(3.0f, 3.0f, 4.0f, 6.0f);
    scaled.m_fScalar = 1.5f;
    ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs());
    // The unscaled size is 3.5, and 2 from the material times 1.5 from the piece makes 3, so 10.5
    // is expected.
    EXPECT_FLOAT_EQ(scaled.m_afRequested[0], 3.5f * 3.0f);

    // Resetting the scalars puts the material back to 1 and runs the pass.
    EXPECT_TRUE(m_model.GetBakeTools().ResetLightmapScalars());
    EXPECT_FLOAT_EQ(m_model.GetAssets().GetMaterialUnwrapScale(1), 1.0f);
    // Only the material's factor is gone: the piece keeps its own 1.5, giving 5.25. The value
    // changes without a separate compute call, which shows that the reset ran the pass.
    EXPECT_FLOAT_EQ(scaled.m_afRequested[0], 3.5f * 1.5f);
}

// A level count of 3 has no effect while levels of detail are switched off: only level 0 is
// visited. Once they are enabled, both phases visit 0, 1 and 2 in rising order.
TEST_F(TreeModelLightmapTest, LevelsOfDetailGatherAndApplyPerLevel)
{
    LightmapPieceNode& piece = AddPiece(1.0f, 1.0f, 1.0f, 1.0f);
    m_model.GetRootSettings().SetLodCount(3);
    ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs());
    EXPECT_EQ(piece.m_vGathered, std::vector<int>({0}));
    EXPECT_EQ(piece.m_vApplied, std::vector<int>({0}));

    piece.m_vGathered.clear();
    piece.m_vApplied.clear();
    m_model.GetRootSettings().SetLodEnabled(true);
    ASSERT_TRUE(m_model.GetBakeTools().ComputeLightmapUVs());
    EXPECT_EQ(piece.m_vGathered, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(piece.m_vApplied, std::vector<int>({0, 1, 2}));
}

// The save's question after a failure: Yes saves anyway, No (and no
// handler at all) stops; without the question the answer is No.
TEST_F(TreeModelLightmapTest, FailureAsksWhetherToSave)
{
    struct Case
    {
        bool bRoot;
        const char* pCancelAt;
        bool bHandler;
        bool bAnswer;
        bool bAsk;
        bool bExpected;
        bool bAsked;
    };
    // The first two rows fail for want of a root node, the others by a refusal at one of three
    // stages. The last two rows would answer Yes, so their expected No can only come from the
    // missing handler and from not asking.
    const Case cases[] = {
        {false, "", true, true, true, true, true},
        {false, "", true, false, true, false, true},
        {true, "Gathering parts...", true, true, true, true, true},
        {true, "Gathering parts...", true, false, true, false, true},
        {true, "Computing area...", true, true, true, true, true},
        {true, "Applying results...", true, false, true, false, true},
        {true, "Gathering parts...", false, true, true, false, false},
        {true, "Gathering parts...", true, true, false, false, false},
    };
    AddPiece(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases)
    {
        // A new model per row, so that a handler installed for one row cannot answer in a later
        // one.
        CTreeModel model;
        if (!c.bRoot)
            model.Clear(true, true);
        if (c.bHandler)
        {
            model.GetBakeTools().SetQuestionHandler([this](const char* pTitle, const char* pText) {
                m_vQuestions.push_back(std::string(pTitle) + "|" + pText);
                return m_bAnswer;
            });
        }
        m_bAnswer = c.bAnswer;
        m_vQuestions.clear();
        // Set just before the run. An empty text refuses nothing, so the rows without a root fail
        // for that reason alone.
        m_app.m_strCancelAt = c.pCancelAt;
        m_app.m_nEnded = 0;
        if (!c.bRoot)
        {
            EXPECT_FALSE(model.GetBakeTools().ComputeLightmapUVs());
        }
        EXPECT_EQ(model.GetBakeTools().EnsureLightmapUVs(c.bAsk), c.bExpected) << c.pCancelAt << c.bAnswer;
        // One close is expected in each row, including the two without a root, where
        // ComputeLightmapUVs() has also been called on its own.
        EXPECT_EQ(m_app.m_nEnded, 1);
        // Stops the test on a wrong count, because the first question is read right after this.
        ASSERT_EQ(m_vQuestions.size(), c.bAsked ? 1u : 0u) << c.pCancelAt;
        if (c.bAsked)
        {
            EXPECT_EQ(m_vQuestions[0], kSaveQuestion);
        }
    }
}

// Entering mode 12 needs a lightmap pass. When that is refused the mode becomes 11, while the
// previous mode is still the 5 that was set before the attempt.
TEST_F(TreeModelLightmapTest, FailedPreviewFallsBackToStandardMode)
{
    m_model.GetDrawState().SetRenderMode(5);
    m_app.m_strCancelAt = "Gathering parts...";
    m_model.GetDrawState().SetRenderMode(12);
    EXPECT_EQ(m_model.GetDrawState().GetRenderMode(), 11);
    EXPECT_EQ(m_model.GetDrawState().GetPreviousRenderMode(), 5);

    // The fallback does not stick: the same call succeeds as soon as the host stops refusing.
    m_app.m_strCancelAt.clear();
    m_model.GetDrawState().SetRenderMode(12);
    EXPECT_EQ(m_model.GetDrawState().GetRenderMode(), 12);
}
