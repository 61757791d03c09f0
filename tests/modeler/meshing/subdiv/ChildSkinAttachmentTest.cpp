#include "meshing/subdiv/ChildSkinAttachment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The parent's skin: a tube of radius 1 around +z, 8 vertices a ring, rings
// at z = 0 .. 6. Patch row * 8 + i lies between rings row, row + 1 and
// angles i, i + 1 (45 degrees a step), corners laid out as a branch lays
// them (0 and 1 on the ring nearer the tip), facing outward. Row 0 is the
// junction and row 5 the end: neither takes children.
const int kAround = 8;
const int kRows = 6;
const float kStep = 6.2831855f / kAround;

int32_t VertexIndex(int nRing, int i)
{
    return nRing * kAround + (i % kAround);
}

ZelVector3 VertexPosition(int nRing, int i)
{
    const float fAngle = static_cast<float>(i % kAround) * kStep;
    return ZelVector3(std::cos(fAngle), std::sin(fAngle), static_cast<float>(nRing));
}

ZelVector3 PointPosition(const SubDivPoint& point)
{
    return ZelVector3::Load(point.m_afValues + SubDivPoint::kPosition);
}

struct Tube
{
    std::vector<SkinPatch> patches;
    std::vector<SubDivFace> faces;
    std::vector<SubDivPoint> vertices;

    Tube()
    {
        vertices.assign(static_cast<size_t>((kRows + 1) * kAround), SubDivPoint());
        for (int r = 0; r <= kRows; ++r)
        {
            for (int i = 0; i < kAround; ++i)
                VertexPosition(r, i).Store(vertices[static_cast<size_t>(VertexIndex(r, i))].m_afValues +
                                           SubDivPoint::kPosition);
        }
        for (int r = 0; r < kRows; ++r)
        {
            for (int i = 0; i < kAround; ++i)
            {
                SkinPatch patch;
                SubDivFace face;
                const int aCorners[4][2] = {{r + 1, i + 1}, {r + 1, i}, {r, i}, {r, i + 1}};
                for (int k = 0; k < 4; ++k)
                {
                    VertexPosition(aCorners[k][0], aCorners[k][1]).Store(patch.m_aCorners[k].m_afPosition);
                    face.m_anVertices[k] = VertexIndex(aCorners[k][0], aCorners[k][1]);
                }
                face.m_bFlag = true;
                patch.m_bActive = 1;
                patch.m_bBody = r > 0 && r < kRows - 1;
                patches.push_back(patch);
                faces.push_back(face);
            }
        }
    }

    ControlSkin Skin() { return ControlSkin{patches, faces, vertices}; }

    std::vector<int32_t> Hidden() const
    {
        std::vector<int32_t> hidden;
        for (size_t p = 0; p < patches.size(); ++p)
        {
            EXPECT_EQ(patches[p].m_bActive != 0, faces[p].m_bFlag) << "patch " << p;
            if (patches[p].m_bActive == 0)
                hidden.push_back(static_cast<int32_t>(p));
        }
        return hidden;
    }

    // The control vertex at the ring point's position.
    int32_t IndexOf(const SubDivPoint& point) const
    {
        for (size_t v = 0; v < vertices.size(); ++v)
        {
            if (Distance(PointPosition(vertices[v]), PointPosition(point)) < 1e-5f)
                return static_cast<int32_t>(v);
        }
        return -1;
    }
};

// From the axis at z = 3.5 toward the middle of patch column 0.
const float kSearchAngle = kStep * 0.5f;
const ZelVector3 kSearch(std::cos(kSearchAngle), std::sin(kSearchAngle), 0.0f);

