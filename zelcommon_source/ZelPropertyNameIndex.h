#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class ZelProperty;

// Finds a property of a container's list by exact name in logarithmic time,
// with the same answer as a front-to-back scan (the first of equal names).
// Built on the first search after a change and kept until the list or a
// name changes. Searches may run on several threads at once; changes to the
// list may not overlap them (the list itself is not guarded either).
class ZelPropertyNameIndex
{
public:
    ZelPropertyNameIndex() = default;
    // A copy starts without an index: it belongs to another list.
    ZelPropertyNameIndex(const ZelPropertyNameIndex&) {}
    ZelPropertyNameIndex& operator=(const ZelPropertyNameIndex&)
    {
        Forget();
        return *this;
    }

    // The first property of the list whose name equals pName (not null), or null.
    ZelProperty* Find(const std::vector<ZelProperty*>& vProperties, const char* pName) const;
    // The list or a name in it changed.
    void Forget() { m_bBuilt.store(false, std::memory_order_relaxed); }

private:
    void Build(const std::vector<ZelProperty*>& vProperties) const;

    // Positions in the list, sorted byte-wise by name and, among equal
    // names, by position.
    mutable std::vector<uint32_t> m_vSorted;
    mutable std::atomic<bool> m_bBuilt{false};
    mutable std::mutex m_mutex;
};
