// The ambient-occlusion bake: every vertex of every level (and of the
// included mesh forces) is tested for visibility from a dome of directions
// with one occlusion query per vertex and direction; the shares seen, limited
// near the ground and blurred, become the vertices' occlusion and bent normals.

#include "model/TreeBakeTools.h"

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "forces/CForceObject.h"
#include "model/AmbientOcclusionBlur.h"
#include "model/AmbientOcclusionPointSet.h"
#include "model/AmbientOcclusionSample.h"
#include "model/FrameView.h"
#include "model/OcclusionQueryRenderer.h"
#include "model/PassProgress.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <cmath>

namespace
{
// Branches and subdivision, fronds, leaves, leaf meshes and zones, mesh forces.
const int kBakeMask = 0x2F;
// Unlit.
const int kBakeRenderMode = 8;
const uint32_t kBakeDrawFlags = 0x221F;
// The plain set with the shader bit added: 0x221F | 0x800 = 0x2A1F. A change to one set has to be
// repeated in the other.
const uint32_t kBakeShaderDrawFlags = 0x2A1F;
const uint32_t kShaderDrawBit = 0x800;
// The render target's smallest side.
const int kMinimumTargetSize = 16;

// The side of the square render target: the shorter side of the active display, so 1920 x 1080
// gives 1080. Without a display both sizes stay 0 and the minimum of 16 applies.
int TargetSize(HostViewState& host)
{
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    if (ZelDisplaySystem* pDisplay = host.GetActiveDisplaySystem())
        pDisplay->GetSize(nWidth, nHeight);
    return std::max(kMinimumTargetSize, static_cast<int>(std::min(nWidth, nHeight)));
}
} // namespace

// Requires a root node, which ComputeAmbientOcclusion has checked. Forces with an invalid box are
// passed over so that they cannot distort the union.
ZelBox TreeBakeTools::AmbientOcclusionSceneBox() const
{
    ZelBox box = m_model.GetBounds();
    m_model.GetRootNode()->ExpandBounds(box);
    for (CForceObject* pForce : m_model.GetForces())
    {
        if (!pForce->IsIncludedInModel(true))
            continue;
        const ZelBox world = pForce->GetWorldBounds(false);
        if (world.IsValid())
            box.Union(world);
    }
    return box;
}

// The size of sets decides how many levels are gathered. In each set the nodes' points come first
// and the forces' follow; DistributeAmbientOcclusion relies on that order when it hands the
// results back by position.
void TreeBakeTools::GatherAmbientOcclusionPoints(std::vector<AmbientOcclusionPointSet>& sets)
{
    CStartNode* const pRootNode = m_model.GetRootNode();
    const int nLevels = static_cast<int>(sets.size());
#pragma omp parallel for schedule(static)
    // Each iteration writes only the set of its own level, so the workers need no lock. The
    // model's objects are shared between them and must not be changed while gathering.
    for (int nLod = 0; nLod < nLevels; ++nLod)
    {
        AmbientOcclusionPointSet& set = sets[static_cast<size_t>(nLod)];
        pRootNode->GetOcclusionPass().GatherOcclusionGeometry(nLod, kBakeMask, set.m_vPositions, set.m_vNormals,
                                                              set.m_vTwoSided);
        for (const CForceObject* pForce : m_model.GetForces())
        {
            if (pForce->IsIncludedInModel(false))
                pForce->GatherAmbientOcclusionGeometry(nLod, kBakeMask, set.m_vPositions, set.m_vNormals,
                                                       set.m_vTwoSided);
        }
        // Comes last, when the nodes and forces have added their points and the level's count is
        // final.
        set.ResetSums();
    }
}

