#pragma once

#include "ZelVector2.h"

class CSettingsTree;
struct SCompilerTreeRecord;

// The size a tree's vertical billboard images ask for on the atlas page:
// BillboardBaseSize of its last LOD's radius and height and its billboard
// distance; (0, 0) for a record without LODs or without a positive, finite
// billboard distance (such a tree has no billboards).
ZelVector2 TreeBillboardBaseSize(const SCompilerTreeRecord& record);

// CSettingsTree::UpdateBillboardTextures at the tree's base size: creates,
// drops and sizes its billboard images; true when the billboards were out of
// date or an image was created.
bool UpdateTreeBillboardImages(CSettingsTree& tree);
