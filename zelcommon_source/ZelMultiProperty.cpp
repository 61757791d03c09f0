/*
 * Implements a table property whose cells are ordinary properties living in the same container,
 * named from one template per column and the row number. The constructor checks the templates, and
 * most methods do nothing or answer null or empty on a table that failed. AddRow creates a whole
 * row of cells and RemoveRow deletes one and renames those after it, so row numbers in names stay
 * without gaps. The container creates and deletes the cells; m_vRows only points at them, row by
 * row. Column options, defaults and enabled states are remembered per column and applied as AddRow
 * makes new cells.
 */
#include "ZelMultiProperty.h"

#include "ZelPropertyContainer.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <string>

ZelMultiProperty::ZelMultiProperty(const char* pName, ZelPropertyContainer* pContainer,
                                   const std::vector<std::string>& columnTemplates,
                                   const std::vector<int32_t>& columnTypes, bool bPersistent)
    : ZelProperty(pName, pContainer, ZEL_TYPE_INTEGER, bPersistent),
      m_vColumnTemplates(columnTemplates),
      m_vColumnTypes(columnTypes)
{
    // A table that fails the check still exists as a property, but without columns and with its
    // valid flag cleared.
    if (!Validate())
    {
        ZelPropertyContainer* pOwner = GetContainer();
        ZelPrintf(ZelSysApp::Instance(), "<error>Multiproperty [%s] in container [%s] is invalid\n", GetName(),
                  pOwner != nullptr ? pOwner->GetName() : "");
        m_uiTableFlags &= static_cast<uint16_t>(~kTableValid);
        m_vColumnTemplates.clear();
        m_vColumnTypes.clear();
    }
}

ZelMultiProperty::~ZelMultiProperty() = default;

// Besides checking the columns, this sets the flag for the row-number-first form as it goes. With
// ":%d:X" the number is at 1 and the second colon at 3, which passes.
bool ZelMultiProperty::Validate()
{
    if (m_vColumnTemplates.empty() || m_vColumnTypes.empty())
        return false;
    // Every column needs its type; callers always pass aligned lists.
    if (m_vColumnTemplates.size() != m_vColumnTypes.size())
        return false;

    const bool bSingleColumn = (m_vColumnTemplates.size() == 1);
    for (size_t i = 0; i < m_vColumnTemplates.size(); ++i)
    {
        const std::string& strTemplate = m_vColumnTemplates[i];
        const size_t nNumber = strTemplate.find("%d");
        if (nNumber == std::string::npos)
            return false;
        // A leading colon only separates the cell from the table's name.
        const size_t nColon = strTemplate.find(':', 1);
        if (nColon == std::string::npos)
        {
            // ":Seed %d" form: only for a single column.
            if (!bSingleColumn)
                return false;
            continue;
        }
        // A colon ahead of the number, as in ":Col:%d" with the colon at 4 and the number at 5, is
        // refused even for a single column.
        if (nColon < nNumber)
            return false;
        // ":%d:Column" form; all columns of a table share it.
        if (i == 0)
            m_uiTableFlags |= kTableRowNumberFirst;
        else if (!IsRowNumberFirst())
            return false;
    }
    return true;
}

// Table "Pts" with template ":%d:X" and row 2 gives "Pts:2:X". "%%" becomes a single percent sign,
// and a second "%d" or any other conversion is copied as it stands.
std::string ZelMultiProperty::FormatCellName(const std::string& strTableName, const std::string& strTemplate,
                                             int nRow)
{
    // Not printf: a template is only ever given one number, and any other
    // conversion in it must not read arguments that are not there.
    std::string strName = strTableName;
    bool bNumberPlaced = false;
    for (size_t i = 0; i < strTemplate.size(); ++i)
    {
        const char c = strTemplate[i];
        if (c == '%' && i + 1 < strTemplate.size())
        {
            const char cNext = strTemplate[i + 1];
            if (cNext == '%')
            {
                strName += '%';
                ++i;
                continue;
            }
            if (cNext == 'd' && !bNumberPlaced)
            {
                strName += std::to_string(nRow);
                bNumberPlaced = true;
                ++i;
                continue;
            }
        }
        strName += c;
    }
    return strName;
}

// The column is not checked here, so callers must pass one within the template list.
std::string ZelMultiProperty::CellName(int nColumn, int nRow) const
{
    return FormatCellName(GetName(), m_vColumnTemplates[static_cast<size_t>(nColumn)], nRow);
}

// Marks the table itself as changed and then tells its container, naming this table as the source.
// A table without a container only marks itself.
void ZelMultiProperty::MarkContainer()
{
    SetChanged(true);
    ZelPropertyContainer* pContainer = GetContainer();
    if (pContainer != nullptr)
        ZelPropertyContainer::PropagateChange(pContainer,
                                              ZelPropertyContainer::kChangeValue | ZelPropertyContainer::kChangeMark,
                                              this);
}

