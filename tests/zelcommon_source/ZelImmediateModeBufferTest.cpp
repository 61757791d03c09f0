/*
 * Checks the buffer that stages vertices and indices call by call, packs the vertices into
 * interleaved records and hands both to a renderer for upload and drawing. The fixture installs a
 * recording host and a fake renderer, so a typical test fills a buffer, finishes it, and compares
 * the recorded uploads, draws and failures with the buffer's own definition. Order matters: an
 * attribute has to be set before the vertex that carries it, and indexed drawing comes after the
 * finishing calls. Both recorders outlive buffers made inside a loop, so such tests clear the
 * records they count between cases.
 */
#include "ZelGeometryBufferDef.h"
#include "ZelGeometryBufferRenderer.h"
#include "ZelImmediateModeBuffer.h"
#include "ZelImmediateModeBufferDef.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Host with the two answers geometry buffers ask beyond the recording host,
// and a record of rendering failures.
class GeometryTestApp : public RecordingSysApp
{
public:
    // Reads a public flag, so a test can switch the answer between two draws and see the new value
    // arrive in the renderer's bind record.
    bool UsesShaders() override { return m_bUsesShaders; }
    // Builds a std::string from the text, so the record stays valid after the caller's message
    // buffer is gone; pReason must not be null.
    void OnRenderingFailure(const char* pReason) override { m_vFailures.emplace_back(pReason); }

    bool m_bUsesShaders = true;
    std::vector<std::string> m_vFailures;
};

// Records what a geometry buffer asks of the GL side.
class FakeRenderer : public ZelGeometryBufferRenderer
{
public:
    struct Upload_
    {
        Target m_eTarget;
        std::vector<unsigned char> m_vBytes;
    };
    struct DrawRecord
    {
        int m_nPrimitive;
        int m_nCount;
        int m_nIndexType;
        std::size_t m_nByteOffset;
    };

    // Copies the bytes, because the buffer empties its staged arrays once the upload is done.
    // Names count up from 1, which leaves 0 to mean "no buffer", and a name is handed out even
    // when an error is set for the call.
    UploadResult Upload(Target eTarget, const void* pBytes, std::size_t nBytes) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(pBytes);
        m_vUploads.push_back({eTarget, std::vector<unsigned char>(p, p + nBytes)});
        UploadResult result;
        result.m_uiName = m_uiNextName++;
        result.m_eError = m_eNextError;
        result.m_strError = m_strNextError;
        return result;
    }
    // Both names are recorded, vertex before index, ahead of being zeroed through the references.
    // The caller's definition thus reads 0 afterwards, which the reset test depends on.
    void DeleteBuffers(unsigned int& uiVertexBuffer, unsigned int& uiIndexBuffer, bool) override
    {
        m_vDeleted.push_back(uiVertexBuffer);
        m_vDeleted.push_back(uiIndexBuffer);
        uiVertexBuffer = uiIndexBuffer = 0;
    }
    // The three flags are independent, so one call may bind, draw and unbind or do just one of
    // these. A draw record appears only with m_bDraw set; an empty m_vDraws therefore means that
    // nothing was drawn, not that Draw was not called.
    void Draw(const DrawCall& call) override
    {
        if (call.m_bBind)
            m_vBinds.push_back(call.m_bUsesShaders);
        if (call.m_bDraw)
            m_vDraws.push_back({call.m_nPrimitive, call.m_nCount, call.m_nIndexType, call.m_nByteOffset});
        if (call.m_bUnbind)
            ++m_nUnbinds;
    }
    // The staged indices are reached through m_pFather, since the index list belongs to the
    // general definition and not to the immediate-mode one. No first index or count is passed in,
    // so the whole list is what gets recorded.
    void DrawStaged(const ZelImmediateModeBufferDef& def, int nPrimitive) override
    {
        m_vStagedPrimitives.push_back(nPrimitive);
        m_vStagedIndices = def.m_pFather->m_vIndices;
    }

    unsigned int m_uiNextName = 1;
    // Stays in force for later uploads until a test changes it; it is not consumed by the upload
    // that reports it.
    UploadError m_eNextError = UploadError::None;
    std::string m_strNextError;
    std::vector<Upload_> m_vUploads;
    std::vector<unsigned int> m_vDeleted;
    std::vector<bool> m_vBinds;
    int m_nUnbinds = 0;
    std::vector<DrawRecord> m_vDraws;
    std::vector<int> m_vStagedPrimitives;
    std::vector<std::uint32_t> m_vStagedIndices;
};

