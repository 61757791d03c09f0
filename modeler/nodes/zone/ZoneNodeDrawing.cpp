// Whether the zone shows: neither it nor its generator hidden; whether it
// is left out of the model.

#include "nodes/zone/ZoneNode.h"

#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawQueries.h"

bool CZoneNode::IsShown() const
{
    return !IsHiddenWithGenerator(*this);
}

bool CZoneNode::IsOutOfModel() const
{
    return !IsMeshActive() || !RecordBool(kIncludeInModel);
}
