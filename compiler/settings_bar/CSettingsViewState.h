#pragma once

#include <QModelIndex>
#include <QStringList>

#include <vector>

class QTreeView;

// Which rows of the settings tree are expanded and selected, kept across a
// change that replaces the document's objects (undo, redo). A row is known
// by its texts from the top down and its place: put back, it is found by
// the same texts (at the same place first), and a row no longer there is
// left out.
class CSettingsViewState
{
public:
    static CSettingsViewState Capture(const QTreeView& view);
    // Expands and selects the rows found in the view's current model.
    void Apply(QTreeView& view) const;

private:
    struct SRowPath
    {
        std::vector<int> vRows;
        QStringList texts;
    };
    static SRowPath PathOf(const QModelIndex& index);
    static QModelIndex Find(const QAbstractItemModel& model, const SRowPath& path);

    std::vector<SRowPath> m_vExpanded;
    std::vector<SRowPath> m_vSelected;
    SRowPath m_current;
    bool m_bHasCurrent = false;
};