class ImmediateModeBufferTest : public ::testing::Test
{
protected:
    // A missing host makes the assertion fail and the test body is skipped, so no test runs
    // against half a setup. The renderer is installed through a global pointer, which is why
    // TearDown has to take it out again.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.IsInstalled());
        m_app.m_bUseVertexBuffers = true;
        ZelGeometryBufferRenderer::Install(&m_renderer);
    }
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while
    // m_renderer still exists.
    void TearDown() override { ZelGeometryBufferRenderer::Install(nullptr); }

    // Three vertices with colour and normal, finished.
    void FillColoredTriangle(ZelImmediateModeBuffer& buffer)
    {
        // Colour and normal are current values that the following Vertex3 calls pick up, so
        // setting them once before the first vertex covers all three. FinishVertices is left to
        // the caller, who may add more vertices first.
        buffer.Color4(1.0f, 0.5f, 0.0f, 1.0f);
        buffer.Normal3(0.0f, 0.0f, 1.0f);
        buffer.Vertex3(0.0f, 0.0f, 0.0f);
        buffer.Vertex3(1.0f, 0.0f, 0.0f);
        buffer.Vertex3(0.0f, 1.0f, 0.0f);
    }

    GeometryTestApp m_app;
    FakeRenderer m_renderer;
};

// Copies through memcpy because a byte vector gives no alignment guarantee for float and a cast
// would break aliasing rules. nOffset + 4 must lie within v, as the index is unchecked.
float FloatAt(const std::vector<unsigned char>& v, std::size_t nOffset)
{
    float f;
    std::memcpy(&f, &v[nOffset], 4);
    return f;
}

// Turns packed indices of 1, 2 or 4 bytes back into 32-bit values. Each value is copied into the
// first bytes of a zeroed integer, which gives the right number on a little-endian machine: bytes
// 70 11 with nSize 2 become 0x1170 = 4464. A tail shorter than nSize is dropped.
std::vector<std::uint32_t> Widen(const std::vector<unsigned char>& v, int nSize)
{
    std::vector<std::uint32_t> vOut;
    for (std::size_t i = 0; i + nSize <= v.size(); i += nSize)
    {
        std::uint32_t u = 0;
        std::memcpy(&u, &v[i], nSize);
        vOut.push_back(u);
    }
    return vOut;
}
} // namespace

// A record is 16 bytes of position, 4 of packed colour and 12 of normal, hence stride 32 with
// colour at 16 and normal at 20. The position takes four floats although Vertex3 is given three,
// because w is stored as 1.
TEST_F(ImmediateModeBufferTest, ColorAndNormalVerticesInterleaveWithStride32)
{
    ZelImmediateModeBuffer buffer;
    FillColoredTriangle(buffer);
    buffer.FinishVertices();

    const ZelGeometryBufferDef& def = buffer.GetDef();
    EXPECT_EQ(def.m_nVertexSize, 32);
    EXPECT_EQ(def.m_nCoordOffset, 0);
    EXPECT_EQ(def.m_nColorOffset, 16);
    EXPECT_EQ(def.m_nNormalOffset, 20);
    EXPECT_EQ(def.m_nMaxCoordSize, 4);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(def.m_anTexCoordOffset[i], -1) << "layer " << i;

    // Golden bytes of the second vertex: x y z w, R G B A, normal.
    ASSERT_EQ(m_renderer.m_vUploads.size(), 1u);
    const std::vector<unsigned char>& v = m_renderer.m_vUploads[0].m_vBytes;
    ASSERT_EQ(v.size(), 96u);
    EXPECT_EQ(m_renderer.m_vUploads[0].m_eTarget, ZelGeometryBufferRenderer::Target::Vertices);
    // The second record starts at byte 32, so x is at 32, y at 36 and w at 44. Its colour follows
    // at 32 + 16 = 48 and its normal at 32 + 20 = 52, with the normal's z at 60.
    EXPECT_EQ(FloatAt(v, 32), 1.0f);
    EXPECT_EQ(FloatAt(v, 36), 0.0f);
    EXPECT_EQ(FloatAt(v, 44), 1.0f);
    // Green is 0.5 x 255 = 127.5, truncated to 127 = 0x7F and not rounded up to 0x80.
    const unsigned char abRgba[4] = {0xFF, 0x7F, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(&v[48], abRgba, 4), 0);
    EXPECT_EQ(FloatAt(v, 52), 0.0f);
    EXPECT_EQ(FloatAt(v, 60), 1.0f);

    // The upload empties the staged arrays but keeps the count and the name.
    EXPECT_TRUE(buffer.GetImmediateDef().m_vCoords.empty());
    EXPECT_TRUE(buffer.GetImmediateDef().m_vColors.empty());
    EXPECT_EQ(buffer.GetVertexCount(), 3);
    EXPECT_EQ(def.m_uiVertexBuffer, 1u);
}

