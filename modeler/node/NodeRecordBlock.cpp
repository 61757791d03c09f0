#include "node/NodeRecordBlock.h"

#include "node/NodeStoragePool.h"

#include <new>
#include <utility>

NodeRecordBlock::~NodeRecordBlock()
{
    Free();
}

NodeRecordBlock::NodeRecordBlock(NodeRecordBlock&& other) noexcept
    : m_pRecords(std::exchange(other.m_pRecords, nullptr))
    , m_nCount(std::exchange(other.m_nCount, 0))
    , m_nStorageCount(std::exchange(other.m_nStorageCount, 0))
{
}

NodeRecordBlock& NodeRecordBlock::operator=(NodeRecordBlock&& other) noexcept
{
    if (this != &other)
    {
        Free();
        m_pRecords = std::exchange(other.m_pRecords, nullptr);
        m_nCount = std::exchange(other.m_nCount, 0);
        m_nStorageCount = std::exchange(other.m_nStorageCount, 0);
    }
    return *this;
}

void NodeRecordBlock::Reset(size_t nCount)
{
    Free();
    if (nCount == 0)
        return;
    void* pStorage = NodeStoragePool::Instance().Take(nCount * sizeof(NodePropertyRecord));
    m_pRecords = static_cast<NodePropertyRecord*>(pStorage);
    for (size_t i = 0; i < nCount; ++i)
        new (m_pRecords + i) NodePropertyRecord();
    m_nCount = nCount;
    m_nStorageCount = nCount;
}

void NodeRecordBlock::DestroyRecords()
{
    for (size_t i = 0; i < m_nCount; ++i)
        m_pRecords[i].~NodePropertyRecord();
    m_nCount = 0;
}

void NodeRecordBlock::Free()
{
    if (m_pRecords == nullptr)
        return;
    DestroyRecords();
    NodeStoragePool::Instance().Give(m_pRecords, m_nStorageCount * sizeof(NodePropertyRecord));
    m_pRecords = nullptr;
    m_nStorageCount = 0;
}
