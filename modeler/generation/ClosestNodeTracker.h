#pragma once

class CNode;

// The node with the smallest value reported so far, as the placement of
// children reports candidates from many workers at once.
//
// Threads: UpdateClosestNode from compute workers (its own critical
// section); the reads once they are done.
class ClosestNodeTracker
{
public:
    void UpdateClosestNode(CNode* pNode, float fValue);
    CNode* GetClosestNode() const { return m_pClosestNode; }
    float GetClosestValue() const { return m_fClosestValue; }

private:
    CNode* m_pClosestNode = nullptr;
    float m_fClosestValue = 2.0f;
};
