#pragma once

#include "view/PickResolverHost.h"

class ZelDisplayObject;

// The decisions of a click, apart from GL: which of the depth pick and the
// colour pick of the nodes wins, how the click edits the selection, what the
// pick point is, how a move is filtered and what a double-click does.
class PickResolver
{
public:
    // The two pick results of a frame; null objects for nothing picked.
    struct Candidates
    {
        ZelDisplayObject* m_pDepthObject = nullptr;
        float m_fDepth = 1.0f;
        ZelDisplayObject* m_pColorNode = nullptr;
        float m_fColorDepth = 1.0f;
    };

    // The keys and requests a click pick sees.
    struct Click
    {
        bool m_bControl = false;
        bool m_bShift = false;
        bool m_bAlt = false;
        // The projection asks for a pick (a click without dragging).
        bool m_bPickRequested = false;
        bool m_bDropPick = false;
        bool m_bFocusArmed = false;
    };

    // What a left double-click does.
    enum DoubleClickAction
    {
        DOUBLE_FRAME_SCENE = 0,
        DOUBLE_HIDE_NODE = 1,
        DOUBLE_LOOK_AT = 2
    };

    // Pointer moves further than this on x between two events are jumps
    // (a warped or re-entered pointer), not drags.
    static constexpr int kMaxMoveX = 300;

    explicit PickResolver(PickResolverHost& host) : m_host(host) {}

    // The colour-picked node wins when nothing was depth-picked or it lies
    // nearer; on equal depths the depth-picked object stays.
    static void Choose(const Candidates& candidates, ZelDisplayObject*& pObject, float& fDepth);
    // A plain click (no modifier, a requested pick, no drop, no focus tool)
    // replaces the selection: everything is deselected before the pick.
    static bool ClearsSelectionFirst(const Click& click);
    static PickResolverHost::SelectRule GetSelectRule(const Click& click);
    static bool IsMoveIgnored(float fDx) { return fDx > kMaxMoveX || fDx < -kMaxMoveX; }
    static DoubleClickAction GetDoubleClickAction(bool bPickPointValid, bool bAlt, bool bPickedNode);

    // A click's pick: chooses the object, makes it the active node, edits
    // the selection when the click selects, and gives the tool switch or the
    // pick point. Returns the picked object (null for the background).
    ZelDisplayObject* Resolve(const Candidates& candidates, const Click& click, bool bSelects);

    ZelDisplayObject* GetPicked() const { return m_pPicked; }
    float GetPickedDepth() const { return m_fPickedDepth; }
    bool IsPickPointValid() const { return m_bPickPointValid; }
    const float* GetPickPoint() const { return m_afPickPoint; }
    bool HasToolChanged() const { return m_bToolChanged; }
    void SetToolChanged(bool bChanged) { m_bToolChanged = bChanged; }
    // The object is going away.
    void Forget(const ZelDisplayObject* pObject);

private:
    PickResolverHost& m_host;
    ZelDisplayObject* m_pPicked = nullptr;
    float m_fPickedDepth = 1.0f;
    bool m_bPickPointValid = false;
    float m_afPickPoint[3] = {0.0f, 0.0f, 0.0f};
    bool m_bToolChanged = false;
};
