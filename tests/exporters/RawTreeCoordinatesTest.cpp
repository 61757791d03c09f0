/*
 * Checks the conversion of a loaded raw tree into other coordinate frames, and the marking of
 * leaves whose material belongs to wind leaf group 2. A table gives the expected vectors, winding
 * and bounds per frame number, and a tree whose vectors are all (1, 2, 3) is converted in place
 * and compared with it. Further tests cover facing leaves, incomplete index groups, empty bounds
 * and directions packed into one float. The converters change their argument, so each case builds
 * its own data.
 */
#include "raw/RawTree.h"
#include "raw/RawTreeCoordinates.h"
#include "convert/WindLeafGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
typedef std::array<float, 3> Vec3;

// Copies into an array type whose == compares elements; comparing two float pointers would compare
// addresses. A -0 that comes from negating a zero still equals 0.
Vec3 ToVec3(const float* af)
{
    return {af[0], af[1], af[2]};
}

void Set(float* af, const Vec3& v)
{
    af[0] = v[0];
    af[1] = v[1];
    af[2] = v[2];
}

// One expected result per frame number. The probes (0, 0, 1) and (0, 1, 0) show where an axis
// goes, and (1, 2, 3) shows swaps and signs together, since its components differ in size.
struct SFrameCase
{
    int                   m_nCoordSys;
    Vec3                  m_vZ;          // what (0, 0, 1) becomes
    Vec3                  m_vY;          // what (0, 1, 0) becomes
    Vec3                  m_v123;        // what (1, 2, 3) becomes
    std::vector<uint32_t> m_vTriangle;   // what (0, 1, 2) becomes
    std::vector<uint32_t> m_vQuad;       // what (0, 1, 2, 3) becomes
    Vec3                  m_vBoundsMin;  // of Min (-1, -2, 0), Max (1, 2, 5)
    Vec3                  m_vBoundsMax;
    int                   m_nRecorded;
};

const std::vector<SFrameCase>& FrameCases()
{
    // A flip keeps the first corner and reverses the rest, so a face still starts at the same
    // vertex.
    static const std::vector<uint32_t> TRI = {0, 1, 2}, TRI_FLIPPED = {0, 2, 1};
    static const std::vector<uint32_t> QUAD = {0, 1, 2, 3}, QUAD_FLIPPED = {0, 3, 2, 1};
    static const std::vector<SFrameCase> CASES = {
        {0, {0, 0, 1}, {0, 1, 0}, {1, 2, 3}, TRI, QUAD, {-1, -2, 0}, {1, 2, 5}, 0},
        {1, {0, 1, 0}, {0, 0, -1}, {1, 3, -2}, TRI_FLIPPED, QUAD_FLIPPED, {-1, 0, -2}, {1, 5, 2}, 1},
        {2, {0, 0, 1}, {0, -1, 0}, {1, -2, 3}, TRI_FLIPPED, QUAD_FLIPPED, {-1, -2, 0}, {1, 2, 5}, 2},
        {3, {0, 1, 0}, {0, 0, 1}, {1, 3, 2}, TRI, QUAD, {-1, 0, -2}, {1, 5, 2}, 3},
        {4, {0, 0, 1}, {0, 1, 0}, {1, 2, 3}, TRI, QUAD, {-1, -2, 0}, {1, 2, 5}, 0},
        {5, {0, 1, 0}, {0, 0, -1}, {1, 3, -2}, TRI_FLIPPED, QUAD_FLIPPED, {-1, 0, -2}, {1, 5, 2}, 1},
        {6, {0, 0, 1}, {0, 1, 0}, {1, 2, 3}, TRI, QUAD, {-1, -2, 0}, {1, 2, 5}, 0},
        {-1, {0, 0, 1}, {0, 1, 0}, {1, 2, 3}, TRI, QUAD, {-1, -2, 0}, {1, 2, 5}, 0},
    };
    return CASES;
}

// The indices run past the single vertex; the tests here look only at the order of the indices,
// not at what they point to.
VerdaxionExporter::SGeometry Item(ERawGeometryKind eKind)
{
    VerdaxionExporter::SGeometry sItem;
    sItem.m_nKind = eKind;
    SRawVertex sVertex;
    for (float* af : {sVertex.m_afAnchor, sVertex.m_afOffset, sVertex.m_afLodOffset, sVertex.m_afNormal,
                      sVertex.m_afTangent, sVertex.m_afBinormal})
        Set(af, {1, 2, 3});
    sItem.m_vVertices = {sVertex};
    sItem.m_vIndices = {0, 1, 2};
    sItem.m_vQuadIndices = {0, 1, 2, 3};
    return sItem;
}

