/*
 * Paints a one-colour band row by row, its opacity falling quadratically from one edge; it stays
 * invisible until SetMaxAlpha raises the limit from 0.
 */
#include "QGroupShadow.h"

#include "ZelSysApp.h"

#include <QPainter>

QGroupShadow::QGroupShadow(QWidget* pParent, bool bBottom) : QWidget(pParent), m_bBottom(bBottom)
{
    if (pParent == nullptr && ZelSysApp::Instance() != nullptr)
        ZelSysApp::Instance()->PrintConsole("<error> a group shadow was made without a parent\n");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void QGroupShadow::paintEvent(QPaintEvent*)
{
    const int nHeight = height();
    if (nHeight <= 2)
        return;
    const QWidget* pSource = parentWidget() != nullptr ? parentWidget() : this;
    QColor cShade = pSource->palette().color(QPalette::Window).darker(125);
    // Dark themes get a second step: grey 120 becomes 96, then about 77.
    if (cShade.red() < 100)
        cShade = cShade.darker(125);
    QPainter painter(this);
    for (int i = 0; i < nHeight; ++i)
    {
        // With 20 rows and a maximum of 100, row 10 gets alpha 25 in either direction.
        double t = double(i) / nHeight;
        if (!m_bBottom)
            t = 1.0 - t;
        QColor cRow = cShade;
        cRow.setAlpha(static_cast<int>(t * t * m_nMaxAlpha));
        painter.setPen(cRow);
        painter.drawLine(0, i, width() - 1, i);
    }
}
