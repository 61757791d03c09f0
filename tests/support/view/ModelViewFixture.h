#pragma once

#include "model/TreeModel.h"
#include "view/DisplaySystemOwner.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/ModelerGlRenderers.h"

#include "ZelViewportOffset.h"

#include <GL/glew.h>

// The tree window as a display system meets it: nothing is reported or
// shown; the test switches hand drawing.
class DisplayOwnerStandIn : public CDisplaySystemOwner
{
public:
    FbxPreviewHolder* GetFbxScene() override { return nullptr; }
    void StepTimelineFrames(int) override {}
    void ReportError(const char*) override {}
    void ReportWarning(const char*) override {}
    void SetViewCursor(Cursor) override {}
    bool IsOverlayShown() const override { return true; }
    bool IsHandDrawing() const override { return m_bHandDrawing; }
    bool IsFocusModeArmed() const override { return false; }

    bool m_bHandDrawing = false;
};

// A tree model shown in a display system with the Modeler's renderers, the
// application (App, a RecordingSysApp) answering for the active view.
template <typename App> class ModelView
{
public:
    ModelView()
    {
        InstallModelerGlRenderers();
        m_display.SetOwner(&m_owner);
        m_display.SetModel(&m_model);
        m_display.AddDisplayObject(&m_model);
        m_app.m_pActiveDisplaySystem = &m_display;
    }
    ~ModelView()
    {
        m_app.m_pActiveDisplaySystem = nullptr;
        ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
    }
    ModelView(const ModelView&) = delete;
    ModelView& operator=(const ModelView&) = delete;

    // One frame into an n x n window, cleared first as the window does.
    void Render(int n)
    {
        ZelSetViewportOffset(0, 0, n, n, n, n);
        m_display.Resize(static_cast<uint32_t>(n), static_cast<uint32_t>(n));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_display.Render();
    }

    App m_app;
    DisplayOwnerStandIn m_owner;
    CTreeModel m_model;
    C3dDisplaySystem m_display;
};
