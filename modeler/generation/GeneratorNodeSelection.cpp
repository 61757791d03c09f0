// Which of a generator's nodes were selected, kept as indices into its
// node list across a recompute.

#include "generation/GeneratorNodeSelection.h"

#include "generation/CGenerator.h"
#include "node/CNode.h"

GeneratorNodeSelection::GeneratorNodeSelection(CGenerator& generator) : m_generator(generator)
{
}

void GeneratorNodeSelection::SelectGeneratorForNodes()
{
    const std::vector<CNode*>& nodes = m_generator.GetNodes();
    std::vector<uint32_t> selection;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i]->IsSelected())
            selection.push_back(static_cast<uint32_t>(i));
    }
    // With no node selected, the indices remembered earlier stay as they were; only the
    // generator's own selection is dropped.
    if (selection.empty())
    {
        m_generator.SetSelected(false);
        return;
    }
    m_vNodeSelection = std::move(selection);
    m_generator.SetSelected(true);
}

// Appends without clearing, so a second call lists the same indices again unless
// ForgetRememberedNodes comes between.
void GeneratorNodeSelection::RememberSelectedNodes()
{
    const std::vector<CNode*>& nodes = m_generator.GetNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i]->IsSelected())
            m_vNodeSelection.push_back(static_cast<uint32_t>(i));
    }
}

void GeneratorNodeSelection::CollectRememberedNodes(std::vector<CNode*>& out) const
{
    const std::vector<CNode*>& nodes = m_generator.GetNodes();
    // The modulo below would divide by zero on an empty list.
    if (nodes.empty())
        return;
    // With 5 nodes, remembered index 7 gives node 2; two indices can wrap to one node, which then
    // appears twice in out.
    for (uint32_t uiIndex : m_vNodeSelection)
        out.push_back(nodes[uiIndex % nodes.size()]);
}

void GeneratorNodeSelection::RestoreNodeSelection()
{
    const std::vector<CNode*>& nodes = m_generator.GetNodes();
    if (m_generator.IsSelected() && !nodes.empty())
    {
        for (uint32_t uiIndex : m_vNodeSelection)
            nodes[uiIndex % nodes.size()]->SetSelected(true);
    }
    // Cleared in either case, while the indices stay, so a repeated call selects nothing until the
    // generator is selected again.
    m_generator.SetSelected(false);
}
