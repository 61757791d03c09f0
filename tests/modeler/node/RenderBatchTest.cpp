/*
 * Exercises the filling, counting, uploading and drawing of a render batch against hand-computed
 * byte counts, index lists and draw calls. Helpers build small skins whose first position float
 * marks each vertex, so the tests can tell which record landed where. A fake renderer stands in
 * for the GL side and a recording application for the host, so uploads, draws, failures and
 * console lines are checked as plain data. In the tests that use it, the fake is declared before
 * the batch, because the batch's destructor still sends buffer deletions to the installed
 * renderer.
 */
#include "DecimalCommaLocale.h"
#include "RecordingHostServices.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include "node/NodeSkin.h"
#include "node/RenderBatch.h"
#include "node/RenderBatchRenderer.h"

#include "ZelGeometryBufferDef.h"
#include "ZelImmediateModeBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A test host that also records rendering failures.
class FailureRecordingApp : public RecordingSysApp
{
public:
    // A null reason is stored as an empty string, since building a std::string from a null pointer
    // is undefined.
    void OnRenderingFailure(const char* pReason) override { m_vFailures.push_back(pReason != nullptr ? pReason : ""); }
    std::vector<std::string> m_vFailures;
};

// Records what a batch asks of the GL side; uploads can be made to fail.
class FakeRenderer : public RenderBatchRenderer
{
public:
    // Keeps the name that was passed in, not the one returned: 0 marks a first upload, and any
    // other value shows that an existing buffer was reused.
    struct UploadCall
    {
        Target m_eTarget;
        unsigned int m_uiNameIn;
        std::size_t m_nBytes;
    };

    // Installs itself as the global renderer for its lifetime and clears the slot on destruction.
    // Tests that expect no renderer rely on that clearing, and only one fake should live at a
    // time, because the second destructor to run finds the slot already emptied.
    FakeRenderer() { Install(this); }
    ~FakeRenderer() override { Install(nullptr); }

    UploadResult Upload(Target eTarget, unsigned int uiName, const void*, std::size_t nBytes) override
    {
        m_vUploads.push_back({eTarget, uiName, nBytes});
        UploadResult result;
        // A zero name asks for a new buffer, so the counter is stepped: with its start of 40, a
        // batch's two first uploads get 41 and 42. A nonzero name comes back unchanged, as when an
        // existing buffer is refilled.
        result.m_uiName = uiName != 0 ? uiName : ++m_uiLastName;
        // The name is set before this check, so a failed upload still hands back a usable name.
        // The other target succeeds even while a failure is configured.
        if (eTarget == m_eFailTarget)
        {
            result.m_eError = m_eFailure;
            result.m_strError = m_strFailureText;
        }
        return result;
    }
    void DeleteBuffer(unsigned int uiName) override { m_vDeleted.push_back(uiName); }
    void Draw(const DrawCall& call) override { m_vDraws.push_back(call); }

    // With the failure left at None, matching this target changes nothing. Setting only m_eFailure
    // therefore makes the vertex upload fail and leaves the index upload working.
    Target m_eFailTarget = Target::Vertices;
    UploadError m_eFailure = UploadError::None;
    std::string m_strFailureText;
    unsigned int m_uiLastName = 40;
    std::vector<UploadCall> m_vUploads;
    std::vector<unsigned int> m_vDeleted;
    std::vector<DrawCall> m_vDraws;
};

// A skin of nVertices complete-default vertices whose float 0 is fFirst + i,
// with the given triangle indices and bounds.
void MakeSkin(NodeSkin& skin, std::uint32_t uiVertices, const std::vector<std::uint32_t>& vIndices, float fFirst = 0.0f,
              const ZelBox& bounds = ZelBox())
{
    // An ASSERT inside a helper leaves only the helper. The calling test carries on, so a failure
    // here can be followed by further ones in the test body.
    ASSERT_TRUE(skin.ResizeVertices(uiVertices));
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        // The defaults go in first, so that they can't overwrite the marker value written on the
        // next line.
        skin.GetVertices()[i].InitComplete();
        skin.GetVertices()[i].m_afPosition[0] = fFirst + static_cast<float>(i);
        skin.GetExtras()[i] = NodeSkinVertexExtra();
    }
    ASSERT_TRUE(skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size())));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes. The factor 4 is the size of one 32-bit index.
    if (!vIndices.empty())
        std::memcpy(skin.GetIndices(), vIndices.data(), vIndices.size() * 4);
    // The bounds are the only argument that varies between tests here. The default box is not
    // valid, so skins made without explicit bounds leave the batch's bounds alone.
    skin.SetRenderInfo(false, 1.0f, 1.0f, 0.0f, 1.0f, bounds, false);
}

