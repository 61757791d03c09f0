#pragma once

#include "ZelGuid.h"

#include <cstddef>
#include <vector>

class CNode;

// The nodes made or found while a model file is read, by identifier, so that
// each "Node" element finds its parent without walking the tree. There is at
// most one index in the process; it exists only while a model load reads its
// objects (one load at a time), and the document's node lookups consult it
// first whenever it exists.
class LoadNodeIndex
{
public:
    // Makes the process-wide index; false (the existing one kept) when there
    // is one already.
    static bool Create();
    // Destroys the index; nothing when there is none.
    static void Destroy();
    // The index, or null outside a load.
    static LoadNodeIndex* Get();

    // Makes the index for the lifetime of the scope, unless one exists (then
    // the scope leaves it alone).
    class Scope
    {
    public:
        Scope() : m_bOwner(Create()) {}
        ~Scope()
        {
            if (m_bOwner)
                Destroy();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool OwnsIndex() const { return m_bOwner; }

    private:
        bool m_bOwner;
    };

    // Null when the identifier is not entered.
    CNode* Find(const ZelGuid& guid) const;
    bool Contains(const ZelGuid& guid) const;
    // Enters or replaces the node of the identifier; a null node is ignored.
    void Enter(const ZelGuid& guid, CNode* pNode);
    // Enters the node when the identifier is not entered yet (one probe where
    // Contains and Enter take two); false, nothing changed, when it is or the
    // node is null.
    bool EnterIfAbsent(const ZelGuid& guid, CNode* pNode);
    size_t GetCount() const { return m_nCount; }

private:
    LoadNodeIndex() = default;

    // Every node of a file is entered and looked up a few times: an open
    // table in one block costs a probe or two, no allocation per node, and
    // frees at once.
    struct Slot
    {
        ZelGuid m_guid;
        CNode* m_pNode = nullptr; // null: free
    };

    static size_t Hash(const ZelGuid& guid);
    // The slot of the identifier, or the free slot where it would go.
    size_t Probe(const ZelGuid& guid) const;
    void Grow();

    std::vector<Slot> m_vSlots; // power-of-two size, at most half full; nodes not owned
    size_t m_nCount = 0;
};
