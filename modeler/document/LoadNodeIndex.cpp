#include "document/LoadNodeIndex.h"

#include "document/GuidText.h"

#include <cstring>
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

bool LoadNodeIndex::BytewiseLess::operator()(const ZelGuid& a, const ZelGuid& b) const
{
    unsigned char aucA[16];
    unsigned char aucB[16];
    GuidToBytes(a, aucA);
    GuidToBytes(b, aucB);
    return std::memcmp(aucA, aucB, sizeof(aucA)) < 0;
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
