// A branch welded onto a computed spine trunk (its real surface query): the
// base ring lands on the trunk's triangles, a ring over both forks of a
// forked trunk welds without blending, another branch material blends only
// when forced, and the weld ring, "Segments:Weld" and the rays' kinds decide
// the flare, the re-centring and the blend permission.

#include "SpineSurfaceFixture.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Distance from p to the triangle (a, b, c).
float DistanceToTriangle(const ZelVector3& p, const ZelVector3& a, const ZelVector3& b, const ZelVector3& c)
{
    const ZelVector3 ab = b - a;
    const ZelVector3 ac = c - a;
    const ZelVector3 n = Cross(ab, ac);
    const float fArea = Dot(n, n);
    if (fArea > 0.0f)
    {
        // Inside the prism over the triangle: the distance to its plane.
        const float t = Dot(p - a, n) / fArea;
        const ZelVector3 q = p - n * t;
        const float u = Dot(Cross(q - a, ac), n) / fArea;
        const float v = Dot(Cross(ab, q - a), n) / fArea;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f)
            return Distance(p, q);
    }
    auto toSegment = [&p](const ZelVector3& s, const ZelVector3& e) {
        const ZelVector3 d = e - s;
        const float l = Dot(d, d);
        const float t = l > 0.0f ? std::min(std::max(Dot(p - s, d) / l, 0.0f), 1.0f) : 0.0f;
        return Distance(p, s + d * t);
    };
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

// Distance from p to the nearest triangle of the skin.
float DistanceToSkin(const NodeSkin& skin, const ZelVector3& p)
{
    float fBest = FLT_MAX;
    for (uint32_t i = 0; i + 2 < skin.GetIndexCount(); i += 3)
    {
        float af[9];
        if (skin.GetTriangleCorners(i, false, af))
            fBest = std::min(fBest, DistanceToTriangle(p, ZelVector3::Load(af), ZelVector3::Load(af + 3),
                                                       ZelVector3::Load(af + 6)));
    }
    return fBest;
}

// A trunk whose children start where its own placement puts them, with the
// frame (and, on request, the point) a test chooses.
class PlacingTrunk : public CSpineNode
{
public:
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override
    {
        if (!CSpineNode::ComputeChildFrame(fStart, fAngle, vPosition, matFrame, matStartFrame, fBaseDistance, pContext,
                                           uiSeedId, pGenerator, bOnSurface))
            return false;
        matFrame = m_matChild;
        matStartFrame = m_matChild;
        if (m_bMoveChild)
            vPosition = m_vChild;
        return true;
    }

    ZelMatrix3 m_matChild;
    bool m_bMoveChild = false;
    ZelVector3 m_vChild;
};

// Fixture: an upright trunk (fixture F's settings, 20 long, radius 0.75,
// nine-vertex rings) under the test parent, and the fixture's node as a
// welding branch on it half way up, growing along +x out of the trunk.
class SpineWeldOnTrunk : public SpineSurface
{
protected:
    SpineWeldOnTrunk()
    {
        m_parent.RemoveChild(&m_node, true);
        m_parent.AddChild(&m_trunk, true);
        m_trunk.AddChild(&m_node, true);

        ApplySpineTemplateDefaults(m_trunk);
        SetTrunk(CSpineNode::kSpinePerturbance, ZelVariant::FromBool(false));
        SetTrunk(CSpineNode::kBifurcationChance, ZelVariant::FromFloat(0.0f));
        SetTrunk(CSpineNode::kSpineBreakChance, ZelVariant::FromFloat(0.0f));
        SetTrunk(CSpineNode::kLodOptimization, ZelVariant::FromFloat(0.0f));
        SetTrunk(CSpineNode::kSegmentsStyle, ZelVariant::FromInt(3));
        m_trunk.SetRecordValue(CSpineNode::kSegmentsLength, ZelVariant::FromInt(8), Curve(1));
        SetTrunk(CSpineNode::kSegmentsRadial, ZelVariant::FromInt(8));
        SetTrunk(CSpineNode::kGeometryTypesCap, ZelVariant::FromBool(false));
        SetTrunk(CSpineNode::kDisplacementAmount, ZelVariant::FromFloat(0.0f));
        SetTrunk(CSpineNode::kBranchLightSeamReduction, ZelVariant::FromFloat(0.0f));
        m_pTrunkGenerator = m_model.AddGenerator("Trunk", 1);
        m_trunk.m_pGenerator = m_pTrunkGenerator;
        PrepareBasis(m_trunk, m_pTrunkGenerator, 20.0f, 0.75f);

        // The branch: out along +x (frame row 2), its up along +z.
        const float afOut[9] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        std::copy(afOut, afOut + 9, m_trunk.m_matChild.m_af);
        m_node.m_fAbsoluteStartPercent = 0.5f;
        SetAbsoluteSegments(8);
        SetFloat(CSpineNode::kSpineLength, 4.0f);
        SetFloat(CSpineNode::kBranchRadius, 0.3f);
        SetBool(CSpineNode::kWeldingEnabled, true);
        SetFloat(CSpineNode::kWeldingDistance, 0.5f);
        SetInt(CSpineNode::kSegmentsWeld, 3);
        SetBasis(4.0f, 0.3f, 1.0f);
    }
    ~SpineWeldOnTrunk() override { m_trunk.m_pGenerator = nullptr; }

