// Asset-library services the tree model forwards for the node classes.

#include "model/TreeModel.h"

float CTreeModel::SampleDisplacement(int nDisplacementId, int nParameter, float fU, float fV) const
{
    return m_assets.SampleDisplacement(nDisplacementId, nParameter, fU, fV);
}
