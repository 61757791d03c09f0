/*
 * Defines the part's constructor and destructor where the skin and cap types are complete, as
 * deleting through its unique pointers requires.
 */
#include "meshing/spine/SpinePart.h"

#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"

SpinePart::SpinePart() = default;

SpinePart::~SpinePart()
{
    m_pBranchSkin.reset();
    m_pFrondSkin.reset();
    m_pFrondMeshSkin.reset();
    std::vector<float>().swap(m_vMeshVertexPercents);
    m_pCap.reset();
}
