#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <vector>

class CControlPoint;
class CNode;
struct HandDrawnRecord;
struct SpineHandDrawnRecord;

// The on-screen control points of a hand-drawn node, shared by spines and
// subdivision branches: one CControlPoint per drawn point, named "cp.%d",
// placed, styled and linked into the Bezier chain (knot, out-handle,
// in-handle, knot, ...).

// Links the chain: a knot to its handles and its neighbouring knots, a
// handle to its knot and the knots on either side of that knot. Indices
// outside the chain link nothing.
void LinkControlPointChain(std::vector<CControlPoint*>& points);

// Makes (once per count) and places the node's control points. The drawn
// point i sits at vStart + fScale x (base x transformed point i); the markers
// are drawn at vDrawOffset from there. A count that differs from the
// record's drops the old objects through the node and the model first, and
// resets the offsets when their count no longer matches. New objects are
// handed to the node's tree model.
void PlaceControlPointObjects(CNode& owner, HandDrawnRecord& source, SpineHandDrawnRecord& record,
                              const ZelMatrix3& matBase, float fScale, const ZelVector3& vStart,
                              const ZelVector3& vDrawOffset);

// Deletes the record's control point objects and empties its list; nothing
// without a record.
void DeleteControlPointObjects(SpineHandDrawnRecord* pRecord);

// After a hand-drawn build: the control points are display objects listed by
// the shared model, so they are made at once on the main thread and queued
// with the model from a compute worker (once until they are made).
void RequestControlPointObjects(CNode& owner, SpineHandDrawnRecord& record);

// The start of a hand-drawn build: the record's start frame (the node's
// hand-drawn frame times its frame) and the drawn points in model space, each
// transformed point plus its offset (offsets of another count are ignored)
// through the start frame, times the size-scalar ratio since drawing, from
// the node's position. Returns the frame the parent gives the node's start
// (identity without a parent or a frame there).
ZelMatrix3 PlaceDrawnControlPoints(CNode& node, const HandDrawnRecord& source, SpineHandDrawnRecord& record);

// A node switched to hand drawn: unless bKeep, its perturbance edit (record
// nPerturbance) is forced off and forces no longer act on it; its roll edit
// (record nRoll) and its rotation and position edits go to 0, since the drawn
// curve carries the shape and the edits that turned or moved the grown node
// would count twice.
void ClearEditsForHandDrawn(CNode& node, int nPerturbance, int nRoll, bool bKeep);

// A node that left hand drawn (bWasHandDrawn: it was drawn before): its
// perturbance edit (record nPerturbance) returns to unedited and forces act
// on it again, except while the view is busy or undo is replaying (the
// replayed state carries its own edits).
void RestoreEditsAfterHandDrawn(CNode& node, int nPerturbance, bool bWasHandDrawn);