// Draws one level as the occluder for the point queries that follow. It changes the model's
// current level of detail and leaves it changed; ComputeAmbientOcclusion restores it after the
// last sample.
void TreeBakeTools::DrawAmbientOcclusionLevel(OcclusionQueryRenderer& renderer, const FrameView& view, int nLod)
{
    renderer.BeginLevel();
    m_model.GetLevelOfDetail().SetCurrentLod(nLod);
    m_model.UpdateForDraw(nullptr);
    m_model.GetSceneDrawing().Draw(view);
    ForceDrawView forceView;
    forceView.bPlainDrawing = true;
    for (int i = 0; i < 16; ++i)
        forceView.afViewMatrix[i] = static_cast<float>(view.m_adModelview[i]);
    forceView.vRight = ZelVector3::Load(view.m_afCameraRight);
    forceView.vUp = ZelVector3::Load(view.m_afCameraUp);
    // The forces expect the vector pointing back towards the viewer, hence the negation: a camera
    // looking along (0, 0, -1) gives (0, 0, 1).
    forceView.vBackward = ZelVector3::Load(view.m_afCameraDirection) * -1.0f;
    for (CForceObject* pForce : m_model.GetForces())
    {
        if (!pForce->OccludesAmbientLight())
            continue;
        // A force is drawn in its own local space, so its matrix is pushed for the draw and popped
        // before the next force, which would otherwise inherit it.
        renderer.PushLocalMatrix(pForce->GetLocalMatrix().Data());
        pForce->DrawInView(forceView);
        renderer.PopLocalMatrix();
    }
}

// Hands the finished records back in gathering order: the nodes take the front of each level's
// results and the forces continue where the nodes stopped.
void TreeBakeTools::DistributeAmbientOcclusion(const std::vector<AmbientOcclusionPointSet>& sets)
{
    const int nLevels = static_cast<int>(sets.size());
    // For each level, the index of the first record after the nodes' share. The workers fill one
    // slot each, and the serial loop over the forces reads them afterwards.
    std::vector<size_t> vNodeEnds(sets.size(), 0);
#pragma omp parallel for schedule(static)
    for (int nLod = 0; nLod < nLevels; ++nLod)
    {
        // The nodes count floats, four per record.
        size_t nIndex = 0;
        m_model.GetRootNode()->GetOcclusionPass().ApplyOcclusion(nLod, kBakeMask,
                                                                 sets[static_cast<size_t>(nLod)].GetResults(), nIndex);
        // Converts the nodes' float count into the record count the forces use: an nIndex of 400
        // means 100 records, so the first force starts at record 100.
        vNodeEnds[static_cast<size_t>(nLod)] = nIndex / 4;
    }
    // The forces mark their own rebuild flags: on this thread only.
    bool bOverrun = false;
    for (int nLod = 0; nLod < nLevels; ++nLod)
    {
        const AmbientOcclusionPointSet& set = sets[static_cast<size_t>(nLod)];
        size_t nCursor = vNodeEnds[static_cast<size_t>(nLod)];
        for (CForceObject* pForce : m_model.GetForces())
        {
            if (pForce->IsIncludedInModel(true))
                pForce->SetAmbientOcclusionValues(nLod, kBakeMask, set.GetResults(), nCursor);
        }
        // A cursor past the gathered count means the tree or the forces asked for more points than
        // GatherAmbientOcclusionPoints delivered. The flag limits the message to the first such
        // level.
        if (nCursor > set.GetCount() && !bOverrun)
        {
            bOverrun = true;
            ZelPrintf(&m_model.GetHostServices(),
                      "<error>Ambient occlusion: level %d asked for %zu results but %zu points were gathered; "
                      "the rest kept their values.\n",
                      nLod, nCursor, set.GetCount());
        }
    }
}

