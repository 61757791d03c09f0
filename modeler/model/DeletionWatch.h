#pragma once

#include "ZelBase.h"

#include <functional>
#include <utility>

// Keeps pointers to objects it does not own and hears of their deletion:
// it holds each watched object, and the callback runs with an object that is
// deleted while watched. An object destroyed without being deleted simply
// stops being watched (IsWatching answers false from then on).
class DeletionWatch : public ZelBase
{
public:
    explicit DeletionWatch(std::function<void(ZelBase*)> fnDeleted) : m_fnDeleted(std::move(fnDeleted)) {}
    ~DeletionWatch() override;

    void Watch(ZelBase* pObject) { Hold(pObject); }
    void Unwatch(ZelBase* pObject) { Release(pObject); }
    // Compares the address only, never follows it.
    bool IsWatching(const ZelBase* pObject) const { return pObject != nullptr && IsHolding(pObject); }
    void OnHeldObjectDeleted(ZelBase* pObject) override;

private:
    std::function<void(ZelBase*)> m_fnDeleted;
};
