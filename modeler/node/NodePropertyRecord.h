#pragma once

#include "ZelVariant.h"
#include "node/NodeEditLink.h"

#include <cstdint>
#include <memory>

class ZelBezierSpline;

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

    NodePropertyRecord();
    ~NodePropertyRecord();
    NodePropertyRecord(NodePropertyRecord&&) noexcept;
    NodePropertyRecord& operator=(NodePropertyRecord&&) noexcept;
    NodePropertyRecord(const NodePropertyRecord&) = delete;
    NodePropertyRecord& operator=(const NodePropertyRecord&) = delete;

    // The value takes the type of the given one (texts are copied).
    void Assign(const ZelVariant& value, ZelBezierSpline* pCurve);
    void AssignFloat(float fValue, ZelBezierSpline* pCurve);
    // Allocates the second value on first use.
    void SetSecondaryValue(const ZelVariant& value);

    // Puts the edit back to its neutral value: an index edit to -1, an option
    // or two-column edit to 0 (row 0, material and geometry columns), a curve
    // edit to a zero offset with a flat zero profile, anything else to 0. An
    // action property and a record without edit stay as they are.
    void ClearEdit();

    const ZelVariant& GetValue() const { return m_value; }
    const ZelVariant* GetSecondaryValue() const { return m_pSecondary.get(); }
    ZelBezierSpline* GetCurve() const { return m_pCurve; }
    // Null until the node's edit properties exist.
    NodeEditLink* GetEditLink() const { return m_pEditLink.get(); }
    // Installs (or with null removes) the edit link; the properties stay
    // with the node's container.
    void SetEditLink(std::unique_ptr<NodeEditLink> pLink);
    uint8_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint8_t uiFlags) { m_uiFlags = uiFlags; }
    bool HasFlag(uint8_t uiFlag) const { return (m_uiFlags & uiFlag) != 0; }

private:
    ZelVariant m_value = ZelVariant::FromFloat(0.0f);
    std::unique_ptr<ZelVariant> m_pSecondary;
    std::unique_ptr<NodeEditLink> m_pEditLink;
    ZelBezierSpline* m_pCurve = nullptr; // not owned
    uint8_t m_uiFlags = 0;
};
