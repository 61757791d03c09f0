#include "gl/CBezierSplineEditor.h"

#include "CSplineProperty.h"
#include "ZelSysApp.h"

#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPalette>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
struct Rgba
{
    float r, g, b, a;
};

void Colour(const Rgba& c)
{
    glColor4f(c.r, c.g, c.b, c.a);
}

Rgba FromQColor(const QColor& c, float fAlpha)
{
    return {static_cast<float>(c.redF()), static_cast<float>(c.greenF()), static_cast<float>(c.blueF()), fAlpha};
}

const Rgba kGhost{0.3f, 0.3f, 0.3f, 0.15f};
const Rgba kPivot{0.6f, 0.6f, 0.0f, 1.0f};
const Rgba kHighlight{1.0f, 1.0f, 0.0f, 1.0f};
const Rgba kOutline{0.0f, 0.0f, 0.0f, 0.5f};
const Rgba kPointFill{0.0f, 0.85f, 0.0f, 1.0f};
const Rgba kPointHover{0.0f, 1.0f, 0.0f, 1.0f};
const Rgba kHandleFill{0.6f, 0.6f, 1.0f, 1.0f};
const Rgba kHandleHover{0.5f, 0.7f, 1.0f, 1.0f};
const Rgba kVariance{0.7f, 1.0f, 0.8f, 0.15f};
const Rgba kBandSelect{0.7f, 0.7f, 0.0f, 1.0f};
const Rgba kBandZoom{0.7f, 0.0f, 0.0f, 1.0f};

void Points(float fSize, const std::vector<const BezierHandle*>& handles, float fShift = 0.0f)
{
    glPointSize(fSize);
    glBegin(GL_POINTS);
    for (const BezierHandle* pHandle : handles)
        glVertex2f(pHandle->x + fShift, pHandle->y - fShift);
    glEnd();
}

void Strip(const std::vector<float>& values, float fShift)
{
    const float fLast = static_cast<float>(values.size() - 1);
    glBegin(GL_LINE_STRIP);
    for (size_t i = 0; i < values.size(); ++i)
        glVertex2f(static_cast<float>(i) / fLast + fShift, values[i] - fShift);
    glEnd();
}

CBezierKnotModel::EButton ButtonOf(Qt::MouseButton eButton)
{
    switch (eButton)
    {
    case Qt::LeftButton:
        return CBezierKnotModel::EButton::Left;
    case Qt::MiddleButton:
        return CBezierKnotModel::EButton::Middle;
    case Qt::RightButton:
        return CBezierKnotModel::EButton::Right;
    default:
        return CBezierKnotModel::EButton::Other;
    }
}

bool IsAltDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsAltDown();
}
} // namespace

CBezierSplineEditor::CBezierSplineEditor(QWidget* pParent) : QOpenGLWidget(pParent)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QSize CBezierSplineEditor::sizeHint() const
{
    return {300, 200};
}

void CBezierSplineEditor::FrameView(bool bSelectedOnly)
{
    m_model.SetViewportSize(width(), height());
    m_model.FrameView(bSelectedOnly);
    update();
}

void CBezierSplineEditor::SetSelectionPosition(float fX, float fY)
{
    m_model.SetSelectionPosition(fX, fY);
    update();
}

void CBezierSplineEditor::SetDisabled(bool bDisabled)
{
    m_model.SetDisabled(bDisabled);
    update();
}

QPoint CBezierSplineEditor::BottomUp(const QMouseEvent* pEvent) const
{
    const QPoint pt = pEvent->position().toPoint();
    return {pt.x(), height() - pt.y()};
}

