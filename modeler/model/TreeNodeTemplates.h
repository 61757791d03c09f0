#pragma once

#include <cstddef>
#include <vector>

class CNode;
class CTreeModel;

// The node templates from which the model's generators make their nodes: one
// of every node kind, in the order of CTreeModel::NodeTemplate, each with its
// property template built. The model makes them at construction and destroys
// them when it is cleared with its templates.
class TreeNodeTemplates
{
public:
    // The model reports a bad index to its host's console.
    explicit TreeNodeTemplates(const CTreeModel& model) : m_model(model) {}
    ~TreeNodeTemplates();
    TreeNodeTemplates(const TreeNodeTemplates&) = delete;
    TreeNodeTemplates& operator=(const TreeNodeTemplates&) = delete;

    // One template of every kind, appended.
    void Create();
    // Destroys every template.
    void Clear();
    size_t GetCount() const { return m_vTemplates.size(); }
    // Null, with an internal-error message, for an index not below the count.
    CNode* Get(unsigned nIndex) const;
    // The first template whose type name equals the text exactly; null when
    // none (or for a null text).
    CNode* Find(const char* pTypeName) const;

private:
    const CTreeModel& m_model;
    std::vector<CNode*> m_vTemplates; // owned
};