// Recomputes the tree, gathers its points, then for each sample direction draws every level and
// queries that level's points against it. The sums are normalised, optionally blurred and
// distributed. Draw flags, render mode, level of detail and wind are altered for the rendering and
// put back at the end, on a cancel too.
void TreeBakeTools::ComputeAmbientOcclusion()
{
    CStartNode* const pRootNode = m_model.GetRootNode();
    if (pRootNode == nullptr)
        return;
    HostServices& host = m_model.GetHostServices();
    // Before every other check: a bake that stops early still leaves its step.
    host.PushUndo(pRootNode, "ambient occlusion", false);
    host.MakeCurrent();
    OcclusionQueryRenderer* pRenderer = OcclusionQueryRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    if (!pRenderer->SupportsQueries())
    {
        ZelPrintf(&host, "<error>Ambient occlusion computations require a graphics card that supports hardware "
                        "occlusion queries.\n");
        return;
    }

    m_bAmbientOcclusionCurrent = false;
    m_bAmbientOcclusionBaking = true;
    // Lists loaded with the model describe the old geometry: dropped as applied,
    // by every skin (one left unbuilt would bring its list back over the bake
    // at its next rebuild).
    pRootNode->MarkDirty();
    m_bDropSavedAmbientOcclusion = true;
    m_model.GetCompute().Compute();
    m_bDropSavedAmbientOcclusion = false;
    m_model.GetRootSettings().SetLeafPassPending(false);

    const ZelBox box = AmbientOcclusionSceneBox();
    // The full diagonal of the scene box, used here only as a validity test: a box of 3 x 4 x 12
    // gives 13, an invalid box gives 0. The negated comparison also catches NaN, and isfinite
    // catches infinity.
    const float fRadius = box.IsValid() ? Distance(box.m_vMin, box.m_vMax) : 0.0f;
    if (!(fRadius > 0.0f) || !std::isfinite(fRadius))
    {
        // Nothing to bake: what there is stays as it is.
        m_bAmbientOcclusionBaking = false;
        m_bAmbientOcclusionCurrent = true;
        return;
    }
    const AmbientOcclusionSettings& settings = m_sAmbientOcclusion;
    const std::vector<AmbientOcclusionSample> samples =
        MakeAmbientOcclusionSamples(box, settings.m_nSamples, settings.m_fSkyInfluence);
    const ZelVector3 vCentre = (box.m_vMin + box.m_vMax) * 0.5f;
    float afCentre[3];
    vCentre.Store(afCentre);

    host.MakeCurrent();
    const int nSize = TargetSize(host);
    // At least one set, so a model that reports no levels is still baked as level 0.
    std::vector<AmbientOcclusionPointSet> sets(static_cast<size_t>(std::max(m_model.GetLodCount(), 1)));
    GatherAmbientOcclusionPoints(sets);
    // Draw state and wind are changed only after this succeeds, so the failing return has just the
    // baking flag to lower. The occlusion stays marked as not current.
    if (!pRenderer->Begin(nSize))
    {
        ZelPrintf(&host, "<error>Ambient occlusion: no %d x %d render target could be made.\n", nSize, nSize);
        m_bAmbientOcclusionBaking = false;
        return;
    }

    // Saved before the overrides below. An early return added between here and the restoring lines
    // at the end would leave the model in its bake state.
    const uint32_t uiDrawFlags = m_model.GetDrawState().m_uiDrawFlags;
    const int nRenderMode = m_model.GetDrawState().m_nRenderMode;
    const int nLod = m_model.GetLevelOfDetail().GetCurrentLod();
    SetWindSuspended(true);
    // Keeps the model's present way of drawing: if its flags contain 0x800 the bake uses the
    // shader set, otherwise the plain one.
    m_model.GetDrawState().m_uiDrawFlags = (uiDrawFlags & kShaderDrawBit) != 0 ? kBakeShaderDrawFlags : kBakeDrawFlags;
    m_model.GetDrawState().m_nRenderMode = kBakeRenderMode;
    m_model.GetSceneDrawing().SetDrawColor(ZelRgba(1.0f, 1.0f, 1.0f, 1.0f));
    m_model.GetDrawState().InvalidateDrawing();
    m_model.GetLevelOfDetail().SetLodByIndex(true);

    const int nSamples = static_cast<int>(samples.size());
    const int nLevels = static_cast<int>(sets.size());
    const bool bBlur = settings.m_fBlur > 0.0f;
    // One step per sample, one for normalising and, with blur, one per level: 64 samples and 3
    // levels give 68 with blur and 65 without.
    const int nTotal = nSamples + 1 + (bBlur ? nLevels : 0);
    // The step never passes the total shown.
    int nStep = 0;
    // Returns the position before advancing, limited to the total. With 64 samples, 3 levels and
    // blur, the last message comes when nStep is 69 and shows 68.
    auto step = [&nStep, nTotal](int nAdvance) {
        const int nShown = std::min(nStep, nTotal);
        nStep += nAdvance;
        return nShown;
    };
    PassProgress progress(m_model.GetHostServices());
    progress.Begin("Ambient Occlusion", nTotal);
    bool bCancelled = false;
    // Holds one batch of query results and is reused for all batches, so it must be as large as
    // the query pool.
    std::vector<uint32_t> vPassed(OcclusionQueryRenderer::kQueryPoolSize);
    for (int s = 0; s < nSamples && !bCancelled; ++s)
    {
        // A cancel still finishes the sample under way.
        bCancelled = !progress.Step(step(1), "Rendering sample %d...\n", s);
        host.MakeCurrent();
        const AmbientOcclusionSample& sample = samples[static_cast<size_t>(s)];
        FrameView view;
        pRenderer->SetCamera(sample, afCentre, view);
        for (int nLevel = 0; nLevel < nLevels; ++nLevel)
        {
            // The level has to be drawn before its points are queried, since the queries test
            // against what has been rendered. Each level is thus occluded by its own geometry and
            // not by that of the other levels.
            DrawAmbientOcclusionLevel(*pRenderer, view, nLevel);
            pRenderer->BeginPoints();
            AmbientOcclusionPointSet& set = sets[static_cast<size_t>(nLevel)];
            const size_t nPoints = set.GetCount();
            // The added batch takes the remainder. With a pool of 1000, for example, 2500 points
            // make batches of 1000, 1000 and 500, while 2000 points make two full batches and an
            // empty one.
            const size_t nBatches = nPoints / OcclusionQueryRenderer::kQueryPoolSize + 1;
            for (size_t b = 0; b < nBatches; ++b)
            {
                const size_t nFirst = b * OcclusionQueryRenderer::kQueryPoolSize;
                const size_t nCount = std::min(OcclusionQueryRenderer::kQueryPoolSize, nPoints - nFirst);
                // An empty batch passes null, because indexing the positions at 3 * nFirst would
                // then lie past the end of the vector.
                pRenderer->QueryPoints(nCount > 0 ? &set.m_vPositions[3 * nFirst] : nullptr, nCount, vPassed.data());
                set.AddQueryResults(sample.m_afPosition, nFirst, nCount, vPassed.data());
            }
            pRenderer->EndPoints();
        }
    }

    // After a cancel the sums cover only part of the directions, so none of them reach the
    // vertices.
    if (!bCancelled)
    {
        progress.Step(step(1), "Blurring results...");
        // Normalising precedes the blur, so the blur works on finished shares rather than on raw
        // sums.
        for (AmbientOcclusionPointSet& set : sets)
            set.Normalise(box, settings);
        if (bBlur)
        {
            progress.Step(step(1), "Blurring results...");
            AmbientOcclusionBlur::Run(sets, box, settings.m_fBlur);
        }
        step(nLevels);
        progress.Step(step(0), "Distributing results...");
        DistributeAmbientOcclusion(sets);
    }

    progress.End();
    // Runs while wind is still suspended, so the geometry rebuilt after a cancel is computed in
    // the same state as the bake's.
    if (bCancelled)
        ClearAmbientOcclusion();
    m_model.GetDrawState().m_uiDrawFlags = uiDrawFlags;
    m_model.GetLevelOfDetail().SetCurrentLod(nLod);
    m_model.GetDrawState().m_nRenderMode = nRenderMode;
    pRenderer->End();
    m_model.GetDrawState().InvalidateDrawing();
    host.RequestViewUpdate();
    // Also set after a cancel: the occlusion has then been cleared along with a rebuild, so it
    // matches the geometry.
    m_bAmbientOcclusionCurrent = true;
    SetWindSuspended(false);
    m_bAmbientOcclusionBaking = false;
    m_model.GetLevelOfDetail().SetLodByIndex(false);
    host.RequestViewUpdate();
}

// Also the cancel path of the bake. Without a root node there is nothing to mark dirty, but the
// compute and the forces' update still run.
void TreeBakeTools::ClearAmbientOcclusion()
{
    CStartNode* const pRootNode = m_model.GetRootNode();
    if (pRootNode != nullptr)
        pRootNode->MarkDirty();
    // Stays raised until the forces have applied their occlusion too, whereas the bake lowers it
    // straight after its compute.
    m_bDropSavedAmbientOcclusion = true;
    m_model.GetCompute().Compute();
    for (CForceObject* pForce : m_model.GetForces())
        pForce->ApplyAmbientOcclusion();
    m_bDropSavedAmbientOcclusion = false;
    m_model.GetDrawState().InvalidateDrawing();
    HostServices& host = m_model.GetHostServices();
    host.SwapBuffers();
    host.RequestViewUpdate();
}
