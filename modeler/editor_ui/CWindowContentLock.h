#pragma once

#include <QPointer>

#include <initializer_list>
#include <vector>

class QWidget;

// Takes input away from a window's contents (menus, docks, central widget)
// while a progress box shows beside it, without making the box modal: a
// modal box would make the window system's close requests vanish. Gives
// back only what it took, so a part disabled for its own reasons stays so.
class CWindowContentLock
{
public:
    CWindowContentLock() = default;
    CWindowContentLock(const CWindowContentLock&) = delete;
    CWindowContentLock& operator=(const CWindowContentLock&) = delete;
    ~CWindowContentLock();

    // Every widget of the window but the ones kept (and the widgets around
    // them) and its dialogs; nothing when already locked.
    void Lock(QWidget& window, std::initializer_list<const QWidget*> keep);
    void Unlock();
    bool IsLocked() const { return m_bLocked; }

private:
    void LockChildren(QWidget& parent, const std::vector<const QWidget*>& vKeep);

    std::vector<QPointer<QWidget>> m_vLocked;
    bool m_bLocked = false;
};
