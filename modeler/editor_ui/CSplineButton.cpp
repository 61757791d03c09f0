/*
 * Draws a small picture of one curve and copies or pastes that curve through the shared curve
 * clipboard. m_nWhich selects the parent or the profile curve of each property. The first property
 * supplies the picture, colour, level badge and copied values, while Paste writes to all of them.
 * The picture is cached: SetProperties and Paste empty it, and the next paintEvent draws it again.
 */
#include "CSplineButton.h"

#include "CSplineProperty.h"
#include "CurveClipboard.h"
#include "ZelSysApp.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

CSplineButton::CSplineButton(QWidget* pParent) : QPushButton(pParent) {}

// Properties that are not curves are skipped, so the list may end up empty. The pointers are kept
// and read at every paint, so the properties must live until the next call.
void CSplineButton::SetProperties(const std::vector<ZelProperty*>& properties, int nWhich, bool bMixed)
{
    m_vProperties.clear();
    for (ZelProperty* pProperty : properties)
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
            m_vProperties.push_back(pCurve);
    m_nWhich = nWhich;
    m_bMixed = bMixed;
    m_thumbnail = QImage();
    update();
}

// Any value other than ParentCurve selects the profile curve. Drawing, Copy and Paste all go
// through here, so they work on the same one.
ZelBezierSpline* CSplineButton::Curve(CSplineProperty* pProperty) const
{
    return m_nWhich == ParentCurve ? pProperty->EnableParentSpline() : pProperty->EnableProfileSpline();
}

// Needs at least one property when the button is enabled. For profile curves the distribution
// colour takes precedence over the alternative one.
QColor CSplineButton::CurveColour() const
{
    if (!isEnabled())
        return QColor(150, 150, 150);
    const CSplineProperty* pFirst = m_vProperties.front();
    if (m_nWhich == ParentCurve)
        return pFirst->HasFlagsB(CSplineProperty::kParentAltColor) ? QColor(180, 0, 180) : QColor(0, 180, 0);
    if (pFirst->HasFlagsA(CSplineProperty::kProfileIsDistribution))
        return QColor(230, 180, 0);
    return pFirst->HasFlagsB(CSplineProperty::kProfileAltColor) ? QColor(69, 106, 242) : QColor(0, 180, 230);
}

// Draws at four times the size and scales down for smooth lines; the 4.5-pixel pen ends up about
// one pixel wide. The list must not be empty.
void CSplineButton::DrawThumbnail(const QRect& rInner, const QColor& cBackground)
{
    CSplineProperty* pFirst = m_vProperties.front();
    ZelBezierSpline* pCurve = Curve(pFirst);
    const bool bClamp = pFirst->HasFlagsA(m_nWhich == ParentCurve ? CSplineProperty::kClampParent
                                                                  : CSplineProperty::kClampProfile);
    const int nWidth = 4 * rInner.width();
    const int nHeight = 4 * rInner.height();
    // A button without room would give a zero divisor below. The thumbnail stays null, so the next
    // paint tries again.
    if (nWidth < 2 || nHeight < 1)
        return;
    QImage work(nWidth, nHeight, QImage::Format_ARGB32);
    work.fill(cBackground);
    const int nLast = nWidth - 1;
    std::vector<double> values(static_cast<size_t>(nLast) + 1);
    // Starting from 0..1 keeps a flat or shallow curve at its true height instead of stretching
    // it.
    double dLow = 0.0;
    double dHigh = 1.0;
    for (int i = 0; i <= nLast; ++i)
    {
        // Flipped because y grows downwards in the image: a curve value of 1 becomes 0, the top.
        double v = 1.0 - pCurve->Evaluate(float(i) / nLast);
        if (bClamp)
            v = std::clamp(v, 0.0, 1.0);
        values[i] = v;
        dLow = std::min(dLow, v);
        dHigh = std::max(dHigh, v);
    }
    // A curve leaving [0, 1] is scaled so its whole range fits.
    const double dScale = dHigh != dLow ? (nHeight - 8) / (dHigh - dLow) : nHeight - 8;
    QPainter painter(&work);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(CurveColour(), 4.5));
    // The offset of 4 and the 8 taken from the height leave a margin for the pen. At height 80, a
    // curve running from 0 to 2 has the range -1..1 and scale 36, so it spans y = 76 up to 4.
    auto y = [&](int i) { return static_cast<int>((values[i] - dLow) * dScale + 0.5) + 4; };
    for (int i = 0; i < nLast; ++i)
        painter.drawLine(QPointF(i, y(i)), QPointF(i + 1, y(i + 1)));
    painter.end();
    m_thumbnail = work.scaledToWidth(rInner.width(), Qt::SmoothTransformation);
}

