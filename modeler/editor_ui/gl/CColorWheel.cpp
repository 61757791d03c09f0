/*
 * Shows a hue wheel around a saturation and value square and lets the user drag in either. A press
 * finds the part under the mouse and keeps it in m_iDragMode, so later moves go on editing that
 * part even when the pointer leaves it. Pick then changes m_cColor, emits colorChanged and asks
 * for a repaint. Drawing uses coordinates from -1 to 1 and takes the square's size from
 * ColorWheelPick, which also does the hit testing.
 */
#include "gl/CColorWheel.h"

#include "ColorWheelPick.h"

#include <QMouseEvent>
#include <QPalette>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSegments = 100;

void Ring(double dInner, double dOuter, double dSaturation, double dValue)
{
    glBegin(GL_TRIANGLE_STRIP);
    // Runs one step past the last segment to close the strip: at 100 the angle is a full turn and
    // fmod brings the hue back to 0, matching the first pair.
    for (int i = 0; i <= kSegments; ++i)
    {
        const double dAngle = i / double(kSegments) * 2.0 * M_PI;
        const QColor cHue = QColor::fromHsvF(std::fmod(i / double(kSegments), 1.0), dSaturation, dValue);
        glColor3d(cHue.redF(), cHue.greenF(), cHue.blueF());
        glVertex2d(std::cos(dAngle) * dInner, std::sin(dAngle) * dInner);
        glVertex2d(std::cos(dAngle) * dOuter, std::sin(dAngle) * dOuter);
    }
    glEnd();
}

void Circle(double dRadius)
{
    glBegin(GL_LINE_LOOP);
    // Stops before the full turn because a line loop closes itself.
    for (int i = 0; i < kSegments; ++i)
    {
        const double dAngle = i / double(kSegments) * 2.0 * M_PI;
        glVertex2d(std::cos(dAngle) * dRadius, std::sin(dAngle) * dRadius);
    }
    glEnd();
}

void Point(double dSize, double dX, double dY)
{
    glPointSize(static_cast<GLfloat>(dSize));
    glBegin(GL_POINTS);
    glVertex2d(dX, dY);
    glEnd();
}

// Runs from the square's corner outward along the diagonal, so after the rotation it points at the
// current hue.
void Segment(double dWidth)
{
    using namespace ColorWheelPick;
    glLineWidth(static_cast<GLfloat>(dWidth));
    glBegin(GL_LINES);
    glVertex2d(kSquareHalf, kSquareHalf);
    glVertex2d(kMarkerEnd, kMarkerEnd);
    glEnd();
}
} // namespace

CColorWheel::CColorWheel(QWidget* pParent) : QOpenGLWidget(pParent)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The immediate-mode drawing needs this profile, and it has to be chosen before the context is
    // created.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
}

// Does not emit colorChanged, so a listener can pass the colour back without starting a loop.
void CColorWheel::SetColor(const QColor& cColor)
{
    m_cColor = cColor;
    update();
}

