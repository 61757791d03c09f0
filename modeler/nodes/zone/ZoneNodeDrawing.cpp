// Whether the zone shows: neither it nor its generator hidden; whether it
// is left out of the model.

#include "nodes/zone/ZoneNode.h"

#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"

bool CZoneNode::IsShown() const
{
    const CNodeGenerator* pGenerator = GetGenerator();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    return !IsHidden() && !(pObject != nullptr && pObject->IsHidden());
}

bool CZoneNode::IsOutOfModel() const
{
    return !IsMeshActive() || !RecordBool(kIncludeInModel);
}
