#pragma once

#include <functional>

class CGenerator;
class CTreeDocument;
class GenerationEditorInteraction;
class GenerationEditorTreeWindow;
class GenerationEditorLayout;

// The generation editor's commands on the selection, without widgets: new
// generators, linking, deleting, duplicating, hiding, level and order moves,
// selecting alike and the arrow-key neighbours. Commands that work through
// the active tree window's document do nothing while there is none.
// GUI thread only.
class GenerationEditorCommands
{
public:
    GenerationEditorCommands(GenerationEditorLayout& layout, GenerationEditorInteraction& interaction);

    GenerationEditorCommands(const GenerationEditorCommands&) = delete;
    GenerationEditorCommands& operator=(const GenerationEditorCommands&) = delete;

    // Answers the active tree window, or null.
    void SetTreeWindowSource(std::function<GenerationEditorTreeWindow*()> fnSource)
    {
        m_fnTreeWindow = std::move(fnSource);
    }
    GenerationEditorTreeWindow* GetTreeWindow() const { return m_fnTreeWindow ? m_fnTreeWindow() : nullptr; }
    // The active tree window's document, or null.
    CTreeDocument* GetDocument() const;

    int CountSelectedGenerators() const;
    // A generator of node template nIndex, under the first selected generator
    // that takes children, or unlinked on the level under the mouse (never 0).
    void AddDefaultGenerator(int nIndex);
    // The selected generators below the hovered one link to it; a generator
    // keeps one parent, so the last of them stays linked.
    void LinkSelectedToHovered(bool bForced);
    // Every selected generator but the Tree generator and every selected link;
    // with a tree window also the selected forces and collision objects.
    void DeleteSelected();
    void DuplicateSelected();
    // Hidden states flip; a collapsed generator takes its subtree along.
    void ToggleVisibilityOfSelected();
    void MoveSelectedUp();
    void MoveSelectedDown();
    void MoveSelectedLeft();
    void MoveSelectedRight();
    // Every generator of the last selected generator's kind (on its level).
    void SelectAllLike(bool bSameLevel);
    // 0 parent, 1 next sibling, 2 previous sibling, 4 first child of the
    // last selected generator, which becomes the only selection.
    void SelectNeighbour(int nDirection);

private:
    // The lowest level of the selected generators other than the Tree
    // generator lines up its children; nothing when there is none.
    void SortBelowLowestSelected();

    GenerationEditorLayout& m_layout;
    GenerationEditorInteraction& m_interaction;
    std::function<GenerationEditorTreeWindow*()> m_fnTreeWindow;
};
