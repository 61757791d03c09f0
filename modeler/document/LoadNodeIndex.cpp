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

size_t LoadNodeIndex::Hash::operator()(const ZelGuid& guid) const
{
    // Identifiers often differ in one word only: mix all four.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t uiWord : guid.m_auiData)
    {
        h ^= uiWord;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<size_t>(h);
}

CNode* LoadNodeIndex::Find(const ZelGuid& guid) const
{
    auto it = m_mapNodes.find(guid);
    return it != m_mapNodes.end() ? it->second : nullptr;
}

bool LoadNodeIndex::Contains(const ZelGuid& guid) const
{
    return m_mapNodes.find(guid) != m_mapNodes.end();
}

void LoadNodeIndex::Enter(const ZelGuid& guid, CNode* pNode)
{
    if (pNode != nullptr)
        m_mapNodes[guid] = pNode;
}
