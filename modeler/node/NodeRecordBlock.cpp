/*
 * Keeps pool storage and the lifetime of the records in it as separate steps. Reset takes storage
 * and Build constructs the records in place, at once or later; DestroyRecords ends them and Free
 * returns the storage. While m_bUnbuilt is set, the block owns storage but reports itself empty.
 */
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
    , m_bUnbuilt(std::exchange(other.m_bUnbuilt, false))
{
}

NodeRecordBlock& NodeRecordBlock::operator=(NodeRecordBlock&& other) noexcept
{
    if (this != &other)
    {
        // The current storage has to go back first, as its pointer is overwritten next.
        Free();
        m_pRecords = std::exchange(other.m_pRecords, nullptr);
        m_nCount = std::exchange(other.m_nCount, 0);
        m_nStorageCount = std::exchange(other.m_nStorageCount, 0);
        m_bUnbuilt = std::exchange(other.m_bUnbuilt, false);
    }
    return *this;
}

namespace
{
thread_local bool t_bBuildLater = false;
} // namespace

NodeRecordBlock::BuildLaterScope::BuildLaterScope()
    : m_bWas(t_bBuildLater)
{
    t_bBuildLater = true;
}

NodeRecordBlock::BuildLaterScope::~BuildLaterScope()
{
    // Restoring the earlier value instead of false lets scopes nest.
    t_bBuildLater = m_bWas;
}

void NodeRecordBlock::Reset(size_t nCount)
{
    Free();
    if (nCount == 0)
        return;
    void* pStorage = NodeStoragePool::Instance().Take(nCount * sizeof(NodePropertyRecord));
    m_pRecords = static_cast<NodePropertyRecord*>(pStorage);
    m_nStorageCount = nCount;
    m_bUnbuilt = true;
    if (!t_bBuildLater)
        Build();
}

void NodeRecordBlock::Build()
{
    if (!m_bUnbuilt)
        return;
    for (size_t i = 0; i < m_nStorageCount; ++i)
        new (m_pRecords + i) NodePropertyRecord();
    m_nCount = m_nStorageCount;
    m_bUnbuilt = false;
}

void NodeRecordBlock::DestroyRecords()
{
    for (size_t i = 0; i < m_nCount; ++i)
        m_pRecords[i].~NodePropertyRecord();
    m_nCount = 0;
    m_bUnbuilt = false;
}

void NodeRecordBlock::Free()
{
    m_bUnbuilt = false;
    if (m_pRecords == nullptr)
        return;
    DestroyRecords();
    // The size comes from m_nStorageCount because DestroyRecords has just set m_nCount to 0, and
    // the pool needs the size that was taken.
    NodeStoragePool::Instance().Give(m_pRecords, m_nStorageCount * sizeof(NodePropertyRecord));
    m_pRecords = nullptr;
    m_nStorageCount = 0;
}

NodePropertyRecord* NodeRecordBlock::GetPropertyRecord(int nIndex)
{
    // The bound is the number of live records, so an unbuilt block answers null.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_nCount)
        return nullptr;
    return &m_pRecords[static_cast<size_t>(nIndex)];
}

const NodePropertyRecord* NodeRecordBlock::GetPropertyRecord(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_nCount)
        return nullptr;
    return &m_pRecords[static_cast<size_t>(nIndex)];
}
