// The tree model's generator order and its Tree generator.

#include "model/TreeModel.h"

#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

#include <algorithm>

namespace
{
// A null template gives false here, because dynamic_cast of a null pointer yields null.
bool IsRootTemplate(const CNode* pTemplate)
{
    return dynamic_cast<const CStartNode*>(pTemplate) != nullptr;
}
} // namespace

// Accepts only a permutation of the current generators. With A, B, C held, the order C, A, B is
// taken, while A, A, B and the shorter A, B are refused and the old order stays.
bool CTreeModel::SetGeneratorOrder(const std::vector<CGenerator*>& order)
{
    if (order.size() != m_vGenerators.size())
        return false;
    std::vector<CGenerator*> sortedNew(order);
    std::vector<CGenerator*> sortedOld(m_vGenerators);
    std::sort(sortedNew.begin(), sortedNew.end());
    std::sort(sortedOld.begin(), sortedOld.end());
    if (sortedNew != sortedOld || std::adjacent_find(sortedNew.begin(), sortedNew.end()) != sortedNew.end())
        return false;
    m_vGenerators = order;
    return true;
}

// The first generator in the current order with a start node template wins; without one the result
// is null.
CGenerator* CTreeModel::GetTreeGenerator() const
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (IsRootTemplate(pGenerator->GetTemplate()))
            return pGenerator;
    }
    return nullptr;
}