// One item of every kind, a bone, a spine and a collision object, all of
// whose vectors are (1, 2, 3).
SRawTree VectorTree()
{
    SRawTree sTree;
    SRawLod sLod;
    sLod.m_vBranches = {Item(RAW_GEOMETRY_BRANCH)};
    sLod.m_vFronds = {Item(RAW_GEOMETRY_FROND)};
    sLod.m_vCaps = {Item(RAW_GEOMETRY_CAP)};
    sLod.m_vLeaves = {Item(RAW_GEOMETRY_LEAF)};
    sLod.m_vFacingLeaves = {Item(RAW_GEOMETRY_FACING_LEAF)};
    sLod.m_vMeshes = {Item(RAW_GEOMETRY_MESH)};
    SRawBone sBone;
    Set(sBone.m_afStart, {1, 2, 3});
    Set(sBone.m_afEnd, {1, 2, 3});
    sLod.m_vBones = {sBone};
    SRawSpineVertex sSpineVertex;
    for (float* af : {sSpineVertex.m_afPosition, sSpineVertex.m_afUp, sSpineVertex.m_afRight, sSpineVertex.m_afOut})
        Set(af, {1, 2, 3});
    SRawSpine sSpine;
    sSpine.m_vVertices = {sSpineVertex};
    sLod.m_vSpines = {sSpine};
    // Two equal LODs show that the conversion does not stop after the first.
    sTree.m_aLods = {sLod, sLod};
    SRawCollisionObject sObject;
    Set(sObject.m_afPosition, {1, 2, 3});
    Set(sObject.m_afPosition2, {1, 2, 3});
    sTree.m_vCollisionObjects = {sObject};
    Set(sTree.m_afBoundsMin, {-1, -2, 0});
    Set(sTree.m_afBoundsMax, {1, 2, 5});
    return sTree;
}

// Walks every place of the tree that holds a vector, so a field the converter leaves out fails
// under the frame and geometry kind named in the trace.
TEST(RawTreeCoordinatesTest, FramesConvertVectorsWindingAndBounds)
{
    for (const SFrameCase& sCase : FrameCases())
    {
        SCOPED_TRACE(sCase.m_nCoordSys);
        EXPECT_EQ(RecordedCoordinateFrame(sCase.m_nCoordSys), sCase.m_nRecorded);

        float afZ[3] = {0, 0, 1}, afY[3] = {0, 1, 0};
        ConvertVector(afZ, sCase.m_nCoordSys);
        ConvertVector(afY, sCase.m_nCoordSys);
        EXPECT_EQ(ToVec3(afZ), sCase.m_vZ);
        EXPECT_EQ(ToVec3(afY), sCase.m_vY);

        SRawTree sTree = VectorTree();
        ConvertRawTreeCoordinates(sTree, sCase.m_nCoordSys);
        EXPECT_EQ(ToVec3(sTree.m_afBoundsMin), sCase.m_vBoundsMin);
        EXPECT_EQ(ToVec3(sTree.m_afBoundsMax), sCase.m_vBoundsMax);
        EXPECT_EQ(ToVec3(sTree.m_vCollisionObjects[0].m_afPosition), sCase.m_v123);
        EXPECT_EQ(ToVec3(sTree.m_vCollisionObjects[0].m_afPosition2), sCase.m_v123);

        for (const SRawLod& sLod : sTree.m_aLods)
        {
            EXPECT_EQ(ToVec3(sLod.m_vBones[0].m_afStart), sCase.m_v123);
            EXPECT_EQ(ToVec3(sLod.m_vBones[0].m_afEnd), sCase.m_v123);
            const SRawSpineVertex& sSpine = sLod.m_vSpines[0].m_vVertices[0];
            for (const float* af : {sSpine.m_afPosition, sSpine.m_afUp, sSpine.m_afRight, sSpine.m_afOut})
                EXPECT_EQ(ToVec3(af), sCase.m_v123);

            for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            {
                SCOPED_TRACE(RawGeometryKindWord(eKind));
                const VerdaxionExporter::SGeometry& sItem = sLod.GeometryList(eKind)->at(0);
                const SRawVertex& sVertex = sItem.m_vVertices[0];
                const bool bFacing = eKind == RAW_GEOMETRY_FACING_LEAF;
                for (const float* af : {sVertex.m_afAnchor, sVertex.m_afLodOffset, sVertex.m_afNormal,
                                        sVertex.m_afTangent, sVertex.m_afBinormal})
                    EXPECT_EQ(ToVec3(af), sCase.m_v123);
                // Facing leaves keep their Offset and winding in every frame.
                EXPECT_EQ(ToVec3(sVertex.m_afOffset), bFacing ? (Vec3{1, 2, 3}) : sCase.m_v123);
                // Row 0 is the frame that changes nothing, so its lists are the input as built by
                // Item.
                EXPECT_EQ(sItem.m_vIndices, bFacing ? FrameCases()[0].m_vTriangle : sCase.m_vTriangle);
                EXPECT_EQ(sItem.m_vQuadIndices, bFacing ? FrameCases()[0].m_vQuad : sCase.m_vQuad);
            }
        }
    }
}

