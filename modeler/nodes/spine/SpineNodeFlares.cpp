// The flares of a spine part: ridges that widen the rings of the spine from
// its base, drawn from the flare seed and the generator's dimension curves.

#include "nodes/spine/SpineNode.h"

#include "node/NodePropertyRecord.h"
#include "node/RandomStream.h"
#include "meshing/FlarePlacement.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>

void CSpineNode::PlaceFlares(SpineLod& lod, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    part.m_vFlares.clear();
    FlareSettings settings;
    settings.m_nCount = std::max(RecordInt(kBranchFlaresNumber), 0);
    if (settings.m_nCount == 0)
        return;
    FlareCurves curves;
    if (!FindFlareCurves(GetGenerator(), kBranchFlaresLength, kBranchFlaresWidth, kBranchFlaresHeight, GetName(),
                         curves))
        return;

    const NodePropertyRecord* pWidth = GetPropertyRecord(kBranchFlaresWidth);
    settings.m_fSizeScalar = GetSizeScalar();
    settings.m_fBalance = RecordFloat(kBranchFlaresBalance);
    settings.m_fWidthEdit = pWidth != nullptr ? pWidth->GetEditValue().GetFloat() : 0.0f;
    settings.m_fHeight = RecordFloat(kBranchFlaresHeight) * settings.m_fSizeScalar;
    settings.m_fLength = RecordFloat(kBranchFlaresLength);
    // The same seed at every level and recompute: the same flares.
    RandomStream stream(RecordSeed(kBranchFlaresSeed));
    PlaceFlareList(stream, curves, settings, part.m_vFlares);
}