// A skin of nQuads separate quads (4 vertices each) kept as quads.
void MakeQuadSkin(NodeSkin& skin, std::uint32_t uiQuads)
{
    // The skin starts with vertices and no indices; its index data then comes from the quad list
    // 0, 1, 2 and so on. Two quads give 8 vertices and 8 quad indices.
    MakeSkin(skin, uiQuads * 4, {});
    std::vector<std::uint32_t> vQuads;
    for (std::uint32_t i = 0; i < uiQuads * 4; ++i)
        vQuads.push_back(i);
    skin.SetQuads(vQuads.data(), static_cast<std::uint32_t>(vQuads.size()), true);
}

// Views the batch's raw bytes as a vertex record. The index is not checked, and the reference
// points into the batch's own storage, so it must not be held across an AddSkin that may grow that
// storage.
const NodeSkinVertex& BatchVertex(const RenderBatch& batch, std::uint32_t i)
{
    return *reinterpret_cast<const NodeSkinVertex*>(batch.GetVertexBytes() + i * RenderBatch::kVertexSize);
}

class RenderBatchTest : public ::testing::Test
{
protected:
    // The host services from UnownedHostServices() lead to this application: m_bUseVertexBuffers
    // set here switches the uploads on, and failures and console lines are recorded here. The
    // fixture is built anew for each test, so nothing carries over.
    FailureRecordingApp m_app;
};
} // namespace

// The vertex reservation is 10,000 records of 140 bytes, which is 1,400,000. The index capacity is
// checked with "at least", because reserve may provide more than was asked for.
TEST_F(RenderBatchTest, NewBatchIsEmptyWithItsReservations)
{
    RenderBatch batch;
    EXPECT_EQ(batch.GetIndexCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCapacity(), 1400000u);
    EXPECT_GE(batch.GetIndices().capacity(), 10000u);
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeTriangles);
    EXPECT_FALSE(batch.IsLines());
    EXPECT_FALSE(batch.GetBounds().IsValid());
    EXPECT_EQ(batch.GetIndexBuffer(), 0u);
    EXPECT_EQ(batch.GetVertexBuffer(), 0u);
    EXPECT_EQ(batch.GetPrimitiveCount(), 0u);
}

// The second skin's indices are raised by the 3 vertices already present, so 0, 1, 2, 0, 2, 3
// become 3, 4, 5, 3, 5, 6. Seven records of 140 bytes make 980 bytes, and nine indices make 3
// triangles.
TEST_F(RenderBatchTest, SkinsConcatenateWithIndicesOffsetByTheVerticesBefore)
{
    NodeSkin first, second;
    MakeSkin(first, 3, {0, 1, 2}, 0.0f);
    MakeSkin(second, 4, {0, 1, 2, 0, 2, 3}, 100.0f);

    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), first, false, false));
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), second, false, false));

    EXPECT_EQ(batch.GetIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    EXPECT_EQ(batch.GetVertexByteCount(), 980u);
    EXPECT_EQ(batch.GetVertexCount(), 7u);
    EXPECT_EQ(batch.GetPrimitiveCount(), 3u);
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeTriangles);
    // Whole records in order of addition.
    const float afExpected[7] = {0, 1, 2, 100, 101, 102, 103};
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(BatchVertex(batch, i).m_afPosition[0], afExpected[i]) << i;
    // Record 3 is the second skin's first vertex. The comparison covers 140 - 32 = 108 bytes from
    // the tangent on, showing that the rest of the record is copied too and not just the position.
    EXPECT_EQ(std::memcmp(&BatchVertex(batch, 3).m_afTangent, &second.GetVertices()[0].m_afTangent,
                          RenderBatch::kVertexSize - 32),
              0);
}

TEST_F(RenderBatchTest, AttributesFeedTheTenRangesOfTheSkinVertex)
{
    struct Expected
    {
        unsigned int m_uiIndex;
        int m_nComponents;
        int m_nFirstFloat;
        const char* m_pInput;
    };
    // Offsets are listed in floats and multiplied by 4 below. The normal, for example, starts at
    // float 32, byte 128, and its 3 floats end at byte 140, exactly the end of the record.
    const Expected aExpected[] = {
        {0, 4, 0, "in_vPosition"},         {2, 3, 32, "in_vNormal"},          {8, 4, 4, "in_vTexCoords"},
        {9, 3, 8, "in_vMultiTexCoord1"},   {10, 3, 11, "in_vMultiTexCoord2"}, {11, 4, 14, "in_vMultiTexCoord3"},
        {12, 3, 18, "in_vMultiTexCoord4"}, {13, 3, 21, "in_vMultiTexCoord5"}, {14, 4, 24, "in_vMultiTexCoord6"},
        {15, 4, 28, "in_vMultiTexCoord7"},
    };
    // The loop indexes the expected table by kNumAttributes, so a differing count has to stop the
    // test before it reads past that table.
    ASSERT_EQ(RenderBatch::kNumAttributes, 10);
    for (int i = 0; i < RenderBatch::kNumAttributes; ++i)
    {
        const RenderBatch::Attribute& attribute = RenderBatch::s_aAttributes[i];
        SCOPED_TRACE(attribute.m_uiIndex);
        EXPECT_EQ(attribute.m_uiIndex, aExpected[i].m_uiIndex);
        EXPECT_EQ(attribute.m_nComponents, aExpected[i].m_nComponents);
        EXPECT_EQ(attribute.m_nOffset, static_cast<std::size_t>(aExpected[i].m_nFirstFloat) * 4);
        EXPECT_STREQ(attribute.m_pShaderInput, aExpected[i].m_pInput);
        EXPECT_LE(attribute.m_nOffset + attribute.m_nComponents * 4u, RenderBatch::kVertexSize);
    }
}

