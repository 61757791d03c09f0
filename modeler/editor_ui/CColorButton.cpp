/*
 * Draws a push button as a rounded colour swatch and lets its colour be replaced by code, by a
 * drop or from the right-button menu. Every route writes the same member and requests a repaint,
 * but the routes differ in what they announce: a drop emits colorChanged, a menu paste emits
 * pasteColor, and SetColor emits nothing. The copied colour and its filled flag are static, so a
 * copy on one button can be pasted on another.
 */
#include "CColorButton.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

QColor CColorButton::s_cClipboard;
bool CColorButton::s_bClipboardFilled = false;

CColorButton::CColorButton(QWidget* pParent, const QColor& cColor) : QPushButton(pParent), m_cColor(cColor)
{
    setAcceptDrops(true);
}

void CColorButton::SetColor(const QColor& cColor)
{
    m_cColor = cColor;
    update();
}

unsigned int CColorButton::PackColor(const QColor& cColor)
{
    // QRgb is 0xAARRGGBB. Alpha and green stay in place while red and blue swap: 0xFF112233 keeps
    // 0xFF002200, moves 0x11 down and 0x33 up, and gives 0xFF332211.
    const QRgb uiArgb = cColor.rgba();
    return (uiArgb & 0xFF00FF00u) | ((uiArgb & 0x00FF0000u) >> 16) | ((uiArgb & 0x000000FFu) << 16);
}

QColor CColorButton::UnpackColor(unsigned int uiPacked)
{
    // Red and blue trade places; the swap is its own inverse.
    return QColor::fromRgba(PackColor(QColor::fromRgba(uiPacked)));
}

void CColorButton::SetPackedColor(unsigned int uiPacked)
{
    SetColor(UnpackColor(uiPacked));
}

unsigned int CColorButton::GetPackedColor() const
{
    return PackColor(m_cColor);
}

void CColorButton::paintEvent(QPaintEvent* pEvent)
{
    QPushButton::paintEvent(pEvent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect().adjusted(2, 3, -2, -2);
    const int nHeight = area.height();
    QPainterPath clip;
    // Relative radii are percentages, not pixels, so a swatch 20 pixels high asks for 40.
    clip.addRoundedRect(area, 2 * nHeight, 2 * nHeight, Qt::RelativeSize);
    painter.setClipPath(clip);
    if (m_cColor.alpha() < 255)
    {
        // A checkerboard shows through a translucent colour.
        painter.fillRect(area, Qt::lightGray);
        // At least 1, because a zero step would keep the loop below from ending. With height 15
        // the side is 7: upper squares are 7 high and lower ones 8, so an odd height is still
        // covered to the bottom.
        const int nSide = std::max(1, nHeight / 2);
        bool bUpper = true;
        for (int nX = area.left(); nX <= area.right(); nX += nSide, bUpper = !bUpper)
        {
            const int nWidth = std::min(nSide, area.right() + 1 - nX);
            const int nY = bUpper ? area.top() : area.top() + nSide;
            painter.fillRect(QRect(nX, nY, nWidth, bUpper ? nSide : nHeight - nSide), Qt::darkGray);
        }
    }
    painter.fillRect(area, m_cColor);
    if (!icon().isNull())
    {
        const QSize size = iconSize();
        const QRect iconRect(area.center().x() - size.width() / 2 + 1, area.center().y() - size.height() / 2 + 1,
                             size.width(), size.height());
        icon().paint(&painter, iconRect);
    }
}

QMenu* CColorButton::CreateContextMenu()
{
    auto* pMenu = new QMenu(this);
    QAction* pCopy = pMenu->addAction(tr("Copy color"));
    QAction* pPaste = pMenu->addAction(tr("Paste color"));
    // Fixed when the menu is built, so a menu must be created anew to see a later copy.
    pPaste->setEnabled(s_bClipboardFilled);
    connect(pCopy, &QAction::triggered, this, [this]() {
        s_cClipboard = m_cColor;
        s_bClipboardFilled = true;
    });
    connect(pPaste, &QAction::triggered, this, [this]() {
        m_cColor = s_cClipboard;
        emit pasteColor(m_cColor);
        update();
    });
    return pMenu;
}

void CColorButton::mousePressEvent(QMouseEvent* pEvent)
{
    // A right press never reaches the base class, so it opens the menu without pushing the button
    // down.
    if (pEvent->button() != Qt::RightButton)
    {
        QPushButton::mousePressEvent(pEvent);
        return;
    }
    QMenu* pMenu = CreateContextMenu();
    pMenu->exec(pEvent->globalPosition().toPoint());
    // The menu is a child of the button and would otherwise pile up, one per right press, until
    // the button is destroyed.
    delete pMenu;
    pEvent->accept();
}

void CColorButton::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasColor())
        pEvent->acceptProposedAction();
}

void CColorButton::dropEvent(QDropEvent* pEvent)
{
    if (!pEvent->mimeData()->hasColor())
        return;
    m_cColor = qvariant_cast<QColor>(pEvent->mimeData()->colorData());
    emit colorChanged(m_cColor);
    update();
}
