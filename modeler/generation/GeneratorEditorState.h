#pragma once

#include "generation/EditorPoint.h"

#include <vector>

class CGenerator;
class ZelMasterXMLInterface;

// The state the generation editor animates on a generator: where its box
// stands, whether its subtree is collapsed, how its box fades and its place
// in the editor's running order. The generator makes one and hands it out
// (CGenerator::GetEditorState); collapsing walks the generator's links.
//
// Threads: the GUI thread; the compute reads the order value.
class GeneratorEditorState
{
public:
    explicit GeneratorEditorState(CGenerator& generator);
    GeneratorEditorState(const GeneratorEditorState&) = delete;
    GeneratorEditorState& operator=(const GeneratorEditorState&) = delete;

    // t is the editor's animation parameter in [0, 1]. The current position
    // moves from the start towards the target and is returned.
    EditorPoint AnimateEditorPosition(float fT);
    EditorPoint GetEditorTarget() const { return m_vEditorTarget; }
    EditorPoint GetEditorPosition() const { return m_vEditorPosition; }
    // With bJump the box stands at once where it is going.
    void SetEditorPosition(const EditorPoint& point, bool bJump);
    // Collapses or expands the subtree below; nothing without child generators.
    void ToggleCollapsed(float fT);
    void SetCollapsedState(bool bHide, const EditorPoint& point, float fT);
    // Keeps collapsed subtrees gathered under their collapsed generator.
    void FollowCollapsedParent(float fT);
    // Opacity of the box; finishes a fade once t reaches 1.
    float GetFadeFactor(float fT);
    bool IsCollapsed() const { return m_bCollapsed; }
    bool IsHiddenByCollapse() const { return m_bHiddenByCollapse; }
    int GetFadePolicy() const { return m_eFadePolicy; }
    int GetOrderValue() const { return m_nOrderValue; }
    // The generation editor's running index over its rows (read by the compute).
    void SetOrderValue(int nOrder) { m_nOrderValue = nOrder; }

    // Collapse, fade and order in the generator's record, in this order.
    void WriteXml(ZelMasterXMLInterface& xml) const;
    void ReadCollapse(ZelMasterXMLInterface& xml);
    void ReadOrder(ZelMasterXMLInterface& xml);

private:
    // The generators linked below this one.
    std::vector<CGenerator*> GetChildGenerators() const;
    // Collapse state down the subtree; the path guards against a cyclic graph.
    void SetCollapsedState(bool bHide, const EditorPoint& point, float fT, std::vector<const CGenerator*>& path);
    void FollowCollapsedParent(float fT, std::vector<const CGenerator*>& path);

    CGenerator& m_generator;
    bool m_bCollapsed = false;
    bool m_bHiddenByCollapse = false;
    int m_eFadePolicy = 0;
    EditorPoint m_vEditorTarget;
    EditorPoint m_vEditorStart;
    EditorPoint m_vEditorPosition;
    int m_nOrderValue = 0;
};
