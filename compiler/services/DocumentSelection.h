#pragma once

class CSettingsDocument;

// Gives every selectable object of the document the selected state: each
// atlas in order, then each of its trees in order followed by the tree's
// horizontal billboard image (when it has one) and its vertical billboard
// images, then the atlas's textures in key order.
void SelectAllObjects(CSettingsDocument& document, bool bSelect);
