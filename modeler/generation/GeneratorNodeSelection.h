#pragma once

#include <cstdint>
#include <vector>

class CGenerator;
class CNode;

// Which of a generator's nodes were selected, kept across a recompute:
// indices into the node list, wrapped by the node count when used, so a
// shorter list after a recompute never reads past its end; and whether the
// model's last gathering of the selection found one of them selected. The generator
// makes one and hands it out (CGenerator::GetNodeSelection).
//
// Threads: the GUI thread.
class GeneratorNodeSelection
{
public:
    explicit GeneratorNodeSelection(CGenerator& generator);
    GeneratorNodeSelection(const GeneratorNodeSelection&) = delete;
    GeneratorNodeSelection& operator=(const GeneratorNodeSelection&) = delete;

    // The generator is selected when some node is, remembering which.
    void SelectGeneratorForNodes();
    void RememberSelectedNodes();
    void CollectRememberedNodes(std::vector<CNode*>& out) const;
    // The remembered nodes of a selected generator are selected again; the
    // generator itself is not.
    void RestoreNodeSelection();
    const std::vector<uint32_t>& GetRememberedNodes() const { return m_vNodeSelection; }
    void ForgetRememberedNodes() { m_vNodeSelection.clear(); }
    // The tree model's transient mark (some node of the generator is
    // selected, as of the model's last gathering of the selection); the
    // generation editor's drawing reads it.
    bool HasModelMark() const { return m_bModelMark; }
    void SetModelMark(bool bMark) { m_bModelMark = bMark; }

private:
    CGenerator& m_generator;
    std::vector<uint32_t> m_vNodeSelection;
    bool m_bModelMark = false;
};
