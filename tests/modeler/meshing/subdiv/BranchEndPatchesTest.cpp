/*
 * Builds a small straight tube, has BuildEndPatches close its upper end, and checks the appended
 * patches by count, by surface and by whether neighbouring edges meet. Branch supplies the spine,
 * vertices, patches and faces, and Skin() hands over the last three, so the appended patches show
 * up in the same Branch. CountOpenEdges then judges closure from corner positions alone, without
 * relying on face indices. The second test covers the relax weight and the inputs for which the
 * call returns false and leaves its data as it was.
 */
#include "meshing/subdiv/BranchEndPatches.h"

#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace
{
// A straight branch along +z: three spine points (z = 0, 1, 2) of radius 1,
// K control vertices a ring and the two body rows between them, corners laid
// out as a branch lays them (0 and 1 on the ring nearer the tip).
struct Branch
{
    std::vector<SpineVertex> spine;
    std::vector<SubDivPoint> vertices;
    std::vector<SkinPatch> patches;
    // Runs parallel to patches: entry p holds the vertex indices of patch p.
    std::vector<SubDivFace> faces;
    size_t K;

    // Rings are stored one after another, so vertex i of ring j is entry j * K + i. The patch loop
    // below depends on this layout.
    explicit Branch(size_t nAround)
        : spine(3)
        , K(nAround)
    {
        for (size_t j = 0; j < spine.size(); ++j)
        {
            SpineVertex& point = spine[j];
            point.m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(j));
            point.m_fRadius = 1.0f;
            point.m_nFirstRingVertex = static_cast<int32_t>(j * K);
            point.m_nRingVertexCount = static_cast<int32_t>(K);
            point.m_fTexV = 0.5f * static_cast<float>(j);
            point.m_fDetailTexV = 0.25f * static_cast<float>(j);
            for (size_t i = 0; i < K; ++i)
            {
                SubDivPoint vertex;
                vertex.InitDefault();
                const float fAngle = 6.2831855f * static_cast<float>(i) / static_cast<float>(K);
                ZelVector3(std::cos(fAngle), std::sin(fAngle), static_cast<float>(j))
                    .Store(vertex.m_afValues + SubDivPoint::kPosition);
                vertices.push_back(vertex);
            }
        }
        for (size_t r = 0; r + 1 < spine.size(); ++r)
        {
            for (size_t c = 0; c < K; ++c)
            {
                // The last column wraps to vertex 0. With K = 4, r = 0 and c = 3, next is 0 and
                // the indices are 4, 7, 3, 0.
                const size_t next = (c + 1) % K;
                const size_t aIndices[4] = {(r + 1) * K + next, (r + 1) * K + c, r * K + c, r * K + next};
                SkinPatch patch;
                SubDivFace face;
                for (int k = 0; k < 4; ++k)
                {
                    // Neighbouring patches copy the same vertex, so their shared corners match to
                    // the bit, as KeyOf requires.
                    CopyVertexToCorner(vertices[aIndices[k]], patch.m_aCorners[k]);
                    face.m_anVertices[k] = static_cast<int32_t>(aIndices[k]);
                }
                patch.m_bActive = 1;
                patch.m_bBody = 1;
                patches.push_back(patch);
                faces.push_back(face);
            }
        }
    }

    // Row 0 holds patches 0 to K - 1, so the row that touches the tip ring starts at patch K.
    int32_t RimPatch() const { return static_cast<int32_t>(K); }
    ControlSkin Skin() { return ControlSkin{patches, faces, vertices}; }
};

using PointKey = std::array<uint32_t, 3>;

PointKey KeyOf(const float* pPosition)
{
    PointKey key;
    std::memcpy(key.data(), pPosition, sizeof(key));
    return key;
}