TEST_F(RenderBatchTest, AttributeFifteenCarriesTheAnchorAndTheThirdNonBranchWindValue)
{
    // Preparation fills the vertex anchors from the skin; skipping it keeps
    // the vertex's own; unwrapped coordinates replace the detail coordinates.
    struct Case
    {
        bool m_bSkipPreparation;
        bool m_bWithUnwrapped;
        float m_afAnchor[3];
        float m_afDetail[2];
    };
    // The three cases cover the default path and then each flag alone, so a changed anchor or
    // detail coordinate can be traced to one flag.
    const Case aCases[] = {
        {false, false, {4.0f, 5.0f, 6.0f}, {0.25f, 0.5f}},
        {true, false, {-1.0f, -2.0f, -3.0f}, {0.25f, 0.5f}},
        {false, true, {4.0f, 5.0f, 6.0f}, {0.75f, 0.125f}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_bSkipPreparation << c.m_bWithUnwrapped);
        NodeSkin skin;
        MakeSkin(skin, 3, {0, 1, 2});
        // The skin's anchor of 4, 5, 6 differs from the -1, -2, -3 written into the vertices
        // below, so the result tells which of the two reached the batch.
        skin.SetAnchor(ZelVector3(4.0f, 5.0f, 6.0f), false);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            NodeSkinVertex& v = skin.GetVertices()[i];
            v.m_afAnchor[0] = -1.0f;
            v.m_afAnchor[1] = -2.0f;
            v.m_afAnchor[2] = -3.0f;
            // The wind value differs per vertex (0.625, 1.625, 2.625), which would expose a value
            // copied from the wrong record. Neither flag may alter it.
            v.m_fWindNonBranchZ = 0.625f + static_cast<float>(i);
            v.m_afDetailTexCoord[0] = 0.25f;
            v.m_afDetailTexCoord[1] = 0.5f;
            skin.GetExtras()[i].m_afUnwrappedUv[0] = 0.75f;
            skin.GetExtras()[i].m_afUnwrappedUv[1] = 0.125f;
        }

        RenderBatch batch;
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, c.m_bSkipPreparation, c.m_bWithUnwrapped));
        // The last table entry is attribute 15. Its index and offset are asserted first, because
        // the raw reads below depend on them.
        const RenderBatch::Attribute& attribute = RenderBatch::s_aAttributes[RenderBatch::kNumAttributes - 1];
        ASSERT_EQ(attribute.m_uiIndex, 15u);
        ASSERT_EQ(attribute.m_nOffset, 112u);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            float afValues[4];
            // Reads the four floats as a vertex fetch would: stride 140, start at byte 112. For
            // vertex 2 that is byte 392. The first three hold the anchor, the fourth the wind
            // value.
            std::memcpy(afValues, batch.GetVertexBytes() + i * 140 + attribute.m_nOffset, sizeof(afValues));
            EXPECT_EQ(afValues[0], c.m_afAnchor[0]);
            EXPECT_EQ(afValues[1], c.m_afAnchor[1]);
            EXPECT_EQ(afValues[2], c.m_afAnchor[2]);
            EXPECT_EQ(afValues[3], 0.625f + static_cast<float>(i));
            EXPECT_EQ(BatchVertex(batch, i).m_afDetailTexCoord[0], c.m_afDetail[0]);
            EXPECT_EQ(BatchVertex(batch, i).m_afDetailTexCoord[1], c.m_afDetail[1]);
        }
    }
}