// The hole's boundary, as edges used by exactly one hidden patch.
std::set<std::pair<int32_t, int32_t>> BoundaryEdges(const Tube& tube, const std::vector<int32_t>& hidden)
{
    std::map<std::pair<int32_t, int32_t>, int> uses;
    for (int32_t p : hidden)
    {
        const SubDivFace& face = tube.faces[static_cast<size_t>(p)];
        for (int k = 0; k < 4; ++k)
        {
            const int32_t a = face.m_anVertices[k];
            const int32_t b = face.m_anVertices[(k + 1) % 4];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    std::set<std::pair<int32_t, int32_t>> edges;
    for (const auto& use : uses)
    {
        if (use.second == 1)
            edges.insert(use.first);
    }
    return edges;
}
} // namespace

// What the cut leaves: the start on the skin, a block of patches facing the
// search hidden, and the hole's boundary handed back as one closed ring of
// the parent's own control vertices. On a tube the far side lies under the
// projected footprint too; it must stay.
TEST(ChildSkinAttachment, TheHoleIsABlockOfFacingPatchesAndItsBoundaryComesBackAsOneRing)
{
    struct Case
    {
        const char* pName;
        float fRadius;
        float fUpper;
        float fLower;
        size_t nCovered;
        size_t nRing;
    };
    const Case cases[] = {
        {"inside one patch", 0.1f, 0.0f, 0.0f, 1, 4},
        {"three columns by three rows", 1.2f, 0.0f, 0.0f, 9, 12},
        {"stretched a row toward the base", 1.2f, 0.0f, 0.5f, 12, 14},
        {"stretched onto the end patches", 1.2f, 0.5f, 0.0f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Tube tube;
        ZelVector3 vStart(0.0f, 0.0f, 3.5f);
        std::vector<SubDivPoint> ring(2, SubDivPoint());
        std::vector<int32_t> covered = {99};
        const bool bPlaced =
            CutChildHole(tube.Skin(), ChildFootprint{kSearch, c.fRadius, c.fUpper, c.fLower}, vStart, ring, covered);
        const std::vector<int32_t> hidden = tube.Hidden();
        if (c.nCovered == 0)
        {
            EXPECT_FALSE(bPlaced);
            EXPECT_TRUE(hidden.empty());
            EXPECT_TRUE(covered.empty());
            EXPECT_EQ(ring.size(), 2u);
            continue;
        }
        ASSERT_TRUE(bPlaced);
        // On the flat middle of patch column 0.
        const float fApothem = std::cos(kStep * 0.5f);
        EXPECT_NEAR(Distance(vStart, ZelVector3(kSearch.x * fApothem, kSearch.y * fApothem, 3.5f)), 0.0f, 1e-5f);
        EXPECT_EQ(std::set<int32_t>(covered.begin(), covered.end()), std::set<int32_t>(hidden.begin(), hidden.end()));
        EXPECT_EQ(hidden.size(), c.nCovered);
        for (int32_t p : hidden)
        {
            const int nColumn = p % kAround;
            EXPECT_TRUE(nColumn == 0 || nColumn == 1 || nColumn == kAround - 1) << "patch " << p;
        }

        ASSERT_EQ(ring.size(), c.nRing);
        std::set<std::pair<int32_t, int32_t>> boundary = BoundaryEdges(tube, hidden);
        EXPECT_EQ(boundary.size(), c.nRing);
        std::set<int32_t> seen;
        for (size_t k = 0; k < ring.size(); ++k)
        {
            const int32_t a = tube.IndexOf(ring[k]);
            const int32_t b = tube.IndexOf(ring[(k + 1) % ring.size()]);
            ASSERT_GE(a, 0);
            EXPECT_TRUE(seen.insert(a).second) << "vertex " << a << " twice";
            EXPECT_EQ(boundary.erase({std::min(a, b), std::max(a, b)}), 1u) << a << "-" << b << " is no hole edge";
        }
    }
}

// Closing shows exactly the listed patches again, so a later child cutting
// the same place gets the same hole and ring; what was not listed stays hidden.
TEST(ChildSkinAttachment, ClosingTheHoleShowsTheListedPatchesAndTheCutRepeats)
{
    Tube tube;
    tube.patches[3 * kAround + 4].m_bActive = 0; // another child's hole, far away
    tube.faces[3 * kAround + 4].m_bFlag = false;

    ZelVector3 vStart(0.0f, 0.0f, 3.5f);
    std::vector<SubDivPoint> firstRing;
    std::vector<int32_t> covered;
    ASSERT_TRUE(CutChildHole(tube.Skin(), ChildFootprint{kSearch, 1.2f, 0.0f, 0.0f}, vStart, firstRing, covered));
    const std::vector<int32_t> firstHidden = tube.Hidden();

    CloseChildHole(tube.patches, tube.faces, covered);
    EXPECT_TRUE(covered.empty());
    EXPECT_EQ(tube.Hidden(), std::vector<int32_t>{3 * kAround + 4});

    vStart = ZelVector3(0.0f, 0.0f, 3.5f);
    std::vector<SubDivPoint> secondRing;
    ASSERT_TRUE(CutChildHole(tube.Skin(), ChildFootprint{kSearch, 1.2f, 0.0f, 0.0f}, vStart, secondRing, covered));
    EXPECT_EQ(tube.Hidden(), firstHidden);
    ASSERT_EQ(secondRing.size(), firstRing.size());
    for (size_t k = 0; k < firstRing.size(); ++k)
        EXPECT_EQ(tube.IndexOf(secondRing[k]), tube.IndexOf(firstRing[k])) << "ring vertex " << k;
}

// The line is not limited to the search's side of the start, and a line
// that meets no patch from its front places nothing and moves nothing.
TEST(ChildSkinAttachment, TheSearchLineMeetsThePatchFacingItOnEitherSideOfTheStart)
{
    Tube tube;
    ZelVector3 vHit;
    const int32_t nAhead = FindSkinHit(tube.patches, ZelVector3(0.0f, 0.0f, 3.5f), kSearch, vHit);
    EXPECT_EQ(nAhead, 3 * kAround);
    const int32_t nBehind =
        FindSkinHit(tube.patches, ZelVector3(5.0f * kSearch.x, 5.0f * kSearch.y, 3.5f), kSearch, vHit);
    EXPECT_EQ(nBehind, 3 * kAround);

    ZelVector3 vStart(0.0f, 0.0f, 9.0f);
    std::vector<SubDivPoint> ring;
    std::vector<int32_t> covered;
    EXPECT_FALSE(CutChildHole(tube.Skin(), ChildFootprint{kSearch, 0.1f, 0.0f, 0.0f}, vStart, ring, covered));
    EXPECT_EQ(vStart.x, 0.0f);
    EXPECT_EQ(vStart.y, 0.0f);
    EXPECT_EQ(vStart.z, 9.0f);
    EXPECT_TRUE(tube.Hidden().empty());
}
