/*
 * Reports one constant preferred size, regardless of parent or contents.
 */
#include "CSizer.h"

CSizer::CSizer(QWidget* pParent) : QWidget(pParent)
{
}

QSize CSizer::sizeHint() const
{
    return QSize(270, 200);
}
