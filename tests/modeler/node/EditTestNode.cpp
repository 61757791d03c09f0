/*
 * Supplies a test node's property template, its records and its display order. The template is
 * built once, on first request, and shared by all nodes of the class, while each node resets its
 * own records to the template's size on construction. Template entries are addressed by the
 * Property enum, and the display order lists those same indices in another sequence.
 */
#include "EditTestNode.h"

namespace
{
std::vector<PropertyTemplateRecord> BuildTemplate()
{
    // Sized up front so that each enum value is a valid index. Fields not assigned below keep the
    // record's defaults, as with the type of kLength.
    std::vector<PropertyTemplateRecord> templ(EditTestNode::kPropertyCount);

    templ[EditTestNode::kLength].m_strName = "Spine:Length";
    templ[EditTestNode::kLength].m_vDefault = ZelVariant::FromFloat(1.0f);

    templ[EditTestNode::kEnabled].m_strName = "Spine:Enabled";
    templ[EditTestNode::kEnabled].m_eType = ZEL_TYPE_BOOLEAN;

    templ[EditTestNode::kPlainSwitch].m_strName = "Spine:Plain switch";
    templ[EditTestNode::kPlainSwitch].m_eType = ZEL_TYPE_BOOLEAN;
    templ[EditTestNode::kPlainSwitch].m_bPlainBooleanEdit = true;

    templ[EditTestNode::kStyle].m_strName = "Spine:Style";
    templ[EditTestNode::kStyle].m_eType = ZEL_TYPE_INTEGER;
    templ[EditTestNode::kStyle].m_vOptions = {"Thin", "Thick", "Flat"};

    templ[EditTestNode::kBranchMaterial].m_strName = "Materials:Branch";
    templ[EditTestNode::kBranchMaterial].m_eType = ZEL_TYPE_INTEGER;
    templ[EditTestNode::kBranchMaterial].m_bMaterialReference = true;
    // The link is a template index, here 6, and not a position in the display order, where
    // displacement comes ninth.
    templ[EditTestNode::kBranchMaterial].m_nLinkedProperty = EditTestNode::kDisplacement;

    // The reference stays valid because the vector is not resized after its creation.
    PropertyTemplateRecord& leaf = templ[EditTestNode::kLeafMaterial];
    leaf.m_strName = "Materials:Leaf";
    leaf.m_eType = ZEL_TYPE_INTEGER;
    leaf.m_bMaterialReference = true;
    leaf.m_bMaterialGroup = true;
    leaf.m_bGeometryColumn = true;
    leaf.m_bInheritedGeometry = true;
    leaf.m_bSimpleLeafGeometry = true;

    templ[EditTestNode::kDisplacement].m_strName = "Displacement:Branch";
    templ[EditTestNode::kDisplacement].m_eType = ZEL_TYPE_INTEGER;
    templ[EditTestNode::kDisplacement].m_bDisplacementReference = true;

    templ[EditTestNode::kBend].m_strName = "Spine:Bend";
    templ[EditTestNode::kBend].m_bProfileCurve = true;
    templ[EditTestNode::kBend].m_bAdvanced = true;
    templ[EditTestNode::kBend].m_bSaved = false;

    templ[EditTestNode::kCount].m_strName = "Spine:Count";
    templ[EditTestNode::kCount].m_eType = ZEL_TYPE_INTEGER;

    templ[EditTestNode::kPlainStyle].m_strName = "Spine:Plain style";
    templ[EditTestNode::kPlainStyle].m_eType = ZEL_TYPE_INTEGER;
    templ[EditTestNode::kPlainStyle].m_vOptions = {"Round", "Square"};
    templ[EditTestNode::kPlainStyle].m_bRebuildPanel = true;
    return templ;
}
} // namespace

// While this constructor runs, the virtual call for the template resolves to this class's
// override, whereas the base constructor could only reach the base's version.
EditTestNode::EditTestNode()
{
    // The base made the stand-in's records; this class has its own template.
    Records().Reset(GetPropertyTemplate().size());
    // Has to follow the reset, since it writes into the newly sized records.
    SetRecordFloat(kLength, 1.0f, nullptr);
    m_traits.m_bCanInheritMaterial = true;
}

const std::vector<PropertyTemplateRecord>& EditTestNode::GetPropertyTemplate() const
{
    static const std::vector<PropertyTemplateRecord> templ = BuildTemplate();
    return templ;
}

const std::vector<int32_t>& EditTestNode::DisplayOrder()
{
    // Each of the ten indices appears once. A new Property value needs an entry here too, or the
    // order no longer matches the template's length.
    static const std::vector<int32_t> order = {kLength, kStyle,        kEnabled, kPlainSwitch, kBranchMaterial,
                                               kBend,   kLeafMaterial, kCount,   kDisplacement, kPlainStyle};
    return order;
}

const std::vector<int32_t>& EditTestNode::GetPropertyOrder() const
{
    static const std::vector<int32_t> broken = {kLength, kStyle};
    // The flag is read on each call, so a test can switch an existing node between the two orders.
    return m_bBrokenOrder ? broken : DisplayOrder();
}