// The triangle skin goes first, so the quad indices 0 to 7 arrive as 3 to 10. Mixing the two kinds
// makes it visible that the primitive belongs to the whole batch and not to each skin.
TEST_F(RenderBatchTest, QuadSkinsAddTheirQuadListAndMakeTheBatchQuads)
{
    NodeSkin quads;
    MakeQuadSkin(quads, 2);
    ASSERT_EQ(quads.GetIndexCount(), 12u); // the triangle list is kept beside the quads

    RenderBatch batch;
    NodeSkin triangle;
    MakeSkin(triangle, 3, {0, 1, 2});
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), triangle, false, false));
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), quads, false, false));
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeQuads);
    EXPECT_EQ(batch.GetIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The last skin decides: 11 indices read as quads.
    EXPECT_EQ(batch.GetPrimitiveCount(), 2u);

    // A quad list without entries counts as no quads.
    NodeSkin emptyQuads;
    MakeSkin(emptyQuads, 3, {0, 1, 2});
    // The flag to keep quads is set but the list is empty, so the skin falls back to triangles and
    // turns the batch back from quads.
    emptyQuads.SetQuads(nullptr, 0, true);
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), emptyQuads, false, false));
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeTriangles);
}

// AccountSkin adds a skin's primitives to a running sum without touching indices or vertex bytes.
// It still sets the primitive, so the last skin decides here as well.
TEST_F(RenderBatchTest, AccountedSkinsAreCountedNotCopied)
{
    NodeSkin quads;
    MakeQuadSkin(quads, 10);
    NodeSkin triangles;
    MakeSkin(triangles, 4, {0, 1, 2, 0, 2, 3});

    RenderBatch batch;
    EXPECT_EQ(batch.AccountSkin(quads), 10u);
    EXPECT_EQ(batch.GetCountedPrimitives(), 10u);
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeQuads);
    EXPECT_EQ(batch.GetIndexCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCount(), 0u);
    EXPECT_EQ(batch.GetPrimitiveCount(), 10u);

    // The counted sum wins whatever the index list holds.
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), triangles, false, false));
    EXPECT_EQ(batch.GetIndexCount(), 6u);
    EXPECT_EQ(batch.GetPrimitiveCount(), 10u);
    // Six indices make 2 triangles, added to the 10 quads for 12. The sum counts primitives of
    // whatever kind, even though the batch now reports triangles.
    EXPECT_EQ(batch.AccountSkin(triangles), 2u);
    EXPECT_EQ(batch.GetPrimitiveCount(), 12u);
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeTriangles);
}

TEST_F(RenderBatchTest, OnlyValidSkinBoundsGrowTheBatchBounds)
{
    const ZelBox start(0, 0, 0, 1, 1, 1);
    struct Case
    {
        const char* m_pName;
        ZelBox m_skinBounds;
        ZelBox m_expected;
    };
    // The inverted box has a minimum x of 5 above its maximum of 4, which makes it invalid as a
    // whole. The valid one is merged per axis: x runs from -1 to 1, y from 0 to 3 and z from 0 to
    // 1.
    const Case aCases[] = {
        {"empty", ZelBox(), start},
        {"inverted", ZelBox(5, 5, 5, 4, 6, 6), start},
        {"valid", ZelBox(-1, 0.5f, 0, 0.5f, 3, 0.25f), ZelBox(-1, 0, 0, 1, 3, 1)},
    };
    // Both ways of taking in a skin must follow the same bounds rule, so each case runs once
    // through AddSkin and once through AccountSkin.
    for (bool bAccount : {false, true})
    {
        for (const Case& c : aCases)
        {
            SCOPED_TRACE(::testing::Message() << c.m_pName << (bAccount ? " accounted" : " added"));
            NodeSkin seed, skin;
            MakeSkin(seed, 3, {0, 1, 2}, 0.0f, start);
            MakeSkin(skin, 3, {0, 1, 2}, 0.0f, c.m_skinBounds);
            RenderBatch batch;
            // The seed gives the batch valid bounds first. Without it, an ignored box could not be
            // told from one that wrongly replaced the bounds.
            ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), seed, false, false));
            ASSERT_EQ(batch.GetBounds(), start);
            if (bAccount)
                batch.AccountSkin(skin);
            else
                ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
            EXPECT_EQ(batch.GetBounds(), c.m_expected);
        }
    }
}

TEST_F(RenderBatchTest, VertexCapacityDoublesUntilItHoldsTheBatch)
{
    struct Case
    {
        std::uint32_t m_uiVertices;
        std::size_t m_nCapacity;
    };
    // Each count sits at or just past a limit. 10,000 vertices fill 1,400,000 bytes exactly and
    // cause no growth; one more needs 1,400,140 and doubles it. 50,000 vertices need 7,000,000
    // bytes, so the capacity doubles three times in one call, to 11,200,000.
    const Case aCases[] = {{10000, 1400000}, {10001, 2800000}, {20001, 5600000}, {50000, 11200000}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_uiVertices);
        NodeSkin skin;
        // The last index names the highest vertex, so the range check is met at its upper limit.
        MakeSkin(skin, c.m_uiVertices, {0, 1, c.m_uiVertices - 1});
        RenderBatch batch;
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        EXPECT_EQ(batch.GetVertexByteCapacity(), c.m_nCapacity);
        EXPECT_EQ(batch.GetVertexByteCount(), c.m_uiVertices * 140u);
        EXPECT_EQ(BatchVertex(batch, c.m_uiVertices - 1).m_afPosition[0], static_cast<float>(c.m_uiVertices - 1));
    }

    // Contents survive growth between skins.
    NodeSkin small, large;
    MakeSkin(small, 3, {0, 1, 2}, 7.0f);
    // Together the skins need 10,003 records, or 1,400,420 bytes, so the second addition forces
    // the growth while the first skin's data is already in place. Vertex 2 must still read 7 + 2 =
    // 9.
    MakeSkin(large, 10000, {0, 1, 2}, 50.0f);
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), small, false, false));
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), large, false, false));
    EXPECT_EQ(batch.GetVertexByteCapacity(), 2800000u);
    EXPECT_EQ(BatchVertex(batch, 2).m_afPosition[0], 9.0f);
    EXPECT_EQ(BatchVertex(batch, 3).m_afPosition[0], 50.0f);
}

