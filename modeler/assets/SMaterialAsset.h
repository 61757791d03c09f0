#pragma once

#include "ZelTexture.h"
#include "assets/SRoughnessAsset.h"

#include <cstdint>
#include <string>

// A material with five texture layers: 0 "Diffuse", 1 "Normal", 2
// "Specular", 3 "Detail", 4 "DetailNormal" (CAssets::GetLayerName).
// Construction gives the record's own defaults; a library's add operation
// sets the rest.
struct SMaterialAsset
{
    static const int NUM_TEXTURE_LAYERS = 5;
    // The layers by number, as the arrays below index them.
    enum Layer
    {
        kDiffuse = 0,
        kNormal = 1,
        kSpecular = 2,
        kDetail = 3,
        kDetailNormal = 4
    };

    std::string Name;
    int ID = -1;
    // The colour set used with the material; 0 is the built-in "None".
    int ColorID = 0;
    // Free text carried with the material.
    std::string UserData;
    // User overrides: copy the textures whole, or pack them into an atlas.
    bool ForceCopy = false;
    bool ForceAtlas = false;
    float NormalMapScale = 1.0f;
    // The normal maps' green channel is flipped.
    bool InvertGreenChannel = false;

    // Per texture layer.
    bool LayerEnabled[NUM_TEXTURE_LAYERS] = {true, true, true, true, true};
    std::string LayerFile[NUM_TEXTURE_LAYERS];
    // The loaded image; copies share it through the texture cache.
    ZelTexture LayerTexture[NUM_TEXTURE_LAYERS];
    // GL name drawn for the layer: the library's fallback of the layer's kind
    // until the image is loaded, then the loaded texture's; not stored in files.
    uint32_t LayerPlaceholder[NUM_TEXTURE_LAYERS] = {0, 0, 0, 0, 0};
    // The layer's image must be (re)loaded before its next use; not stored.
    bool LayerReload[NUM_TEXTURE_LAYERS] = {true, true, true, true, true};
    // The loaded image had four channels (alpha); set by the layer's loader,
    // not stored.
    bool LayerHasAlpha[NUM_TEXTURE_LAYERS] = {false, false, false, false, false};

    bool BlendBranchIntersections = true;
    float BlendWeight = 2.0f;
    // Unwrap scale of the material in the lightmap layout.
    float UnwrapScale = 1.0f;
    int ApexEmitterID = 0;
    // The embedded displacement's pixels must be rebuilt; not stored.
    bool RoughnessRebuild = true;
    // The displacement built from the material itself; only its Smooth is
    // stored (as "RoughnessSmooth").
    SRoughnessAsset EmbeddedRoughness;

    bool UseColorAdjustment = false;
    // Colours the diffuse and detail layers are adjusted towards, and how much.
    uint32_t ColorAdjustment = 0;
    float ColorAdjustmentAmount = 0.0f;
    uint32_t ColorAdjustmentDetail = 0;
    float ColorAdjustmentAmountDetail = 0.0f;

    // Procedural-texture output feeding each layer; -1 for none.
    int SubstanceOutput[NUM_TEXTURE_LAYERS] = {0, 0, 0, 0, 0};
    // The layer's output is still to be assigned; not stored.
    bool SubstanceOutputUnbound[NUM_TEXTURE_LAYERS] = {false, false, false, false, false};
    // Marks that the material is in use, set by the render passes
    // (CAssets::FlagMaterialUse) and never cleared by the library.
    bool UsageMarks[3] = {false, false, false};
};
