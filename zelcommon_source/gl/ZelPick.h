#pragma once

class ZelDisplayObject;

// Depth-buffer picking over one global pick state. A view calls ZelBeginPick
// with the mouse position, then draws the objects one after another and calls
// ZelTestPick after each: the last object that changed the depth under the
// mouse (the nearest one, with depth testing on) is the pick.
void ZelBeginPick(int x, int y);
bool ZelTestPick(ZelDisplayObject* pObject);
void ZelClearPick();
ZelDisplayObject* ZelGetPickedObject();
float ZelGetPickedDepth();