// Returns the new row's first cell, or null when the table is invalid, has no container or a cell
// could not be made.
ZelProperty* ZelMultiProperty::AddRow()
{
    ZelPropertyContainer* pContainer = GetContainer();
    if (!IsValid() || pContainer == nullptr)
        return nullptr;

    // The count before the row is added is also the new row's index, so the first row is numbered
    // 0.
    const int nRow = GetRowCount();
    const int nColumns = GetColumnCount();
    std::vector<ZelProperty*> vRow;
    vRow.reserve(static_cast<size_t>(nColumns));
    bool bComplete = true;
    for (int nColumn = 0; nColumn < nColumns && bComplete; ++nColumn)
    {
        const std::string strName = CellName(nColumn, nRow);
        const int32_t nType = m_vColumnTypes[static_cast<size_t>(nColumn)];
        ZelProperty* pCell = nullptr;
        if (nType == ZEL_TYPE_CURVE)
        {
            // Curve cells come from the host, not the container; without a host the cell stays
            // null and the row fails. They take the table's basic flag but no column options,
            // default value or enabled state.
            if (HostServices* pHost = ZelSysApp::TreeModelHost())
                pCell = pHost->CreateCurveProperty(pContainer, strName.c_str(), IsPersistent());
            if (pCell != nullptr)
            {
                pCell->SetTableChild(true);
                pCell->SetBasic(IsBasic());
            }
        }
        else
        {
            pCell = pContainer->CreateProperty(strName.c_str(), static_cast<uint32_t>(nType), IsPersistent());
            if (pCell != nullptr)
            {
                pCell->SetBasic(IsBasic());
                pCell->SetTableChild(true);
                // SetColumnOptions fills both maps under the same key, so a column found in the
                // names has its values too.
                const auto itNames = m_mapColumnOptionNames.find(nColumn);
                if (itNames != m_mapColumnOptionNames.end())
                    pCell->SetOptions(itNames->second, m_mapColumnOptionValues[nColumn]);
                // The default list is either empty or as long as the columns, so this test only
                // fails when no defaults were set.
                if (static_cast<size_t>(nColumn) < m_vDefaultValues.size())
                    pCell->SetValue(m_vDefaultValues[static_cast<size_t>(nColumn)]);
                // This list may be shorter than the table; a column beyond its end keeps the state
                // its cell was created with.
                if (static_cast<size_t>(nColumn) < m_vColumnEnabled.size())
                    pCell->SetEnabled(m_vColumnEnabled[static_cast<size_t>(nColumn)]);
            }
        }
        if (pCell == nullptr)
            bComplete = false;
        else
            vRow.push_back(pCell);
    }

    ZelProperty* pFirst = nullptr;
    if (!bComplete)
    {
        // All or nothing: the cells made for a row that failed go again, so
        // the container holds no cells that no row owns.
        for (ZelProperty* pCell : vRow)
            pContainer->DeleteProperty(pCell);
    }
    else
    {
        // The row stands right after the table's earlier cells (or the table
        // itself), whenever it was added: a table read back from a file then
        // lists its cells where the saved one did.
        const ZelProperty* pAnchor = nRow > 0 ? m_vRows.back().back() : this;
        pContainer->MovePropertiesAfter(pAnchor, vRow);
        m_vRows.push_back(vRow);
        // A valid table has at least one column, so a complete row is never empty and front() is
        // defined, as is back() on the row used as anchor.
        pFirst = vRow.front();
    }
    MarkContainer();
    return pFirst;
}

// Row -1 means the last one. On an empty table it stays -1, so no row is touched.
void ZelMultiProperty::RemoveRow(int nRow)
{
    ZelPropertyContainer* pContainer = GetContainer();
    if (!IsValid() || pContainer == nullptr)
        return;

    const int nRows = GetRowCount();
    if (nRow == -1 && nRows > 0)
        nRow = nRows - 1;
    if (nRow >= 0 && nRow < nRows)
    {
        // Copied because the erase destroys the row's own list. Erasing first also means the table
        // no longer lists these cells while the container deletes them.
        const std::vector<ZelProperty*> vRemoved = m_vRows[static_cast<size_t>(nRow)];
        m_vRows.erase(m_vRows.begin() + nRow);
        for (ZelProperty* pCell : vRemoved)
            pContainer->DeleteProperty(pCell);

        // Rows are renamed in order, so each takes names the previous one freed.
        for (int nIndex = nRow; nIndex < GetRowCount(); ++nIndex)
        {
            // Removing row 1 of 4 moves old rows 2 and 3 to indices 1 and 2: the first takes the
            // deleted row's names, the second those just given up. Going backwards, old row 3
            // would ask for names that row 2 still holds.
            const std::vector<ZelProperty*>& vCells = m_vRows[static_cast<size_t>(nIndex)];
            for (size_t nColumn = 0; nColumn < vCells.size(); ++nColumn)
            {
                const std::string strName = CellName(static_cast<int>(nColumn), nIndex);
                // A refused name is reported and the loop goes on with the remaining cells.
                if (!vCells[nColumn]->SetName(strName.c_str()))
                {
                    ZelPrintf(ZelSysApp::Instance(),
                              "<error>ZelMultiProperty (%s): cannot rename [%s] to [%s], the name is taken.\n",
                              GetFullName().c_str(), vCells[nColumn]->GetName(), strName.c_str());
                }
            }
        }
    }
    MarkContainer();
}

