/*
 * Answers a node kind's questions with its stored name and otherwise with empty lists, default ids
 * and a refusal to place children.
 */
#include "model/PlaceholderNode.h"

CPlaceholderNode::CPlaceholderNode(const std::string& strKindName) : m_strKindName(strKindName) {}

CPlaceholderNode::~CPlaceholderNode() = default;

ZelGuid CPlaceholderNode::GetClassId() const
{
    // Default-constructed here and in GetKindId whatever the kind; the name is what differs
    // between placeholders.
    return ZelGuid();
}

const char* CPlaceholderNode::GetTypeName() const
{
    return m_strKindName.c_str();
}

const char* CPlaceholderNode::GetKindName() const
{
    return m_strKindName.c_str();
}

ZelGuid CPlaceholderNode::GetKindId() const
{
    return ZelGuid();
}

CPlaceholderNode* CPlaceholderNode::MakeInstance() const
{
    return new CPlaceholderNode(m_strKindName);
}

const std::vector<std::string>& CPlaceholderNode::GetSeedNames() const
{
    // Static because a reference is returned: a plain local would be destroyed before the caller
    // could read it.
    static const std::vector<std::string> empty;
    return empty;
}

const std::vector<PropertyTemplateRecord>& CPlaceholderNode::GetPropertyTemplate() const
{
    static const std::vector<PropertyTemplateRecord> empty;
    return empty;
}

const std::vector<int32_t>& CPlaceholderNode::GetPropertyOrder() const
{
    static const std::vector<int32_t> empty;
    return empty;
}

bool CPlaceholderNode::ComputeChildFrame(float, float, ZelVector3&, ZelMatrix3&, ZelMatrix3&, float&, PlacementContext*,
                                         uint32_t, CNodeGenerator*, bool)
{
    // The output references are left unwritten, so a caller must not rely on them after false.
    return false;
}