// A reset batch is meant to be refilled, so whatever is costly to rebuild survives: storage and
// buffer names. The lines flag and the primitive stay too, while totals, counts and bounds start
// over.
TEST_F(RenderBatchTest, ResetEmptiesContentsButKeepsCapacityBuffersPrimitiveAndLines)
{
    FakeRenderer renderer;
    m_app.m_bUseVertexBuffers = true;
    NodeSkin quads;
    MakeQuadSkin(quads, 3000); // 12,000 vertices: grows the vertex bytes
    // Valid bounds replace the invalid ones MakeQuadSkin leaves, so that the later check for
    // invalid bounds really shows the reset cleared them.
    quads.SetRenderInfo(false, 1, 1, 0, 1, ZelBox(0, 0, 0, 1, 1, 1), false);

    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), quads, false, false));
    // Everything the reset must clear is made nonzero first: the counted primitives, both totals
    // and, through the upload, the buffer names that must be kept.
    batch.AccountSkin(quads);
    batch.AddToTotal(0, 5);
    batch.AddToTotal(1, 7);
    batch.SetLines(true);
    batch.UploadIfBuffered(UnownedHostServices());
    const std::size_t nCapacity = batch.GetVertexByteCapacity();
    const unsigned int uiIndexBuffer = batch.GetIndexBuffer();
    const unsigned int uiVertexBuffer = batch.GetVertexBuffer();
    ASSERT_NE(uiIndexBuffer, 0u);
    ASSERT_NE(uiVertexBuffer, 0u);

    batch.Reset();
    EXPECT_EQ(batch.GetIndexCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCapacity(), nCapacity);
    EXPECT_GE(batch.GetIndices().capacity(), 12000u);
    EXPECT_EQ(batch.GetTotal(0), 0u);
    EXPECT_EQ(batch.GetTotal(1), 0u);
    EXPECT_EQ(batch.GetCountedPrimitives(), 0u);
    EXPECT_EQ(batch.GetPrimitiveCount(), 0u);
    EXPECT_FALSE(batch.GetBounds().IsValid());
    EXPECT_EQ(batch.GetIndexBuffer(), uiIndexBuffer);
    EXPECT_EQ(batch.GetVertexBuffer(), uiVertexBuffer);
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeQuads);
    EXPECT_TRUE(batch.IsLines());

    // Nothing to draw, although the old buffer objects still exist.
    batch.Draw(UnownedHostServices());
    EXPECT_TRUE(renderer.m_vDraws.empty());
}

