/*
 * Hands the wheel to the base class only with focus, and sets the list's width before each popup.
 */
#include "CNoWheelComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QWheelEvent>

CNoWheelComboBox::CNoWheelComboBox(QWidget* pParent) : QComboBox(pParent)
{
    // StrongFocus leaves out focus by wheel, so turning the wheel cannot itself bring the focus
    // that wheelEvent asks for.
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(100);
}

void CNoWheelComboBox::showPopup()
{
    // Long entries are shown whole.
    if (QAbstractItemView* pView = view())
        pView->setMinimumWidth(pView->sizeHintForColumn(0));
    if (QLineEdit* pEdit = lineEdit())
        pEdit->deselect();
    QComboBox::showPopup();
}

void CNoWheelComboBox::wheelEvent(QWheelEvent* pEvent)
{
    if (hasFocus())
        QComboBox::wheelEvent(pEvent);
    else
        pEvent->ignore();
}
