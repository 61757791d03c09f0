#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/BlockPool.h"
#include "Core/CoreAssert.h"
#include "Core/Less.h"

namespace Verdaxion
{

// Sorted map: an AA tree whose nodes are blocks of a pool owned by the map.
// Nodes are linked by pool references, so growing the pool is one copy; keys
// and values move with it byte-wise and must tolerate that.
template <class K, class V, class L = CLess<K>, int STORAGE = 1>
class CMap
{
public:
    struct SNode
    {
        K           first;
        V           second;
        CRef        m_cLeft;
        CRef        m_cRight;
        CRef        m_cParent;
        uint32_t    m_uiLevel;      // 0 for leaves
    };

    static_assert(alignof(SNode) <= CBlockPool<STORAGE>::c_uiAlignment, "pool blocks are 16-byte aligned");

    // In-order walk over the nodes; a null node is the end.
    template <class MAP, class NODE>
    class TIterator
    {
    public:
                        TIterator(MAP* pMap = nullptr, CRef cNode = 0) : m_pMap(pMap), m_cNode(cNode) {}
        NODE&           operator*() const       { return *m_pMap->Node(m_cNode); }
        NODE*           operator->() const      { return m_pMap->Node(m_cNode); }
        TIterator&      operator++()            { m_cNode = m_pMap->Successor(m_cNode); return *this; }
        bool            operator==(const TIterator& itRight) const { return m_cNode == itRight.m_cNode; }
        bool            operator!=(const TIterator& itRight) const { return m_cNode != itRight.m_cNode; }
        CRef            GetRef() const          { return m_cNode; }

    private:
        MAP*            m_pMap;
        CRef            m_cNode;
    };
    typedef TIterator<CMap, SNode>                  iterator;
    typedef TIterator<const CMap, const SNode>      const_iterator;

                        CMap(uint32_t uiReserve = 0);
    virtual             ~CMap();

    iterator            find(const K& kKey)             { return iterator(this, FindRef(kKey)); }
    const_iterator      find(const K& kKey) const       { return const_iterator(this, FindRef(kKey)); }
    iterator            begin()                         { return iterator(this, Leftmost(m_cRoot)); }
    iterator            end()                           { return iterator(this, 0); }
    const_iterator      begin() const                   { return const_iterator(this, Leftmost(m_cRoot)); }
    const_iterator      end() const                     { return const_iterator(this, 0); }

    // The value stored for the key; an absent key is inserted with a
    // value-initialised value. FindOrInsert gives null when the pool cannot
    // grow; operator[] treats that as fatal.
    V*                  FindOrInsert(const K& kKey);
    V&                  operator[](const K& kKey);

    size_t              size() const                    { return m_uiCount; }
    bool                empty() const                   { return m_uiCount == 0; }
    void                clear();

    // Tree structure, for checks of the balance.
    CRef                GetRoot() const                 { return m_cRoot; }
    const SNode*        GetNode(CRef cNode) const       { return Node(cNode); }

private:
                        CMap(const CMap&) = delete;
    CMap&               operator=(const CMap&) = delete;

    SNode*              Node(CRef cNode)                { return static_cast<SNode*>(m_cPool.Resolve(cNode)); }
    const SNode*        Node(CRef cNode) const          { return static_cast<const SNode*>(m_cPool.Resolve(cNode)); }

    CRef                FindRef(const K& kKey) const;
    CRef                Leftmost(CRef cNode) const;
    CRef                Successor(CRef cNode) const;
    void                ReplaceChild(CRef cParent, CRef cOld, CRef cNew);
    CRef                Skew(CRef cNode);
    CRef                Split(CRef cNode);
    void                ReleaseSubtree(CRef cNode);

    CBlockPool<STORAGE> m_cPool;
    CRef                m_cRoot;
    size_t              m_uiCount;
    L                   m_cLess;
};

} // namespace Verdaxion

#include "Core/Map_inl.h"