// With false as the last argument, a facing leaf loses its special treatment: in frame 1 its
// Offset turns from (1, 2, 3) into (1, 3, -2) and its triangle is flipped.
TEST(RawTreeCoordinatesTest, FacingLeavesConvertLikeOthersWhenNotApart)
{
    SRawLod sLod;
    sLod.m_vFacingLeaves = {Item(RAW_GEOMETRY_FACING_LEAF)};
    ConvertLodGeometry(sLod, 1, false);
    EXPECT_EQ(ToVec3(sLod.m_vFacingLeaves[0].m_vVertices[0].m_afOffset), (Vec3{1, 3, -2}));
    EXPECT_EQ(sLod.m_vFacingLeaves[0].m_vIndices, (std::vector<uint32_t>{0, 2, 1}));
}

// Eight indices hold two whole triangles and the rest 6, 7; seven hold one quad and the rest 4, 5,
// 6. The rest must stay as it is, without being reordered or read past the end.
TEST(RawTreeCoordinatesTest, FlipWindingLeavesATrailingIncompleteGroup)
{
    std::vector<uint32_t> vTriangles = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<uint32_t> vQuads = {0, 1, 2, 3, 4, 5, 6};
    FlipWinding(vTriangles, vQuads, 2);
    EXPECT_EQ(vTriangles, (std::vector<uint32_t>{0, 2, 1, 3, 5, 4, 6, 7}));
    EXPECT_EQ(vQuads, (std::vector<uint32_t>{0, 3, 2, 1, 4, 5, 6}));
}

// A new tree has its minimum above its maximum on each axis, which marks the bounds as empty.
// Sorting the two after a conversion, as real bounds need, would turn them into a huge valid box.
TEST(RawTreeCoordinatesTest, EmptyBoundsStayEmpty)
{
    for (const int nCoordSys : {0, 1, 2, 3})
    {
        SRawTree sTree;
        ConvertRawTreeCoordinates(sTree, nCoordSys);
        for (int nAxis = 0; nAxis < 3; ++nAxis)
            EXPECT_GT(sTree.m_afBoundsMin[nAxis], sTree.m_afBoundsMax[nAxis]) << nCoordSys << " axis " << nAxis;
    }
}

// A direction packed into one float, before and after conversion to a frame.
struct SPackedCase
{
    float m_fIn;
    int   m_nCoordSys;
    float m_fOut;
};

// The integer part carries x, the next two decimals y and the remaining ones z. So 50.3079 reads
// as x code 50, y code 30 (about -0.4) and z .79 (about 0.6), the swapped form of 50.803. Decoding
// and encoding again is lossy, so even a frame that leaves vectors alone can change the number.
TEST(RawTreeCoordinatesTest, PackedDirectionsAreReEncoded)
{
    const SPackedCase CASES[] = {
        {50.505f, 0, 50.505f},   // about (0.01, 0.01, 0): stable
        {10.0099f, 0, 10.0198f}, // y and z shrink by 0.99 on every pass
        {50.803f, 3, 50.3079f},  // about (0, 0.6, -0.4) -> (0, -0.4, 0.6)
        {50.803f, 1, 50.3020f},  // -> (0, -0.4, -0.6)
        {50.803f, 4, 50.7930f},  // no vector rule, still re-encoded (y shrinks)
    };
    for (const SPackedCase& sCase : CASES)
    {
        float fValue = sCase.m_fIn;
        ConvertPackedDirection(fValue, sCase.m_nCoordSys);
        // The tolerance absorbs rounding in z but is far below one step of y (0.01) or x (1), so a
        // wrong code there still fails.
        EXPECT_NEAR(fValue, sCase.m_fOut, 2e-4f) << sCase.m_fIn << " in frame " << sCase.m_nCoordSys;
    }

    // An x code of 100 (x = +1) decodes as -1 and comes back as code 0.
    float fFull = 100.505f;
    ConvertPackedDirection(fFull, 0);
    // Only the x code is checked, by cutting off the decimals that hold y and z.
    EXPECT_EQ(std::floor(fFull), 0.0f) << fFull;
}