void CColorWheel::paintGL()
{
    using namespace ColorWheelPick;
    const int nWidth = width();
    const int nHeight = height();
    const int nSide = std::min(nWidth - 2, nHeight - 2);

    // A grey has no hue: its square is shown turned to 45 degrees.
    double dHue = m_cColor.hsvHueF();
    // hsvHueF is negative for greys. Storing 0.125 with the saturation unchanged keeps the visible
    // colour, and 0.125 * 360 - 45 = 0 leaves the square upright.
    if (dHue < 0.0)
    {
        dHue = 0.125;
        m_cColor = QColor::fromHsvF(static_cast<float>(dHue), m_cColor.hsvSaturationF(), m_cColor.valueF(),
                                    m_cColor.alphaF());
    }
    const double dSaturation = m_cColor.hsvSaturationF();
    const double dValue = m_cColor.valueF();

    const qreal dRatio = devicePixelRatioF();
    const QColor cBack = palette().color(QPalette::Window);
    glViewport(0, 0, static_cast<GLsizei>(nWidth * dRatio), static_cast<GLsizei>(nHeight * dRatio));
    glClearColor(static_cast<GLfloat>(cBack.redF()), static_cast<GLfloat>(cBack.greenF()),
                 static_cast<GLfloat>(cBack.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Checked after clearing, so a widget too small for the wheel still shows the background.
    if (nSide <= 0)
        return;
    // Centres the wheel horizontally and keeps it near the top. At ratio 1, a widget of 202 x 302
    // gives side 200, x 0 and y 101.
    glViewport(static_cast<GLint>((nWidth - 2 - nSide) / 2 * dRatio),
               static_cast<GLint>((nHeight - 1 - nSide) * dRatio), static_cast<GLsizei>(nSide * dRatio),
               static_cast<GLsizei>(nSide * dRatio));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);

    // The outer ring shows pure hues; the inner one shows them at the current saturation and
    // value.
    Ring(0.9, 1.0, 1.0, 1.0);
    Ring(0.7, 0.9, dSaturation, dValue);

    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // Needed by the smoothed lines and by the transparent black layer of the square.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glColor3d(0.0, 0.0, 0.0);
    for (const double dRadius : {0.7, 0.9, 1.0})
        Circle(dRadius);

    // The corner at (a, a) lies at 45 degrees, hence the subtraction: hue 0.5 turns the square by
    // 135 degrees and brings that corner to 180.
    glRotated(dHue * 360.0 - 45.0, 0.0, 0.0, 1.0);
    const QColor cPure = QColor::fromHsvF(static_cast<float>(dHue), 1.0f, 1.0f);
    const double a = kSquareHalf;
    // Two layers form the square. The first runs from white at the left to the pure hue at the
    // right, for saturation; the second lays black over it, opaque at the bottom and clear at the
    // top, for value.
    glBegin(GL_QUADS);
    glColor3d(cPure.redF(), cPure.greenF(), cPure.blueF());
    glVertex2d(a, -a);
    glVertex2d(a, a);
    glColor3d(1.0, 1.0, 1.0);
    glVertex2d(-a, a);
    glVertex2d(-a, -a);
    glColor4d(0.0, 0.0, 0.0, 1.0);
    glVertex2d(-a, -a);
    glVertex2d(a, -a);
    glColor4d(0.0, 0.0, 0.0, 0.0);
    glVertex2d(a, a);
    glVertex2d(-a, a);
    glEnd();
    glColor3d(0.0, 0.0, 0.0);
    glBegin(GL_LINE_LOOP);
    glVertex2d(-a, -a);
    glVertex2d(a, -a);
    glVertex2d(a, a);
    glVertex2d(-a, a);
    glEnd();

    // Maps 0 to 1 onto -a to a: saturation 0.75 lies at half of a, and value 1 at the top edge.
    const double dMarkerX = 2.0 * a * (dSaturation - 0.5);
    const double dMarkerY = 2.0 * a * (dValue - 0.5);
    glEnable(GL_POINT_SMOOTH);
    // White, then black, then the colour itself, each smaller, so the marker stands out on light
    // and dark areas.
    glColor3d(1.0, 1.0, 1.0);
    Point(10.0, dMarkerX, dMarkerY);
    Segment(3.5);
    glColor3d(0.0, 0.0, 0.0);
    Point(7.5, dMarkerX, dMarkerY);
    Segment(1.0);
    glColor3d(m_cColor.redF(), m_cColor.greenF(), m_cColor.blueF());
    Point(6.0, dMarkerX, dMarkerY);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glLineWidth(1.0f);
    glPointSize(1.0f);
}

void CColorWheel::Pick(QPointF position)
{
    const QSize size = this->size();
    if (m_iDragMode == ColorWheelPick::kRing)
    {
        const int nHue = ColorWheelPick::HueAt(position, size);
        // The outer ring sets full saturation and value; the inner ring changes the hue alone.
        const int nSaturation = m_bOuterRing ? 255 : m_cColor.hsvSaturation();
        const int nValue = m_bOuterRing ? 255 : m_cColor.value();
        m_cColor.setHsv(nHue, nSaturation, nValue, m_cColor.alpha());
    }
    else if (m_iDragMode == ColorWheelPick::kSquare)
    {
        // A grey reports hue -1, which becomes 0 here. The hue is passed on because the square is
        // drawn turned by it.
        const int nHue = std::max(m_cColor.hsvHue(), 0);
        int nSaturation = 0;
        int nValue = 0;
        ColorWheelPick::SaturationValueAt(position, size, nHue, nSaturation, nValue);
        m_cColor.setHsv(nHue, nSaturation, nValue, m_cColor.alpha());
    }
    emit colorChanged(m_cColor);
    // Applies to the first pick after a press; later moves keep the saturation and value the
    // colour then has.
    m_bOuterRing = false;
    update();
}

void CColorWheel::mousePressEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
    if (pEvent->button() != Qt::LeftButton)
        return;
    const ColorWheelPick::EMode eMode = ColorWheelPick::ModeAt(pEvent->position(), size(), m_bOuterRing);
    if (eMode == ColorWheelPick::kNone)
        return;
    // Set before Pick, which chooses what to change by this mode.
    m_iDragMode = eMode;
    Pick(pEvent->position());
}

void CColorWheel::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (pEvent->buttons() & Qt::LeftButton)
        Pick(pEvent->position());
}

void CColorWheel::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    // Ends the drag, so no part stays chosen for the next one.
    m_iDragMode = 0;
    setCursor(Qt::ArrowCursor);
}
