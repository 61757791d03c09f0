/*
 * Disables a window's widgets from the top down and re-enables them on unlock. Lock walks the
 * child tree through LockChildren, which records what it disables in m_vLocked; Unlock, also run
 * by the destructor, walks that list.
 */
#include "CWindowContentLock.h"

#include <QWidget>

CWindowContentLock::~CWindowContentLock()
{
    Unlock();
}

namespace
{
// The walk starts at pInner itself, so a widget holds itself; a null pInner gives false.
bool Holds(const QWidget* pOuter, const QWidget* pInner)
{
    for (const QWidget* p = pInner; p != nullptr; p = p->parentWidget())
        if (p == pOuter)
            return true;
    return false;
}
} // namespace

void CWindowContentLock::Lock(QWidget& window, std::initializer_list<const QWidget*> keep)
{
    if (m_bLocked)
        return;
    m_bLocked = true;
    LockChildren(window, std::vector<const QWidget*>(keep));
}

void CWindowContentLock::LockChildren(QWidget& parent, const std::vector<const QWidget*>& vKeep)
{
    for (QWidget* pChild : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // Other dialogs keep their own modality; a floating dock is part of
        // the contents.
        if (pChild->windowType() == Qt::Dialog || pChild->testAttribute(Qt::WA_Disabled))
            continue;
        bool bKept = false;
        bool bAround = false;
        for (const QWidget* pKeep : vKeep)
        {
            bKept = bKept || pChild == pKeep;
            bAround = bAround || Holds(pChild, pKeep);
        }
        if (bKept)
            continue;
        if (bAround)
        {
            // Disabling this one would disable the kept widget inside it too, so its children are
            // handled instead.
            LockChildren(*pChild, vKeep);
            continue;
        }
        pChild->setEnabled(false);
        // The QPointer turns null if the widget is destroyed before Unlock.
        m_vLocked.emplace_back(pChild);
    }
}

void CWindowContentLock::Unlock()
{
    for (const QPointer<QWidget>& pWidget : m_vLocked)
        if (pWidget != nullptr)
            pWidget->setEnabled(true);
    m_vLocked.clear();
    m_bLocked = false;
}
