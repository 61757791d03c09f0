#pragma once

#include <vector>

class ZelBox;
class ZelDisplayObject;
class ZelMatrix4;

// Selection by a world-space box: an object is selected when its own box,
// placed in the world, lies strictly inside the query box on all three axes
// (touching a side is not inside); each object then selects its own parts in
// the box, and its children follow.
namespace BoxSelection
{
bool IsStrictlyInside(const ZelBox& box, const ZelBox& query);
// Walks the object and its children with the parent's world matrix.
void SelectInBox(ZelDisplayObject& object, const ZelMatrix4& parent, const ZelBox& query);
// Every scene object from the identity.
void SelectInBox(const std::vector<ZelDisplayObject*>& scene, const ZelBox& query);
} // namespace BoxSelection