// Replaces the stock button look entirely. The outline comes last, so it stays on top of the
// thumbnail and badge.
void CSplineButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor cBackground = palette().color(QPalette::Active, QPalette::Window);
    // Mixed values get the darker background too, though the thumbnail still shows the first
    // property's curve.
    if (!isEnabled() || m_bMixed)
        cBackground = palette().color(QPalette::Disabled, QPalette::Window).darker(110);
    // One pixel less on the right and bottom, so the outline is not cut off at the widget's edge.
    const QRect rOuter = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cBackground);
    painter.drawRoundedRect(rOuter, 3, 3);
    const QRect rInner = rOuter.adjusted(1, 2, 0, -1);
    if (m_thumbnail.isNull() && !m_vProperties.empty())
        DrawThumbnail(rInner, cBackground);
    if (!m_thumbnail.isNull())
        painter.drawImage(rInner.topLeft(), m_thumbnail);
    const unsigned int uiLevel = m_vProperties.empty() ? 0 : m_vProperties.front()->GetParentLevel();
    if (m_nWhich == ParentCurve && uiLevel != 0)
    {
        // Level 0 is the direct parent; the badge counts from 1.
        const QRect rBadge(QPoint(rInner.right() - 6, rInner.top() + 6), QPoint(rInner.right(), rInner.bottom() + 1));
        QColor cBadge = cBackground.lighter(400);
        // Partly transparent, so the curve still shows through behind the number.
        cBadge.setAlpha(200);
        painter.fillRect(rBadge, cBadge);
        QFont font = this->font();
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rBadge.adjusted(0, 1, -1, 0), Qt::AlignRight | Qt::AlignTop, QString::number(uiLevel + 1));
    }
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rOuter, 3, 3);
}

// The caller owns the menu and must drop it before this button, its Qt parent, is destroyed.
// Whether Paste is enabled is decided here, not when the menu opens.
std::unique_ptr<QMenu> CSplineButton::CreateCurveMenu()
{
    if (m_vProperties.empty())
        return nullptr;
    auto pMenu = std::make_unique<QMenu>(this);
    connect(pMenu->addAction("Copy"), &QAction::triggered, this, [this] { Copy(); });
    QAction* pPaste = pMenu->addAction("Paste");
    pPaste->setEnabled(!CurveClipboard().IsEmpty());
    connect(pPaste, &QAction::triggered, this, [this] { Paste(); });
    return pMenu;
}

void CSplineButton::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::RightButton && !m_vProperties.empty())
    {
        std::unique_ptr<QMenu> pMenu = CreateCurveMenu();
        // Blocks until the menu closes, so the chosen action has run before the menu is destroyed.
        pMenu->exec(mapToGlobal(QPoint(0, 0)));
        return;
    }
    QPushButton::mousePressEvent(pEvent);
}

bool CSplineButton::event(QEvent* pEvent)
{
    // A disabled button lets the toolbox scroll.
    if (!isEnabled() && pEvent->type() == QEvent::Wheel)
        return false;
    return QPushButton::event(pEvent);
}

void CSplineButton::Copy()
{
    if (m_vProperties.empty())
        return;
    CSplineProperty* pFirst = m_vProperties.front();
    SCurveClipboard& clipboard = CurveClipboard();
    clipboard.m_curve = *Curve(pFirst);
    // A profile copy leaves the clipboard's level and cascade as they were.
    if (m_nWhich == ParentCurve)
    {
        clipboard.m_nParentLevel = static_cast<int32_t>(pFirst->GetParentLevel());
        clipboard.m_fParentCascade = pFirst->GetParentCascade();
    }
}

void CSplineButton::Paste()
{
    const SCurveClipboard& clipboard = CurveClipboard();
    if (clipboard.IsEmpty())
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    for (CSplineProperty* pProperty : m_vProperties)
    {
        // Must precede the write, so that undo can record the old curve.
        if (pApp != nullptr)
            pApp->PushUndo(pProperty->GetContainer(), "curve edit", false);
        *Curve(pProperty) = clipboard.m_curve;
        if (m_nWhich == ParentCurve)
        {
            pProperty->SetParentLevel(static_cast<uint32_t>(clipboard.m_nParentLevel));
            pProperty->Changed();
            pProperty->SetParentCascade(clipboard.m_fParentCascade);
            pProperty->Changed();
        }
        pProperty->Changed();
    }
    // The old picture no longer matches. The property bar refresh follows once every property has
    // its new curve.
    m_thumbnail = QImage();
    update();
    if (pApp != nullptr)
        pApp->RefreshPropertyBar(false, false);
}
