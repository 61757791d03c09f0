#pragma once

#include "BezierKnotModel.h"

#include <QOpenGLWidget>

#include <memory>
#include <vector>

class CSplineProperty;
class ISplineEditorBar;
class QMenu;

// The curve editor's drawing surface: draws the edited curve, its points and
// handles on a grid with the fixed-function pipeline of a compatibility
// context, and hands mouse, wheel and keys to its knot model, which does the
// editing. Its size hint is 300 x 200.
class CBezierSplineEditor : public QOpenGLWidget
{
public:
    explicit CBezierSplineEditor(QWidget* pParent = nullptr);

    CBezierKnotModel& Model() { return m_model; }
    const CBezierKnotModel& Model() const { return m_model; }
    // The owning window; set before the first paint.
    void SetBar(ISplineEditorBar* pBar) { m_model.SetBar(pBar); }
    void SetSplineProperty(CSplineProperty* pProperty, bool bProfile) { m_model.SetSplineProperty(pProperty, bProfile); }
    void RebuildKnots() { m_model.RebuildKnots(); }
    void FrameView(bool bSelectedOnly);
    void ClearSelection() { m_model.ClearSelection(); }
    void SetSelectionPosition(float fX, float fY);
    // A disabled editor draws only its background and ignores the mouse.
    void SetDisabled(bool bDisabled);

    // The context menu of the model's entries (command numbers as action
    // data), as a right press at the pixel shows it.
    std::unique_ptr<QMenu> CreateContextMenu(const std::vector<CBezierKnotModel::MenuEntry>& entries);

    QSize sizeHint() const override;

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    // Pixel position with y counted from the bottom.
    QPoint BottomUp(const QMouseEvent* pEvent) const;
    void ShowContextMenu(const QPoint& ptPixel, const QPoint& ptGlobal);
    // The scale pivot and the snapshot curve the edit started from.
    void DrawReference(int nWidth, bool bClamp);

    CBezierKnotModel m_model;
    std::vector<float> m_vSamples;
    // Kept between paints so that drawing allocates only when the curve grows.
    std::vector<const BezierHandle*> m_vPoints;
    std::vector<const BezierHandle*> m_vHandles;
    std::vector<const BezierHandle*> m_vSelectedPoints;
    std::vector<const BezierHandle*> m_vSelectedHandles;
};
