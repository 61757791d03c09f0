/*
 * Draws a horizontal track cut into segments by draggable markers and turns mouse input into
 * marker positions. Each marker is held twice, as a whole LOD boundary in m_vMarkers and as a
 * fraction of the track in m_vFractions, and both lists keep the same length. Painting, hit
 * testing and dragging work on the fractions; a left-button release rounds them back to boundaries
 * and emits Changed. Hovering picks the marker, so a press depends on an earlier move event. The
 * LOD count must be set before the markers, because the fractions are divided by it.
 */
#include "dialogs/CShaderSlider.h"

#include "ZelSysApp.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace
{
const char* const kImageFolder = "/../app_data/Settings Bar/";
const char* const kImageNames[CShaderSlider::IMAGE_COUNT] = {
    "ShaderHigh.png", "ShaderMedium.png", "ShaderLow.png", "ShaderCenter.png", "ShaderCenterHighlight.png"};
const int kBandHalfHeight = 8;
// A marker picture's top-left corner lies this far left of its place.
const int kMarkerHalfWidth = 9;
// Compared with the horizontal plus the vertical distance, so the area that catches the mouse is a
// diamond around the marker.
const int kHoverDistance = 10;
} // namespace

CShaderSlider::CShaderSlider(QWidget* pParent) : QWidget(pParent)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const QString strFolder =
        QString::fromStdString(pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + QLatin1String(kImageFolder);
    for (int i = 0; i < IMAGE_COUNT; ++i)
    {
        // A failed load leaves a null pixmap and a warning; the slider keeps working and just
        // lacks that picture.
        if (!m_aImages[i].load(strFolder + QLatin1String(kImageNames[i])))
            qWarning("Shader slider: cannot read %s", qPrintable(strFolder + QLatin1String(kImageNames[i])));
    }
    // Without tracking, Qt sends move events only while a button is held, and no marker could be
    // hovered before the press that needs it.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

CShaderSlider::~CShaderSlider() = default;

const char* CShaderSlider::ImageFileName(int nImage)
{
    return nImage >= 0 && nImage < IMAGE_COUNT ? kImageNames[nImage] : "";
}

void CShaderSlider::SetLodCountAndLabels(int nLodCount, const QStringList& labels)
{
    // The old fractions are not rescaled and no repaint is requested here; the SetMarkers call
    // that follows does both.
    m_nLodCount = nLodCount;
    m_labels = labels;
}

void CShaderSlider::SetMarkers(const std::vector<int>& vMarkers)
{
    m_vMarkers = vMarkers;
    m_vFractions.resize(vMarkers.size());
    // Nothing to place on a track without cells.
    const float fCount = m_nLodCount > 0 ? static_cast<float>(m_nLodCount) : 1.0f;
    for (size_t i = 0; i < vMarkers.size(); ++i)
        m_vFractions[i] = static_cast<float>(vMarkers[i]) / fCount;
    update();
}

void CShaderSlider::SetUniformImage(bool bUniform)
{
    m_bUniformImage = bUniform;
    update();
}

void CShaderSlider::SetMixed(bool bMixed)
{
    m_bMixed = bMixed;
    update();
}

QRect CShaderSlider::TrackRect() const
{
    // The side margins leave room for marker pictures at both ends. A widget of 300 by 32 pixels
    // gets a track 281 pixels wide from x 9, with its centre at y 15 and the band starting at y 7.
    return rect().adjusted(9, 1, -10, -2);
}

QRect CShaderSlider::BandRect() const
{
    const QRect track = TrackRect();
    const int nCentre = (track.top() + track.bottom()) / 2;
    return QRect(track.left(), nCentre - kBandHalfHeight, track.width(), 2 * kBandHalfHeight);
}

int CShaderSlider::FractionX(float fFraction) const
{
    const QRect track = TrackRect();
    return track.left() + static_cast<int>(static_cast<float>(track.width()) * fFraction);
}

int CShaderSlider::MarkerX(int nMarker) const
{
    return nMarker >= 0 && static_cast<size_t>(nMarker) < m_vFractions.size()
               ? FractionX(m_vFractions[static_cast<size_t>(nMarker)])
               : -1;
}

void CShaderSlider::paintEvent(QPaintEvent* pEvent)
{
    (void)pEvent;
    QPainter painter(this);
    const QRect track = TrackRect();
    const QRect band = BandRect();
    if (m_nLodCount <= 0)
        return;

    painter.setPen(Qt::darkGray);
    for (int i = 0; i <= m_nLodCount; ++i)
    {
        const int nX = track.left() + static_cast<int>(static_cast<float>(track.width()) * static_cast<float>(i) /
                                                       static_cast<float>(m_nLodCount));
        painter.drawLine(nX, track.top(), nX, track.bottom());
    }

    const size_t nMarkers = m_vFractions.size();
    int nStart = track.left();
    // N markers make N + 1 segments, the last ending at the track's right edge. Markers on the
    // same boundary give a segment of no width, which is not drawn but still counts, so the later
    // segments keep their own picture and label.
    for (size_t i = 0; i <= nMarkers; ++i)
    {
        const int nEnd = i < nMarkers ? FractionX(m_vFractions[i]) : track.right();
        const QRect segment(nStart, band.top(), nEnd - nStart, band.height());
        int nImage = IMAGE_HIGH;
        if (m_bUniformImage || i == nMarkers)
            nImage = IMAGE_LOW;
        else if (i > 0)
            nImage = IMAGE_MEDIUM;
        if (segment.width() > 0)
        {
            painter.drawPixmap(segment, m_aImages[nImage]);
            if (m_bMixed && isEnabled())
                painter.fillRect(segment, QColor(100, 100, 100, 150));
        }
        if (segment.width() > 10 && static_cast<qsizetype>(i) < m_labels.size())
        {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(segment, Qt::AlignCenter, m_labels[static_cast<qsizetype>(i)]);
        }
        nStart = nEnd;
    }

    // Markers come after all the segments, otherwise the next segment would cover half of a
    // marker's picture.
    for (size_t i = 0; i < nMarkers; ++i)
    {
        const int nImage = static_cast<int>(i) == m_nHovered ? IMAGE_MARKER_HIGHLIGHT : IMAGE_MARKER;
        painter.drawPixmap(FractionX(m_vFractions[i]) - kMarkerHalfWidth, band.top() - 1, m_aImages[nImage]);
    }
}

void CShaderSlider::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && m_nHovered >= 0)
        m_bDragging = true;
}

