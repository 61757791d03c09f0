#pragma once

#include "StandInNode.h"
#include "StandInTreeModel.h"

#include <string>
#include <utility>
#include <vector>

// A stand-in node with one template entry of every edit kind, listed in a
// display order that differs from template order.
class EditTestNode : public StandInNode
{
public:
    enum Property
    {
        kLength = 0,     // Real
        kEnabled,        // Boolean: "Generated" / "True" / "False"
        kPlainSwitch,    // Boolean edited as a real Boolean
        kStyle,          // Integer with options "Thin", "Thick", "Flat"
        kBranchMaterial, // material option edit
        kLeafMaterial,   // geometry and material table, "Inherit" and "Simple leaf" meshes
        kDisplacement,   // index edit
        kBend,           // curve, advanced only
        kCount,          // Integer without options
        kPlainStyle,     // Integer whose options are used as they stand
        kPropertyCount
    };

    EditTestNode();

    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;

    static const std::vector<int32_t>& DisplayOrder();

    // Answers an order of the wrong length.
    bool m_bBrokenOrder = false;
};

// The stand-in model with an asset library and a record of the nodes whose
// control points it shows.
class EditTestTreeModel : public StandInTreeModel
{
public:
    bool GetAssetLists(std::vector<std::pair<std::string, int>>& materials,
                       std::vector<std::pair<std::string, int>>& displacements,
                       std::vector<std::pair<std::string, int>>& meshes) const override
    {
        if (!m_bHasLibrary)
            return false;
        materials = m_vMaterials;
        displacements = m_vDisplacements;
        meshes = m_vMeshes;
        return true;
    }
    void AddEditedNode(CNode* pNode) override { m_vEditedNodes.push_back(pNode); }

    bool m_bHasLibrary = true;
    std::vector<std::pair<std::string, int>> m_vMaterials{{"Bark", 4}, {"Moss", 9}};
    std::vector<std::pair<std::string, int>> m_vDisplacements{{"Ridges", 2}};
    std::vector<std::pair<std::string, int>> m_vMeshes{{"Oak leaf", 12}, {"Fern", 13}};
    std::vector<CNode*> m_vEditedNodes;
};