// The fourth distinct index, 3, is one past the last of 3 vertices. The batch must look as it did
// before the call, with 3 indices and 3 * 140 = 420 bytes, and report a single error line.
TEST_F(RenderBatchTest, SkinWithAnIndexPastItsVerticesIsLeftOutWhole)
{
    NodeSkin good, bad;
    MakeSkin(good, 3, {0, 1, 2});
    MakeSkin(bad, 3, {0, 1, 2, 1, 2, 3});

    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), good, false, false));
    EXPECT_FALSE(batch.AddSkin(UnownedHostServices(), bad, false, false));
    EXPECT_EQ(batch.GetIndices(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(batch.GetVertexByteCount(), 420u);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
}

// An empty skin counts as success, unlike a skin with a bad index, so callers need not filter
// empty skins out.
TEST_F(RenderBatchTest, EmptySkinAddsNothing)
{
    NodeSkin empty;
    RenderBatch batch;
    EXPECT_TRUE(batch.AddSkin(UnownedHostServices(), empty, false, false));
    EXPECT_EQ(batch.GetIndexCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCount(), 0u);
    EXPECT_EQ(batch.AccountSkin(empty), 0u);
    EXPECT_FALSE(batch.GetBounds().IsValid());
}

TEST_F(RenderBatchTest, UploadFillsTwoBuffersWhoseNamesAreReused)
{
    FakeRenderer renderer;
    NodeSkin skin;
    MakeSkin(skin, 4, {0, 1, 2, 0, 2, 3});

    {
        RenderBatch batch;
        // Nothing to upload yet, and nothing without vertex buffers.
        batch.Upload(UnownedHostServices());
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        // The application's vertex buffer switch has not been set yet, so this call must leave the
        // filled batch alone.
        batch.UploadIfBuffered(UnownedHostServices());
        EXPECT_TRUE(renderer.m_vUploads.empty());

        m_app.m_bUseVertexBuffers = true;
        batch.UploadIfBuffered(UnownedHostServices());
        // Asserted fatally because the lines below index into the recorded uploads. Indices go
        // first with 6 * 4 = 24 bytes, then vertices with 4 * 140 = 560.
        ASSERT_EQ(renderer.m_vUploads.size(), 2u);
        EXPECT_EQ(renderer.m_vUploads[0].m_eTarget, RenderBatchRenderer::Target::Indices);
        EXPECT_EQ(renderer.m_vUploads[0].m_uiNameIn, 0u);
        EXPECT_EQ(renderer.m_vUploads[0].m_nBytes, 24u);
        EXPECT_EQ(renderer.m_vUploads[1].m_eTarget, RenderBatchRenderer::Target::Vertices);
        EXPECT_EQ(renderer.m_vUploads[1].m_nBytes, 560u);
        const unsigned int uiIndexBuffer = batch.GetIndexBuffer();
        const unsigned int uiVertexBuffer = batch.GetVertexBuffer();
        EXPECT_NE(uiIndexBuffer, uiVertexBuffer);

        // Refilling with twice the data gives 12 indices (48 bytes) and 8 vertices (1,120 bytes).
        // The names passed in must be those of the first round, or each refill would create new
        // buffers.
        batch.Reset();
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        batch.Upload(UnownedHostServices());
        ASSERT_EQ(renderer.m_vUploads.size(), 4u);
        EXPECT_EQ(renderer.m_vUploads[2].m_uiNameIn, uiIndexBuffer);
        EXPECT_EQ(renderer.m_vUploads[2].m_nBytes, 48u);
        EXPECT_EQ(renderer.m_vUploads[3].m_uiNameIn, uiVertexBuffer);
        EXPECT_EQ(renderer.m_vUploads[3].m_nBytes, 1120u);
        EXPECT_EQ(batch.GetIndexBuffer(), uiIndexBuffer);
        EXPECT_EQ(batch.GetVertexBuffer(), uiVertexBuffer);
        EXPECT_TRUE(m_app.m_vFailures.empty());

        // Clears the record inside the scope, so that the deletions counted after it can only come
        // from the batch's destructor.
        renderer.m_vDeleted.clear();
    }
    // The destructor deletes both buffer objects.
    EXPECT_EQ(renderer.m_vDeleted.size(), 2u);
}

TEST_F(RenderBatchTest, DrawUsesTheBuffersOnlyWhileTheyHoldTheCurrentContents)
{
    FakeRenderer renderer;
    NodeSkin skin;
    MakeSkin(skin, 4, {0, 1, 2, 0, 2, 3});
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));

    // The lambda captures the batch by reference and reads its pointers and count when called. The
    // same check therefore fits both the 6 indices now and the 12 after the second addition, even
    // if the storage moved.
    auto expectClientArrays = [&](const RenderBatchRenderer::DrawCall& call) {
        EXPECT_EQ(call.m_uiVertexBuffer, 0u);
        EXPECT_EQ(call.m_uiIndexBuffer, 0u);
        EXPECT_EQ(call.m_pVertices, batch.GetVertexBytes());
        EXPECT_EQ(call.m_puiIndices, batch.GetIndices().data());
        EXPECT_EQ(call.m_nCount, static_cast<int>(batch.GetIndexCount()));
    };

    // No vertex buffers: client arrays.
    batch.Draw(UnownedHostServices());
    ASSERT_EQ(renderer.m_vDraws.size(), 1u);
    expectClientArrays(renderer.m_vDraws.back());
    EXPECT_EQ(renderer.m_vDraws.back().m_nMode, RenderBatch::kModeTriangles);

    // Uploaded: the buffer objects.
    m_app.m_bUseVertexBuffers = true;
    // The upload makes the buffers match the contents, which is the condition for drawing from
    // them. The AddSkin further down breaks that match again.
    batch.Upload(UnownedHostServices());
    batch.Draw(UnownedHostServices());
    ASSERT_EQ(renderer.m_vDraws.size(), 2u);
    EXPECT_EQ(renderer.m_vDraws.back().m_uiVertexBuffer, batch.GetVertexBuffer());
    EXPECT_EQ(renderer.m_vDraws.back().m_uiIndexBuffer, batch.GetIndexBuffer());
    EXPECT_EQ(renderer.m_vDraws.back().m_nCount, 6);

    // Filled again but not uploaded: the buffers are stale, the arrays are not.
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
    batch.Draw(UnownedHostServices());
    ASSERT_EQ(renderer.m_vDraws.size(), 3u);
    expectClientArrays(renderer.m_vDraws.back());
    EXPECT_EQ(renderer.m_vDraws.back().m_nCount, 12);
}

