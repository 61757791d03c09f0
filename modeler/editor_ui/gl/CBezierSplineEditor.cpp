/*
 * Draws the knot model's state with OpenGL and passes user input to that model. The handlers that
 * take a position or a key first give the model the current widget size, turn y to count from the
 * bottom, call the model and ask for a repaint. Painting projects the model's view directly, so
 * curve coordinates serve as vertices, and it layers from back to front: plot and grid, reference
 * curve, variance, frame shadow, curve with its points, rubber band. The reference and the edited
 * curve share one sample buffer, so their order matters.
 */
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
// Components from 0 to 1, as glColor4f takes them.
struct Rgba
{
    float r, g, b, a;
};

void Colour(const Rgba& c)
{
    glColor4f(c.r, c.g, c.b, c.a);
}

// Takes the opacity from fAlpha; the alpha of the QColor itself is dropped.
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

// The size is in pixels but the shift is in curve units. Since y points up, subtracting the shift
// moves a shadow down while adding it to x moves it right.
void Points(float fSize, const std::vector<const BezierHandle*>& handles, float fShift = 0.0f)
{
    glPointSize(fSize);
    glBegin(GL_POINTS);
    for (const BezierHandle* pHandle : handles)
        glVertex2f(pHandle->x + fShift, pHandle->y - fShift);
    glEnd();
}

// Spreads the values evenly over x from 0 to 1: five values land on 0, 0.25, 0.5, 0.75 and 1. It
// needs at least two values, as the last index is the divisor.
void Strip(const std::vector<float>& values, float fShift)
{
    const float fLast = static_cast<float>(values.size() - 1);
    glBegin(GL_LINE_STRIP);
    for (size_t i = 0; i < values.size(); ++i)
        glVertex2f(static_cast<float>(i) / fLast + fShift, values[i] - fShift);
    glEnd();
}

// Buttons beyond the three, such as back and forward, reach the model as Other.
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

// Answers false when there is no application object.
bool IsAltDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsAltDown();
}

// The fixed-function state the editor draws with, whatever the context held.
void SetDrawingState(QOpenGLContext* pContext)
{
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // Scissor test and colour mask also limit glClear, so both are reset before the background is
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    using UseProgram = void (*)(GLuint);
    // The address is looked up at run time because the plain GL header need not declare this
    // function. Program 0 returns to the fixed pipeline; a shader left bound would override the
    // colours and matrices set here.
    if (auto pUseProgram = reinterpret_cast<UseProgram>(pContext->getProcAddress("glUseProgram")))
        pUseProgram(0);
    glLineWidth(1.0f);
}

// The colours taken from the widget's palette.
struct PaletteColours
{
    Rgba background;
    Rgba plot;
    Rgba grid;
    Rgba handleLine;
    Rgba shadow;
};

// Derives the colours from the window colour so that they follow the theme: the plot is lighter,
// the grid lies halfway between both, and handle lines have half the grid's brightness.
PaletteColours ColoursFrom(const QPalette& palette)
{
    const QColor cWindow = palette.color(QPalette::Window);
    const QColor cLight = cWindow.lighter(150);
    PaletteColours colours;
    colours.background = FromQColor(cWindow, 1.0f);
    colours.plot = FromQColor(cLight, 1.0f);
    const Rgba& background = colours.background;
    const Rgba& plot = colours.plot;
    colours.grid = {0.5f * (plot.r + background.r), 0.5f * (plot.g + background.g), 0.5f * (plot.b + background.b),
                    1.0f};
    const Rgba& grid = colours.grid;
    colours.handleLine = {0.5f * grid.r, 0.5f * grid.g, 0.5f * grid.b, 1.0f};
    const Rgba& handleLine = colours.handleLine;
    // Handle lines too dark to see become light grey. A window grey of 100 gives a plot of 150, a
    // grid of about 0.49 and lines of about 0.245; their length of 0.42 is below 0.5, so 0.7 is
    // used. A light theme keeps its computed colour.
    if (std::sqrt(handleLine.r * handleLine.r + handleLine.g * handleLine.g + handleLine.b * handleLine.b) < 0.5f)
        colours.handleLine = {0.7f, 0.7f, 0.7f, 1.0f};
    colours.shadow = {0.95f * background.r, 0.95f * background.g, 0.95f * background.b, 0.2f};
    return colours;
}

