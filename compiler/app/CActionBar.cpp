/*
 * Holds the dock at 75 pixels high while its width can grow.
 */
#include "app/CActionBar.h"

CActionBar::CActionBar(QWidget* pParent) : QDockWidget(pParent)
{
    setMinimumSize(250, 75);
    setMaximumSize(524287, 75);
    setBaseSize(0, 100);
}

QSize CActionBar::sizeHint() const
{
    return QSize(100, 75);
}