void CBezierSplineEditor::paintGL()
{
    const int nWidth = width();
    const int nHeight = height();
    if (nWidth < 1 || nHeight < 1)
        return;
    m_model.SetViewportSize(nWidth, nHeight);

    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    using UseProgram = void (*)(GLuint);
    if (auto pUseProgram = reinterpret_cast<UseProgram>(context()->getProcAddress("glUseProgram")))
        pUseProgram(0);
    glLineWidth(1.0f);

    const QColor cWindow = palette().color(QPalette::Window);
    const QColor cLight = cWindow.lighter(150);
    const Rgba background = FromQColor(cWindow, 1.0f);
    const Rgba plot = FromQColor(cLight, 1.0f);
    const Rgba grid{0.5f * (plot.r + background.r), 0.5f * (plot.g + background.g), 0.5f * (plot.b + background.b),
                    1.0f};
    Rgba handleLine{0.5f * grid.r, 0.5f * grid.g, 0.5f * grid.b, 1.0f};
    if (std::sqrt(handleLine.r * handleLine.r + handleLine.g * handleLine.g + handleLine.b * handleLine.b) < 0.5f)
        handleLine = {0.7f, 0.7f, 0.7f, 1.0f};
    const Rgba shadow{0.95f * background.r, 0.95f * background.g, 0.95f * background.b, 0.2f};

    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const qreal dRatio = devicePixelRatioF();
    glViewport(static_cast<GLint>(dRatio), static_cast<GLint>(dRatio), static_cast<GLsizei>((nWidth - 1) * dRatio),
               static_cast<GLsizei>((nHeight - 1) * dRatio));
    const CBezierKnotModel::View& view = m_model.GetView();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(view.left, view.right, view.bottom, view.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const float fShift = 2.0f * std::min(view.right - view.left, view.top - view.bottom) /
                         static_cast<float>(std::max(nWidth, nHeight));
    auto frameShadow = [&]() {
        glLineWidth(5.0f);
        Colour(shadow);
        glBegin(GL_LINE_STRIP);
        glVertex2f(view.left, view.bottom);
        glVertex2f(view.left, view.top - fShift);
        glVertex2f(view.right, view.top - fShift);
        glEnd();
    };
    ZelBezierSpline* pCurve = m_model.Curve();
    if (pCurve == nullptr || m_model.IsDisabled())
    {
        frameShadow();
        return;
    }

    // Plot area and grid.
    Colour(plot);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glDisable(GL_LINE_SMOOTH);
    Colour(grid);
    glBegin(GL_LINES);
    float fStep = 1.0f;
    while (fStep * static_cast<float>(nWidth) / (view.right - view.left) > 100.0f)
        fStep *= 0.5f;
    for (float x = std::ceil(view.left / fStep) * fStep; x < view.right; x += fStep)
    {
        glVertex2f(x, view.bottom);
        glVertex2f(x, view.top);
    }
    fStep = 1.0f;
    while (fStep * static_cast<float>(nHeight) / (view.top - view.bottom) > 100.0f)
        fStep *= 0.5f;
    for (float y = std::ceil(view.bottom / fStep) * fStep; y < view.top; y += fStep)
    {
        glVertex2f(view.left, y);
        glVertex2f(view.right, y);
    }
    glEnd();
    glEnable(GL_LINE_SMOOTH);

    const bool bClamp = m_model.IsClamped();
    if (m_model.IsScaleMode())
    {
        Colour(kPivot);
        glBegin(GL_LINES);
        glVertex2f(view.left, m_model.ScalePivot());
        glVertex2f(view.right, m_model.ScalePivot());
        glEnd();
    }
    if (m_model.IsSnapshotShown() || m_model.IsScaleMode())
    {
        ZelBezierSpline snapshot = m_model.Snapshot();
        CBezierKnotModel::SampleColumns(snapshot, nWidth, bClamp, m_vSamples);
        Colour(kGhost);
        Strip(m_vSamples, 0.0f);
        glPointSize(7.0f);
        glBegin(GL_POINTS);
        for (const ZelBezierControlPoint& p : snapshot.GetControlPoints())
            glVertex2f(p.x, p.y);
        glEnd();
    }

    m_model.SampleEditedCurve(nWidth, m_vSamples);
    const float fHalf = m_model.VarianceHalfWidth();
    if (fHalf > 0.0f)
    {
        Colour(kVariance);
        glBegin(GL_TRIANGLE_STRIP);
        const float fLast = static_cast<float>(m_vSamples.size() - 1);
        for (size_t i = 0; i < m_vSamples.size(); ++i)
        {
            float fLow = m_vSamples[i] - fHalf;
            float fHigh = m_vSamples[i] + fHalf;
            if (bClamp)
            {
                fLow = std::clamp(fLow, 0.0f, 1.0f);
                fHigh = std::clamp(fHigh, 0.0f, 1.0f);
            }
            glVertex2f(static_cast<float>(i) / fLast, fLow);
            glVertex2f(static_cast<float>(i) / fLast, fHigh);
        }
        glEnd();
    }
    frameShadow();

    std::vector<const BezierHandle*>& points = m_vPoints;
    std::vector<const BezierHandle*>& handles = m_vHandles;
    std::vector<const BezierHandle*>& selectedPoints = m_vSelectedPoints;
    std::vector<const BezierHandle*>& selectedHandles = m_vSelectedHandles;
    for (auto* pList : {&points, &handles, &selectedPoints, &selectedHandles})
        pList->clear();
    for (const BezierKnot& knot : m_model.Knots())
    {
        points.push_back(&knot.point);
        if (knot.point.selected)
            selectedPoints.push_back(&knot.point);
        for (const BezierHandle* pHandle : {&knot.in, &knot.out})
            if (pHandle->visible)
            {
                handles.push_back(pHandle);
                if (pHandle->selected)
                    selectedHandles.push_back(pHandle);
            }
    }
    auto tangentLines = [&](float fOffset) {
        glBegin(GL_LINES);
        for (const BezierKnot& knot : m_model.Knots())
            if (knot.hasTangents)
            {
                glVertex2f(knot.in.x + fOffset, knot.in.y - fOffset);
                glVertex2f(knot.out.x + fOffset, knot.out.y - fOffset);
            }
        glEnd();
    };

    // Shadows of curve, tangents and points.
    Colour(shadow);
    glLineWidth(3.0f);
    Strip(m_vSamples, fShift);
    tangentLines(fShift);
    Points(10.0f, handles, fShift);
    Points(13.0f, points, fShift);

    float afRgb[3];
    m_model.CurveColour(afRgb);
    glLineWidth(1.0f);
    glColor4f(afRgb[0], afRgb[1], afRgb[2], 1.0f);
    Strip(m_vSamples, 0.0f);
    Colour(handleLine);
    tangentLines(0.0f);

    Colour(kHighlight);
    Points(11.0f, selectedHandles);
    Colour(kOutline);
    Points(8.0f, handles);
    glPointSize(6.0f);
    glBegin(GL_POINTS);
    for (const BezierHandle* pHandle : handles)
    {
        Colour(pHandle->hovered ? kHandleHover : kHandleFill);
        glVertex2f(pHandle->x, pHandle->y);
    }
    glEnd();

    Colour(kHighlight);
    Points(14.0f, selectedPoints);
    Colour(kOutline);
    Points(11.0f, points);
    glPointSize(9.0f);
    glBegin(GL_POINTS);
    for (const BezierHandle* pPoint : points)
    {
        Colour(pPoint->hovered ? kPointHover : kPointFill);
        glVertex2f(pPoint->x, pPoint->y);
    }
    glEnd();

    if (m_model.IsBandActive())
    {
        const CBezierKnotModel::Band& band = m_model.GetBand();
        Colour(IsAltDown() ? kBandZoom : kBandSelect);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFF00);
        glBegin(GL_LINE_LOOP);
        glVertex2f(band.x0, band.y0);
        glVertex2f(band.x1, band.y0);
        glVertex2f(band.x1, band.y1);
        glVertex2f(band.x0, band.y1);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
}

void CBezierSplineEditor::mousePressEvent(QMouseEvent* pEvent)
{
    m_model.SetViewportSize(width(), height());
    const QPoint pt = BottomUp(pEvent);
    const CBezierKnotModel::EButton eButton = ButtonOf(pEvent->button());
    const bool bAlt = IsAltDown() || (pEvent->modifiers() & Qt::AltModifier) != 0;
    const bool bWasScaling = m_model.IsScaleMode();
    const bool bMenu = m_model.MousePress(eButton, pt.x(), pt.y(), bAlt);
    if (!bWasScaling && m_model.IsPanning())
        setFocus();
    if (bMenu)
        ShowContextMenu(pt, pEvent->globalPosition().toPoint());
    update();
}

void CBezierSplineEditor::mouseReleaseEvent(QMouseEvent* pEvent)
{
    m_model.MouseRelease(ButtonOf(pEvent->button()));
    update();
}

void CBezierSplineEditor::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_model.SetViewportSize(width(), height());
    const QPoint pt = BottomUp(pEvent);
    m_model.MouseDoubleClick(pt.x(), pt.y());
    update();
}