// Attributes are laid out in a fixed order: position, colour, normal, then texture layers by
// rising number. An absent attribute takes no space and has offset -1, so whatever follows it
// moves forward.
TEST_F(ImmediateModeBufferTest, LayoutFollowsTheAttributesGiven)
{
    struct Case
    {
        const char* m_pName;
        bool m_bColor;
        bool m_bNormal;
        int m_anLayerSizes[8];
        int m_nStride;
        int m_nColorOffset;
        int m_nNormalOffset;
        int m_anLayerOffsets[8];
    };
    // With colour and layers 0 and 7, layer 0 starts at 16 + 4 = 20 and takes two floats, layer 7
    // starts at 28 and takes four, and the stride is 44. In the last row the layers add up to 26
    // floats, so the stride is 32 + 104 = 136.
    const Case aCases[] = {
        {"position only", false, false, {0}, 16, -1, -1, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"normal only", false, true, {0}, 28, -1, 16, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"colour, layers 0 and 7", true, false, {2, 0, 0, 0, 0, 0, 0, 4}, 44, 16, -1, {20, -1, -1, -1, -1, -1, -1, 28}},
        {"all", true, true, {2, 3, 3, 4, 3, 3, 4, 4}, 32 + 4 * 26, 16, 20, {32, 40, 52, 64, 80, 92, 104, 120}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        ZelImmediateModeBuffer buffer;
        if (c.m_bColor)
            buffer.Color4(0.0f, 0.0f, 0.0f, 1.0f);
        if (c.m_bNormal)
            buffer.Normal3(0.0f, 1.0f, 0.0f);
        // A size of 0 matches no branch, so that layer gets no call and must come out with offset
        // -1.
        for (int i = 0; i < 8; ++i)
        {
            if (c.m_anLayerSizes[i] == 2)
                buffer.TexCoord2(i, 0.25f, 0.5f);
            else if (c.m_anLayerSizes[i] == 3)
                buffer.TexCoord3(i, 1.0f, 2.0f, 3.0f);
            else if (c.m_anLayerSizes[i] == 4)
                buffer.TexCoord4(i, 1.0f, 2.0f, 3.0f, 4.0f);
        }
        buffer.Vertex3(1.0f, 2.0f, 3.0f);
        buffer.Vertex3(4.0f, 5.0f, 6.0f);
        buffer.FinishVertices();
        const ZelGeometryBufferDef& def = buffer.GetDef();
        EXPECT_EQ(def.m_nVertexSize, c.m_nStride);
        EXPECT_EQ(def.m_nColorOffset, c.m_nColorOffset);
        EXPECT_EQ(def.m_nNormalOffset, c.m_nNormalOffset);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(def.m_anTexCoordOffset[i], c.m_anLayerOffsets[i]) << "layer " << i;
        ASSERT_EQ(m_renderer.m_vUploads.size(), 1u);
        EXPECT_EQ(m_renderer.m_vUploads[0].m_vBytes.size(), static_cast<std::size_t>(2 * c.m_nStride));
        // The second vertex's position starts its record.
        EXPECT_EQ(FloatAt(m_renderer.m_vUploads[0].m_vBytes, c.m_nStride), 4.0f);
        // The renderer is shared by all cases while the buffer is new each time; without this the
        // next case would find two uploads and read the wrong one.
        m_renderer.m_vUploads.clear();
    }
}

// Red goes to the lowest byte and alpha to the highest, which is R G B A in little-endian memory.
// For the first row, 255 is 0xFF, 127 is 0x7F shifted by 8, blue adds nothing and alpha is 0xFF
// shifted by 24, giving 0xFF007FFF. For red -0.5, -127.5 truncates to -127, whose low byte is
// 0x81.
TEST_F(ImmediateModeBufferTest, Color4PacksChannelsTruncatedWithoutClamping)
{
    struct Case
    {
        float r, g, b, a;
        std::uint32_t m_uiPacked;
    };
    // Converting NaN straight to an integer is undefined in C++, so the NaN row pins the channel
    // to a definite 0.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Case aCases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFF007FFFu},
        {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {0.999f, 0.0039f, 0.0f, 0.0f, 0x000000FEu}, // 254.7 and 0.99 truncate
        // Out of range is not clamped: 2 x 255 = 510 keeps its low byte and
        // does not spill into the next channel.
        {2.0f, 0.0f, 0.0f, 0.0f, 0x000000FEu},
        {-0.5f, 0.0f, 0.0f, 1.0f, 0xFF000081u}, // -127
        {fNaN, 0.0f, 0.0f, 1.0f, 0xFF000000u},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(ZelImmediateModeBufferDef::PackColor(c.r, c.g, c.b, c.a), c.m_uiPacked)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
    }

    ZelImmediateModeBuffer buffer;
    EXPECT_EQ(buffer.GetImmediateDef().m_uiColor, 0xFF000000u) << "initially opaque black";
    buffer.Color4(1.0f, 0.5f, 0.0f, 1.0f);
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    ASSERT_EQ(buffer.GetImmediateDef().m_vColors.size(), 1u);
    EXPECT_EQ(buffer.GetImmediateDef().m_vColors[0], 0xFF007FFFu);
}

// A layer keeps the largest size it has been given, because all vertices share one record layout.
// The later two-component call therefore still stages four floats for the vertex.
TEST_F(ImmediateModeBufferTest, TexCoordSizeGrowsAndNeverShrinks)
{
    ZelImmediateModeBuffer buffer;
    buffer.TexCoord2(1, 0.1f, 0.2f);
    buffer.TexCoord4(1, 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(buffer.GetDef().m_anMaxTexCoordSize[1], 4);
    buffer.TexCoord2(1, 5.0f, 6.0f);
    EXPECT_EQ(buffer.GetDef().m_anMaxTexCoordSize[1], 4);
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    // The last r and q stay behind the new s and t.
    const std::vector<float> vExpected = {5.0f, 6.0f, 3.0f, 4.0f};
    EXPECT_EQ(buffer.GetImmediateDef().m_avTexCoords[1], vExpected);
    // Layers never given stay unstaged.
    EXPECT_TRUE(buffer.GetImmediateDef().m_avTexCoords[0].empty());
}

// Valid layers are 0 to 7, and the cases probe both sides of that range. The warning has to name
// the entry point that was called, so the vector forms are checked under their own names.
TEST_F(ImmediateModeBufferTest, TexCoordOutsideLayerRangeWarnsAndStagesNothing)
{
    struct Case
    {
        const char* m_pName;
        int m_nLayer;
        void (*m_fnCall)(ZelImmediateModeBuffer&, int);
    };
    // Static so that the lambdas can use it without a capture; a lambda with captures would not
    // convert to the plain function pointer in Case.
    static const float s_af[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const Case aCases[] = {
        {"TexCoord2", 8, [](ZelImmediateModeBuffer& b, int n) { b.TexCoord2(n, 1.0f, 2.0f); }},
        {"TexCoord3", 8, [](ZelImmediateModeBuffer& b, int n) { b.TexCoord3(n, 1.0f, 2.0f, 3.0f); }},
        {"TexCoord3v", -1, [](ZelImmediateModeBuffer& b, int n) { b.TexCoord3v(n, s_af); }},
        {"TexCoord4", 100, [](ZelImmediateModeBuffer& b, int n) { b.TexCoord4(n, 1.0f, 2.0f, 3.0f, 4.0f); }},
        {"TexCoord4v", 8, [](ZelImmediateModeBuffer& b, int n) { b.TexCoord4v(n, s_af); }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_app.ClearRecords();
        ZelImmediateModeBuffer buffer;
        c.m_fnCall(buffer, c.m_nLayer);
        // A vertex is staged after the rejected call, because coordinates reach the arrays only
        // with a vertex; empty arrays before it would prove nothing.
        buffer.Vertex3(0.0f, 0.0f, 0.0f);
        const std::string strExpected = "<warning> Texture layer " + std::to_string(c.m_nLayer) + " passed to " +
                                        c.m_pName + " exceeds range of [0,7]\n";
        ASSERT_EQ(m_app.ConsoleLines().size(), 1u);
        EXPECT_EQ(m_app.ConsoleLines()[0], strExpected);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(buffer.GetDef().m_anMaxTexCoordSize[i], 0);
            EXPECT_TRUE(buffer.GetImmediateDef().m_avTexCoords[i].empty());
        }
    }
}

// Types 0, 1 and 2 select indices of 1, 2 and 4 bytes, and a value too large for the type keeps
// its low bits. 70000 is 0x11170, so one byte keeps 0x70 and two bytes keep 0x1170 = 4464. The
// caller has to choose a type wide enough for the vertex numbers.
TEST_F(ImmediateModeBufferTest, FinishIndicesConvertsToTheTypeWidth)
{
    struct Case
    {
        int m_nType;
        int m_nSize;
        std::vector<std::uint32_t> m_vExpected;
    };
    const Case aCases[] = {
        {0, 1, {1, 2, 0x70}},    // 70000 = 0x11170
        {1, 2, {1, 2, 4464}},    // low 16 bits
        {2, 4, {1, 2, 70000}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_nType);
        m_renderer.m_vUploads.clear();
        ZelImmediateModeBuffer buffer;
        buffer.AddIndex(1);
        buffer.AddIndex(2);
        buffer.AddIndex(70000);
        EXPECT_FALSE(buffer.IsEmpty());
        buffer.FinishIndices(c.m_nType);
        ASSERT_EQ(m_renderer.m_vUploads.size(), 1u);
        EXPECT_EQ(m_renderer.m_vUploads[0].m_eTarget, ZelGeometryBufferRenderer::Target::Indices);
        EXPECT_EQ(m_renderer.m_vUploads[0].m_vBytes.size(), static_cast<std::size_t>(3 * c.m_nSize));
        EXPECT_EQ(Widen(m_renderer.m_vUploads[0].m_vBytes, c.m_nSize), c.m_vExpected);
        // The count is held apart from the staged list, which the upload has emptied; IsEmpty must
        // not judge by the list alone.
        EXPECT_EQ(buffer.GetDef().m_nNumIndices, 3);
        EXPECT_TRUE(buffer.GetDef().m_vIndices.empty());
        EXPECT_FALSE(buffer.IsEmpty()) << "uploaded indices count";
    }
}

TEST_F(ImmediateModeBufferTest, FinishIndicesWithUnknownTypeReportsAndUploadsNothing)
{
    ZelImmediateModeBuffer buffer;
    buffer.AddIndex(0);
    buffer.FinishIndices(3);
    EXPECT_EQ(m_app.ConsoleText(), "<error> Invalid switch/case in CTamrelGeometryBuffer::FinishIndices()");
    // The renderer is still called once, but with zero bytes, so the check is for an empty record
    // and not for a missing one.
    ASSERT_EQ(m_renderer.m_vUploads.size(), 1u);
    EXPECT_TRUE(m_renderer.m_vUploads[0].m_vBytes.empty());

    // Drawing such a buffer names the missing index type instead of drawing.
    m_app.ClearRecords();
    // No vertices were uploaded here either, yet the index type is the complaint expected on the
    // console, so the missing vertices must not silence it.
    buffer.DrawIndexed(6);
    EXPECT_TRUE(m_renderer.m_vDraws.empty());
    EXPECT_EQ(m_app.CountConsole("Invalid index type switch/case"), 1u);
}

// A count of -1 means all indices, and the byte offset is the first index times the index size.
// Starting at 4 with 8 indices ends exactly at 12 and is drawn; starting at 10 with 6 would end at
// 16 and is refused whole instead of being shortened.
TEST_F(ImmediateModeBufferTest, DrawIndexedRangesAndCodes)
{
    ZelImmediateModeBuffer buffer;
    for (int i = 0; i < 4; ++i)
        buffer.Vertex3(static_cast<float>(i), 0.0f, 0.0f);
    // Twelve indices cycle over the four vertices, so each index is valid and the cases differ
    // only in range and primitive.
    for (int i = 0; i < 12; ++i)
        buffer.AddIndex(i % 4);
    buffer.FinishVertices();
    buffer.FinishIndices(1);

    struct Case
    {
        int m_nPrimitive, m_nFirst, m_nCount;
        bool m_bDrawn;
        int m_nExpectedCount;
        std::size_t m_nExpectedOffset;
    };
    const Case aCases[] = {
        {6, 0, -1, true, 12, 0},
        {6, 3, 6, true, 6, 6}, // byte 3 x 2
        {8, 4, 8, true, 8, 8},
        {6, 0, 0, false, 0, 0},
        {6, 10, 6, false, 0, 0}, // past the uploaded indices
        {6, -3, 3, false, 0, 0},
        {9, 0, -1, false, 0, 0}, // no such primitive
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_nPrimitive << " " << c.m_nFirst << " " << c.m_nCount);
        m_renderer.m_vDraws.clear();
        buffer.DrawIndexed(c.m_nPrimitive, c.m_nFirst, c.m_nCount);
        if (!c.m_bDrawn)
        {
            EXPECT_TRUE(m_renderer.m_vDraws.empty());
            // A refused call leaves no record to inspect, so the expected count and offset in such
            // rows are unused.
            continue;
        }
        ASSERT_EQ(m_renderer.m_vDraws.size(), 1u);
        EXPECT_EQ(m_renderer.m_vDraws[0].m_nPrimitive, c.m_nPrimitive);
        EXPECT_EQ(m_renderer.m_vDraws[0].m_nCount, c.m_nExpectedCount);
        EXPECT_EQ(m_renderer.m_vDraws[0].m_nIndexType, 1);
        EXPECT_EQ(m_renderer.m_vDraws[0].m_nByteOffset, c.m_nExpectedOffset);
    }
    // Exactly one message is expected across the loop: the bad primitive reports itself, while the
    // refused ranges do not raise this error.
    EXPECT_EQ(m_app.CountConsole("<error> Invalid primitive switch/case in CTamrelGeometryBuffer::DrawIndexed()\n"), 1u);

    // Binding and unbinding follow the flags; shaders decide the binding kind.
    m_renderer.m_vBinds.clear();
    m_renderer.m_nUnbinds = 0;
    m_app.m_bUsesShaders = false;
    // One call binds without unbinding and the other does the reverse, so a single bind record and
    // a single unbind show that the two flags are not tied together.
    buffer.DrawIndexed(6, 0, -1, true, false);
    buffer.DrawIndexed(6, 0, -1, false, true);
    EXPECT_EQ(m_renderer.m_vBinds, std::vector<bool>{false});
    EXPECT_EQ(m_renderer.m_nUnbinds, 1);
}

// Uploaded indices alone are not enough to draw, since they would refer to a vertex buffer that
// does not exist.
TEST_F(ImmediateModeBufferTest, IndicesWithoutUploadedVerticesDrawNothing)
{
    ZelImmediateModeBuffer buffer;
    buffer.AddIndex(0);
    buffer.AddIndex(1);
    buffer.AddIndex(2);
    buffer.FinishIndices(2);
    buffer.DrawIndexed(6);
    EXPECT_TRUE(m_renderer.m_vDraws.empty());
}

// With vertex buffers off, the finishing calls leave the data where it is and compute no layout,
// so the vertex size stays -1. The staged coordinates are 4 vertices x 4 floats = 16.
TEST_F(ImmediateModeBufferTest, WithoutVertexBuffersEverythingStaysStagedAndDrawsImmediately)
{
    m_app.m_bUseVertexBuffers = false;
    ZelImmediateModeBuffer buffer;
    FillColoredTriangle(buffer);
    buffer.Vertex3(1.0f, 1.0f, 0.0f);
    const int anQuad[4] = {0, 1, 3, 2};
    for (int n : anQuad)
        buffer.AddIndex(n);
    buffer.FinishVertices();
    buffer.FinishIndices(2);

    EXPECT_TRUE(m_renderer.m_vUploads.empty());
    EXPECT_EQ(buffer.GetDef().m_nVertexSize, -1);
    EXPECT_EQ(buffer.GetImmediateDef().m_vCoords.size(), 16u);
    EXPECT_EQ(buffer.GetDef().m_vIndices.size(), 4u);

    // The range is not carried over to the staged path: first 2 and count 1 are given, yet the
    // renderer receives the definition with all four indices.
    buffer.DrawIndexed(8, 2, 1);
    EXPECT_TRUE(m_renderer.m_vDraws.empty());
    EXPECT_EQ(m_renderer.m_vStagedPrimitives, std::vector<int>{8});
    EXPECT_EQ(m_renderer.m_vStagedIndices, (std::vector<std::uint32_t>{0, 1, 3, 2}));
}

TEST_F(ImmediateModeBufferTest, UploadFailuresGoToTheApplication)
{
    struct Case
    {
        ZelGeometryBufferRenderer::UploadError m_eError;
        const char* m_pGlText;
        const char* m_pExpected;
    };
    // 96 bytes are about 0.00009 MB and print as 0.0. For the other kind of error the renderer's
    // text is passed on unchanged, without a line end being added.
    const Case aCases[] = {
        // 3 vertices x 32 bytes
        {ZelGeometryBufferRenderer::UploadError::OutOfMemory, "", "OpenGL failed to allocate 0.0 MB of video RAM\n"},
        {ZelGeometryBufferRenderer::UploadError::Other, "invalid value", "invalid value"},
    };
    for (const Case& c : aCases)
    {
        m_app.m_vFailures.clear();
        m_renderer.m_eNextError = c.m_eError;
        m_renderer.m_strNextError = c.m_pGlText;
        ZelImmediateModeBuffer buffer;
        FillColoredTriangle(buffer);
        buffer.FinishVertices();
        ASSERT_EQ(m_app.m_vFailures.size(), 1u);
        EXPECT_EQ(m_app.m_vFailures[0], c.m_pExpected);
        // The renderer returns a name even with an error, and holding on to it lets a later Reset
        // hand it back for deletion.
        EXPECT_NE(buffer.GetDef().m_uiVertexBuffer, 0u) << "the name is kept";
    }
}

TEST_F(ImmediateModeBufferTest, OutOfMemoryReportsTheSizeInMegabytes)
{
    m_renderer.m_eNextError = ZelGeometryBufferRenderer::UploadError::OutOfMemory;
    ZelImmediateModeBuffer buffer;
    // 196,608 + 16,384 = 212,992 indices of 4 bytes each. Dividing by 1,048,576 gives 0.8125,
    // large enough to show a digit other than 0 after the point.
    for (int i = 0; i < 3 * 65536 + 65536 / 4; ++i)
        buffer.AddIndex(i);
    buffer.FinishIndices(2); // 851,968 bytes = 0.8125 MB
    ASSERT_EQ(m_app.m_vFailures.size(), 1u);
    EXPECT_EQ(m_app.m_vFailures[0], "OpenGL failed to allocate 0.8 MB of video RAM\n");
}

// Vertex 0 has no colour and vertex 1 has one, so no single record layout fits both.
// FinishVertices is expected to report one error, upload nothing and leave the staged data alone:
// 2 vertices x 4 floats = 8.
TEST_F(ImmediateModeBufferTest, AttributeGivenAfterTheFirstVertexIsNotUploaded)
{
    ZelImmediateModeBuffer buffer;
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    buffer.Color4(1.0f, 0.0f, 0.0f, 1.0f); // too late for vertex 0
    buffer.Vertex3(1.0f, 0.0f, 0.0f);
    buffer.FinishVertices();
    EXPECT_TRUE(m_renderer.m_vUploads.empty());
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    EXPECT_EQ(buffer.GetImmediateDef().m_vCoords.size(), 8u) << "nothing lost";
}

TEST_F(ImmediateModeBufferTest, ResetReturnsToTheNewState)
{
    ZelImmediateModeBuffer buffer;
    FillColoredTriangle(buffer);
    buffer.TexCoord2(3, 1.0f, 1.0f);
    buffer.AddIndex(0);
    buffer.FinishVertices();
    buffer.FinishIndices(0);
    // Both names are read before Reset, which sets them to 0 in the definition.
    const unsigned int uiVertexName = buffer.GetDef().m_uiVertexBuffer;
    const unsigned int uiIndexName = buffer.GetDef().m_uiIndexBuffer;

    buffer.Reset();
    EXPECT_EQ(m_renderer.m_vDeleted, (std::vector<unsigned int>{uiVertexName, uiIndexName}));
    const ZelGeometryBufferDef& def = buffer.GetDef();
    EXPECT_EQ(def.m_uiVertexBuffer, 0u);
    EXPECT_EQ(def.m_uiIndexBuffer, 0u);
    EXPECT_EQ(def.m_nVertexSize, -1);
    EXPECT_EQ(def.m_nMaxCoordSize, 0);
    EXPECT_EQ(def.m_nColorOffset, -1);
    EXPECT_EQ(def.m_anMaxTexCoordSize[3], 0);
    EXPECT_EQ(def.m_nNumIndices, 0);
    EXPECT_TRUE(buffer.IsEmpty());
    const ZelImmediateModeBufferDef& imm = buffer.GetImmediateDef();
    EXPECT_EQ(imm.m_uiColor, 0xFF000000u);
    EXPECT_EQ(imm.m_afNormal[2], 1.0f);
    EXPECT_FALSE(imm.m_bColorUsed);
    EXPECT_FALSE(imm.m_abLayerUsed[3]);
    EXPECT_EQ(buffer.GetVertexCount(), 0);

    // A new fill lays out afresh: no colour, no normal now.
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    // The stride shows whether any attribute flag survived: a leftover colour would add 4 bytes
    // and a leftover normal 12, while position alone gives 16.
    buffer.FinishVertices();
    EXPECT_EQ(buffer.GetDef().m_nVertexSize, 16);
}

// The constructor reserves by vertex: 200 need 800 floats for positions and 600 for normals. A
// size set later takes effect when the first vertex is staged, so it has to be set before that.
// The comparisons are lower bounds because a vector may allocate more than asked.
TEST_F(ImmediateModeBufferTest, ReserveSizeAppliesAtTheFirstVertexOfAFill)
{
    ZelImmediateModeBuffer buffer(200);
    EXPECT_GE(buffer.GetImmediateDef().m_vCoords.capacity(), 800u);
    EXPECT_GE(buffer.GetImmediateDef().m_vNormals.capacity(), 600u);
    buffer.SetReserveSize(10000);
    buffer.Normal3(0.0f, 0.0f, 1.0f);
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    EXPECT_GE(buffer.GetImmediateDef().m_vNormals.capacity(), 10000u);
    EXPECT_GE(buffer.GetImmediateDef().m_vCoords.capacity(), 10000u);
}

TEST_F(ImmediateModeBufferTest, StagedVertexLookupStopsAtTheStagedData)
{
    // The immediate-mode draw reads vertices by staged index; an index past
    // the staged vertices must not be read.
    ZelImmediateModeBuffer buffer;
    buffer.Color4(0.0f, 1.0f, 0.0f, 1.0f);
    buffer.TexCoord3(2, 1.0f, 2.0f, 3.0f);
    buffer.Vertex3(1.0f, 2.0f, 3.0f);
    ZelStagedVertex vertex;
    ASSERT_TRUE(buffer.GetImmediateDef().GetStagedVertex(0, vertex));
    EXPECT_EQ(vertex.m_nPositionSize, 4);
    EXPECT_EQ(vertex.m_pPosition[2], 3.0f);
    EXPECT_TRUE(vertex.m_bHasColor);
    // A null pointer marks an attribute that was not given, so a reader has to test it before use.
    EXPECT_EQ(vertex.m_pNormal, nullptr);
    EXPECT_EQ(vertex.m_anTexCoordSize[2], 3);
    EXPECT_EQ(vertex.m_apTexCoords[2][1], 2.0f);
    EXPECT_FALSE(buffer.GetImmediateDef().GetStagedVertex(1, vertex));
    // Adding 1 to this index wraps to 0 in 32 bits, so a bounds check written as index + 1 <=
    // count would let it through.
    EXPECT_FALSE(buffer.GetImmediateDef().GetStagedVertex(0xFFFFFFFFu, vertex));
}

// Uses TEST and not the fixture, as the fixture would bring in a host and a renderer. It also
// needs earlier hosts to have unregistered themselves.
TEST(ImmediateModeBufferNoHost, WorksWithoutApplicationOrRenderer)
{
    // Nothing registered: staging works, nothing is uploaded or printed.
    ASSERT_EQ(ZelSysApp::Instance(), nullptr);
    ZelImmediateModeBuffer buffer;
    // Layer 9 is out of range, so this takes the warning path with no host there to print it.
    buffer.TexCoord2(9, 0.0f, 0.0f);
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    buffer.AddIndex(0);
    buffer.FinishVertices();
    buffer.FinishIndices(2);
    EXPECT_EQ(buffer.GetVertexCount(), 1);
    // The result is true even with no renderer installed, so it does not prove that anything was
    // drawn.
    EXPECT_TRUE(buffer.DrawIndexed(6));
    buffer.Reset();
    EXPECT_TRUE(buffer.IsEmpty());
}
