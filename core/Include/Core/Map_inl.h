/*
 * Keeps keys sorted in a balanced tree. FindOrInsert descends by comparison, hangs a new node
 * below the last one visited, then climbs to the root, applying Skew and Split at each step. Both
 * rotations relink nodes by reference and go through ReplaceChild, which also keeps m_cRoot
 * current. Iteration uses Leftmost and Successor over the parent links. References survive growth
 * of the pool, while node pointers hold only until the next allocation.
 */
#pragma once

// Definitions of CMap; included by Map.h only.

#include <new>

namespace Verdaxion
{

template <class K, class V, class L, int STORAGE>
inline CMap<K, V, L, STORAGE>::CMap(uint32_t uiReserve)
    : m_cPool(sizeof(SNode), uiReserve)
    , m_cRoot(0)
    , m_uiCount(0)
{
}

// The pool is given just a block size, so keys and values have to be destroyed here, before the
// pool member goes.
template <class K, class V, class L, int STORAGE>
inline CMap<K, V, L, STORAGE>::~CMap()
{
    clear();
}

template <class K, class V, class L, int STORAGE>
inline CRef CMap<K, V, L, STORAGE>::FindRef(const K& kKey) const
{
    CRef cNode = m_cRoot;
    while (cNode)
    {
        const SNode* pNode = Node(cNode);
        // Equality is never tested: a key matches when neither side is less, so m_cLess must be a
        // strict ordering.
        if (m_cLess(kKey, pNode->first))
            cNode = pNode->m_cLeft;
        else if (m_cLess(pNode->first, kKey))
            cNode = pNode->m_cRight;
        else
            return cNode;
    }
    return 0;
}

template <class K, class V, class L, int STORAGE>
inline CRef CMap<K, V, L, STORAGE>::Leftmost(CRef cNode) const
{
    if (!cNode)
        return 0;
    while (Node(cNode)->m_cLeft)
        cNode = Node(cNode)->m_cLeft;
    return cNode;
}

template <class K, class V, class L, int STORAGE>
inline CRef CMap<K, V, L, STORAGE>::Successor(CRef cNode) const
{
    if (!cNode)
        return 0;
    if (Node(cNode)->m_cRight)
        return Leftmost(Node(cNode)->m_cRight);

    // With no right subtree, the next node is the first ancestor reached from its left side. With
    // root 2 over 1 and 3, node 1 leads to 2, while node 3 climbs past 2 and yields 0, the end.
    CRef cParent = Node(cNode)->m_cParent;
    while (cParent && Node(cParent)->m_cRight == cNode)
    {
        cNode = cParent;
        cParent = Node(cParent)->m_cParent;
    }
    return cParent;
}

// Updates the downward link alone; the rotations set the parent link of cNew themselves. cOld must
// be a child of cParent, because anything that is not the left child is taken to be the right one.
template <class K, class V, class L, int STORAGE>
inline void CMap<K, V, L, STORAGE>::ReplaceChild(CRef cParent, CRef cOld, CRef cNew)
{
    if (!cParent)
        m_cRoot = cNew;
    else if (Node(cParent)->m_cLeft == cOld)
        Node(cParent)->m_cLeft = cNew;
    else
        Node(cParent)->m_cRight = cNew;
}

// A left child on the node's level is rotated up (right rotation).
template <class K, class V, class L, int STORAGE>
inline CRef CMap<K, V, L, STORAGE>::Skew(CRef cNode)
{
    SNode* pNode = Node(cNode);
    const CRef cLeft = pNode->m_cLeft;
    if (!cLeft || Node(cLeft)->m_uiLevel != pNode->m_uiLevel)
        return cNode;

    SNode* pLeft = Node(cLeft);
    const CRef cParent = pNode->m_cParent;

    // The left child's right subtree must be moved over before that link is overwritten below. Its
    // keys lie between the two nodes, so the sort order holds.
    pNode->m_cLeft = pLeft->m_cRight;
    if (pLeft->m_cRight)
        Node(pLeft->m_cRight)->m_cParent = cNode;
    pLeft->m_cRight = cNode;
    pNode->m_cParent = cLeft;
    pLeft->m_cParent = cParent;
    ReplaceChild(cParent, cNode, cLeft);
    return cLeft;
}

// Two right links on the node's level: the right child is rotated up (left
// rotation) and rises one level.
template <class K, class V, class L, int STORAGE>
inline CRef CMap<K, V, L, STORAGE>::Split(CRef cNode)
{
    SNode* pNode = Node(cNode);
    const CRef cRight = pNode->m_cRight;
    if (!cRight)
        return cNode;
    SNode* pRight = Node(cRight);
    // Comparing the grandchild is enough: levels do not rise on the way down, so an equal
    // grandchild implies an equal child between them.
    if (!pRight->m_cRight || Node(pRight->m_cRight)->m_uiLevel != pNode->m_uiLevel)
        return cNode;

    const CRef cParent = pNode->m_cParent;

    pNode->m_cRight = pRight->m_cLeft;
    if (pRight->m_cLeft)
        Node(pRight->m_cLeft)->m_cParent = cNode;
    pRight->m_cLeft = cNode;
    pNode->m_cParent = cRight;
    pRight->m_cParent = cParent;
    ++pRight->m_uiLevel;
    ReplaceChild(cParent, cNode, cRight);
    return cRight;
}

template <class K, class V, class L, int STORAGE>
inline V* CMap<K, V, L, STORAGE>::FindOrInsert(const K& kKey)
{
    CRef cParent = 0;
    bool bLeft = false;
    for (CRef cNode = m_cRoot; cNode; )
    {
        SNode* pNode = Node(cNode);
        if (m_cLess(kKey, pNode->first))
        {
            cParent = cNode;
            bLeft = true;
            cNode = pNode->m_cLeft;
        }
        else if (m_cLess(pNode->first, kKey))
        {
            cParent = cNode;
            bLeft = false;
            cNode = pNode->m_cRight;
        }
        else
            return &pNode->second;
    }

    // The pool may move here: only references are carried across.
    const CRef cNew = m_cPool.Allocate();
    // Nothing has been linked yet, so a failed allocation leaves the tree and the count as they
    // were.
    if (!cNew)
        return nullptr;

    SNode* pNew = Node(cNew);
    new (&pNew->first) K(kKey);
    new (&pNew->second) V();
    pNew->m_cLeft = 0;
    pNew->m_cRight = 0;
    pNew->m_cParent = cParent;
    pNew->m_uiLevel = 0;

    if (!cParent)
        m_cRoot = cNew;
    else if (bLeft)
        Node(cParent)->m_cLeft = cNew;
    else
        Node(cParent)->m_cRight = cNew;

    // Skew runs first because it can create the double right link that Split removes. Both return
    // the subtree's new top, from which the climb continues. Inserting 1, 2, 3 gives a chain on
    // level 0; at node 1, Split lifts 2 to level 1 with 1 and 3 below it.
    for (CRef cNode = cParent; cNode; )
    {
        cNode = Skew(cNode);
        cNode = Split(cNode);
        cNode = Node(cNode)->m_cParent;
    }

    ++m_uiCount;
    // The address is good until a later insertion moves the pool.
    return &Node(cNew)->second;
}

template <class K, class V, class L, int STORAGE>
inline V& CMap<K, V, L, STORAGE>::operator[](const K& kKey)
{
    V* pValue = FindOrInsert(kKey);
    CORE_ASSERT_FATAL(pValue, "CMap node allocation failed");
    return *pValue;
}

template <class K, class V, class L, int STORAGE>
inline void CMap<K, V, L, STORAGE>::ReleaseSubtree(CRef cNode)
{
    if (!cNode)
        return;
    // This pointer is used again after both recursive calls, so it relies on Release leaving the
    // remaining blocks where they are.
    SNode* pNode = Node(cNode);
    ReleaseSubtree(pNode->m_cLeft);
    ReleaseSubtree(pNode->m_cRight);
    pNode->second.~V();
    pNode->first.~K();
    m_cPool.Release(cNode);
}

template <class K, class V, class L, int STORAGE>
inline void CMap<K, V, L, STORAGE>::clear()
{
    ReleaseSubtree(m_cRoot);
    m_cRoot = 0;
    m_uiCount = 0;
}

} // namespace Verdaxion
