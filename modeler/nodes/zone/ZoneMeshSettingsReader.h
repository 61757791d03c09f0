#pragma once

#include "meshing/zone/ZoneMeshSettings.h"

class CZoneNode;

// The zone's mesh settings for one skin build: its property records (or
// their neutral values), the tree's size scalar and the model's quad drawing.
ZoneMeshSettings ReadZoneMeshSettings(const CZoneNode& node);
