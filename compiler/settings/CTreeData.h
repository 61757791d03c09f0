#pragma once

#include <QMimeData>

#include <vector>

class CSettingsTree;

// The drag data of trees moved in the settings document's item model: the
// trees in drag order, under the format "KZ_TREE". The pointers are
// borrowed; the document owns the trees.
class CTreeData : public QMimeData
{
public:
    static const char* const kFormat;

    explicit CTreeData(std::vector<CSettingsTree*> trees);
    ~CTreeData() override;

    const std::vector<CSettingsTree*>& GetTrees() const { return m_vTrees; }

private:
    std::vector<CSettingsTree*> m_vTrees;
};
