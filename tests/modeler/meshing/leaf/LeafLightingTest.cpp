// The lighting leans of a mesh leaf on one vertex whose frame lies level
// (normal x, tangent y, binormal z). A range curve of one half keeps level
// normals level, so the lean alone decides where the normal ends.

#include "meshing/leaf/LeafLighting.h"
#include "node/NodeSkinVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Absolute slack per component for the hand-computed expectations; the test that compares a leaf
// with its lone vertices uses exact equality instead.
const float kTolerance = 1e-5f;

// The frame is right-handed (x cross y is z), so a turn within the xy plane moves normal and
// tangent together and leaves the binormal alone.
NodeSkinVertex LevelVertex(const ZelVector3& vPosition)
{
    NodeSkinVertex vertex;
    vPosition.Store(vertex.m_afPosition);
    ZelVector3(1.0f, 0.0f, 0.0f).Store(vertex.m_afNormal);
    ZelVector3(0.0f, 1.0f, 0.0f).Store(vertex.m_afTangent);
    ZelVector3(0.0f, 0.0f, 1.0f).Store(vertex.m_afBinormal);
    return vertex;
}

// The expectations of the range test fit a height of 2 x range - 1, so one half gives height 0 and
// the remap adds no tilt of its own to a lean.
LeafMeshSettings LevelSettings()
{
    LeafMeshSettings settings;
    settings.m_lightingRange.m_fConstant = 0.5f;
    return settings;
}

// The level settings with the three leans' shares.
LeafMeshSettings LeanSettings(float fLocal, float fGlobal, float fPuffiness, bool bPerVertex)
{
    LeafMeshSettings settings = LevelSettings();
    settings.m_fLocalSmoothing = fLocal;
    settings.m_fGlobalSmoothing = fGlobal;
    settings.m_fPuffiness = fPuffiness;
    settings.m_bPerVertexSmoothing = bPerVertex;
    return settings;
}

// A leaf of width 1 whose start lies along -y of its anchor.
LeafLighting::Input InputFromStart()
{
    // The vector runs from the start to the anchor, so a whole local lean takes the normal to +y.
    LeafLighting::Input input;
    input.m_fWidth = 1.0f;
    input.m_vFromStart = ZelVector3(0.0f, 2.0f, 0.0f);
    return input;
}

// The actual value is a raw float triple because vertices store their vectors as arrays. A NaN
// component fails the check too.
void ExpectNear(const ZelVector3& expected, const float* pActual, const char* pWhat)
{
    EXPECT_NEAR(expected.x, pActual[0], kTolerance) << pWhat;
    EXPECT_NEAR(expected.y, pActual[1], kTolerance) << pWhat;
    EXPECT_NEAR(expected.z, pActual[2], kTolerance) << pWhat;
}
} // namespace

TEST(LeafLighting, EachLeanTurnsTheFrameByItsShareOfTheAngle)
{
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* pWhat;
        float fLocal;
        float fGlobal;
        bool bPerVertex;
        ZelVector3 vNormal;
        ZelVector3 vTangent;
    };
    // The start lies along -y of the anchor (the leaf points +y), the
    // lighting anchor along +y (away: -y).
    const Case cases[] = {
        {"no lean", 0.0f, 0.0f, false, ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)},
        {"whole local lean", 1.0f, 0.0f, false, ZelVector3(0, 1, 0), ZelVector3(-1, 0, 0)},
        {"half local lean", 0.5f, 0.0f, false, ZelVector3(h, h, 0), ZelVector3(-h, h, 0)},
        {"whole global lean", 0.0f, 1.0f, false, ZelVector3(0, -1, 0), ZelVector3(1, 0, 0)},
        {"per vertex: from the vertex, not the anchor", 1.0f, 0.0f, true, ZelVector3(h, h, 0), ZelVector3(-h, h, 0)},
    };
    // From normal +x to target +y is a quarter turn, so a share of 1/2 turns by 45 degrees and
    // gives (h, h, 0). The tangent makes the same turn, from (0, 1, 0) to (-h, h, 0). The global
    // target -y turns the other way, which sends the tangent to +x.
    for (const Case& c : cases)
    {
        const LeafMeshSettings settings = LeanSettings(c.fLocal, c.fGlobal, 0.0f, c.bPerVertex);
        LeafLighting::Input input = InputFromStart();
        // The lighting anchor is present in every case, so it is the zero global share alone that
        // keeps it from pulling on the normal.
        input.m_bAnchor = true;
        input.m_vFromAnchor = ZelVector3(0.0f, -2.0f, 0.0f);
        // Per vertex, the vertex at (2, 0, 0) sees the start along (2, 2, 0).
        NodeSkinVertex vertex = LevelVertex(ZelVector3(2.0f, 0.0f, 0.0f));
        // The sum covers the vertices handed to Lean; with a single vertex it is that vertex's own
        // position.
        input.m_vPositionSum = ZelVector3::Load(vertex.m_afPosition);
        LeafLighting::Lean(settings, input, &vertex, 1);
        ExpectNear(c.vNormal, vertex.m_afNormal, c.pWhat);
        ExpectNear(c.vTangent, vertex.m_afTangent, c.pWhat);
        // Each of these turns is about z, so the binormal must come through unchanged.
        ExpectNear(ZelVector3(0, 0, 1), vertex.m_afBinormal, c.pWhat);
    }
}

