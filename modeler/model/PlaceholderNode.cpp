#include "model/PlaceholderNode.h"

CPlaceholderNode::CPlaceholderNode(const std::string& strKindName) : m_strKindName(strKindName) {}

CPlaceholderNode::~CPlaceholderNode() = default;

ZelGuid CPlaceholderNode::GetClassId() const
{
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

CNode* CPlaceholderNode::CreateInstance() const
{
    return new CPlaceholderNode(m_strKindName);
}

std::vector<std::unique_ptr<CNode>> CPlaceholderNode::CreateArray(size_t nCount) const
{
    std::vector<std::unique_ptr<CNode>> nodes;
    nodes.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i)
        nodes.push_back(std::make_unique<CPlaceholderNode>(m_strKindName));
    return nodes;
}

size_t CPlaceholderNode::GetInstanceSize() const
{
    return sizeof(CPlaceholderNode);
}

const std::vector<std::string>& CPlaceholderNode::GetSeedNames() const
{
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

bool CPlaceholderNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                         ZelMatrix3& matStartFrame, float& fScratch, PlacementContext* pContext,
                                         uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bFlag)
{
    (void)fStart;
    (void)fAngle;
    (void)vPosition;
    (void)matFrame;
    (void)matStartFrame;
    (void)fScratch;
    (void)pContext;
    (void)uiSeedId;
    (void)pGenerator;
    (void)bFlag;
    return false;
}