ZelProperty* ZelMultiProperty::GetChild(int nRow, int nColumn) const
{
    if (!IsValid() || nRow < 0 || nRow >= GetRowCount() || nColumn < 0 || nColumn >= GetColumnCount())
        return nullptr;
    return m_vRows[static_cast<size_t>(nRow)][static_cast<size_t>(nColumn)];
}

// Counts cells row by row: with 3 columns, index 7 is row 2, column 1. The zero-column test must
// come before the division, and GetChild rejects an index past the end.
ZelProperty* ZelMultiProperty::GetChildByIndex(int nIndex) const
{
    const int nColumns = GetColumnCount();
    if (!IsValid() || nColumns == 0 || nIndex < 0)
        return nullptr;
    return GetChild(nIndex / nColumns, nIndex % nColumns);
}

std::vector<ZelProperty*> ZelMultiProperty::GetRow(int nRow) const
{
    if (!IsValid() || nRow < 0 || nRow >= GetRowCount())
        return {};
    return m_vRows[static_cast<size_t>(nRow)];
}

// Lists the cells in the order that GetChildByIndex counts them.
std::vector<ZelProperty*> ZelMultiProperty::GetAllChildren() const
{
    std::vector<ZelProperty*> vCells;
    if (!IsValid())
        return vCells;
    for (const std::vector<ZelProperty*>& vRow : m_vRows)
        vCells.insert(vCells.end(), vRow.begin(), vRow.end());
    return vCells;
}

// Used only for rows added later; existing cells keep their values. There must be one value per
// column, curve columns included, although AddRow does not use theirs.
bool ZelMultiProperty::SetDefaultValues(const std::vector<ZelVariant>& values)
{
    if (values.size() != m_vColumnTemplates.size())
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<error>ZelMultiProperty (%s): size of default values does not match size of children.\n",
                  GetFullName().c_str());
        return false;
    }
    m_vDefaultValues = values;
    return true;
}

// Unlike defaults, options also reach the cells of existing rows at once, besides being kept for
// rows to come. Only integer columns accept them.
bool ZelMultiProperty::SetColumnOptions(int nColumn, const std::vector<std::string>& names,
                                        const std::vector<int32_t>& values)
{
    if (nColumn < 0 || nColumn >= GetColumnCount() ||
        m_vColumnTypes[static_cast<size_t>(nColumn)] != static_cast<int32_t>(ZEL_TYPE_INTEGER))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>ZelMultiProperty (%s): index %d is out of range or not an int type.\n",
                  GetFullName().c_str(), nColumn);
        return false;
    }
    m_mapColumnOptionNames[nColumn] = names;
    m_mapColumnOptionValues[nColumn] = values;
    for (const std::vector<ZelProperty*>& vRow : m_vRows)
        vRow[static_cast<size_t>(nColumn)]->SetOptions(names, values);
    return true;
}

// Takes effect on cells that AddRow makes later; cells already in the table are left as they are.
void ZelMultiProperty::SetColumnEnabled(int nColumn, bool bEnabled)
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        return;
    // Columns beyond the list stay enabled; growing it keeps that.
    if (static_cast<size_t>(nColumn) >= m_vColumnEnabled.size())
        m_vColumnEnabled.resize(static_cast<size_t>(nColumn) + 1, true);
    m_vColumnEnabled[static_cast<size_t>(nColumn)] = bEnabled;
}

// Passes the state to the existing cells only. The remembered column states do not change, so rows
// added afterwards follow those.
void ZelMultiProperty::SetEnabled(bool bEnabled)
{
    if (!IsValid())
        return;
    for (const std::vector<ZelProperty*>& vRow : m_vRows)
    {
        for (ZelProperty* pCell : vRow)
            pCell->SetEnabled(bEnabled);
    }
}

// Only records the flag; AddRow and RemoveRow do not consult it.
void ZelMultiProperty::SetResizable(bool bResizable)
{
    if (bResizable)
        m_uiTableFlags |= kTableResizable;
    else
        m_uiTableFlags &= static_cast<uint16_t>(~kTableResizable);
}