// Edges of the given patches used by one patch only (corners compared bit
// for bit: neighbours share copies of one position).
size_t CountOpenEdges(const std::vector<SkinPatch>& patches, size_t nFirst)
{
    std::map<std::pair<PointKey, PointKey>, int> uses;
    for (size_t p = nFirst; p < patches.size(); ++p)
    {
        for (int k = 0; k < 4; ++k)
        {
            PointKey a = KeyOf(patches[p].m_aCorners[k].m_afPosition);
            PointKey b = KeyOf(patches[p].m_aCorners[(k + 1) % 4].m_afPosition);
            // Neighbours may run along a shared edge in opposite directions. Ordering the two ends
            // gives both the same key.
            if (b < a)
                std::swap(a, b);
            ++uses[{a, b}];
        }
    }
    size_t nOpen = 0;
    // Only a count of exactly one is open. An edge used three times would not show up here.
    for (const auto& use : uses)
        nOpen += use.second == 1 ? 1 : 0;
    return nOpen;
}

// Sets the three values the cases vary and holds the rest constant. The centre check relies on the
// cap offset of 0.2, and the relax test on the scale of 0.5.
SubDivMeshSettings EndSettings(float fLip, float fBorder, int32_t nCapRings)
{
    SubDivMeshSettings settings;
    settings.m_fCapLip = fLip;
    settings.m_fCapBorder = fBorder;
    settings.m_nCapRings = nCapRings;
    settings.m_fCapOffset = 0.2f;
    settings.m_fCapSlope = 0.3f;
    settings.m_fCapAngle = 0.1f;
    settings.m_fCapTexCoverage = 1.0f;
    settings.m_fRelaxScale = 0.5f;
    return settings;
}
} // namespace

