/*
 * Checks the control patches that a branch builds from its skin spine, before its cage refines
 * them. The fixture's Build prepares the rings, and BuildSkinPatches then lays out the patches in
 * a fixed order: body rows from the base upwards, lip rows, cap rows and finally the quads around
 * the cap centre. The tests address patches by index, with the ring size K as the stride of a row,
 * so they depend on that order. The face list runs parallel to the patch list, and a finished
 * branch is queued with its cage unless its parent refused it.
 */
#include "SubDivBranchFixture.h"
#include "../../VectorExpectations.h"
#include "nodes/subdiv/SubDivMeshSettingsReader.h"

#include "ZelBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Read from the first spine point and used as the row stride for the whole branch, which holds
// while each ring has the same number of vertices.
size_t RingSize(const CSubDivNode& node)
{
    return static_cast<size_t>(node.m_vecSpine[0].m_nRingVertexCount);
}

// Counts the records instead of looking for one, so that a branch queued twice shows up.
size_t CountQueued(const CCageNode& cage, const CSubDivNode* pNode)
{
    size_t nCount = 0;
    for (const CageBranchRecord& record : cage.m_vecBranches)
        nCount += record.pNode == pNode ? 1 : 0;
    return nCount;
}

// The patches as bytes (owner pointers left out), for comparing two builds.
std::vector<uint8_t> PatchBytes(const CSubDivNode& node)
{
    std::vector<uint8_t> bytes;
    for (const SkinPatch& patch : node.m_vecPatches)
    {
        // Comparing raw memory is stricter than comparing floats: even 0 and -0 count as
        // different, so two builds must agree to the last bit.
        const auto* p = reinterpret_cast<const uint8_t*>(patch.m_aCorners);
        bytes.insert(bytes.end(), p, p + sizeof(patch.m_aCorners));
        bytes.push_back(static_cast<uint8_t>(patch.m_iSurface));
    }
    return bytes;
}

using SubDivPatches = SubDivSkinFixture;

TEST_F(SubDivPatches, OnACageTheBodyRowsComeFirstAndTheClosingColumnEndsAtTheSeam)
{
    Build(m_branch);
    const size_t n = m_branch.m_vecSpine.size();
    // The wind values go in between the two steps, because Build makes the spine and
    // BuildSkinPatches carries its wind data into the patch corners. The first value grows by 1000
    // per ring, so a corner that reads the wrong ring is noticed.
    for (size_t j = 0; j < n; ++j)
    {
        const float afWind[4] = {1234.5f + static_cast<float>(j) * 1000.0f, 0.25f, -2500.75f, 0.5f};
        std::memcpy(m_branch.m_vecSpine[j].m_afWind, afWind, sizeof(afWind));
    }
    m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
    const size_t K = RingSize(m_branch);
    ASSERT_EQ(10u, K);
    ASSERT_GT(m_branch.m_vecPatches.size(), K * (n - 1));
    ASSERT_EQ(m_branch.m_vecPatches.size(), m_branch.m_vecPatchFaces.size());
    // n rings enclose n - 1 rows of K patches, so the last row starts at K * (n - 2).
    EXPECT_EQ(static_cast<int32_t>(K * (n - 2)), m_branch.m_nLastRowPatch);

    for (size_t r = 0; r + 1 < n; ++r)
    {
        for (size_t c = 0; c < K; ++c)
        {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            const size_t p = r * K + c;
            const SkinPatch& patch = m_branch.m_vecPatches[p];
            EXPECT_EQ(0, patch.m_iSurface);
            EXPECT_EQ(1, patch.m_bActive);
            EXPECT_EQ(1, patch.m_bBody);
            // The last column wraps to vertex 0 of the ring. With K = 10, column 9 of row 0 uses
            // the vertices 10, 19, 9 and 0.
            const size_t next = (c + 1) % K;
            const size_t aVertices[4] = {(r + 1) * K + next, (r + 1) * K + c, r * K + c, r * K + next};
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ(static_cast<int32_t>(aVertices[k]), m_branch.m_vecPatchFaces[p].m_anVertices[k]);
                const float* v = m_branch.m_vecControlVertices[aVertices[k]].m_afValues;
                const SkinPatchCorner& corner = patch.m_aCorners[k];
                EXPECT_EQ(At(v + SubDivPoint::kPosition), At(corner.m_afPosition));
                EXPECT_EQ(At(v + SubDivPoint::kDisplacement), At(corner.m_afDisplacement));
                EXPECT_EQ(v[SubDivPoint::kRelaxWeight], corner.m_fRelaxWeight);
                EXPECT_EQ(1.0f, corner.m_fBlendWeight);
                // Corners 0 and 1 lie on the upper ring of the row, corners 2 and 3 on the lower
                // one.
                const size_t nRing = k < 2 ? r + 1 : r;
                // A corner gets the whole part of the wind value divided by 1000: 2234.5 on ring 1
                // becomes 2.234. The cut is towards zero, so -2500.75 becomes -2.5 and not -2.501.
                EXPECT_EQ(static_cast<float>(1234 + 1000 * nRing) / 1000.0f, corner.m_afWindPair[0]);
                EXPECT_EQ(-2.5f, corner.m_afWindPair[1]);
                // Corners 0 and 3 are the ones on the next column. In the closing column they
                // share position and V with vertex 0 but take U from the seam vertices; with
                // vertex 0's own U the texture would run backwards across that column.
                const bool bSeam = next == 0 && (k == 0 || k == 3);
                const float* pU = bSeam ? m_branch.m_vecSeamVertices[nRing].m_afValues : v;
                EXPECT_EQ(pU[SubDivPoint::kBaseTexCoord], corner.m_afBaseTexCoord[0]);
                EXPECT_EQ(pU[SubDivPoint::kDetailTexCoord], corner.m_afDetailTexCoord[0]);
                EXPECT_EQ(v[SubDivPoint::kBaseTexCoord + 1], corner.m_afBaseTexCoord[1]);
            }
        }
    }
    // The seam's U is a whole repeat beyond vertex 0's.
    const SkinPatchCorner& seam = m_branch.m_vecPatches[K - 1].m_aCorners[3];
    EXPECT_NE(m_branch.m_vecControlVertices[0].m_afValues[SubDivPoint::kBaseTexCoord], seam.m_afBaseTexCoord[0]);

    // The fractions that the corners drop are kept once for the branch, with their sign: 1234.5
    // leaves 0.5 and -2500.75 leaves -0.75. The second and fourth values are kept whole.
    EXPECT_FLOAT_EQ(0.5f, m_branch.m_afRootWind[0]);
    EXPECT_EQ(0.25f, m_branch.m_afRootWind[1]);
    EXPECT_FLOAT_EQ(-0.75f, m_branch.m_afRootWind[2]);
    EXPECT_EQ(0.5f, m_branch.m_afRootWind[3]);
    EXPECT_EQ(1u, CountQueued(m_cage, &m_branch));
}

