/*
 * Passes focus gains to the buddy after QLineEdit has handled them.
 */
#include "assetpanes/ui/CMyLineEdit.h"

#include "assetpanes/ui/CCMyLineEditBuddy.h"

void CMyLineEdit::focusInEvent(QFocusEvent* pEvent)
{
    QLineEdit::focusInEvent(pEvent);
    if (m_pBuddy != nullptr)
        m_pBuddy->OnLineEditFocusIn(this);
}
