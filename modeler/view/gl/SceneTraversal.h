#pragma once

#include <cstddef>
#include <vector>

class RenderContext;
class ZelDisplayObject;

// The walk of a 3D view's scene graph for one viewport: which objects are
// drawn, drawn as culled or skipped, objects that draw their children in
// numbered passes, and the "<t+>"/"<t->" trace. Matrices, the cull and pick
// volumes and picking come from the frame being drawn.
class SceneTraversal
{
public:
    // An override that never runs out of passes is cut off here.
    static const int kMaxOverridePasses = 100;
    // The detail handed to Draw when screen-size detail is off.
    static const int kFullDetail = 10000000;

    class Frame
    {
    public:
        virtual ~Frame() = default;
        // Outside the view volume: still drawn, told it is culled.
        virtual bool IsCulled(ZelDisplayObject& object, bool bInsideModel) = 0;
        // Outside the pick volume while a pick runs.
        virtual bool IsOutsidePick(ZelDisplayObject& object, bool bInsideModel) = 0;
        // The camera the viewport looks through: walked but not drawn.
        virtual bool IsViewingCamera(const ZelDisplayObject& object) const = 0;
        // Lights, the fan and the gizmo each have a view switch.
        virtual bool IsShown(const ZelDisplayObject& object) const = 0;
        virtual int GetDetail(ZelDisplayObject& object) = 0;
        virtual void PushObject(ZelDisplayObject& object, bool bInsideModel) = 0;
        virtual void PopObject() = 0;
        virtual void DrawSelectionBounds(ZelDisplayObject& object, int nDetail, bool bCulled) = 0;
        virtual void TestPick(ZelDisplayObject& object) = 0;
        // After each object: the GL error check.
        virtual void AfterObject(ZelDisplayObject& object) = 0;
    };

    struct Options
    {
        bool m_bDepthPass = false;
        bool m_bTrace = false;
        // A pick runs in this viewport.
        bool m_bPicking = false;
        // Pick culling is on: objects outside the pick volume may be skipped.
        bool m_bPickCulling = true;
        // A click pick runs and the tree model does not walk its passes for it.
        bool m_bSkipOverrides = false;
    };

    SceneTraversal(Frame& frame, RenderContext* pContext, const Options& options);

    void Traverse(ZelDisplayObject& object, bool bInsideModel);

private:
    void TraverseChildren(ZelDisplayObject& object, bool bInsideModel);

    Frame& m_frame;
    RenderContext* m_pContext;
    Options m_options;
    // One list per pass depth, reused from frame to frame of the walk.
    std::vector<std::vector<ZelDisplayObject*>> m_vPassLists;
    size_t m_nDepth = 0;
};