// The end patches close the tube: together with the rim row every edge is
// shared by two patches except the rim row's lower edges (where the body
// continues), and an odd ring leaves just its last centre triangle open.
TEST(BranchEndPatches, TheEndClosesTheTubeAboveTheRim)
{
    struct Case
    {
        const char* pName;
        size_t K;
        float fLip;
        float fBorder;
        int32_t nCapRings;
        size_t nAppended; // (lip rows + cap rings - 1) x K + K / 2 centre quads
        size_t nLipRows;
        size_t nOpenBeyondTheBody;
    };
    // In the first case 3 lip rows and 2 cap rings give (3 + 2 - 1) x 4 + 2 = 18 patches. With -2
    // cap rings counted as 1, six around give (3 + 1 - 1) x 6 + 3 = 21. In the odd ring two centre
    // quads use four of the five inner edges, and the triangle left over has three open edges.
    const Case cases[] = {
        {"lip and border, four around", 4, 0.05f, 0.1f, 2, 4 * 4 + 2, 3, 0},
        {"no lip: one row to the border", 4, 0.0f, 0.1f, 2, 2 * 4 + 2, 1, 0},
        {"three cap rings, six around", 6, 0.05f, 0.5f, 3, 5 * 6 + 3, 3, 0},
        {"cap rings below 1 act as 1", 6, 0.05f, 0.5f, -2, 3 * 6 + 3, 3, 0},
        {"an odd ring", 5, 0.05f, 0.3f, 1, 3 * 5 + 2, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Branch branch(c.K);
        const size_t nBody = branch.patches.size();
        BranchEnd end;
        ASSERT_TRUE(BuildEndPatches(EndSettings(c.fLip, c.fBorder, c.nCapRings), branch.spine, branch.RimPatch(),
                                    branch.Skin(), end));
        // Stops the test on a wrong count, because the loops below index the appended patches by
        // these numbers.
        ASSERT_EQ(branch.patches.size(), nBody + c.nAppended);
        ASSERT_EQ(branch.faces.size(), branch.patches.size());
        // Names the first patch of the last lip row. With four around, 8 body patches and 3 lip
        // rows, it is 8 + 2 x 4 = 16.
        EXPECT_EQ(end.nInnerLipRowPatch, static_cast<int32_t>(nBody + (c.nLipRows - 1) * c.K));
        for (size_t p = nBody; p < branch.patches.size(); ++p)
        {
            // Lip rows come first and carry surface 0; the cap rings and centre quads behind them
            // carry surface 1.
            EXPECT_EQ(branch.patches[p].m_iSurface, p < nBody + c.nLipRows * c.K ? 0 : 1) << "patch " << p;
            EXPECT_EQ(branch.patches[p].m_bBody, 0) << "patch " << p;
            // Appended faces point at no control vertex, unlike the body's faces, which index the
            // rings.
            EXPECT_EQ(branch.faces[p].m_anVertices[0], -1) << "patch " << p;
        }
        // Counting starts at the rim row, so its K lower edges have lost the body row below them
        // and are expected to be open.
        EXPECT_EQ(CountOpenEdges(branch.patches, static_cast<size_t>(branch.RimPatch())), c.K + c.nOpenBeyondTheBody);

        // The tip ring's control vertices follow the lifted rim, and the
        // centre quads meet at the cap centre raised by the offset.
        for (size_t i = 0; i < c.K; ++i)
        {
            // Corner 1 of column i in the upper row was copied from vertex 2K + i. Both must move
            // together, or the skin and its control vertices would part at the rim.
            const float* pRim = branch.patches[c.K + i].m_aCorners[1].m_afPosition;
            const float* pVertex = branch.vertices[2 * c.K + i].m_afValues + SubDivPoint::kPosition;
            EXPECT_EQ(KeyOf(pRim), KeyOf(pVertex)) << "ring vertex " << i;
        }
        // The reported centre lies below the raised point by the cap offset that EndSettings fixes
        // at 0.2 along z.
        const ZelVector3 vCentre = end.vCapCentre + ZelVector3(0.0f, 0.0f, 0.2f);
        for (size_t q = 0; q < c.K / 2; ++q)
        {
            // The K / 2 centre quads are appended last, so they are reached by counting back from
            // the end.
            const SkinPatch& centre = branch.patches[branch.patches.size() - 1 - q];
            EXPECT_NEAR(Distance(CornerPosition(centre.m_aCorners[1]), vCentre), 0.0f, 1e-5f) << "centre quad " << q;
        }
        EXPECT_NEAR(end.vCapCentre.x, 0.0f, 1e-5f);
        EXPECT_NEAR(end.vCapCentre.y, 0.0f, 1e-5f);
        // The tip ring started at z = 2, so the cap has to lie beyond it.
        EXPECT_GT(end.vCapCentre.z, 2.0f);
    }
}

// Every end patch relaxes with the tip radius; without room for a rim
// nothing is written.
TEST(BranchEndPatches, TheEndRelaxesWithTheTipAndNeedsARim)
{
    Branch branch(4);
    // Only the last spine point gets radius 2. A weight taken from another point would be 0.5
    // instead of 1.0.
    branch.spine.back().m_fRadius = 2.0f;
    const size_t nBody = branch.patches.size();
    BranchEnd end;
    ASSERT_TRUE(BuildEndPatches(EndSettings(0.05f, 0.1f, 2), branch.spine, branch.RimPatch(), branch.Skin(), end));
    EXPECT_EQ(end.fRelaxWeight, 0.5f * 2.0f);
    for (size_t p = nBody; p < branch.patches.size(); ++p)
        for (const SkinPatchCorner& corner : branch.patches[p].m_aCorners)
            ASSERT_EQ(corner.m_fRelaxWeight, end.fRelaxWeight) << "patch " << p;

    struct Case
    {
        const char* pName;
        size_t nSpinePoints;
        int32_t nRimPatch;
    };
    // The body has 8 patches, so a row of four starting at patch 5 would need 9.
    const Case refused[] = {
        {"one spine point", 1, 4},
        {"the rim past the patches", 3, 5},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.pName);
        Branch bare(4);
        // Shortens the spine alone; the patches and vertices still describe three rings.
        bare.spine.resize(c.nSpinePoints);
        const std::vector<SubDivPoint> vertices = bare.vertices;
        // The sevens are markers: a refused call must leave them in place.
        BranchEnd untouched{ZelVector3(7.0f, 7.0f, 7.0f), 7, 7.0f};
        EXPECT_FALSE(BuildEndPatches(EndSettings(0.05f, 0.1f, 2), bare.spine, c.nRimPatch, bare.Skin(), untouched));
        EXPECT_EQ(bare.patches.size(), nBody);
        EXPECT_EQ(untouched.nInnerLipRowPatch, 7);
        EXPECT_EQ(untouched.fRelaxWeight, 7.0f);
        // Compares the vertices byte for byte, which would reveal a rim that was lifted before the
        // refusal.
        EXPECT_EQ(0, std::memcmp(vertices.data(), bare.vertices.data(), vertices.size() * sizeof(SubDivPoint)));
    }
}
