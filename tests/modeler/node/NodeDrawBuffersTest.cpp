/*
 * Tests the solid, line and point buffers that node drawing fills: how much they reserve, what
 * they upload when finished and when they are emptied. A recording renderer writes uploads and
 * draws to an event log, and the tests compare the log's order as well as its contents.
 */
#include "NodeDrawFakes.h"
#include "RecordingSysApp.h"

#include "node/NodeDrawBuffers.h"
#include "node/NodeDrawTable.h"

#include <gtest/gtest.h>

namespace
{
void AddTriangle(ZelImmediateModeBuffer& buffer)
{
    // Read before the vertices are added, so a second triangle in the same buffer gets indices 3,
    // 4 and 5 instead of pointing at the first one.
    const int nBase = buffer.GetVertexCount();
    buffer.Vertex3(0, 0, 0);
    buffer.Vertex3(1, 0, 0);
    buffer.Vertex3(0, 1, 0);
    for (int i = 0; i < 3; ++i)
        buffer.AddIndex(nBase + i);
}
} // namespace

TEST(NodeDrawBuffers, SolidBufferReservesForLargeGeometry)
{
    NodeDrawBuffers buffers;
    EXPECT_EQ(buffers.Solid().GetImmediateDef().m_nReserveSize, 10000);
    EXPECT_EQ(buffers.Lines().GetImmediateDef().m_nReserveSize, 0);
    EXPECT_EQ(buffers.Points().GetImmediateDef().m_nReserveSize, 0);
    // A vector may allocate more than it was asked for, so the capacity is checked as a lower
    // bound.
    EXPECT_GE(buffers.Lines().GetImmediateDef().m_vCoords.capacity(), 800u);
}

TEST(NodeDrawBuffers, FinishUploadsFilledBuffersWith32BitIndicesAndResetsEmptyOnes)
{
    RecordingSysApp app;
    app.m_bUseVertexBuffers = true;
    EventLog log;
    RecordingGeometryRenderer renderer(log);

    NodeDrawBuffers buffers;
    AddTriangle(buffers.Solid());
    AddTriangle(buffers.Solid());
    AddTriangle(buffers.Points());
    buffers.Finish();

    // Solid: 6 vertices of 16 bytes, 6 indices of 4 bytes; lines untouched;
    // points: 3 vertices, 3 indices.
    EXPECT_EQ(log, (EventLog{"upload vertices 96", "upload indices 24", "upload vertices 48", "upload indices 12"}));
    EXPECT_EQ(buffers.Solid().GetDef().m_nIndexType, 2);
    EXPECT_FALSE(buffers.Solid().IsEmpty());
    EXPECT_TRUE(buffers.Lines().IsEmpty());

    // Drops the upload entries so that the draw call is compared alone.
    log.clear();
    buffers.Solid().DrawIndexed(NodeDrawTable::kPrimitiveTriangles);
    EXPECT_EQ(log, (EventLog{"elements 6 6"}));
}

TEST(NodeDrawBuffers, ResetUnlessBatchKeepsTheGeometryInBatchMode)
{
    for (bool bBatch : {false, true})
    {
        SCOPED_TRACE(bBatch);
        RecordingSysApp app;
        app.m_bBatchMode = bBatch;
        NodeDrawBuffers buffers;
        AddTriangle(buffers.Solid());
        AddTriangle(buffers.Lines());
        AddTriangle(buffers.Points());
        buffers.ResetUnlessBatch(app);
        // Outside batch mode each buffer must be empty with 0 vertices; in batch mode each keeps
        // its 3.
        for (ZelImmediateModeBuffer* pBuffer : {&buffers.Solid(), &buffers.Lines(), &buffers.Points()})
        {
            EXPECT_EQ(pBuffer->IsEmpty(), !bBatch);
            EXPECT_EQ(pBuffer->GetVertexCount(), bBatch ? 3 : 0);
        }
    }
}