TEST_F(RenderBatchTest, LinesFlagDrawsTheSameIndicesAsLines)
{
    FakeRenderer renderer;
    NodeSkin quads;
    MakeQuadSkin(quads, 2);
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), quads, false, false));

    struct Case
    {
        bool m_bLines;
        int m_nMode;
    };
    // Two quads hold 8 indices, and the draw count stays 8 in both modes: only the mode changes,
    // no separate line index list is built.
    for (const Case& c : {Case{false, RenderBatch::kModeQuads}, Case{true, RenderBatch::kModeLines}})
    {
        batch.SetLines(c.m_bLines);
        batch.Draw(UnownedHostServices());
        ASSERT_FALSE(renderer.m_vDraws.empty());
        EXPECT_EQ(renderer.m_vDraws.back().m_nMode, c.m_nMode);
        EXPECT_EQ(renderer.m_vDraws.back().m_nCount, 8);
    }
    // The lines flag does not change the primitive or its count.
    EXPECT_EQ(batch.GetPrimitive(), RenderBatch::kModeQuads);
    EXPECT_EQ(batch.GetPrimitiveCount(), 2u);
}

TEST_F(RenderBatchTest, FailedUploadIsReportedAndDrawingFallsBackToClientArrays)
{
    struct Case
    {
        RenderBatchRenderer::Target m_eTarget;
        RenderBatchRenderer::UploadError m_eError;
        const char* m_pExpected;
    };
    // Sizes are in units of 1,048,576 bytes with one decimal: 1,400,000 gives 1.335, shown as 1.3,
    // and 120,000 gives 0.114, shown as 0.1. An error other than out of memory passes the
    // renderer's own text through unchanged.
    const Case aCases[] = {
        // 10,000 vertices of 140 bytes: 1,400,000 bytes.
        {RenderBatchRenderer::Target::Vertices, RenderBatchRenderer::UploadError::OutOfMemory,
         "OpenGL failed to allocate 1.3 MB of video RAM\n"},
        // 30,000 indices of 4 bytes: 120,000 bytes.
        {RenderBatchRenderer::Target::Indices, RenderBatchRenderer::UploadError::OutOfMemory,
         "OpenGL failed to allocate 0.1 MB of video RAM\n"},
        {RenderBatchRenderer::Target::Vertices, RenderBatchRenderer::UploadError::Other, "invalid operation"},
    };
    NodeSkin skin;
    std::vector<std::uint32_t> vIndices;
    // The modulo keeps each index below the skin's 10,000 vertices; an index beyond them would
    // make AddSkin refuse the skin.
    for (std::uint32_t i = 0; i < 30000; ++i)
        vIndices.push_back(i % 10000);
    MakeSkin(skin, 10000, vIndices);

    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pExpected);
        FakeRenderer renderer;
        renderer.m_eFailTarget = c.m_eTarget;
        renderer.m_eFailure = c.m_eError;
        renderer.m_strFailureText = "invalid operation";
        // The application outlives the loop passes, so failures from the previous case must go
        // before the count below can expect exactly one. The renderer and the batch are new in
        // each pass.
        m_app.m_vFailures.clear();
        m_app.m_bUseVertexBuffers = true;

        RenderBatch batch;
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        batch.UploadIfBuffered(UnownedHostServices());
        // One failing target gives one report, although the other buffer was uploaded as well.
        ASSERT_EQ(m_app.m_vFailures.size(), 1u);
        EXPECT_EQ(m_app.m_vFailures[0], c.m_pExpected);
        // Both buffers were tried and keep their names.
        EXPECT_EQ(renderer.m_vUploads.size(), 2u);
        EXPECT_NE(batch.GetIndexBuffer(), 0u);
        EXPECT_NE(batch.GetVertexBuffer(), 0u);

        // Even while the host still answers true, the failed buffers are not drawn from.
        batch.Draw(UnownedHostServices());
        ASSERT_EQ(renderer.m_vDraws.size(), 1u);
        EXPECT_EQ(renderer.m_vDraws[0].m_uiVertexBuffer, 0u);
        EXPECT_EQ(renderer.m_vDraws[0].m_pVertices, batch.GetVertexBytes());
        EXPECT_EQ(renderer.m_vDraws[0].m_puiIndices, batch.GetIndices().data());
        EXPECT_EQ(renderer.m_vDraws[0].m_nCount, 30000);
    }
}