TEST(LeafLighting, NoLeanWithoutADirectionToLeanTo)
{
    struct Case
    {
        const char* pWhat;
        float fLocal;
        float fGlobal;
        float fPuffiness;
        bool bAnchor;
        ZelVector3 vFromStart;
    };
    // Each case gives one lean its whole share and takes away its direction: a zero vector from
    // the start, an unset anchor flag, or a vertex lying on the centre. In the last, the sum (2,
    // 0, 0) over one vertex puts the centre at the vertex.
    const Case cases[] = {
        {"the leaf sits on its start", 1.0f, 0.0f, 0.0f, true, ZelVector3()},
        {"no lighting anchor", 0.0f, 1.0f, 0.0f, false, ZelVector3(0, 2, 0)},
        {"puffiness at the centre itself", 0.0f, 0.0f, 1.0f, true, ZelVector3(0, 2, 0)},
    };
    for (const Case& c : cases)
    {
        const LeafMeshSettings settings = LeanSettings(c.fLocal, c.fGlobal, c.fPuffiness, false);
        LeafLighting::Input input;
        input.m_fWidth = 1.0f;
        input.m_vFromStart = c.vFromStart;
        input.m_bAnchor = c.bAnchor;
        // The vector is set even when the flag is not: if Lean read it regardless, the normal
        // would end at -z and the check would fail.
        input.m_vFromAnchor = ZelVector3(0.0f, 0.0f, -2.0f);
        NodeSkinVertex vertex = LevelVertex(ZelVector3(2.0f, 0.0f, 0.0f));
        input.m_vPositionSum = ZelVector3::Load(vertex.m_afPosition);
        LeafLighting::Lean(settings, input, &vertex, 1);
        // The normal must keep its value, so normalising a zero direction into NaN would fail here
        // as well.
        ExpectNear(ZelVector3(1, 0, 0), vertex.m_afNormal, c.pWhat);
    }
}

TEST(LeafLighting, PuffinessLeansNormalsOutFromTheCentre)
{
    LeafMeshSettings settings = LevelSettings();
    settings.m_fPuffiness = 1.0f;
    NodeSkinVertex vertices[2] = {LevelVertex(ZelVector3(0.0f, 1.0f, 0.0f)),
                                  LevelVertex(ZelVector3(0.0f, -1.0f, 0.0f))};
    LeafLighting::Input input;
    input.m_fWidth = 1.0f;
    // The position sum stays at its default because the two positions cancel out. The centre is
    // then the origin, and the whole share turns the normals a quarter turn in opposite
    // directions, to +y and -y.
    LeafLighting::Lean(settings, input, vertices, 2);
    ExpectNear(ZelVector3(0, 1, 0), vertices[0].m_afNormal, "above the centre");
    ExpectNear(ZelVector3(0, -1, 0), vertices[1].m_afNormal, "below the centre");
}

