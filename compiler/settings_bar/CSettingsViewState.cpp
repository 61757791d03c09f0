/*
 * Saves the expanded rows, selected rows and current row of a tree view as paths of row numbers
 * and texts, and restores them on whatever model the view has later. Capture turns indexes into
 * paths with PathOf, and Apply turns them back with Find. No QModelIndex is stored, so a state
 * outlives the model's rows.
 */
#include "settings_bar/CSettingsViewState.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>

namespace
{
// Every row below parent, depth first.
template <class TVisit>
void VisitRows(const QAbstractItemModel& model, const QModelIndex& parent, const TVisit& visit)
{
    // The parent is visited before its children, so Capture lists expanded rows from the top down
    // and Apply expands them in that order.
    for (int nRow = 0; nRow < model.rowCount(parent); ++nRow)
    {
        const QModelIndex index = model.index(nRow, 0, parent);
        visit(index);
        VisitRows(model, index, visit);
    }
}
} // namespace

CSettingsViewState::SRowPath CSettingsViewState::PathOf(const QModelIndex& index)
{
    SRowPath path;
    // Climbs from the row to the top level, so both lists come out bottom first and are reversed
    // below. The third child of top-level row 4 ends up as rows 4, 2. An invalid index gives an
    // empty path.
    for (QModelIndex row = index.siblingAtColumn(0); row.isValid(); row = row.parent())
    {
        path.vRows.push_back(row.row());
        path.texts.push_back(row.data().toString());
    }
    std::reverse(path.vRows.begin(), path.vRows.end());
    std::reverse(path.texts.begin(), path.texts.end());
    return path;
}

QModelIndex CSettingsViewState::Find(const QAbstractItemModel& model, const SRowPath& path)
{
    QModelIndex parent;
    for (size_t nLevel = 0; nLevel < path.vRows.size(); ++nLevel)
    {
        const QString& strText = path.texts[static_cast<int>(nLevel)];
        QModelIndex found = model.index(path.vRows[nLevel], 0, parent);
        // Place and text must both match. If "Oak" was row 3 and a row above it has gone, row 3 no
        // longer fits and the scan finds it at row 2. Among siblings with equal texts the scan
        // takes the topmost.
        if (!found.isValid() || found.data().toString() != strText)
        {
            // Rows before it came or went: the same text elsewhere.
            found = QModelIndex();
            for (int nRow = 0; nRow < model.rowCount(parent) && !found.isValid(); ++nRow)
            {
                const QModelIndex candidate = model.index(nRow, 0, parent);
                if (candidate.data().toString() == strText)
                    found = candidate;
            }
        }
        // One missing level gives up the whole path, so a child is not looked for under another
        // parent.
        if (!found.isValid())
            return QModelIndex();
        parent = found;
    }
    return parent;
}

CSettingsViewState CSettingsViewState::Capture(const QTreeView& view)
{
    CSettingsViewState state;
    const QAbstractItemModel* pModel = view.model();
    if (pModel == nullptr)
        return state;
    // Rows below a collapsed parent are visited too, so their own expanded state is kept.
    VisitRows(*pModel, QModelIndex(), [&](const QModelIndex& index) {
        if (view.isExpanded(index))
            state.m_vExpanded.push_back(PathOf(index));
    });
    if (const QItemSelectionModel* pSelection = view.selectionModel())
    {
        for (const QModelIndex& index : pSelection->selectedRows())
            state.m_vSelected.push_back(PathOf(index));
        state.m_bHasCurrent = pSelection->currentIndex().isValid();
        if (state.m_bHasCurrent)
            state.m_current = PathOf(pSelection->currentIndex());
    }
    return state;
}

// Only expands: rows that are already open in the view are not collapsed.
void CSettingsViewState::Apply(QTreeView& view) const
{
    const QAbstractItemModel* pModel = view.model();
    if (pModel == nullptr)
        return;
    for (const SRowPath& path : m_vExpanded)
    {
        const QModelIndex index = Find(*pModel, path);
        if (index.isValid())
            view.expand(index);
    }
    QItemSelectionModel* pSelection = view.selectionModel();
    if (pSelection == nullptr)
        return;
    QItemSelection selection;
    for (const SRowPath& path : m_vSelected)
    {
        const QModelIndex index = Find(*pModel, path);
        if (index.isValid())
            selection.select(index, index);
    }
    if (m_bHasCurrent)
    {
        const QModelIndex current = Find(*pModel, m_current);
        // NoUpdate moves the current row without touching the selection, which is replaced as a
        // whole below.
        if (current.isValid())
            pSelection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    // One call for all rows makes one selection change instead of one for each row. If none of the
    // saved rows was found, the view ends with nothing selected.
    pSelection->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