TEST_F(RenderBatchTest, FailureSizeUsesADecimalPointInAnyLocale)
{
    DecimalCommaLocale locale;
    // The locale may not be installed on the machine, and without it the test could not show
    // anything, so it is skipped rather than passed.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    FakeRenderer renderer;
    renderer.m_eFailure = RenderBatchRenderer::UploadError::OutOfMemory;
    m_app.m_bUseVertexBuffers = true;
    NodeSkin skin;
    // 2,100,000 / 1,048,576 is about 2.003, so the text must read 2.0, where a number formatted by
    // the active locale would read 2,0.
    MakeSkin(skin, 15000, {0, 1, 2}); // 2,100,000 bytes
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
    batch.Upload(UnownedHostServices());
    // The locale only needs to be active while the message is formed during the upload; it is put
    // back before the checks run.
    locale.Restore();
    ASSERT_EQ(m_app.m_vFailures.size(), 1u);
    EXPECT_EQ(m_app.m_vFailures[0], "OpenGL failed to allocate 2.0 MB of video RAM\n");
}

TEST_F(RenderBatchTest, WithoutARendererNothingIsUploadedOrDrawn)
{
    // Holds only if each fake renderer of an earlier test has removed itself on destruction.
    ASSERT_EQ(RenderBatchRenderer::Get(), nullptr);
    m_app.m_bUseVertexBuffers = true;
    NodeSkin skin;
    MakeSkin(skin, 3, {0, 1, 2});
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
    batch.UploadIfBuffered(UnownedHostServices());
    batch.Draw(UnownedHostServices());
    // A missing renderer is not a failure: no names are handed out and nothing is reported,
    // although the application asks for vertex buffers.
    EXPECT_EQ(batch.GetIndexBuffer(), 0u);
    EXPECT_TRUE(m_app.m_vFailures.empty());
}

TEST_F(RenderBatchTest, BatchOverAnImmediateBufferHandsSkinsToTheBuffer)
{
    FakeRenderer renderer;
    ZelImmediateModeBuffer buffer;
    // The buffer is declared before the batch and so outlives it. A batch built this way reserves
    // no vertex storage of its own.
    RenderBatch batch(&buffer);
    EXPECT_EQ(batch.GetVertexByteCapacity(), 0u);

    NodeSkin triangles, quads;
    MakeSkin(triangles, 4, {0, 1, 2, 0, 2, 3});
    MakeQuadSkin(quads, 2);
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), triangles, false, false));
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), quads, false, false));

    // The buffer holds both skins, the second offset by the first.
    EXPECT_EQ(buffer.GetVertexCount(), 12);
    // The quads arrive as their 8 quad indices raised by the first skin's 4 vertices, 4 to 11, and
    // not as the 12 indices of their triangle list.
    EXPECT_EQ(buffer.GetDef().m_vIndices,
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The batch keeps nothing and draws nothing.
    EXPECT_EQ(batch.GetIndexCount(), 0u);
    EXPECT_EQ(batch.GetVertexByteCount(), 0u);
    batch.Draw(UnownedHostServices());
    EXPECT_TRUE(renderer.m_vDraws.empty());
}

// The passed host and the fixture's application are given different behaviour, so a batch that
// asked the wrong one would either skip the upload or leave traces in the application.
TEST_F(RenderBatchTest, FaultsAndBufferUseAreTheHostsHandedInNotTheApplications)
{
    // A host that uses vertex buffers while the registered application does not.
    class BufferHost : public RecordingHostServices
    {
    public:
        bool UseVertexBuffers() override { return true; }
        void OnRenderingFailure(const char* pReason) override { m_vFailures.emplace_back(pReason); }
        std::vector<std::string> m_vFailures;
    };
    BufferHost host;
    FakeRenderer renderer;
    NodeSkin good, bad;
    MakeSkin(good, 3, {0, 1, 2});
    // Index 3 with 3 vertices is one too many. The expected console line names both numbers, and
    // it must reach the host passed to AddSkin.
    MakeSkin(bad, 3, {0, 1, 3});

    RenderBatch batch;
    EXPECT_FALSE(batch.AddSkin(host, bad, false, false));
    EXPECT_EQ(host.m_vLines,
              std::vector<std::string>{"<error> Render batch: skin index 3 names no vertex (the skin has 3).\n"});
    ASSERT_TRUE(batch.AddSkin(host, good, false, false));
    batch.UploadIfBuffered(host);
    EXPECT_EQ(renderer.m_vUploads.size(), 2u);

    // The fake fails the vertex buffer's upload only.
    renderer.m_eFailure = RenderBatchRenderer::UploadError::Other;
    renderer.m_strFailureText = "no room";
    batch.Upload(host);
    EXPECT_EQ(host.m_vFailures, std::vector<std::string>{"no room"});
    EXPECT_TRUE(m_app.m_vFailures.empty());
    EXPECT_TRUE(m_app.ConsoleLines().empty());
}