// Which wind values of a vertex are packed directions, per kind.
TEST(RawTreeCoordinatesTest, PackedWindValuesPerKind)
{
    // Frame 0 moves no axis, yet re-encoding turns IN into OUT. A slot that reads OUT afterwards
    // was therefore treated as a packed direction, and one that still reads IN was left alone.
    const float IN = 10.0099f, OUT = 10.0198f;
    SRawTree sTree;
    SRawLod sLod;
    for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
    {
        VerdaxionExporter::SGeometry sItem = Item(eKind);
        for (float& f : sItem.m_vVertices[0].m_afWindBranch)
            f = IN;
        for (float& f : sItem.m_vVertices[0].m_afWindNonBranch)
            f = IN;
        sLod.GeometryList(eKind)->push_back(sItem);
    }
    sTree.m_aLods = {sLod};
    ConvertRawTreeCoordinates(sTree, 0);

    for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
    {
        SCOPED_TRACE(RawGeometryKindWord(eKind));
        const SRawVertex& sVertex = sTree.m_aLods[0].GeometryList(eKind)->at(0).m_vVertices[0];
        const bool bFrond = eKind == RAW_GEOMETRY_FROND;
        // Floats near 10 lie just under 1e-6 apart, so this allows hardly any change. In the
        // branch values, slots 1 and 3 are packed for every kind.
        EXPECT_NEAR(sVertex.m_afWindBranch[0], IN, 1e-6f);
        EXPECT_NEAR(sVertex.m_afWindBranch[1], OUT, 2e-4f);
        EXPECT_NEAR(sVertex.m_afWindBranch[2], IN, 1e-6f);
        EXPECT_NEAR(sVertex.m_afWindBranch[3], OUT, 2e-4f);
        // Fronds pack slot 0 of the non-branch values, the other kinds slots 1 and 2.
        EXPECT_NEAR(sVertex.m_afWindNonBranch[0], bFrond ? OUT : IN, 2e-4f);
        EXPECT_NEAR(sVertex.m_afWindNonBranch[1], bFrond ? IN : OUT, 2e-4f);
        EXPECT_NEAR(sVertex.m_afWindNonBranch[2], bFrond ? IN : OUT, 2e-4f);
    }
}

// A leaf or facing leaf gets wind flag 1 on all its vertices when its material has the flag;
// whatever else is there keeps its value.
TEST(RawTreeCoordinatesTest, WindLeafGroup2MarksLeavesOfItsMaterials)
{
    SRawTree sTree;
    sTree.m_vMaterials.resize(2);
    sTree.m_vMaterials[0].m_uiFlags |= RAW_MATERIAL_WIND_LEAF_GROUP2;
    // Cleared explicitly, so the test does not depend on the default flags of a material.
    sTree.m_vMaterials[1].m_uiFlags &= ~static_cast<uint32_t>(RAW_MATERIAL_WIND_LEAF_GROUP2);

    auto item = [](ERawGeometryKind eKind, uint32_t uiMaterial) {
        VerdaxionExporter::SGeometry sItem = Item(eKind);
        sItem.m_uiMaterialIndex = uiMaterial;
        sItem.m_vVertices.resize(3);
        for (SRawVertex& sVertex : sItem.m_vVertices)
            sVertex.m_fWindFlag = 0.25f;
        return sItem;
    };
    SRawLod sLod;
    // Material 0 is in the group, 1 is not, and 7 lies past the list of two, where a lookup
    // without a range check would read out of bounds.
    sLod.m_vLeaves = {item(RAW_GEOMETRY_LEAF, 0), item(RAW_GEOMETRY_LEAF, 1), item(RAW_GEOMETRY_LEAF, 7)};
    sLod.m_vFacingLeaves = {item(RAW_GEOMETRY_FACING_LEAF, 1), item(RAW_GEOMETRY_FACING_LEAF, 0)};
    sLod.m_vBranches = {item(RAW_GEOMETRY_BRANCH, 0)};
    sLod.m_vMeshes = {item(RAW_GEOMETRY_MESH, 0)};
    sTree.m_aLods = {sLod, sLod};

    ApplyWindLeafGroup2(sTree);

    auto flags = [](const VerdaxionExporter::SGeometry& sItem) {
        std::vector<float> v;
        for (const SRawVertex& sVertex : sItem.m_vVertices)
            v.push_back(sVertex.m_fWindFlag);
        return v;
    };
    const std::vector<float> MARKED(3, 1.0f), KEPT(3, 0.25f);
    for (const SRawLod& sConverted : sTree.m_aLods)
    {
        EXPECT_EQ(flags(sConverted.m_vLeaves[0]), MARKED);
        EXPECT_EQ(flags(sConverted.m_vLeaves[1]), KEPT);
        EXPECT_EQ(flags(sConverted.m_vLeaves[2]), KEPT) << "an index past the list names no material";
        EXPECT_EQ(flags(sConverted.m_vFacingLeaves[0]), KEPT);
        EXPECT_EQ(flags(sConverted.m_vFacingLeaves[1]), MARKED);
        EXPECT_EQ(flags(sConverted.m_vBranches[0]), KEPT) << "only leaves belong to a leaf group";
        EXPECT_EQ(flags(sConverted.m_vMeshes[0]), KEPT);
    }
}
} // namespace
