// The selection and editing tools' construction; their work is in the
// TreeEditTools*.cpp files by topic.

#include "model/TreeEditTools.h"

#include "model/TreeModel.h"

TreeEditTools::TreeEditTools(CTreeModel& model)
    : m_model(model), m_vGenerators(model.GetGenerators()), m_vLinks(model.GetLinks()),
      m_vForces(model.GetForces()), m_vCollisionObjects(model.GetCollisionObjects())
{
}

void TreeEditTools::AddEditedNode(CNode* pNode)
{
    if (pNode != nullptr)
        m_vEditedNodes.push_back(pNode);
}

TreeEditTools::~TreeEditTools() = default;
