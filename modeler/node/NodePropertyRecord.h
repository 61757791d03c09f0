#pragma once

#include "ZelVariant.h"
#include "node/NodeEditLink.h"
#include "node/NodeRecordExtras.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSplineProperty;
class HostConsole;
class ZelBezierSpline;
class ZelProperty;

// A node's value for one template property: what the generator pushed for
// this node, an optional second value, the curve that shapes the value along
// the node and, once the node has edit properties, the user's per-node edit.
class NodePropertyRecord
{
public:
    // Flag bits, copied from the template record when the edit is made.
    static const uint8_t kOptionEdit = 0x01;        // option or two-column (geometry/material) edit
    static const uint8_t kGeometryColumn = 0x02;    // the two-column edit has a geometry column first
    static const uint8_t kCardsLabel = 0x04;        // mesh lists call the -1 entry "Cards"
    static const uint8_t kIndexEdit = 0x08;         // index edit whose neutral value is -1
    static const uint8_t kInheritMesh = 0x10;       // mesh lists offer "Inherit"
    static const uint8_t kSimpleLeaf = 0x20;        // mesh lists offer "Simple leaf"

    // Real 0. Made and freed inline: a node has one record per template entry.
    NodePropertyRecord() : m_value(static_cast<uint32_t>(ZEL_TYPE_REAL)) {}
    ~NodePropertyRecord() = default;
    NodePropertyRecord(NodePropertyRecord&&) noexcept = default;
    NodePropertyRecord& operator=(NodePropertyRecord&&) noexcept;
    NodePropertyRecord(const NodePropertyRecord&) = delete;
    NodePropertyRecord& operator=(const NodePropertyRecord&) = delete;

    // The value takes the type of the given one (texts are copied).
    void Assign(const ZelVariant& value, ZelBezierSpline* pCurve)
    {
        m_value = value;
        m_pCurve = pCurve;
    }
    void AssignFloat(float fValue, ZelBezierSpline* pCurve)
    {
        m_value.SetFloat(fValue);
        m_pCurve = pCurve;
    }
    // Allocates the second value on first use.
    void SetSecondaryValue(const ZelVariant& value);
    void SetSecondaryFloat(float fValue);

    // Puts the edit back to its neutral value: an index edit to -1, an option
    // or two-column edit to 0 (row 0, material and geometry columns), a curve
    // edit to a zero offset with a flat zero profile, anything else to 0. An
    // action property and a record without edit stay as they are.
    void ClearEdit();

    // --- readers: the generator's value combined with the node's edit
    // (NodePropertyRecordReaders.cpp) ---------------------------------------------------
    // Own value plus the edit (the curve edit's value, else the edit's float).
    float GetFloat() const;
    // Own value plus the edit (a curve edit's value rounded).
    int32_t GetInt() const;
    // Edit 1 ("True") true, any other non-zero edit ("False") false, else
    // the own value ("Generated").
    bool GetBool() const;
    // Edit n > 0 selects option n - 1, else the own value.
    int32_t GetOptionIndex() const;
    // Edit (material column of a two-column edit) -1 gives 0, another
    // non-zero edit itself, else the own value (Color/Integer raw).
    int32_t GetIndex() const;
    // Geometry column of a two-column edit: -2 stays, -1 gives 0, 0 the
    // second value (0 without one), others themselves; else the own value.
    int32_t GetSecondIndex() const;
    // The edit unless it is -1 ("Generated"), else the own value.
    int32_t GetEditedInt() const;
    // The own value, edits ignored.
    float GetRawFloat() const;
    // The edit property's int, 0 without an edit.
    int32_t GetEditInt() const;
    // The record as a random seed: the integer part of the own value plus
    // the edit's int (RandomStream::SeedFromValue).
    uint32_t GetSeed() const;
    // The edit as a value (a curve edit's value as Real); Integer 0 without one.
    ZelVariant GetEditValue() const;
    // The edit stands at its neutral value (or there is none).
    bool IsUnedited() const;
    // The edit property (any cell of a two-column edit) changed since the
    // node's last update.
    bool HasEdit() const;
    // The non-curve edit's text, else the own value's.
    std::string GetText() const;
    // The value at t of the curve attached to the property: the record's own
    // curve, 1 without one. With a curve edit, the edit's profile curve
    // (made flat at 1 when missing) plus the own curve. A curve edit on a
    // record without an own curve gives the profile alone, and a plain edit
    // gives 0, each with an "improperly treated as curve" error line.
    float EvaluateProfile(HostConsole& console, float t) const;
    // The smallest parameter where the record's curve plus the edit's
    // profile exceed x; one of them alone when the other is missing; x
    // without curves.
    float EvaluateCurve(float x) const;
    // A distribution sample at x of the curve edit against the record's
    // curve, or of the record's curve alone; x with an error line otherwise.
    float SampleDistribution(HostConsole& console, float x) const;
    // count positions splitting the curve weight evenly (see
    // SampleDistribution); out untouched with an error line without curves.
    void GetCurvePoints(HostConsole& console, unsigned nCount, std::vector<float>& out) const;

    // The edit property, its curve view and the cells of a two-column edit
    // (row 0); null where missing.
    ZelProperty* GetEditProperty() const;
    CSplineProperty* GetEditCurve() const;
    bool IsTwoColumnEdit() const;
    ZelProperty* GetEditCell(int nColumn) const;
    // The cell holding the material: column 1 with a geometry column, else
    // column 0; a plain edit is its own cell.
    ZelProperty* GetMaterialCell() const;

    const ZelVariant& GetValue() const { return m_value; }
    const ZelVariant* GetSecondaryValue() const
    {
        return m_pExtras && m_pExtras->m_bSecondary ? &m_pExtras->m_secondary : nullptr;
    }
    ZelBezierSpline* GetCurve() const { return m_pCurve; }
    // Null until the node's edit properties exist.
    NodeEditLink* GetEditLink() const { return m_pExtras ? m_pExtras->m_pEditLink.get() : nullptr; }
    // Installs (or with null removes) the edit link; the properties stay
    // with the node's container.
    void SetEditLink(std::unique_ptr<NodeEditLink> pLink);
    uint8_t GetFlags() const { return m_pExtras ? m_pExtras->m_uiFlags : 0; }
    void SetFlags(uint8_t uiFlags);
    bool HasFlag(uint8_t uiFlag) const { return (GetFlags() & uiFlag) != 0; }

private:
    // The extras, made on first use.
    NodeRecordExtras& Extras();

    ZelVariant m_value;
    ZelBezierSpline* m_pCurve = nullptr; // not owned
    std::unique_ptr<NodeRecordExtras> m_pExtras;
};
