#pragma once

#include "ZelProperty.h"
#include "ZelVariant.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ZelPropertyContainer;

// A property standing for a table of properties: fixed columns, each with a
// name template and a type, and a growing list of rows. Every cell is an
// ordinary property of the table's container (so editors, files and undo treat
// it like any other); the table creates and names the cells, knows which form
// which row, and renames the later rows when one is removed so that names stay
// dense.
//
// A cell's name is the table's name followed by its column template with the
// row index (0-based) put in place of "%d": with the template ":%d:Material"
// the cell of row 0 in table T is "T:0:Material".
//
// The cells belong to the container: destroying the table leaves them there.
// Renaming the table does not rename its cells.
class ZelMultiProperty : public ZelProperty
{
public:
    // Bits of the table flags.
    static const uint16_t kTableValid = 0x0001;
    static const uint16_t kTableRowNumberFirst = 0x0002; // templates read ":<row>:<column>"
    static const uint16_t kTableResizable = 0x0004;      // the user may add and remove rows

    // Declared type Integer; no rows, no row limit, valid and resizable, then
    // validated. An invalid table prints an error, forgets its columns and
    // ignores every row operation.
    ZelMultiProperty(const char* pName, ZelPropertyContainer* pContainer,
                     const std::vector<std::string>& columnTemplates, const std::vector<int32_t>& columnTypes,
                     bool bPersistent);
    ~ZelMultiProperty() override;

    bool IsMultiProperty() const override { return true; }

    // Appends a row of new cells in the container and answers its first cell.
    // Null (no row recorded) when the table is invalid, has no live container
    // or a cell could not be made; a failed row deletes the cells already made
    // for it, so the table and the container stay as they were. Marks the
    // container in every case that gets past the validity check.
    ZelProperty* AddRow();
    // Deletes the cells of the row (-1: the last row) from the container and
    // renames the later rows one index down. Any other index removes nothing
    // but still marks the container.
    void RemoveRow(int nRow = -1);

    // Null when the table is invalid or an index is out of range.
    ZelProperty* GetChild(int nRow, int nColumn) const;
    // The cell at row nIndex / columns, column nIndex % columns.
    ZelProperty* GetChildByIndex(int nIndex) const;
    // Copies; empty when invalid or out of range.
    std::vector<ZelProperty*> GetRow(int nRow) const;
    std::vector<ZelProperty*> GetAllChildren() const;

    // Values given to the cells of rows added later, one per column; a list of
    // another length is reported and refused. Existing cells keep their values.
    bool SetDefaultValues(const std::vector<ZelVariant>& values);
    // Option lists of an Integer column, for later rows and every existing
    // row; any other column is reported and refused.
    bool SetColumnOptions(int nColumn, const std::vector<std::string>& names, const std::vector<int32_t>& values);
    // The enabled flag given to the column's cells in rows added later; an
    // unknown column is ignored.
    void SetColumnEnabled(int nColumn, bool bEnabled);
    // Enables or disables every cell; the table's own flag stays as it is.
    void SetEnabled(bool bEnabled) override;

    int GetRowCount() const { return static_cast<int>(m_vRows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_vColumnTemplates.size()); }
    const std::vector<std::string>& GetColumnTemplates() const { return m_vColumnTemplates; }
    const std::vector<int32_t>& GetColumnTypes() const { return m_vColumnTypes; }
    const std::vector<ZelVariant>& GetDefaultValues() const { return m_vDefaultValues; }

    // -1: no limit. Editors add rows only below it; the table does not enforce it.
    int GetMaxRows() const { return m_nMaxRows; }
    void SetMaxRows(int nMaxRows) { m_nMaxRows = nMaxRows; }
    bool IsValid() const { return (m_uiTableFlags & kTableValid) != 0; }
    bool IsRowNumberFirst() const { return (m_uiTableFlags & kTableRowNumberFirst) != 0; }
    bool IsResizable() const { return (m_uiTableFlags & kTableResizable) != 0; }
    void SetResizable(bool bResizable);
    uint16_t GetTableFlags() const { return m_uiTableFlags; }

    // The table's name followed by the template with the row index in place
    // of its first "%d" ("%%" gives one '%'; any other '%' is kept as it is).
    static std::string FormatCellName(const std::string& strTableName, const std::string& strTemplate, int nRow);

private:
    bool Validate();
    std::string CellName(int nColumn, int nRow) const;
    void MarkContainer();

    std::vector<std::vector<ZelProperty*>> m_vRows; // cells, not owned
    std::vector<std::string> m_vColumnTemplates;
    std::vector<int32_t> m_vColumnTypes;
    std::vector<ZelVariant> m_vDefaultValues;
    std::map<int, std::vector<std::string>> m_mapColumnOptionNames;
    std::map<int, std::vector<int32_t>> m_mapColumnOptionValues;
    std::vector<bool> m_vColumnEnabled;
    int m_nMaxRows = -1;
    uint16_t m_uiTableFlags = kTableValid | kTableResizable;
};
