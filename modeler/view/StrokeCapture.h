#pragma once

#include "ZelVector3.h"

#include <vector>

class CNode;
class RenderContext;
class StrokeModel;

// A hand-drawn stroke: from the node picked under the pointer while the
// space bar is held, the pointer's path in the plane through the start that
// faces the camera, one point each time the pointer has moved the spacing
// away from the last; the model turns the points into a drawn node.
class CStrokeCapture
{
public:
    struct Spacing
    {
        // "Hand Drawing:Spacing style" is "Absolute".
        bool m_bAbsolute = false;
        // Times the start node's length.
        float m_fRelative = 0.05f;
        float m_fAbsolute = 1.0f;
    };

    explicit CStrokeCapture(StrokeModel& model) : m_model(model) {}

    void SetSpacing(const Spacing& spacing) { m_spacing = spacing; }
    // The picked node and the picked point on it: the stroke starts when the
    // node takes strokes there and the drawn node's generator draws by hand;
    // otherwise it stops at once. True while a stroke is drawn.
    bool Start(CNode* pNode, const ZelVector3& vPicked, const RenderContext& view);
    // A drag step to the window pixel; true when a point was added.
    bool Continue(const RenderContext& view, int nX, int nY);
    void Stop();

    bool IsDrawing() const { return m_bDrawing; }
    const std::vector<ZelVector3>& GetPoints() const { return m_vPoints; }
    float GetSpacing() const { return m_fSpacing; }
    // The rule the next stroke takes its spacing from.
    const Spacing& GetSpacingRule() const { return m_spacing; }

private:
    StrokeModel& m_model;
    Spacing m_spacing;
    bool m_bDrawing = false;
    std::vector<ZelVector3> m_vPoints;
    ZelVector3 m_vPlaneNormal = ZelVector3(0.0f, 0.0f, 1.0f);
    float m_fPlaneDistance = 0.0f;
    float m_fSpacing = 0.0f;
};
