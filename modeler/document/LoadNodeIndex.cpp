/*
 * Keeps the process's one index as a hash table with open addressing and linear probing. Lookups
 * and entries all go through Probe, which needs a table with a free slot; EnterIfAbsent ensures
 * that by growing before it probes. Single entries are never removed, so a free slot reliably ends
 * a search.
 */
#include "document/LoadNodeIndex.h"

#include <cstdint>
#include <memory>

namespace
{
std::unique_ptr<LoadNodeIndex>& Instance()
{
    static std::unique_ptr<LoadNodeIndex> s_pIndex;
    return s_pIndex;
}
} // namespace

bool LoadNodeIndex::Create()
{
    std::unique_ptr<LoadNodeIndex>& pIndex = Instance();
    if (pIndex)
        return false;
    pIndex.reset(new LoadNodeIndex());
    return true;
}

void LoadNodeIndex::Destroy()
{
    Instance().reset();
}

LoadNodeIndex* LoadNodeIndex::Get()
{
    return Instance().get();
}

size_t LoadNodeIndex::Hash(const ZelGuid& guid)
{
    // Identifiers often differ in one word only: mix all four.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t uiWord : guid.m_auiData)
    {
        h ^= uiWord;
        h *= 0xBF58476D1CE4E5B9ull;
        // Folds high bits down, since Probe keeps only the low bits.
        h ^= h >> 31;
    }
    return static_cast<size_t>(h);
}

size_t LoadNodeIndex::Probe(const ZelGuid& guid) const
{
    const size_t nMask = m_vSlots.size() - 1;
    // The mask replaces a modulo because the size is a power of two; in 1024 slots the search
    // wraps from 1023 to 0.
    size_t i = Hash(guid) & nMask;
    while (m_vSlots[i].m_pNode != nullptr && !(m_vSlots[i].m_guid == guid))
        i = (i + 1) & nMask;
    return i;
}

void LoadNodeIndex::Grow()
{
    std::vector<Slot> vOld;
    vOld.swap(m_vSlots);
    m_vSlots.resize(vOld.empty() ? size_t(1024) : vOld.size() * 2);
    for (const Slot& slot : vOld)
    {
        if (slot.m_pNode != nullptr)
            m_vSlots[Probe(slot.m_guid)] = slot;
    }
}

CNode* LoadNodeIndex::Find(const ZelGuid& guid) const
{
    return m_vSlots.empty() ? nullptr : m_vSlots[Probe(guid)].m_pNode;
}

bool LoadNodeIndex::Contains(const ZelGuid& guid) const
{
    return Find(guid) != nullptr;
}

void LoadNodeIndex::Enter(const ZelGuid& guid, CNode* pNode)
{
    if (pNode == nullptr || EnterIfAbsent(guid, pNode))
        return;
    // Reached only when the identifier is already entered, so the slot is occupied and the count
    // stays.
    m_vSlots[Probe(guid)].m_pNode = pNode;
}

bool LoadNodeIndex::EnterIfAbsent(const ZelGuid& guid, CNode* pNode)
{
    if (pNode == nullptr)
        return false;
    // With 1024 slots, 512 entries fit and the 513th doubles the table. Growing moves the slots,
    // so it must come before the reference is taken.
    if ((m_nCount + 1) * 2 > m_vSlots.size())
        Grow();
    Slot& slot = m_vSlots[Probe(guid)];
    if (slot.m_pNode != nullptr)
        return false;
    slot.m_guid = guid;
    slot.m_pNode = pNode;
    ++m_nCount;
    return true;
}
