#pragma once

#include "ZelVariant.h"
#include "ZelVector3.h"

#include <string>
#include <vector>

class PropertySnapshot;
class ZelProperty;
class ZelPropertyContainer;
struct ZelCollectionItem;
struct ZelCollectionToggle;

// --- property snapshots ---------------------------------------------------------

// Appends a snapshot of the property's settings to the list; a null property
// adds nothing. Curve properties get any missing curve created at its default.
void TakePropertySnapshot(ZelProperty* pProperty, std::vector<PropertySnapshot>& snapshots);
// Applies the snapshot to every property of the list with exactly its name.
// A curve snapshot goes only to curve properties and a plain one only to
// plain properties; the row count, option names and declared type are left
// to the caller.
void ApplyPropertySnapshot(const PropertySnapshot& snapshot, const std::vector<ZelProperty*>& properties);

// --- collection toggles ---------------------------------------------------------

// Replaces the toggles of the list by one persistent Boolean property per
// collection, named prefix + the collection's name ("Generation:Collections:",
// "Mesh:Collections:"). A collection that had a toggle keeps its tick (with
// several old toggles of one id the last one counts); a new one starts off.
// The old toggles are deleted from the container. False (list untouched)
// without a container.
bool RebuildCollectionToggles(ZelPropertyContainer* pContainer, std::vector<ZelCollectionToggle>& entries,
                              const std::vector<ZelCollectionItem>& collections, const std::string& strPrefix);

// --- small helpers --------------------------------------------------------------

// A copy of an optional value kept by pointer; an Integer 0 when there is none.
ZelVariant OptionalValueCopy(const ZelVariant* pValue);

// The point where the ray (origin, direction) meets the plane
// a*x + b*y + c*z + d = 0. Only a ray running against the plane's normal, and
// meeting the plane ahead of its origin, hits; false otherwise (point untouched).
bool RayIntersectPlane(const ZelVector3& origin, const ZelVector3& direction, const float plane[4],
                       ZelVector3& point);

// Three pseudo-random signed fractions from a number, from its hundredths, its
// units and its hundreds: 2 * (fraction - 0.5) each, where the fraction keeps
// the sign of its argument. For x >= 0 each lies in [-1, 1).
ZelVector3 FractionalJitter(double x);
