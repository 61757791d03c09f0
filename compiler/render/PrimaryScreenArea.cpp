/*
 * Reports the primary screen's available geometry through two output parameters, zeroed first so
 * that an early exit leaves an empty area.
 */
#include "render/PrimaryScreenArea.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

void PrimaryScreenArea(int& nWidth, int& nHeight)
{
    nWidth = 0;
    nHeight = 0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
    {
        const QRect area = pScreen->availableGeometry();
        nWidth = area.width();
        nHeight = area.height();
    }
}
