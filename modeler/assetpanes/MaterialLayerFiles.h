#pragma once

#include <string>

class CAssets;
struct SMaterialAsset;

// The material pane's rules on layer files and records, apart from its
// widgets: a layer taking a new file, the companion files that follow a
// Diffuse or Detail file, the size text of a layer and the clipboard's copy
// and paste of a record.

// The file beside strFile named with the suffix: "C:/tex/bark.png" and
// "_Normal." give "C:/tex/bark_Normal.png".
std::string CompanionFileName(const std::string& strFile, const char* pSuffix);

// The layer names the file and lets go of its image: it is loaded again
// before its next use.
void SetMaterialLayerFile(SMaterialAsset& material, int nLayer, const std::string& strFile);

// Before the Diffuse (0) or Detail (3) layer changes from strOld to strNew:
// each companion layer that is empty or still names strOld's companion moves
// to strNew's companion when that file exists. Diffuse moves Normal
// ("_Normal.") and Specular ("_Spec.", else "_Specular."); Detail moves
// DetailNormal ("_Normal."). Other layers move nothing.
void MoveCompanionLayers(SMaterialAsset& material, int nLayer, const std::string& strOld, const std::string& strNew);

// "512x256  RGBA"; "0x0  RGB" without an image.
std::string LayerSizeText(int nWidth, int nHeight, bool bAlpha);

// The record as the clipboard keeps it: every setting, none of the loaded
// data (own displacement pixels, layer images).
SMaterialAsset MakeClipboardMaterial(const SMaterialAsset& source);

// The clipboard's settings onto the target, whose id and loaded data are its
// own: the layers wait for loading, the own displacement is rebuilt, and a
// colour set the library does not hold becomes "None" (0). The name is the
// clipboard's.
void PasteMaterial(SMaterialAsset& target, const SMaterialAsset& clipboard, const CAssets& assets);
