#pragma once

#include <cstddef>
#include <cstdint>

struct AmbientOcclusionSample;
struct FrameView;

// The GL side of the ambient-occlusion bake: an off-screen square target in
// the current context, the sample cameras and the occlusion queries. The
// model draws each level itself between BeginLevel and BeginPoints. The GL
// library implements it (GlOcclusionQueryRenderer, installed by
// InstallModelerGlRenderers); tests install one that decides visibility
// on the CPU.
class OcclusionQueryRenderer
{
public:
    // The largest batch QueryPoints takes: the size of the query pool.
    static constexpr size_t kQueryPoolSize = 10000;

    virtual ~OcclusionQueryRenderer();

    // Hardware occlusion queries exist in the current context.
    virtual bool SupportsQueries() = 0;
    // An n x n target with depth and without multisampling becomes the draw
    // target; the state the bake changes is saved and set up. False when no
    // target could be made (nothing else changed then).
    virtual bool Begin(int nSize) = 0;
    // Projection and view of the sample looking at afTarget (up is +Z); the
    // view receives the camera and matrices the model draws with.
    virtual void SetCamera(const AmbientOcclusionSample& sample, const float afTarget[3], FrameView& view) = 0;
    // Before a level is drawn: colour and depth cleared, depth test less,
    // alpha test on.
    virtual void BeginLevel() = 0;
    // Multiplies an object's column-major local matrix on for one occluder.
    virtual void PushLocalMatrix(const float afLocal[16]) = 0;
    virtual void PopLocalMatrix() = 0;
    // After the level's geometry: points pass only where nothing nearer
    // covers them; depth and colour writes off.
    virtual void BeginPoints() = 0;
    // One query per point (at most kQueryPoolSize), all issued before any
    // result is read; the samples that passed, in point order.
    virtual void QueryPoints(const float* pPositions, size_t nCount, uint32_t* puiPassed) = 0;
    // Depth and colour writes back on.
    virtual void EndPoints() = 0;
    // The saved state and draw target back; the target is freed.
    virtual void End() = 0;

    static void Install(OcclusionQueryRenderer* pRenderer);
    // Reports a missing renderer once; may be null.
    static OcclusionQueryRenderer* ForDrawing();
    static OcclusionQueryRenderer* Get();
};