// The shadow along the plot's left and top edges.
void FrameShadow(const CBezierKnotModel::View& view, float fShift, const Rgba& shadow)
{
    glLineWidth(5.0f);
    Colour(shadow);
    glBegin(GL_LINE_STRIP);
    glVertex2f(view.left, view.bottom);
    // The top edge is lowered by the shift, which keeps the line off the boundary of the view.
    glVertex2f(view.left, view.top - fShift);
    glVertex2f(view.right, view.top - fShift);
    glEnd();
}

// The unit square and grid lines no closer than 100 pixels, halving the step.
void DrawPlotAndGrid(const CBezierKnotModel::View& view, const PaletteColours& colours, int nWidth, int nHeight)
{
    Colour(colours.plot);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    // Unsmoothed lines keep the grid crisp. Smoothing comes back on at the end because the curve
    // drawn later relies on it.
    glDisable(GL_LINE_SMOOTH);
    Colour(colours.grid);
    glBegin(GL_LINES);
    float fStep = 1.0f;
    // Halves the step while a cell is wider than 100 pixels. With 700 pixels across one unit the
    // widths are 700, 350, 175 and 87.5, so the step ends at 0.125. Each axis has its own step,
    // because the view may be scaled differently in x and y.
    while (fStep * static_cast<float>(nWidth) / (view.right - view.left) > 100.0f)
        fStep *= 0.5f;
    // Starts at the first multiple of the step inside the view, so lines stay at fixed curve
    // values while panning: a left edge of 0.3 with step 0.25 starts at 0.5.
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
}

// The band of the variance around the sampled curve.
void DrawVariance(const std::vector<float>& samples, float fHalf, bool bClamp)
{
    // Each sample adds a lower and an upper vertex to the strip. With clamping, a sample of 0.95
    // and a half width of 0.1 gives 0.85 to 1 instead of 1.05.
    Colour(kVariance);
    glBegin(GL_TRIANGLE_STRIP);
    const float fLast = static_cast<float>(samples.size() - 1);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        float fLow = samples[i] - fHalf;
        float fHigh = samples[i] + fHalf;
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

// Draws one straight line per knot from its in handle to its out handle. This depends on
// hasTangents, whereas the handle dots depend on each handle's visible flag.
void TangentLines(const std::vector<BezierKnot>& knots, float fOffset)
{
    glBegin(GL_LINES);
    for (const BezierKnot& knot : knots)
        if (knot.hasTangents)
        {
            glVertex2f(knot.in.x + fOffset, knot.in.y - fOffset);
            glVertex2f(knot.out.x + fOffset, knot.out.y - fOffset);
        }
    glEnd();
}

// Highlighted selection, outlines, then fills (hovered ones brighter).
void FilledPoints(const std::vector<const BezierHandle*>& all, const std::vector<const BezierHandle*>& selected,
                  float fSize, const Rgba& fill, const Rgba& hover)
{
    // With the depth test off, later points cover earlier ones, so the largest go first. At size 9
    // the highlight is 14 wide and the outline 11, which leaves rings of 1.5 and 1 pixels around
    // the fill.
    Colour(kHighlight);
    Points(fSize + 5.0f, selected);
    Colour(kOutline);
    Points(fSize + 2.0f, all);
    glPointSize(fSize);
    glBegin(GL_POINTS);
    for (const BezierHandle* pHandle : all)
    {
        Colour(pHandle->hovered ? hover : fill);
        glVertex2f(pHandle->x, pHandle->y);
    }
    glEnd();
}

// The knots' points and visible handles, all and selected; kept between
// paints so that drawing allocates only when the curve grows.
struct HandleLists
{
    std::vector<const BezierHandle*>& points;
    std::vector<const BezierHandle*>& handles;
    std::vector<const BezierHandle*>& selectedPoints;
    std::vector<const BezierHandle*>& selectedHandles;
};

// Fills the lists with pointers into the knot vector. They hold only while that vector is
// unchanged, which is why each paint of a curve collects them again before drawing.
void CollectHandles(const std::vector<BezierKnot>& knots, const HandleLists& lists)
{
    // clear() keeps the capacity, so the lists can be refilled without allocating.
    for (auto* pList : {&lists.points, &lists.handles, &lists.selectedPoints, &lists.selectedHandles})
        pList->clear();
    for (const BezierKnot& knot : knots)
    {
        lists.points.push_back(&knot.point);
        if (knot.point.selected)
            lists.selectedPoints.push_back(&knot.point);
        for (const BezierHandle* pHandle : {&knot.in, &knot.out})
            if (pHandle->visible)
            {
                lists.handles.push_back(pHandle);
                if (pHandle->selected)
                    lists.selectedHandles.push_back(pHandle);
            }
    }
}

// The sampled curve (in afCurve's colour), tangents, handles and points,
// each over its shadow.
void DrawCurveAndKnots(const std::vector<BezierKnot>& knots, const std::vector<float>& samples, const float afCurve[3],
                       const PaletteColours& colours, float fShift, const HandleLists& lists)
{
    // All shadows come first; otherwise the shadow of one part would fall over the finished
    // drawing of another.
    Colour(colours.shadow);
    glLineWidth(3.0f);
    Strip(samples, fShift);
    TangentLines(knots, fShift);
    Points(10.0f, lists.handles, fShift);
    Points(13.0f, lists.points, fShift);

    glLineWidth(1.0f);
    glColor4f(afCurve[0], afCurve[1], afCurve[2], 1.0f);
    Strip(samples, 0.0f);
    Colour(colours.handleLine);
    TangentLines(knots, 0.0f);

    // Handles go before points, so a knot's point stays on top where the two overlap.
    FilledPoints(lists.handles, lists.selectedHandles, 6.0f, kHandleFill, kHandleHover);
    FilledPoints(lists.points, lists.selectedPoints, 9.0f, kPointFill, kPointHover);
}

// The rubber band: zooming with Alt, selecting without.
void DrawBand(const CBezierKnotModel::Band& band)
{
    Colour(IsAltDown() ? kBandZoom : kBandSelect);
    glEnable(GL_LINE_STIPPLE);
    // Alternates eight pixels off and eight on.
    glLineStipple(1, 0xFF00);
    glBegin(GL_LINE_LOOP);
    glVertex2f(band.x0, band.y0);
    glVertex2f(band.x1, band.y0);
    glVertex2f(band.x1, band.y1);
    glVertex2f(band.x0, band.y1);
    glEnd();
    // SetDrawingState does not reset stippling, so leaving it on would dash the lines of the next
    // paint.
    glDisable(GL_LINE_STIPPLE);
}
} // namespace