TEST_F(SubDivPatches, TheEndHasLipRowsCapRingsAndCentreQuads)
{
    struct Case
    {
        const char* pName;
        int nRadial;
        int nCapRings;
        float fLip;
        float fBorder;
        size_t nK;
        size_t nLipRows;
        size_t nCapRows;
        size_t nCentre;
    };
    // The cap has one row fewer than its rings, and a ring count below 1 acts as 1. The lip has
    // three rows, or a single one when either its size or the border is zero. Each centre quad
    // covers two ring segments, so there are K / 2 of them. The defaults thus add 30 + 10 + 5 = 45
    // patches to the body. A radial setting of 3 still gives a ring of four.
    const Case cases[] = {
        {"defaults", 10, 2, 0.05f, 0.1f, 10, 3, 1, 5},
        {"four vertices", 3, 2, 0.05f, 0.1f, 4, 3, 1, 2},
        {"one cap ring", 10, 1, 0.05f, 0.1f, 10, 3, 0, 5},
        {"cap rings edited below 1", 10, 0, 0.05f, 0.1f, 10, 3, 0, 5},
        {"three cap rings", 3, 4, 0.05f, 0.1f, 4, 3, 3, 2},
        {"no lip", 10, 2, 0.0f, 0.1f, 10, 1, 1, 5},
        {"no border", 10, 2, 0.05f, 0.0f, 10, 1, 1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetInt(m_branch, CSubDivNode::kSegmentsRadial, c.nRadial);
        SetInt(m_branch, CSubDivNode::kSegmentsCapRings, c.nCapRings);
        SetFloat(m_branch, CSubDivNode::kCapLip, c.fLip);
        SetFloat(m_branch, CSubDivNode::kCapBorder, c.fBorder);
        // The branch is built again for each case, so the records queued by the case before are
        // dropped first.
        m_cage.m_vecBranches.clear();
        Build(m_branch);
        m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
        const size_t K = RingSize(m_branch);
        ASSERT_EQ(c.nK, K);
        const size_t nBody = K * (m_branch.m_vecSpine.size() - 1);
        const size_t nLip = c.nLipRows * K;
        const size_t nCap = c.nCapRows * K;
        ASSERT_EQ(nBody + nLip + nCap + c.nCentre, m_branch.m_vecPatches.size());
        ASSERT_EQ(m_branch.m_vecPatches.size(), m_branch.m_vecPatchFaces.size());
        // Points to the first patch of the innermost lip row, the row that the cap continues from.
        EXPECT_EQ(static_cast<int32_t>(nBody + nLip - K), m_branch.m_nInnerLipRowPatch);
        for (size_t p = nBody; p < m_branch.m_vecPatches.size(); ++p)
        {
            const SkinPatch& patch = m_branch.m_vecPatches[p];
            // Lip patches stay on surface 0 with the body, while cap rows and centre quads are on
            // surface 1.
            EXPECT_EQ(p < nBody + nLip ? 0 : 1, patch.m_iSurface) << p;
            EXPECT_EQ(0, patch.m_bBody) << p;
            EXPECT_EQ(-1, m_branch.m_vecPatchFaces[p].m_anVertices[0]) << "end faces keep their defaults";
        }

        // Centre quad i spans ring vertices i, i + 1 and i + 2 around the
        // cap centre.
        const size_t nRow = nBody + nLip + nCap - K;
        // "Cap:Offset" 0: the centre is the displaced rim's.
        const ZelVector3 vCentre = m_branch.m_vecCapCenter;
        for (size_t q = 0; q < c.nCentre; ++q)
        {
            const SkinPatch& centre = m_branch.m_vecPatches[nBody + nLip + nCap + q];
            // Every quad moves on by two ring vertices: with K = 10 the five quads start at 0, 2,
            // 4, 6 and 8, and the last one closes on vertex 0.
            const size_t i = 2 * q;
            const SkinPatch& w0 = m_branch.m_vecPatches[nRow + i];
            const SkinPatch& w1 = m_branch.m_vecPatches[nRow + i + 1];
            // Corners 0, 3 and 2 of the quad are ring vertices i + 2, i + 1 and i, found as the
            // upper corners of two neighbouring patches in the row. Corner 1 is the cap centre.
            // The positions must match exactly, or the refined cap would show a gap along the
            // ring.
            EXPECT_EQ(At(w1.m_aCorners[0].m_afPosition), At(centre.m_aCorners[0].m_afPosition));
            EXPECT_EQ(At(w0.m_aCorners[1].m_afPosition), At(centre.m_aCorners[2].m_afPosition));
            EXPECT_EQ(At(w0.m_aCorners[0].m_afPosition), At(centre.m_aCorners[3].m_afPosition));
            EXPECT_NEAR(0.0f, Distance(vCentre, At(centre.m_aCorners[1].m_afPosition)), 1e-5f);
            // The centre sits in the middle of the cap's texture and is not displaced.
            EXPECT_EQ(0.5f, centre.m_aCorners[1].m_afBaseTexCoord[0]);
            EXPECT_EQ(0.5f, centre.m_aCorners[1].m_afBaseTexCoord[1]);
            EXPECT_EQ(ZelVector3(), At(centre.m_aCorners[1].m_afDisplacement));
        }
    }
}

// The rim and every lip row carry a unit normal and tangent: the end cap
// builds its first ring from them. The normal faces away from the spine
// axis or along it (the lip turns from the side towards the tip), even where
// rings coincide or the tip has no radius.
TEST_F(SubDivPatches, TheRimAndLipCarryUnitNormalsFacingOut)
{
    struct Case
    {
        const char* pName;
        float fLip;
        float fBorder;
        float fRadius;
    };
    // The last three cases make edges of zero length or rings that coincide, where a normal worked
    // out from neighbouring positions alone could not be normalised.
    const Case cases[] = {
        {"lip", 0.05f, 0.1f, 2.0f},
        {"no lip", 0.0f, 0.1f, 2.0f},
        {"no border: the lip ring lies on the rim", 0.05f, 0.0f, 2.0f},
        {"tip of radius 0", 0.05f, 0.1f, 0.0f},
    };
    auto isUnit = [](const float* pValues) {
        const ZelVector3 v = At(pValues);
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(Length(v) - 1.0f) < 1e-4f;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetFloat(m_branch, CSubDivNode::kCapLip, c.fLip);
        SetFloat(m_branch, CSubDivNode::kCapBorder, c.fBorder);
        SetFloat(m_branch, CSubDivNode::kAbsoluteRadius, c.fRadius);
        m_cage.m_vecBranches.clear();
        Build(m_branch);
        m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
        const size_t K = RingSize(m_branch);
        const size_t nRim = static_cast<size_t>(m_branch.m_nLastRowPatch);
        // One past the last lip patch, since the stored index is the start of a row of K patches.
        const size_t nLipEnd = static_cast<size_t>(m_branch.m_nInnerLipRowPatch) + K;
        ASSERT_LE(nLipEnd, m_branch.m_vecPatches.size());
        const SpineVertex& tip = m_branch.m_vecSpine.back();
        // The direction of the last spine segment serves as the branch axis at the tip.
        const ZelVector3 vAxis = Normalised(tip.m_vPosition - m_branch.m_vecSpine[m_branch.m_vecSpine.size() - 2].m_vPosition);
        // The rim is the last body row's upper corners (0 and 1); the lip
        // rows follow the body.
        for (size_t p = nRim; p < nLipEnd; ++p)
        {
            const SkinPatch& patch = m_branch.m_vecPatches[p];
            // The lower corners of the last body row belong to the ring below the rim, so only the
            // upper two are checked there.
            for (int k = 0; k < (p < nRim + K ? 2 : 4); ++k)
            {
                const SkinPatchCorner& corner = patch.m_aCorners[k];
                ASSERT_TRUE(isUnit(corner.m_afNormal)) << "patch " << p << " corner " << k;
                ASSERT_TRUE(isUnit(corner.m_afTangent)) << "patch " << p << " corner " << k;
                // With a tip of radius 0 there is no outward direction to compare with, so that
                // case checks the unit length alone.
                if (c.fRadius > 0.0f)
                {
                    ZelVector3 vOut = At(corner.m_afPosition) - tip.m_vPosition;
                    // Removing the part along the axis leaves the direction straight out from the
                    // spine.
                    vOut -= vAxis * Dot(vOut, vAxis);
                    // Adding the outward direction and the axis accepts the whole turn of the lip:
                    // a normal pointing straight out or straight along the axis scores 1, one
                    // halfway between about 1.41, and one pointing inwards -1.
                    EXPECT_GT(Dot(At(corner.m_afNormal), Normalised(vOut) + vAxis), 0.1f)
                        << "patch " << p << " corner " << k;
                }
            }
        }
    }
}

TEST_F(SubDivPatches, BorderAndCoverageActAsClampedToTheUnitRange)
{
    struct Case
    {
        const char* pName;
        int nIndex;
        float fOutside;
        float fInside;
    };
    const Case cases[] = {
        {"border above 1", CSubDivNode::kCapBorder, 2.5f, 1.0f},
        {"border below 0", CSubDivNode::kCapBorder, -0.5f, 0.0f},
        {"coverage above 1", CSubDivNode::kCapTexCoverage, 3.0f, 1.0f},
        {"coverage below 0", CSubDivNode::kCapTexCoverage, -1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Each case starts again from the defaults, so the border or coverage left by the case
        // before does not carry over.
        ApplySubDivTemplateDefaults(m_branch);
        SetBool(m_branch, CSubDivNode::kPerturbanceEnabled, false);
        m_branch.SetRecordValue(CSubDivNode::kSegmentsLengthStyle, ZelVariant::FromInt(1), nullptr);
        m_branch.SetRecordValue(CSubDivNode::kSegmentsAbsoluteLength, ZelVariant::FromInt(10), &m_flat);
        SetFloat(m_branch, CSubDivNode::kSpineLength, 20.0f);
        SetFloat(m_branch, CSubDivNode::kAbsoluteRadius, 2.0f);
        SetFloat(m_branch, CSubDivNode::kCapSlope, 0.3f);
        SetFloat(m_branch, CSubDivNode::kCapOffset, 0.2f);
        // The value at the limit is built first as the reference; the value beyond it must then
        // give the same bytes.
        SetFloat(m_branch, c.nIndex, c.fInside);
        Build(m_branch);
        m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
        const std::vector<uint8_t> inside = PatchBytes(m_branch);
        SetFloat(m_branch, c.nIndex, c.fOutside);
        Build(m_branch);
        // The match also relies on a build replacing the old patches: had it added to them, the
        // second list would be longer.
        m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
        EXPECT_TRUE(inside == PatchBytes(m_branch));
    }
}

TEST_F(SubDivPatches, TheEndRelaxesWithTheTipRadius)
{
    struct Case
    {
        const char* pName;
        float fRadius;
        float fRelaxScale;
    };
    // The weight is the scale times the tip radius, so the cases expect 0.5 * 2 = 1, 0.5 * 0 = 0
    // and 0 * 2 = 0.
    const Case cases[] = {{"radius 2", 2.0f, 0.5f}, {"radius 0", 0.0f, 0.5f}, {"no relaxing", 2.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetFloat(m_branch, CSubDivNode::kAbsoluteRadius, c.fRadius);
        SetFloat(m_branch, CSubDivNode::kIntersectionRelaxScale, c.fRelaxScale);
        Build(m_branch);
        m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
        const float fTip = m_branch.m_vecSpine.back().m_fRadius;
        EXPECT_EQ(c.fRadius, fTip);
        const float fExpected = c.fRelaxScale * fTip;
        // The last body row starts at the stored index and has K patches, so this is where the end
        // patches begin.
        const size_t nEnd = static_cast<size_t>(m_branch.m_nLastRowPatch) + RingSize(m_branch);
        ASSERT_LT(nEnd, m_branch.m_vecPatches.size());
        // Built again from the body rows alone, the end answers its weight.
        m_branch.m_vecPatches.resize(nEnd);
        // Patches and faces are cut to the same length, because entry p of one list describes
        // entry p of the other.
        m_branch.m_vecPatchFaces.resize(nEnd);
        EXPECT_EQ(fExpected, m_branch.BuildEndPatches(ReadSubDivMeshSettings(m_branch)));
        for (size_t p = nEnd; p < m_branch.m_vecPatches.size(); ++p)
            for (const SkinPatchCorner& corner : m_branch.m_vecPatches[p].m_aCorners)
                ASSERT_EQ(fExpected, corner.m_fRelaxWeight) << p;
    }
}

TEST_F(SubDivPatches, NoCageOrARefusedAttachmentLeavesThingsOut)
{
    // Without a cage above it a branch builds no patches.
    CSubDivNode loose;
    // The spine has points, so the missing cage is the reason that no patches appear.
    loose.m_vecSpine.resize(3);
    loose.BuildSkinPatches(ReadSubDivMeshSettings(loose));
    EXPECT_TRUE(loose.m_vecPatches.empty());
    EXPECT_TRUE(loose.m_vecPatchFaces.empty());

    // A hand-made base ring, and the parent refused the branch: no junction
    // patches, nothing queued.
    Build(m_branch);
    const size_t K = RingSize(m_branch);
    // The ring needs K entries, which is known only after a first build. The branch is then built
    // a second time with this base ring in place.
    m_branch.m_vecBaseRing.assign(K, SubDivPoint());
    for (size_t i = 0; i < K; ++i)
        m_branch.m_vecBaseRing[i].InitDefault();
    Build(m_branch);
    m_branch.m_bAttachFailed = 1;
    // Emptied first, so that the zero count at the end can only come from this build.
    m_cage.m_vecBranches.clear();
    m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
    ASSERT_FALSE(m_branch.m_vecPatches.empty());
    // Junction patches ahead of the body would move this index up. It has the plain body value, so
    // none were added.
    EXPECT_EQ(static_cast<int32_t>(K * (m_branch.m_vecSpine.size() - 2)), m_branch.m_nLastRowPatch);
    EXPECT_EQ(1, m_branch.m_vecPatches[0].m_bBody) << "the first patch is a body patch";
    EXPECT_EQ(0u, CountQueued(m_cage, &m_branch));
}

TEST_F(SubDivPatches, TheGeometryStepBuildsTheSkinOnlyForAPlacedBranch)
{
    // Places the branch and sets the flag that the geometry step looks at.
    m_branch.ComputeSkeleton();
    ASSERT_TRUE(m_branch.Flags().HasStateFlag(NodeFlags::kStateValidPosition));
    m_branch.ComputeGeometry();
    EXPECT_TRUE(m_branch.Flags().HasStateFlag(NodeFlags::kStateHasSkin));
    EXPECT_FALSE(m_branch.m_vecPatches.empty());
    EXPECT_FALSE(m_branch.GetBounds() == ZelBox());
    EXPECT_EQ(1u, CountQueued(m_cage, &m_branch));

    // Taking the flag away makes the next geometry step clear what the first one built: patches,
    // spine, bounds and the skin flag.
    m_branch.Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    m_branch.ComputeGeometry();
    EXPECT_FALSE(m_branch.Flags().HasStateFlag(NodeFlags::kStateHasSkin));
    EXPECT_TRUE(m_branch.m_vecPatches.empty());
    EXPECT_TRUE(m_branch.m_vecSpine.empty());
    EXPECT_EQ(ZelBox(), m_branch.GetBounds());
    // The record from the first step is still queued. The geometry step does not take it out of
    // the cage, and an unplaced branch adds no second one.
    EXPECT_EQ(1u, CountQueued(m_cage, &m_branch));
}
} // namespace
