#pragma once

class HostConsole;
class LightmapLayout;
class NodePropertyRecord;
class NodeSkin;

// The two halves of a piece's lightmap coordinates. Geometry builders gather
// their pieces into the layout before it is packed and apply the packed
// layout afterwards, with the gathering mode of their geometry kind: 0 leaves
// the piece out, 1 shares one entry per sub index, 2 gives every (object,
// kind, sub index) its own entry.

// Moves the skin's unwrapped coordinates so that the smallest ones over its
// indexed vertices become 0 and widens the entry's bounds by them; stores the
// skin, the four settings, the flag and the scalar in the entry, and the
// skin's surface area when the entry is new. A skin without indices adds no
// bounds and keeps its coordinates.
void GatherLightmapPart(int nMode, LightmapLayout& layout, const void* pObject, NodeSkin* pSkin, unsigned uiKind,
                        unsigned uiSub, const float afSettings[4], unsigned char uiFlags, float fScalar);

// Maps the skin's unwrapped coordinates from the entry's bounds into its
// packed rectangle; with a record, v is first redistributed along the
// record's curve. A piece of zero (or no) width or height maps to the
// rectangle's corner in that direction. Nothing when the key has no entry.
void ApplyLightmapLayout(HostConsole& console, int nMode, LightmapLayout& layout, const void* pObject, NodeSkin* pSkin,
                         unsigned uiKind, unsigned uiSub, const NodePropertyRecord* pRecord);
