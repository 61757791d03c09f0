#pragma once

#include <vector>

class CSettingsAtlas;
class CSettingsDocument;
class ZelPropertyContainer;

// The atlas the atlas pane is to show after the selection changed: an
// atlas of the selection (the first one ends the walk), else the owning
// atlas of the last tree before it, else the one shown; with none, the
// document's first atlas. Objects are recognised by the document's own
// atlases and trees, so a stale or foreign pointer picks nothing.
CSettingsAtlas* AtlasToShow(const CSettingsDocument& document, const std::vector<ZelPropertyContainer*>& selection,
                            CSettingsAtlas* pShown);
