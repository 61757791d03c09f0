#pragma once

#include "node/NodePropertyRecord.h"

#include <cstddef>

// A node's property records in one block from the record pool: as many
// default records as its template has entries. Owns the records; moves,
// never copies.
class NodeRecordBlock
{
public:
    NodeRecordBlock() = default;
    ~NodeRecordBlock();
    NodeRecordBlock(NodeRecordBlock&& other) noexcept;
    NodeRecordBlock& operator=(NodeRecordBlock&& other) noexcept;
    NodeRecordBlock(const NodeRecordBlock&) = delete;
    NodeRecordBlock& operator=(const NodeRecordBlock&) = delete;

    // nCount default records in place of the current ones (which are freed).
    // While a BuildLaterScope lives on the calling thread, only their
    // storage: the block stays empty until Build().
    void Reset(size_t nCount);
    // Makes the default records a Reset under a BuildLaterScope left for
    // later; nothing for a block whose records were made.
    void Build();

    // A load makes a file's nodes one after another, and their records
    // (kilobytes a node) are then made side by side, each by the thread that
    // reads the node's body.
    class BuildLaterScope
    {
    public:
        BuildLaterScope();
        ~BuildLaterScope();
        BuildLaterScope(const BuildLaterScope&) = delete;
        BuildLaterScope& operator=(const BuildLaterScope&) = delete;

    private:
        bool m_bWas;
    };
    // Ends the records now and frees what they own; the block is empty from
    // here on, but keeps their storage until it is freed, so the pool gets
    // its blocks back in the order their owners go. Lets a clear of many
    // nodes end their records side by side before the serial deletes.
    void DestroyRecords();

    // The record at a template index; null outside the block.
    NodePropertyRecord* GetPropertyRecord(int nIndex);
    const NodePropertyRecord* GetPropertyRecord(int nIndex) const;
    // Record i's second value (a two-column property's geometry, a curve's
    // variance). i is not checked.
    void SetSecondaryValue(int nIndex, const ZelVariant& value)
    {
        m_pRecords[static_cast<size_t>(nIndex)].SetSecondaryValue(value);
    }

    size_t size() const { return m_nCount; }
    bool empty() const { return m_nCount == 0; }
    NodePropertyRecord& operator[](size_t i) { return m_pRecords[i]; }
    const NodePropertyRecord& operator[](size_t i) const { return m_pRecords[i]; }
    NodePropertyRecord* begin() { return m_pRecords; }
    NodePropertyRecord* end() { return m_pRecords + m_nCount; }
    const NodePropertyRecord* begin() const { return m_pRecords; }
    const NodePropertyRecord* end() const { return m_pRecords + m_nCount; }

private:
    void Free();

    NodePropertyRecord* m_pRecords = nullptr;
    size_t m_nCount = 0;
    size_t m_nStorageCount = 0; // records the storage holds; m_nCount once DestroyRecords ran
    bool m_bUnbuilt = false;    // the storage waits for Build()
};
