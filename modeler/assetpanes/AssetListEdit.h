#pragma once

#include "node/AssetLibrary.h"

class CAssets;
struct AssetKind;

// Makes the library's records of the kind match an edited (name, id) list,
// as the add/remove dialog hands it back: entries with id -1 become new
// records (their new ids written into the entries), records whose id no entry
// carries go, and the rest are put in the list's order under the list's
// names, repeated names included.
void ApplyAssetListEdit(const AssetKind& kind, CAssets& assets, AssetLibrary::AssetList& entries);
