#pragma once

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelRgba.h"
#include "model/DrawPlan.h"
#include "model/DrawStatistics.h"

class CTreeModel;
class FrameViewSource;
class RenderBatch;
struct FrameView;

// The tree model's scene drawing: the plan of a draw carried out step by
// step (the batches of the current level, then the overlays), the draw
// colour, the geometry of forces and collision objects drawn with a
// material, and the statistics of the drawn level. The model makes one and
// hands it out (CTreeModel::GetSceneDrawing); it reads the drawing state,
// batches and overlays through the model.
//
// Threads: the GUI thread, with the view's GL context current.
class TreeSceneDrawing
{
public:
    explicit TreeSceneDrawing(CTreeModel& model);
    TreeSceneDrawing(const TreeSceneDrawing&) = delete;
    TreeSceneDrawing& operator=(const TreeSceneDrawing&) = delete;

    // What a draw with this view would do, from the current drawing state.
    DrawPlan PlanDraw(const FrameView& view) const;
    // The scene: the batches of the current level, then the overlays.
    void Draw(const FrameView& view);
    // The view that draws this model, handed in by its owner (each window
    // draws its own model); without one, the application's active display
    // system when it can describe its view.
    void SetFrameViewSource(const FrameViewSource* pSource) { m_pFrameViewSource = pSource; }
    const FrameViewSource* GetFrameViewSource() const;
    // Geometry of a force or collision object with a material, in the
    // object's space given by the column-major world matrix.
    void DrawMaterialGeometry(int nMaterialId, RenderBatch& geometry, const ZelMatrix4& world, bool bHighlighted,
                              bool bTextured, const ZelRgba& color);
    // The colour (overdraw red in mode 6) as current colour and into register 60.
    void SetDrawColor(const ZelRgba& color);
    // The colour last given to SetDrawColor (before the overdraw rule).
    const ZelRgba& GetDrawColor() const { return m_drawColor; }
    // The statistics of the current level from its batches, the forces'
    // share added; the model's bounds become the geometry's.
    void GatherDrawStatistics();
    const DrawStatistics& GetDrawStatistics() const { return m_sDrawStatistics; }
    // Puts back statistics and model bounds taken earlier, the wind rebuilt
    // from them as after a gathering: a tool that drew only a part of the
    // tree and was cancelled leaves what the whole tree's draw gave.
    void RestoreDrawStatistics(const DrawStatistics& statistics, const ZelBox& bounds);
    // Seconds between the last two draws outside the shadow pass.
    float GetFrameTime() const { return m_fFrameTime; }
    // The rotation of the last draw's viewing (or light) direction.
    const ZelMatrix4& GetLightMatrix() const { return m_mLightMatrix; }

private:
    void DrawDegradedBrackets();
    void RebuildWindParameters();
    // The fan's indicator with the wind-plane program.
    void DrawWindPlane(const FrameView& view);

    CTreeModel& m_model;
    ZelRgba m_drawColor{1.0f, 1.0f, 1.0f, 1.0f};
    const FrameViewSource* m_pFrameViewSource = nullptr;
    float m_fFrameTime = 0.0f;
    ZelMatrix4 m_mLightMatrix;
    DrawStatistics m_sDrawStatistics;
};