    void SetTrunk(int nIndex, const ZelVariant& value) { m_trunk.SetRecordValue(nIndex, value, nullptr); }

    static void PrepareBasis(CSpineNode& node, StandInGenerator* pGenerator, float fLength, float fRadius)
    {
        CNode::GeneratorProperties properties(CSpineNode::kTemplateSize, nullptr);
        std::vector<std::unique_ptr<CSplineProperty>> owned;
        const std::pair<int, float> values[] = {{CSpineNode::kSpineLength, fLength},
                                                {CSpineNode::kBranchRadius, fRadius},
                                                {CSpineNode::kFrondShapeWidth, 1.0f}};
        for (const auto& value : values)
        {
            owned.push_back(std::make_unique<CSplineProperty>("Curve", nullptr));
            owned.back()->SetCurveValue(value.second);
            properties[static_cast<size_t>(value.first)] = owned.back().get();
        }
        node.PrepareGeneratorCompute(pGenerator, properties);
    }

    void ComputeTree()
    {
        m_trunk.ComputeSkeleton();
        m_trunk.ComputeGeometry();
        Compute();
    }
    bool Welding() const { return (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0; }
    const NodeSkin& TrunkSkin(int nPart) { return *m_trunk.m_mesh.m_vLods[0].m_apParts[nPart]->m_pBranchSkin; }
    std::vector<float> Weights()
    {
        std::vector<float> out;
        for (size_t k = 0; k < Samples(0, 0).size(); ++k)
            for (int j = 0; j < Samples(0, 0)[k].m_nRingVertexCount; ++j)
                out.push_back(Vertex(0, static_cast<int>(k), j).m_afBlendTexCoord[2]);
        return out;
    }

    PlacingTrunk m_trunk;
    StandInGenerator* m_pTrunkGenerator = nullptr;
};

TEST_F(SpineWeldOnTrunk, TheBaseRingLandsOnTheTrunksTrianglesAndTakesItsTexture)
{
    SetFloat(CSpineNode::kWeldingTexturePull, 0.2f);
    ComputeTree();
    ASSERT_TRUE(Welding()) << m_app.ConsoleText();
    ASSERT_TRUE(m_node.m_mesh.m_vLods[0].m_bWelded);
    const SpineVertex& base = Samples(0, 0)[0];
    ASSERT_EQ(9, base.m_nRingVertexCount);
    const NodeSkin& trunk = TrunkSkin(0);
    for (int j = 0; j < base.m_nRingVertexCount; ++j)
    {
        const NodeSkinVertex& vertex = Vertex(0, 0, j);
        const ZelVector3 p = ZelVector3::Load(vertex.m_afPosition);
        EXPECT_LT(DistanceToSkin(trunk, p), 1e-4f) << j;
        // The trunk's texture where the vertex sits: V grows with height
        // like the trunk's rings around z = 10.
        NodeSkinVertex hit;
        NodeSkinVertexExtra hitExtra;
        int nKind = -1;
        const ZelVector3 vOut(p.x + 1.0f, p.y, p.z);
        ASSERT_TRUE(m_trunk.HitTestSurface(vOut, ZelVector3(-1.0f, 0.0f, 0.0f), 0.0f, hit, hitExtra, 0, 10.0f,
                                           nullptr, nKind))
            << j;
        EXPECT_NEAR(hit.m_afTexCoord[1], vertex.m_afBlendTexCoord[1], 1e-3f) << j;
        EXPECT_EQ(0.0f, vertex.m_afBlendTexCoord[2]) << j;
    }
    // The texture pull: weights rise up the branch, from 0 at the base.
    const float fLast = Vertex(0, static_cast<int>(Samples(0, 0).size()) - 1, 0).m_afBlendTexCoord[2];
    EXPECT_GT(fLast, Vertex(0, 1, 0).m_afBlendTexCoord[2]);
    EXPECT_GT(Vertex(0, 1, 0).m_afBlendTexCoord[2], 0.0f);
}

TEST_F(SpineWeldOnTrunk, AnotherBranchMaterialBlendsOnlyWhenForced)
{
    struct Case
    {
        const char* pName;
        int nMaterial; // the branch's; the trunk has none
        int nStyle;
        bool bBlended;
    };
    const Case cases[] = {
        {"same material, Standard", 0, 0, true},
        {"other material, Standard", 7, 0, false},
        {"other material, Force", 7, 1, true},
        {"same material, Disabled", 0, 2, false},
    };
    for (const Case& c : cases)
    {
        SetInt(CSpineNode::kMaterialsBranch, c.nMaterial);
        SetInt(CSpineNode::kWeldingBlendStyle, c.nStyle);
        ComputeTree();
        ASSERT_TRUE(Welding()) << c.pName;
        EXPECT_EQ(c.nMaterial != 0, m_node.m_mesh.m_nBranchMaterial != m_trunk.m_mesh.m_nBranchMaterial) << c.pName;
        const std::vector<float> weights = Weights();
        const bool bAllOne = std::all_of(weights.begin(), weights.end(), [](float f) { return f == 1.0f; });
        EXPECT_EQ(!c.bBlended, bAllOne) << c.pName;
    }
}

// The trunk forks at its top; the branch sits on the crotch between the forks
// and grows up between them, so its base ring's rays meet both forks.
TEST_F(SpineWeldOnTrunk, ARingOverBothForksWeldsWithoutBlending)
{
    SetTrunk(CSpineNode::kBifurcationChance, ZelVariant::FromFloat(1.0f));
    m_trunk.ComputeSkeleton();
    m_trunk.ComputeGeometry();
    ASSERT_TRUE((m_trunk.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
    const SpineLod& trunkLod = m_trunk.m_mesh.m_vLods[0];
    const ZelVector3 vCrotch = trunkLod.m_apParts[0]->m_vSpine.back().m_vPosition;
    m_trunk.m_bMoveChild = true;
    m_trunk.m_vChild = vCrotch;
    m_trunk.m_matChild.SetIdentity();
    SetFloat(CSpineNode::kBranchRadius, 0.6f);
    SetBasis(4.0f, 0.6f, 1.0f);
    SetInt(CSpineNode::kWeldingBlendStyle, 0);
    SetFloat(CSpineNode::kWeldingDistance, 1.5f);
    Compute();
    ASSERT_TRUE(Welding()) << m_app.ConsoleText();

    // The rays of the base ring meet both forks (kinds 1 and 2).
    bool abKind[3] = {false, false, false};
    const SpineLod& lod = m_node.m_mesh.m_vLods[0];
    for (int j = 0; j + 1 < Samples(0, 0)[0].m_nRingVertexCount; ++j)
    {
        const ZelVector3 vFrom = ZelVector3::Load(Vertex(0, lod.m_nWeldSamples, j).m_afPosition);
        const ZelVector3 vTo = ZelVector3::Load(Vertex(0, 0, j).m_afPosition);
        NodeSkinVertex hit;
        NodeSkinVertexExtra hitExtra;
        int nKind = -1;
        if (m_trunk.HitTestSurface(vFrom, Normalised(vTo - vFrom), 0.0f, hit, hitExtra, 0, 100.0f,
                                   m_node.m_shape.m_pWeld.get(), nKind))
            abKind[nKind] = true;
    }
    ASSERT_TRUE(abKind[1] && abKind[2]) << "the fixture's rays meet one fork only";
    for (float fWeight : Weights())
        EXPECT_EQ(1.0f, fWeight);
}
} // namespace