void CBezierSplineEditor::mouseMoveEvent(QMouseEvent* pEvent)
{
    m_model.SetViewportSize(width(), height());
    const QPoint pt = BottomUp(pEvent);
    m_model.MouseMove(pt.x(), pt.y());
    if (hasFocus() && m_model.GetSplineProperty() != nullptr && !m_model.IsDisabled())
        m_model.ReportSelection();
    update();
}

void CBezierSplineEditor::wheelEvent(QWheelEvent* pEvent)
{
    m_model.Wheel(pEvent->angleDelta().y());
    update();
}

void CBezierSplineEditor::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_model.GetSplineProperty() == nullptr)
    {
        QOpenGLWidget::keyPressEvent(pEvent);
        return;
    }
    m_model.SetViewportSize(width(), height());
    m_model.KeyPress(pEvent->key(), (pEvent->modifiers() & Qt::ControlModifier) != 0);
    update();
    pEvent->accept();
}

std::unique_ptr<QMenu> CBezierSplineEditor::CreateContextMenu(const std::vector<CBezierKnotModel::MenuEntry>& entries)
{
    auto pMenu = std::make_unique<QMenu>(this);
    std::map<QString, QMenu*> submenus;
    for (const CBezierKnotModel::MenuEntry& entry : entries)
    {
        QMenu* pTarget = pMenu.get();
        if (!entry.strSubmenu.isEmpty())
        {
            QMenu*& pSubmenu = submenus[entry.strSubmenu];
            if (pSubmenu == nullptr)
                pSubmenu = pMenu->addMenu(entry.strSubmenu);
            pTarget = pSubmenu;
        }
        if (entry.nCommand == -1)
        {
            pTarget->addSeparator();
            continue;
        }
        QAction* pAction = pTarget->addAction(entry.strText);
        pAction->setEnabled(entry.bEnabled);
        if (entry.nCommand >= 0)
            pAction->setData(entry.nCommand);
        pAction->setCheckable(entry.bCheckable);
        pAction->setChecked(entry.bChecked);
    }
    return pMenu;
}

void CBezierSplineEditor::ShowContextMenu(const QPoint& ptPixel, const QPoint& ptGlobal)
{
    const std::unique_ptr<QMenu> pMenu = CreateContextMenu(m_model.PrepareMenu(ptPixel.x(), ptPixel.y()));
    update();
    QAction* pChosen = pMenu->exec(ptGlobal);
    m_model.RunMenuCommand(pChosen != nullptr && pChosen->data().isValid() ? pChosen->data().toInt() : -1);
    update();
}