TEST(LeafLighting, TheRangeCurveSetsTheNormalsHeight)
{
    struct Case
    {
        float fRange;
        ZelVector3 vNormal;
    };
    const float h = std::sqrt(0.5f);
    // A range of 1 gives height 1 beside the level part (1, 0), which normalises to (h, 0, h); a
    // range of 0 gives height -1 and the mirrored result.
    const Case cases[] = {{0.5f, ZelVector3(1, 0, 0)}, {1.0f, ZelVector3(h, 0, h)}, {0.0f, ZelVector3(h, 0, -h)}};
    for (const Case& c : cases)
    {
        LeafMeshSettings settings;
        settings.m_lightingRange.m_fConstant = c.fRange;
        // The incoming height of 0.3 leaves no trace in the results: under a constant curve the
        // range alone sets the height.
        const ZelVector3 v = LeafLighting::RemapNormal(settings, ZelVector3(1.0f, 0.0f, 0.3f));
        const float af[3] = {v.x, v.y, v.z};
        ExpectNear(c.vNormal, af, "remapped");
    }
}

// A leaf's vertices lean together; each must end exactly as it would alone,
// whatever normal, frame or place the vertex before it had. Here the first
// two share their normal but not their tangent or place, normals then
// alternate, and the last already points at the shared target (no turn).
TEST(LeafLighting, EachVertexOfALeafLeansAsItWouldAlone)
{
    struct Case
    {
        const char* pWhat;
        float fLocal;
        float fPuffiness;
        bool bPerVertex;
    };
    // Shares below 1 leave each resulting normal dependent on the one it started from; a whole
    // lean would land normals on the target and hide a turn carried over from the vertex before.
    const Case cases[] = {
        {"one target for all", 0.5f, 0.0f, false},
        {"a target per vertex", 0.5f, 0.0f, true},
        {"out from the centre", 0.0f, 0.7f, false},
    };
    const float h = std::sqrt(0.5f);
    const ZelVector3 avNormals[5] = {ZelVector3(1, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 0, 1), ZelVector3(1, 0, 0),
                                     ZelVector3(0, 1, 0)};
    const ZelVector3 avTangents[5] = {ZelVector3(0, 1, 0), ZelVector3(0, h, h), ZelVector3(1, 0, 0),
                                      ZelVector3(0, 0, 1), ZelVector3(1, 0, 0)};
    for (const Case& c : cases)
    {
        const LeafMeshSettings settings = LeanSettings(c.fLocal, 0.0f, c.fPuffiness, c.bPerVertex);
        LeafLighting::Input input = InputFromStart();
        NodeSkinVertex vertices[5];
        for (int i = 0; i < 5; ++i)
        {
            // The five positions sum to (10, 5, 5), so the centre is (2, 1, 1), exactly where
            // vertex 2 lies: the puffiness case therefore also covers a vertex without a direction
            // amid others that have one. The binormal stays at z for all five, so some frames are
            // not orthogonal; that does no harm, as two runs are compared with each other.
            vertices[i] = LevelVertex(ZelVector3(static_cast<float>(i), 1.0f, 0.5f * static_cast<float>(i)));
            avNormals[i].Store(vertices[i].m_afNormal);
            avTangents[i].Store(vertices[i].m_afTangent);
            input.m_vPositionSum += ZelVector3::Load(vertices[i].m_afPosition);
        }
        NodeSkinVertex alone[5];
        // Lean writes into the vertices it is given, so the copy must be taken before the joint
        // call.
        std::copy(vertices, vertices + 5, alone);
        LeafLighting::Lean(settings, input, vertices, 5);
        for (int i = 0; i < 5; ++i)
        {
            // Alone, but about the same centre.
            LeafLighting::Input one = input;
            // Lean divides the sum by the vertex count, which is 1 here. Passing the mean keeps
            // the centre at (2, 1, 1); the full sum would move it to (10, 5, 5) and change the
            // puffiness targets.
            one.m_vPositionSum = input.m_vPositionSum / 5.0f;
            LeafLighting::Lean(settings, one, &alone[i], 1);
            for (int k = 0; k < 3; ++k)
            {
                // Equality is exact, so any work shared between neighbouring vertices has to yield
                // the very same floats as computing each one afresh.
                EXPECT_EQ(alone[i].m_afNormal[k], vertices[i].m_afNormal[k]) << c.pWhat << ", vertex " << i;
                EXPECT_EQ(alone[i].m_afTangent[k], vertices[i].m_afTangent[k]) << c.pWhat << ", vertex " << i;
                EXPECT_EQ(alone[i].m_afBinormal[k], vertices[i].m_afBinormal[k]) << c.pWhat << ", vertex " << i;
            }
        }
    }
}