void CShaderSlider::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint point = pEvent->position().toPoint();
    const int nWidth = TrackRect().width();
    if (!m_bDragging)
    {
        m_nHovered = -1;
        const QRect track = TrackRect();
        const int nCentre = (track.top() + track.bottom()) / 2;
        for (size_t i = 0; i < m_vFractions.size(); ++i)
        {
            const int nX = static_cast<int>(static_cast<float>(nWidth) * m_vFractions[i] + 8.0f);
            // The first match wins. Of several markers on one boundary the lowest index is taken:
            // dragged right it pushes the others along, dragged left it parts from them.
            if (std::abs(point.x() - nX) + std::abs(point.y() - nCentre) < kHoverDistance)
            {
                m_nHovered = static_cast<int>(i);
                break;
            }
        }
        update();
        return;
    }
    if (m_nHovered < 0 || static_cast<size_t>(m_nHovered) >= m_vFractions.size() || nWidth <= 1)
        return;
    // The clamp holds the marker on the track when the pointer leaves it. Only the fractions move
    // during a drag, so GetMarkers returns the old boundaries until the release.
    const float fDragged =
        std::clamp(static_cast<float>(point.x() - 8) / static_cast<float>(nWidth - 1), 0.0f, 1.0f);
    const size_t nHovered = static_cast<size_t>(m_nHovered);
    m_vFractions[nHovered] = fDragged;
    // A dragged marker pushes its neighbours along, so the order holds.
    for (size_t i = 0; i < nHovered; ++i)
        m_vFractions[i] = std::min(m_vFractions[i], fDragged);
    for (size_t i = nHovered + 1; i < m_vFractions.size(); ++i)
        m_vFractions[i] = std::max(m_vFractions[i], fDragged);
    update();
}

void CShaderSlider::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    const float fCount = static_cast<float>(m_nLodCount);
    // With 4 LODs, a marker dropped at 0.6 gives 2.4 + 0.5, cut to boundary 2, and snaps to 0.5;
    // one dropped at 0.625 gives 3 and snaps to 0.75.
    for (size_t i = 0; i < m_vFractions.size(); ++i)
    {
        // The nearest LOD boundary, halves up.
        m_vMarkers[i] = static_cast<int>(fCount * m_vFractions[i] + 0.5f);
        m_vFractions[i] = m_nLodCount > 0 ? static_cast<float>(m_vMarkers[i]) / fCount : 0.0f;
    }
    emit Changed();
    update();
}

void CShaderSlider::leaveEvent(QEvent* pEvent)
{
    (void)pEvent;
    m_nHovered = -1;
    update();
}