CBezierSplineEditor::CBezierSplineEditor(QWidget* pParent) : QOpenGLWidget(pParent)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The glBegin and matrix calls need a compatibility profile. The format must be set before the
    // widget is first shown, since the context is created from it.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    // Sends moves without a pressed button too, which hovering over points depends on.
    setMouseTracking(true);
}

QSize CBezierSplineEditor::sizeHint() const
{
    return {300, 200};
}

// Passes the size first, since this can be called before a paint has given it to the model.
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

// In a widget 200 high, y 0 at the top becomes 200 and y 199 becomes 1.
QPoint CBezierSplineEditor::BottomUp(const QMouseEvent* pEvent) const
{
    const QPoint pt = pEvent->position().toPoint();
    return {pt.x(), height() - pt.y()};
}

void CBezierSplineEditor::paintGL()
{
    const int nWidth = width();
    const int nHeight = height();
    // An empty widget has no columns to sample, and the sizes are divisors further down.
    if (nWidth < 1 || nHeight < 1)
        return;
    m_model.SetViewportSize(nWidth, nHeight);
    SetDrawingState(context());
    const PaletteColours colours = ColoursFrom(palette());

    const Rgba& background = colours.background;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const qreal dRatio = devicePixelRatioF();
    // The viewport is in device pixels while the widget size is logical. At ratio 2, a widget of
    // 300 x 200 gets origin 2 and size 598 x 398, leaving one logical pixel of background at the
    // left and bottom.
    glViewport(static_cast<GLint>(dRatio), static_cast<GLint>(dRatio), static_cast<GLsizei>((nWidth - 1) * dRatio),
               static_cast<GLsizei>((nHeight - 1) * dRatio));
    const CBezierKnotModel::View& view = m_model.GetView();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(view.left, view.right, view.bottom, view.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Two pixels along the longer side, in curve units: a view of 1 x 1 on 400 x 200 pixels gives
    // 0.005, which is 2 pixels across and 1 down.
    const float fShift = 2.0f * std::min(view.right - view.left, view.top - view.bottom) /
                         static_cast<float>(std::max(nWidth, nHeight));
    // The sampling and drawing below run only with a curve present and the editor enabled.
    if (m_model.Curve() == nullptr || m_model.IsDisabled())
    {
        FrameShadow(view, fShift, colours.shadow);
        return;
    }

    DrawPlotAndGrid(view, colours, nWidth, nHeight);
    const bool bClamp = m_model.IsClamped();
    // Must come before the edited curve is sampled, because it leaves the snapshot's samples in
    // m_vSamples.
    DrawReference(nWidth, bClamp);
    m_model.SampleEditedCurve(nWidth, m_vSamples);
    const float fHalf = m_model.VarianceHalfWidth();
    if (fHalf > 0.0f)
        DrawVariance(m_vSamples, fHalf, bClamp);
    FrameShadow(view, fShift, colours.shadow);
    const HandleLists lists{m_vPoints, m_vHandles, m_vSelectedPoints, m_vSelectedHandles};
    CollectHandles(m_model.Knots(), lists);
    float afCurve[3];
    m_model.CurveColour(afCurve);
    DrawCurveAndKnots(m_model.Knots(), m_vSamples, afCurve, colours, fShift, lists);
    if (m_model.IsBandActive())
        DrawBand(m_model.GetBand());
}

// The pivot line appears only in scale mode, while the snapshot appears there and whenever the
// model asks for it. Both lie under the edited curve, so a change can be compared with its start.
void CBezierSplineEditor::DrawReference(int nWidth, bool bClamp)
{
    const CBezierKnotModel::View& view = m_model.GetView();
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
}

void CBezierSplineEditor::mousePressEvent(QMouseEvent* pEvent)
{
    m_model.SetViewportSize(width(), height());
    const QPoint pt = BottomUp(pEvent);
    const CBezierKnotModel::EButton eButton = ButtonOf(pEvent->button());
    // Either source is enough: the application's own Alt state or the modifier carried by the
    // event.
    const bool bAlt = IsAltDown() || (pEvent->modifiers() & Qt::AltModifier) != 0;
    // Read before the press, which may change the mode. Focus is then requested only if the press
    // leaves the model panning and did not begin in scale mode.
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

// Qt delivers the second press of a quick pair here instead of to mousePressEvent, so the model
// gets MouseDoubleClick for it.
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
    // Hovering updates the reported selection only while the editor has focus, a property and is
    // enabled.
    if (hasFocus() && m_model.GetSplineProperty() != nullptr && !m_model.IsDisabled())
        m_model.ReportSelection();
    update();
}

void CBezierSplineEditor::wheelEvent(QWheelEvent* pEvent)
{
    // Qt counts the angle in eighths of a degree, so one notch of a common wheel is 120.
    m_model.Wheel(pEvent->angleDelta().y());
    update();
}

void CBezierSplineEditor::keyPressEvent(QKeyEvent* pEvent)
{
    // Without a property the base class handles the key, so it can travel on to a parent.
    // Otherwise the key is accepted here, even if the model has no use for it.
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

// Turns the model's flat list into a menu. Command -1 stands for a separator; other negative
// commands become actions without data, which ShowContextMenu reports as -1 when chosen.
std::unique_ptr<QMenu> CBezierSplineEditor::CreateContextMenu(const std::vector<CBezierKnotModel::MenuEntry>& entries)
{
    auto pMenu = std::make_unique<QMenu>(this);
    std::map<QString, QMenu*> submenus;
    for (const CBezierKnotModel::MenuEntry& entry : entries)
    {
        QMenu* pTarget = pMenu.get();
        if (!entry.strSubmenu.isEmpty())
        {
            // The lookup inserts a null pointer for a new title, so the submenu is created at its
            // first entry and later entries with that title join it.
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
        // Comes before setChecked, since an action that is not checkable shows no check mark.
        pAction->setCheckable(entry.bCheckable);
        pAction->setChecked(entry.bChecked);
    }
    return pMenu;
}

// PrepareMenu gets the bottom-up pixel, while exec needs the position on the screen. exec blocks
// until the menu closes, and the repaint requested before it shows the prepared state meanwhile.
void CBezierSplineEditor::ShowContextMenu(const QPoint& ptPixel, const QPoint& ptGlobal)
{
    const std::unique_ptr<QMenu> pMenu = CreateContextMenu(m_model.PrepareMenu(ptPixel.x(), ptPixel.y()));
    update();
    QAction* pChosen = pMenu->exec(ptGlobal);
    // The model is told about a dismissed menu as well, through -1. The menu owns the chosen
    // action, so it has to live until this call has read the data.
    m_model.RunMenuCommand(pChosen != nullptr && pChosen->data().isValid() ? pChosen->data().toInt() : -1);
    update();
}
