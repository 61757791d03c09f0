/*
 * Walks a scene graph depth first, letting objects draw themselves while a Frame supplies
 * matrices, visibility tests and picking. Traverse handles one object, then TraverseChildren calls
 * back into it for each child, taken from the child list or from the object's own passes. For a
 * drawn object the frame sees push, detail, pick test and pop, in that order, before any child is
 * visited.
 */
#include "view/gl/SceneTraversal.h"

#include "ZelDisplayObject.h"
#include "ZelSysApp.h"

SceneTraversal::SceneTraversal(Frame& frame, RenderContext* pContext, const Options& options)
    : m_frame(frame), m_pContext(pContext), m_options(options)
{
}

void SceneTraversal::Traverse(ZelDisplayObject& object, bool bInsideModel)
{
    const bool bCamera = m_frame.IsViewingCamera(object);
    const bool bCulled = !m_options.m_bDepthPass && m_frame.IsCulled(object, bInsideModel);
    const bool bOutsidePick = m_options.m_bPicking && m_frame.IsOutsidePick(object, bInsideModel);
    bool bTraced = false;
    // Skipping an object here skips only its own drawing and pick test; its children are still
    // walked below.
    if (!object.IsHidden() && !(bOutsidePick && object.IsCullable()))
    {
        m_frame.PushObject(object, bInsideModel);
        if (!bCamera)
        {
            if (m_options.m_bTrace)
            {
                ZelPrintf(ZelSysApp::Instance(), bCulled ? "<t+>%s (culled)\n" : "<t+>%s\n", object.GetName());
                bTraced = true;
            }
            const int nDetail = m_frame.GetDetail(object);
            if (m_frame.IsShown(object))
                object.Draw(nDetail, bCulled, m_pContext);
            if (!m_options.m_bDepthPass && !bInsideModel && object.IsSelected())
                m_frame.DrawSelectionBounds(object, nDetail, bCulled);
        }
        if (!m_options.m_bDepthPass && m_options.m_bPicking &&
            (!bOutsidePick || !m_options.m_bPickCulling || !object.IsCullable()))
            m_frame.TestPick(object);
        m_frame.PopObject();
    }
    m_frame.AfterObject(object);
    // The object was popped already, so children do not run inside its pushed state.
    TraverseChildren(object, bInsideModel);
    if (m_options.m_bDepthPass)
        return;
    if (!bCulled && !bCamera)
        object.DrawAfterChildren(m_pContext);
    if (bTraced)
        ZelPrintf(ZelSysApp::Instance(), "<t->");
}

void SceneTraversal::TraverseChildren(ZelDisplayObject& object, bool bInsideModel)
{
    if (object.OverridesTraversal() && !m_options.m_bSkipOverrides)
    {
        // One list per nesting depth, indexed afresh after every child walk:
        // a deeper override may grow the outer vector.
        const size_t nDepth = m_nDepth++;
        if (m_vPassLists.size() <= nDepth)
            m_vPassLists.resize(nDepth + 1);
        int nPass = 0;
        for (; nPass < kMaxOverridePasses; ++nPass)
        {
            m_vPassLists[nDepth].clear();
            // An empty list returned with true only moves on to the next pass; returning false
            // ends the walk.
            if (!object.GetTraversalPass(nPass, m_vPassLists[nDepth]))
                break;
            for (size_t i = 0; i < m_vPassLists[nDepth].size(); ++i)
            {
                ZelDisplayObject* pChild = m_vPassLists[nDepth][i];
                if (pChild != nullptr)
                    Traverse(*pChild, bInsideModel);
            }
        }
        --m_nDepth;
        if (nPass == kMaxOverridePasses)
            object.PrintError("Ran out of passes for scene graph traversal override");
        return;
    }
    // A hidden object alone still has its children walked; only one that is also deleted cuts off
    // its subtree.
    if (object.IsHidden() && object.IsDeleted())
        return;
    for (ZelDisplayObject* pChild : object.GetChildren())
        Traverse(*pChild, bInsideModel);
}
