#pragma once

#include "node/CNodeKind.h"
#include "node/DefaultNodeDrawing.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The node template of a node kind whose class is not part of the program
// yet ("Spine", "Leaf", ...): it has the kind's name and no properties,
// seeds or geometry, and places no children. It keeps the model's template
// table complete, so template indices stay what generators and files expect.
class CPlaceholderNode : public CNodeKind<CPlaceholderNode>
{
public:
    explicit CPlaceholderNode(const std::string& strKindName);
    ~CPlaceholderNode() override;

    ZelGuid GetClassId() const override;
    // The kind's name.
    const char* GetTypeName() const override;
    const char* GetKindName() const override;
    ZelGuid GetKindId() const override;
    // A placeholder of the same kind.
    CPlaceholderNode* MakeInstance() const;
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // No place on a placeholder: false.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    // Nothing of its own: the passes go on into the children.
    NodeDrawing& GetDrawing() override { return m_drawing; }

private:
    std::string m_strKindName;
    DefaultNodeDrawing m_drawing{*this};
};
