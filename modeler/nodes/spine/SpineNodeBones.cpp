// The bones of one level for the tree model.

#include "nodes/spine/SpineNode.h"

#include "meshing/spine/SpinePart.h"
#include "node/Bone.h"

#include <vector>

// Appends the bones of each part present at level nLod to the caller's list, part 0 first, keeping
// what the list already holds; a hidden node or a level out of range adds nothing.
void CSpineNode::CollectLodBones(int nLod, std::vector<Bone>& bones) const
{
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_mesh.m_vLods.size() || IsHidden())
        return;
    const SpineLod& lod = m_mesh.m_vLods[static_cast<size_t>(nLod)];
    for (int p = 0; p < m_shape.VisitedPartCount(); ++p)
    {
        if (const SpinePart* pPart = lod.m_apParts[p].get())
            bones.insert(bones.end(), pPart->m_vBones.begin(), pPart->m_vBones.end());
    }
}
