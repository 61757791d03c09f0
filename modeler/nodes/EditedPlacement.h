#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

class CNode;

// Where the node's position and rotation edits put it on its parent, for
// its handles: the point and frame the parent gives. Without a parent of
// some length the point is left as it was and the frame is the node's own.
// False, with the node's own frame, when the parent cannot place it: the
// caller then takes the node's own point.
bool PlaceByEdits(CNode& node, ZelVector3& vPosition, ZelMatrix3& frame);
